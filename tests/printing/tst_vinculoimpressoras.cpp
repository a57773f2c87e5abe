#include "BancoTeste.h"
#include "VinculoImpressoras.h"
#include "uDMTULMA.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using Falha = VinculoImpressoras::Falha;

Q_DECLARE_METATYPE(quelvo::VinculoImpressoras::Falha)

// The links between lists, departments and printers on the run's engine.
class TestVinculoImpressoras : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;
    int m_salao = 0, m_varanda = 0, m_bar = 0, m_cozinha = 0;
    QVariant m_linkNulo, m_linkZero; // list SALAO: 3/empty/BAR and 5/0/COZINHA

    int insere(const QString &tabela, const QStringList &colunas, const QVariantList &valores, const QString &id)
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(m_dm->dialect().insertReturningIdentity(tabela, colunas, id), valores);
        return q.next() ? q.value(0).toInt() : 0;
    }
    int link(int lista, int depart, const QVariant &sub, int imp)
    {
        return insere(QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM"),
                      {QStringLiteral("COD_LISTA"), QStringLiteral("COD_DEPART"), QStringLiteral("COD_SUBDEPART"),
                       QStringLiteral("COD_IMP")},
                      {lista, depart, sub, imp}, QStringLiteral("ID"));
    }
    static QVariant nulo() { return QVariant(QMetaType(QMetaType::Int)); }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO LOJA (COD_LOJA, RAZAO_SOCIAL) VALUES (2, 'LOJA 2')"));
        for (const auto &[d, loja, nome] : {std::tuple{5, 1, "COZINHA"}, std::tuple{3, 1, "BEBIDAS"}, std::tuple{3, 2, "BEBIDAS"}})
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO DEPARTAMENTO (COD_DEPART, COD_LOJA, DESCRICAO) VALUES (?, ?, ?)"),
                             {d, loja, QLatin1String(nome)});
        for (const auto &[d, s, nome] : {std::tuple{3, 5, "CERVEJAS"}, std::tuple{3, 2, "SUCOS"}})
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SUB_DEPARTAMENTO (COD_DEPART, COD_SUBDEPART, DSC_SUBDEPART) "
                                            "VALUES (?, ?, ?)"),
                             {d, s, QLatin1String(nome)});
        const auto lista = [&](const char *nome) {
            return insere(QStringLiteral("CMD_LISTA_IMPRESSAO"), {QStringLiteral("DESCRICAO")}, {QLatin1String(nome)},
                          QStringLiteral("COD_LISTA"));
        };
        const auto impressora = [&](const char *nome) {
            return insere(QStringLiteral("CMD_IMPRESSAO"), {QStringLiteral("DESCRICAO"), QStringLiteral("PORTA_IMPRESSAO")},
                          {QLatin1String(nome), QStringLiteral("RAW:X")}, QStringLiteral("COD_IMP"));
        };
        m_salao = lista("SALAO");
        m_varanda = lista("VARANDA");
        m_bar = impressora("BAR");
        m_cozinha = impressora("COZINHA");
        m_linkNulo = link(m_salao, 3, nulo(), m_bar);
        m_linkZero = link(m_salao, 5, 0, m_cozinha);
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void departamentos()
    {
        const QList<NoDepartamento> d = VinculoImpressoras::departamentos(*m_dm);
        QCOMPARE(d.size(), 2); // a department of two stores appears once
        QCOMPARE(d.at(0).codigo, 3);
        QCOMPARE(d.at(0).descricao, QStringLiteral("BEBIDAS"));
        QCOMPARE(d.at(0).filhos.size(), 2);
        QCOMPARE(d.at(0).filhos.at(0).descricao, QStringLiteral("SUCOS"));
        QCOMPARE(d.at(0).filhos.at(1).codigo, 5);
        QCOMPARE(d.at(1).descricao, QStringLiteral("COZINHA"));
        QVERIFY(d.at(1).filhos.isEmpty());
    }

    void validaNovo_data()
    {
        QTest::addColumn<QVariant>("lista"); // 1 SALAO, 2 VARANDA
        QTest::addColumn<QVariant>("depart");
        QTest::addColumn<QVariant>("sub");
        QTest::addColumn<QVariant>("imp"); // 1 BAR, 2 COZINHA
        QTest::addColumn<Falha>("falha");
        const QVariant n;
        QTest::newRow("no list first") << n << n << n << n << Falha::Lista;
        QTest::newRow("no department") << QVariant(1) << n << n << QVariant(1) << Falha::Departamento;
        QTest::newRow("no printer") << QVariant(1) << QVariant(3) << QVariant(5) << n << Falha::Impressora;
        QTest::newRow("empty subdepartment of the list covers it")
            << QVariant(1) << QVariant(3) << QVariant(5) << QVariant(1) << Falha::Duplicado;
        QTest::newRow("same link in another list") << QVariant(2) << QVariant(3) << QVariant(5) << QVariant(1) << Falha::Nenhuma;
        QTest::newRow("same subdepartment 0") << QVariant(1) << QVariant(5) << QVariant(0) << QVariant(2) << Falha::Duplicado;
        QTest::newRow("subdepartment 0 is not empty")
            << QVariant(1) << QVariant(5) << QVariant(7) << QVariant(2) << Falha::Nenhuma;
        QTest::newRow("another printer") << QVariant(1) << QVariant(3) << QVariant(5) << QVariant(2) << Falha::Nenhuma;
    }
    void validaNovo()
    {
        QFETCH(QVariant, lista);
        QFETCH(QVariant, depart);
        QFETCH(QVariant, sub);
        QFETCH(QVariant, imp);
        QFETCH(Falha, falha);
        const auto cod = [](const QVariant &v, int a, int b) { return v.isNull() ? v : QVariant(v.toInt() == 1 ? a : b); };
        const Vinculo v{{}, cod(lista, m_salao, m_varanda), depart, sub, cod(imp, m_bar, m_cozinha)};
        QCOMPARE(VinculoImpressoras::validaNovo(*m_dm, v), falha);
    }

    void validaAlterado()
    {
        // The link itself does not make its own edit a duplicate, also with an
        // empty subdepartment.
        QCOMPARE(VinculoImpressoras::validaAlterado(*m_dm, {m_linkZero, m_varanda, 5, 0, m_cozinha}), Falha::Nenhuma);
        QCOMPARE(VinculoImpressoras::validaAlterado(*m_dm, {m_linkNulo, m_salao, 3, nulo(), m_bar}), Falha::Nenhuma);
        // Another link of the department and printer, in any list, does.
        const int outro = link(m_varanda, 5, 0, m_cozinha);
        QCOMPARE(VinculoImpressoras::validaAlterado(*m_dm, {outro, m_varanda, 5, 0, m_cozinha}), Falha::Duplicado);
        QCOMPARE(VinculoImpressoras::validaAlterado(*m_dm, {m_linkZero, m_salao, 3, 2, m_bar}), Falha::Duplicado);

        // Deleting removes that link only, not its twin in the other list.
        VinculoImpressoras::exclui(*m_dm, outro);
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT ID FROM CMD_LISTA_IMPRESSAO_ITEM WHERE COD_DEPART = 5"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), m_linkZero.toInt());
        QVERIFY(!q.next());
    }

    void grade()
    {
        const int semImpressora = link(m_varanda, 3, 5, 99);
        const VinculoImpressoras::Linhas g = VinculoImpressoras::grade(*m_dm);
        const auto valor = [&](int id, const char *coluna) {
            for (const QVariantList &l : g.linhas)
                if (l.value(int(g.colunas.indexOf(QStringLiteral("ID")))).toInt() == id)
                    return l.value(int(g.colunas.indexOf(QLatin1String(coluna)))).toString();
            return QStringLiteral("?");
        };
        QCOMPARE(g.linhas.size(), 3);
        QCOMPARE(valor(semImpressora, "LISTA"), QStringLiteral("VARANDA"));
        QCOMPARE(valor(semImpressora, "DEPARTAMENTO"), QStringLiteral("BEBIDAS"));
        QCOMPARE(valor(semImpressora, "SUBDEPARTAMENTO"), QStringLiteral("CERVEJAS"));
        QCOMPARE(valor(semImpressora, "IMPRESSORA"), QString()); // printer gone
        QCOMPARE(valor(m_linkNulo.toInt(), "SUBDEPARTAMENTO"), QString());
        QCOMPARE(valor(m_linkZero.toInt(), "IMPRESSORA"), QStringLiteral("COZINHA"));
    }
};

QTEST_GUILESS_MAIN(TestVinculoImpressoras)
#include "tst_vinculoimpressoras.moc"
