// The order path when the database goes away under the station: the
// server ends the station's session (PostgreSQL) or the database file is
// taken away (SQLite). The next action works once the database is back, and
// nothing is ever left half written.
#include "Autentica.h"
#include "BancoTeste.h"
#include "ConsultaProduto.h"
#include "Error.h"
#include "LancamentoComanda.h"
#include "MensagensRoteiro.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QFile>
#include <QtTest>

#include <memory>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TestDatabase;
using S = ItemGravado::Situacao;

namespace {

const QDateTime Agora(QDate(2026, 5, 10), QTime(12, 0));

TConfigAtendimento config()
{
    TConfigAtendimento c;
    c.iCrtMin = 1;
    c.iCrtMax = 500;
    c.HoraInicial = -1;
    c.HoraFinal = 1000;
    c.BloquearItemMesaFechada = true;
    c.QuantidadePadraoAutomatica = true;
    return c;
}

} // namespace

class TestConexaoPerdida : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    // The station under test: a connection of its own, so that the fixture's
    // connection reads and faults it from outside.
    std::unique_ptr<TDMTULMA> m_estacao;
    int m_numero = 0;

    TDMTULMA &admin() { return m_banco->dm(); }
    QVariant um(const QString &sql, const QVariantList &binds = {})
    {
        ResultadoSql q = admin().ExecutaSQL_2(sql, binds);
        return q.next() ? q.value(0) : QVariant();
    }
    QString arquivo() const { return m_banco->db().settings().database; }

    // Takes the database away from the station.
    void derruba()
    {
        if (TestDatabase::isPostgres()) {
            ResultadoSql pid = m_estacao->ExecutaSQL_2(QStringLiteral("SELECT pg_backend_pid()"));
            QVERIFY(pid.next());
            ResultadoSql fim = admin().ExecutaSQL_2(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.value(0)});
            QVERIFY(fim.next() && fim.value(0).toBool());
        } else {
            QVERIFY(QFile::rename(arquivo(), arquivo() + QStringLiteral(".fora")));
        }
    }
    // Gives it back (the PostgreSQL server never went away).
    void repoe()
    {
        if (!TestDatabase::isPostgres())
            QVERIFY(QFile::rename(arquivo() + QStringLiteral(".fora"), arquivo()));
    }

    ItemGravado grava(LancamentoComanda &lc, ConsultaProduto &cp)
    {
        EntradaItem e;
        e.quantidade = QStringLiteral("2");
        return lc.InsereComanda(cp, e);
    }
    LancamentoComanda lancamento()
    {
        LancamentoComanda lc(*m_estacao, QStringLiteral("C"), 1, 256, config(), {}, [] { return Agora; });
        TDMTULMA *dm = m_estacao.get();
        lc.AutenticaCmdNota = [dm](int documento) { AutenticaCmdNota(*dm, documento); };
        lc.AutenticaCmdItem = [dm](int documento, int item, const ResultadoSql *linha) { AutenticaCmdItem(*dm, documento, item, linha); };
        return lc;
    }
    ConsultaProduto consulta()
    {
        return ConsultaProduto(*m_estacao, 1, config(), [] { return Agora; },
                               QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // Whatever happened: no header without items, no item without its
    // digest, no header without its digest.
    void semMeiaGravacao()
    {
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA N WHERE NOT EXISTS "
                                   "(SELECT 1 FROM CMD_ITEM I WHERE I.DOCUMENTO = N.DOCUMENTO)"))
                     .toInt(),
                 0);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE AUTENTICA IS NULL")).toInt(), 0);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE AUTENTICA IS NULL")).toInt(), 0);
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        admin().ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, "
                                          "FLG_UNIDADE_VENDA, FLG_TIPO_PRODUTO, VLR_PRECO, COD_DEPART) "
                                          "VALUES (7, 1, 'PAO DE QUEIJO', 'T', 'UN', 'V', 3.5, 1)"));
    }
    void init()
    {
        m_estacao = std::make_unique<TDMTULMA>(m_banco->db().settings(), QStringLiteral("estacao"));
        m_estacao->Conecta();
    }
    void cleanup()
    {
        if (!QFile::exists(arquivo()) && QFile::exists(arquivo() + QStringLiteral(".fora")))
            repoe();
        m_estacao.reset();
    }

    // The order screen's sequence (number, product, quantity) with the
    // database gone before it, or between the product and the quantity. The
    // action that meets the fault either works on a new connection or says
    // why with the database's own words; the next one works.
    void proximaAcaoFunciona_data()
    {
        QTest::addColumn<bool>("entreConsultaEItem");
        QTest::newRow("while idle") << false;
        QTest::newRow("between product and item") << true;
    }
    void proximaAcaoFunciona()
    {
        QFETCH(bool, entreConsultaEItem);
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        const QString numero = QString::number(++m_numero);

        if (!entreConsultaEItem)
            derruba();
        bool gravou = false;
        QString erro;
        try {
            lc.InicializaComanda(numero);
            ConsultaProduto cp = consulta();
            QVERIFY(cp.BuscaProduto(QStringLiteral("7")));
            if (entreConsultaEItem)
                derruba();
            gravou = grava(lc, cp).situacao == S::Gravado;
        } catch (const Error &e) {
            erro = e.message();
        }
        if (!roteiro.caixas.isEmpty())
            erro = roteiro.caixas.last().texto;
        // "... Erro ao executar comando\r" and then the reason, never nothing.
        QVERIFY2(erro.isEmpty() || !erro.section(QLatin1Char('\r'), -1).trimmed().isEmpty(), qPrintable(erro));
        if (TestDatabase::isPostgres()) {
            QVERIFY2(gravou, "the server was there all along: the station reconnects on its own");
        } else {
            // The file is missing, and never created anew under the station.
            QVERIFY(!gravou);
            QVERIFY2(erro.contains(QStringLiteral("não encontrado")), qPrintable(erro));
            QVERIFY(!QFile::exists(arquivo()));
        }
        repoe();

        // The next action, as the attendant retries.
        roteiro.caixas.clear();
        lc.InicializaComanda(numero);
        ConsultaProduto cp = consulta();
        QVERIFY(cp.BuscaProduto(QStringLiteral("7")));
        QCOMPARE(grava(lc, cp).situacao, S::Gravado);
        QCOMPARE(roteiro.caixas.size(), 0);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = ?"), {m_numero}).toInt(),
                 gravou ? 2 : 1);
        semMeiaGravacao();
    }

    // The fault strikes inside the item's own transaction, after the row
    // was inserted and before its digest: the header, the item and both
    // digests are all there or none is.
    void quedaDentroDoItem()
    {
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        const int numero = ++m_numero;
        const auto digestoItem = lc.AutenticaCmdItem;
        bool derrubou = false;
        lc.AutenticaCmdItem = [&](int documento, int item, const ResultadoSql *linha) {
            if (!derrubou) {
                derrubou = true;
                derruba();
            }
            digestoItem(documento, item, linha);
        };
        lc.InicializaComanda(QString::number(numero));
        ConsultaProduto cp = consulta();
        QVERIFY(cp.BuscaProduto(QStringLiteral("7")));
        const ItemGravado r = grava(lc, cp);
        QVERIFY(derrubou);
        repoe();
        const int itens = um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = ?"), {numero}).toInt();
        if (r.situacao == S::Gravado) {
            QCOMPARE(itens, 1);
        } else {
            QCOMPARE(itens, 0);
            QCOMPARE(roteiro.caixas.size(), 1);
            QVERIFY2(roteiro.caixas.first().texto.startsWith(
                         QStringLiteral("Problemas ao gravar tabela CMD_ITEM Erro ao executar comando\r")),
                     qPrintable(roteiro.caixas.first().texto));
            QVERIFY(!roteiro.caixas.first().texto.section(QLatin1Char('\r'), 1).trimmed().isEmpty());
        }
        // PostgreSQL lost the session in the middle: the item was refused.
        if (TestDatabase::isPostgres())
            QCOMPARE(r.situacao, S::Erro);
        semMeiaGravacao();

        roteiro.caixas.clear();
        lc.InicializaComanda(QString::number(numero));
        ConsultaProduto de_novo = consulta();
        QVERIFY(de_novo.BuscaProduto(QStringLiteral("7")));
        QCOMPARE(grava(lc, de_novo).situacao, S::Gravado);
        QCOMPARE(roteiro.caixas.size(), 0);
        semMeiaGravacao();
    }

    // Inside a transaction the lost connection is never replaced: the rest
    // of the transaction fails with it, and nothing is run a second time.
    void transacaoNaoMudaDeConexao()
    {
        const int numero = ++m_numero;
        QVERIFY_THROWS_EXCEPTION(Error, m_estacao->Serializado(QStringLiteral("teste"), [&] {
            m_estacao->ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_LOJA, COD_CARTELA) VALUES (1, ?)"),
                                  {numero});
            derruba();
            m_estacao->ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_LOJA, COD_CARTELA) VALUES (1, ?)"),
                                  {numero + 1000});
            if (!TestDatabase::isPostgres())
                throw Error(QStringLiteral("SQLite keeps its open file: the failure comes from here"));
        }));
        repoe();
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CART_BLOQUEIO WHERE COD_CARTELA IN (?, ?)"),
                    {numero, numero + 1000})
                     .toInt(),
                 0);
        // And the next statement works.
        m_estacao->ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_LOJA, COD_CARTELA) VALUES (1, ?)"), {numero});
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CART_BLOQUEIO WHERE COD_CARTELA = ?"), {numero}).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestConexaoPerdida)
#include "tst_conexaoperdida.moc"
