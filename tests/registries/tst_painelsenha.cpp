#include "BancoTeste.h"
#include "MensagensRoteiro.h"
#include "PainelSenha.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

class TestPainelSenha : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    void funcionario(int cod, int loja, const char *nome)
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES (?, ?, ?)"),
                         {cod, loja, QLatin1String(nome)});
    }
    void senha(int cod, int loja, const QVariant &senha, const QVariant &sangrias)
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA, CHK_SANGRIAS) "
                                        "VALUES (?, 'F', ?, ?, ?)"),
                         {cod, loja, senha, sangrias});
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        const QVariant nulo(QMetaType(QMetaType::QString));
        const QVariant T(QStringLiteral("T"));
        funcionario(1, 1, "ANA");
        senha(1, 1, QStringLiteral("Ab12cd34"), T);
        funcionario(2, 1, "BETO");
        senha(2, 1, QStringLiteral("2222"), nulo);
        funcionario(3, 1, "CAIO");
        senha(3, 1, QStringLiteral("3333"), QStringLiteral("F"));
        funcionario(4, 1, "DORA"); // no SENHA row
        funcionario(5, 2, "EVA");  // another store: the panel does not look at stores
        senha(5, 2, QStringLiteral("5555"), T);
        senha(6, 1, nulo, T); // no password stored
        // The same code as a customer's password row.
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA, CHK_SANGRIAS) "
                                        "VALUES (4, 'C', 1, '4444', 'T')"));
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void nome()
    {
        PainelSenha p(*m_dm);
        QCOMPARE(p.nome(QStringLiteral("1")), QStringLiteral("ANA"));
        QCOMPARE(p.nome(QStringLiteral("5")), QStringLiteral("EVA"));
        QCOMPARE(p.nome(QStringLiteral("99")), QString());
        QCOMPARE(p.nome(QString()), QString());
        QCOMPARE(p.nome(QStringLiteral("1 OR 1=1")), QString());
    }

    void confirma_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("entra");
        QTest::addColumn<QString>("mensagem");

        const QString invalida = QStringLiteral("Senha Inválida");
        const QString semPermissao = QStringLiteral("Funcionário sem permissão");
        const QString codigoInvalido = QStringLiteral("Código de funcionário inválido!");
        QTest::newRow("supervisor") << "1" << "Ab12cd34" << true << QString();
        QTest::newRow("blanks around the code") << " 1 " << "Ab12cd34" << true << QString();
        QTest::newRow("other store's supervisor") << "5" << "5555" << true << QString();
        QTest::newRow("letter case") << "1" << "AB12CD34" << false << invalida;
        QTest::newRow("empty password") << "1" << "" << false << invalida;
        QTest::newRow("password as SQL") << "1" << "' OR '1'='1" << false << invalida;
        QTest::newRow("no SENHA row") << "4" << "4444" << false << invalida;
        QTest::newRow("no SENHA row, empty password") << "4" << "" << false << invalida;
        QTest::newRow("no password stored") << "6" << "" << false << invalida;
        QTest::newRow("wrong password before permission") << "2" << "9999" << false << invalida;
        QTest::newRow("permission null") << "2" << "2222" << false << semPermissao;
        QTest::newRow("permission F") << "3" << "3333" << false << semPermissao;
        QTest::newRow("code not a number") << "1a" << "Ab12cd34" << false << codigoInvalido;
        QTest::newRow("code too large") << "99999999999" << "x" << false << codigoInvalido;
        QTest::newRow("no code") << "" << "Ab12cd34" << false << codigoInvalido;
    }
    void confirma()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, senha);
        QFETCH(bool, entra);
        QFETCH(QString, mensagem);

        MensagensRoteiro caixas;
        QCOMPARE(PainelSenha(*m_dm).confirma(codigo, senha), entra);
        QCOMPARE(caixas.textos(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        for (const auto &c : caixas.caixas)
            QCOMPARE(c.tipo, Mensagens::Tipo::Atencao);
    }
};

QTEST_GUILESS_MAIN(TestPainelSenha)
#include "tst_painelsenha.moc"
