#include "BancoTeste.h"
#include "Error.h"
#include "GravaRegistro.h"
#include "PesquisaLista.h"
#include "RegistroPadrao.h"
#include "uDMTULMA.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;

// The listing of the registries' searches and their save sequence, on the
// run's engine.
class TestRegistroCore : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    static QStringList descricoes(const ResultadoPesquisa &r)
    {
        const int i = int(r.colunas.indexOf(QStringLiteral("DESCRICAO")));
        QStringList out;
        for (const QVariantList &l : r.linhas)
            out << l.value(i).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        int cod = 300;
        for (const char *d : {"CAIXA 2", "100% BAR", "COZINHA_1", "COZINHAX1", "D'OESTE", "caixa 1"})
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO) VALUES (?, ?)"),
                             {cod--, QString::fromUtf8(d)});
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void pesquisaLista_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado"); // in code order
        QTest::newRow("everything")
            << QString()
            << QStringList{QStringLiteral("caixa 1"), QStringLiteral("D'OESTE"), QStringLiteral("COZINHAX1"),
                           QStringLiteral("COZINHA_1"), QStringLiteral("100% BAR"), QStringLiteral("CAIXA 2")};
        QTest::newRow("prefix, any case") << QStringLiteral("Caixa")
                                          << QStringList{QStringLiteral("caixa 1"), QStringLiteral("CAIXA 2")};
        QTest::newRow("underscore is literal") << QStringLiteral("COZINHA_") << QStringList{QStringLiteral("COZINHA_1")};
        QTest::newRow("percent is literal") << QStringLiteral("100%") << QStringList{QStringLiteral("100% BAR")};
        QTest::newRow("a lone percent") << QStringLiteral("%") << QStringList{};
        QTest::newRow("quote") << QStringLiteral("D'O") << QStringList{QStringLiteral("D'OESTE")};
        QTest::newRow("prefix only") << QStringLiteral("BAR") << QStringList{};
    }
    void pesquisaLista()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        const ResultadoPesquisa r = PesquisaLista::pesquisar(
            *m_dm, {QStringLiteral("CMD_TERMINAIS"), QStringLiteral("DESCRICAO"), texto, {QStringLiteral("COD_TERM")}});
        QCOMPARE(descricoes(r), esperado);
    }

    void insertShowsTheNumberedRow()
    {
        RegistroPadrao r(*m_dm);
        r.configurar(QStringLiteral("CMD_LISTA_IMPRESSAO"), {QStringLiteral("COD_LISTA")},
                     QStringLiteral("SELECT * FROM CMD_LISTA_IMPRESSAO WHERE COD_LISTA = ?"),
                     {QVariant(QMetaType(QMetaType::Int))});
        r.abrir();
        r.inserir();
        r.definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("BAR"));
        QCOMPARE(GravaRegistro::gravar(*m_dm, r, QStringLiteral("COD_LISTA")), GravaRegistro::Resultado::Incluido);
        QCOMPARE(r.estado(), RegistroPadrao::Estado::Navegando);
        QCOMPARE(r.quantidade(), 1);
        const int codigo = r.valor(QStringLiteral("COD_LISTA")).toInt();
        QVERIFY(codigo > 0);

        // The row shown is the stored one: an edit and a delete reach it.
        r.editar();
        QCOMPARE(GravaRegistro::gravar(*m_dm, r, QStringLiteral("COD_LISTA")), GravaRegistro::Resultado::NadaAlterado);
        QCOMPARE(r.estado(), RegistroPadrao::Estado::Navegando);
        r.editar();
        r.definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("BAR 2"));
        QCOMPARE(GravaRegistro::gravar(*m_dm, r, QStringLiteral("COD_LISTA")), GravaRegistro::Resultado::Alterado);
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT DESCRICAO FROM CMD_LISTA_IMPRESSAO WHERE COD_LISTA = ?"),
                                         {codigo});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("BAR 2"));
        q.finish();
        r.excluir();
        QVERIFY(!m_dm->ExecutaSQL_2(QStringLiteral("SELECT 1 FROM CMD_LISTA_IMPRESSAO WHERE COD_LISTA = ?"), {codigo})
                     .next());
    }

    void refusedInsertKeepsWhatWasTyped()
    {
        RegistroPadrao r(*m_dm);
        r.configurar(QStringLiteral("CMD_TERMINAIS"), {QStringLiteral("COD_TERM")},
                     QStringLiteral("SELECT COD_TERM, DESCRICAO FROM CMD_TERMINAIS WHERE COD_TERM = ?"),
                     {QVariant(QMetaType(QMetaType::Int))});
        r.abrir();
        r.inserir();
        r.definirValor(QStringLiteral("COD_TERM"), 300); // taken
        r.definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("OUTRO"));
        QVERIFY_THROWS_EXCEPTION(Error, GravaRegistro::gravar(*m_dm, r));
        QCOMPARE(r.estado(), RegistroPadrao::Estado::Inserindo);
        QCOMPARE(r.valor(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("OUTRO"));
    }

    // A text longer than its column is refused before the engine is asked,
    // insert and edit alike, with the same text on every engine; the record
    // keeps what was typed and nothing is written.
    void textoMaiorQueAColuna_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<bool>("grava");
        QTest::newRow("the column's 25") << 25 << true;
        QTest::newRow("one more") << 26 << false;
        QTest::newRow("ten thousand") << 10000 << false;
    }
    void textoMaiorQueAColuna()
    {
        QFETCH(int, tamanho);
        QFETCH(bool, grava);
        const QString texto(tamanho, QLatin1Char('A'));
        const QString recusa = QStringLiteral("O campo DESCRICAO aceita no máximo 25 caracteres.");
        const auto guardada = [&](int codigo) {
            ResultadoSql q = m_dm->ExecutaSQL_2(
                QStringLiteral("SELECT DESCRICAO FROM CMD_TERMINAIS WHERE COD_TERM = ?"), {codigo});
            return q.next() ? q.value(0) : QVariant();
        };
        RegistroPadrao r(*m_dm);
        r.configurar(QStringLiteral("CMD_TERMINAIS"), {QStringLiteral("COD_TERM")},
                     QStringLiteral("SELECT COD_TERM, DESCRICAO FROM CMD_TERMINAIS WHERE COD_TERM = ?"), {400});
        r.abrir();
        r.inserir();
        r.definirValor(QStringLiteral("COD_TERM"), 400);
        r.definirValor(QStringLiteral("DESCRICAO"), texto);
        try {
            r.salvar();
            QVERIFY(grava);
            QCOMPARE(guardada(400).toString(), texto);
        } catch (const Error &e) {
            QVERIFY(!grava);
            QCOMPARE(e.message(), recusa);
            QCOMPARE(r.estado(), RegistroPadrao::Estado::Inserindo);
            QCOMPARE(r.valor(QStringLiteral("DESCRICAO")).toString(), texto);
            QVERIFY(!guardada(400).isValid());
            r.cancelar();
        }

        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_TERMINAIS WHERE COD_TERM = 400"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO) VALUES (400, 'CAIXA')"));
        r.abrir();
        r.editar();
        r.definirValor(QStringLiteral("DESCRICAO"), texto);
        try {
            r.salvar();
            QVERIFY(grava);
            QCOMPARE(guardada(400).toString(), texto);
        } catch (const Error &e) {
            QVERIFY(!grava);
            QCOMPARE(e.message(), recusa);
            QCOMPARE(r.estado(), RegistroPadrao::Estado::Editando);
            QCOMPARE(guardada(400).toString(), QStringLiteral("CAIXA"));
        }
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_TERMINAIS WHERE COD_TERM = 400"));
    }
};

QTEST_GUILESS_MAIN(TestRegistroCore)
#include "tst_registrocore.moc"
