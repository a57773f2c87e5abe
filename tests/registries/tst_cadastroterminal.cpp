#include "BancoTeste.h"
#include "CadastroTerminal.h"
#include "uDMTULMA.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;

// The station registry's rules on the run's engine.
class TestCadastroTerminal : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO) VALUES (256, 'DESKTOP')"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO) VALUES (12, 'CAIXA')"));
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void estacaoParaMostrar_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QVariant>("emEdicao"); // stored code of the station being edited
        QTest::addColumn<int>("mostrar");       // 0: none
        const QVariant inserindo;
        QTest::newRow("existing code while inserting") << QStringLiteral("256") << inserindo << 256;
        QTest::newRow("blanks around it") << QStringLiteral(" 12 ") << inserindo << 12;
        QTest::newRow("code not registered") << QStringLiteral("13") << inserindo << 0;
        QTest::newRow("empty skips") << QString() << inserindo << 0;
        QTest::newRow("zero skips") << QStringLiteral("0") << inserindo << 0;
        QTest::newRow("not a number") << QStringLiteral("12' OR 1=1") << inserindo << 0;
        QTest::newRow("own code keeps the edit") << QStringLiteral("12") << QVariant(12) << 0;
        QTest::newRow("another station's code while editing") << QStringLiteral("256") << QVariant(12) << 256;
    }
    void estacaoParaMostrar()
    {
        QFETCH(QString, digitado);
        QFETCH(QVariant, emEdicao);
        QFETCH(int, mostrar);
        QCOMPARE(CadastroTerminal::estacaoParaMostrar(*m_dm, digitado, emEdicao).value_or(0), mostrar);
    }

    void valida_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QVariant>("lista");
        QTest::addColumn<QString>("texto");
        QTest::newRow("fine") << QStringLiteral("CAIXA") << QVariant(1) << QString();
        QTest::newRow("blank description first") << QStringLiteral("   ") << QVariant() << QStringLiteral("Descrição inválida!");
        QTest::newRow("no list") << QStringLiteral("CAIXA") << QVariant() << QStringLiteral("Lista inválida!");
        QTest::newRow("list 0") << QStringLiteral("CAIXA") << QVariant(0) << QStringLiteral("Lista inválida!");
    }
    void valida()
    {
        QFETCH(QString, descricao);
        QFETCH(QVariant, lista);
        QFETCH(QString, texto);
        QCOMPARE(CadastroTerminal::texto(CadastroTerminal::valida(descricao, lista)), texto);
    }
};

QTEST_GUILESS_MAIN(TestCadastroTerminal)
#include "tst_cadastroterminal.moc"
