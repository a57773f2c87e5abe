#include "BancoTeste.h"
#include "Error.h"
#include "IdentificacaoCliente.h"
#include "LeitorBiometrico.h"
#include "MensagensRoteiro.h"
#include "uDMTULMA.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using Resultado = IdentificacaoCliente::Resultado;
using Tipo = Mensagens::Tipo;

Q_DECLARE_METATYPE(quelvo::IdentificacaoCliente::Resultado)

namespace {

// One entry per finger presented: the code it matches (0 = none, -1 =
// capture failed); the capture fails when the script runs out.
class LeitorRoteiro final : public LeitorBiometrico
{
public:
    bool inicializa() override { return true; }
    void adicionaModelo(Slot, const QString &, int) override {}
    bool presente() override
    {
        ++presencas;
        return conectado;
    }
    bool abre() override { return true; }
    bool captura(Slot) override
    {
        ++capturas;
        atual = dedos.isEmpty() ? -1 : dedos.takeFirst();
        return atual >= 0;
    }
    int identifica(Slot slot, int *) override
    {
        pedidos << slot;
        if (!erro.isEmpty())
            throw Error(erro);
        return atual;
    }
    void fecha() override {}

    QList<int> dedos;
    QString erro;
    bool conectado = true;
    int presencas = 0;
    int capturas = 0;
    int atual = 0;
    QList<Slot> pedidos;
};

} // namespace

class TestIdentificacaoCliente : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    void cliente(int cod, const char *barras)
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME, CODIGO_BARRAS) VALUES (?, 1, ?, ?)"),
                         {cod, QStringLiteral("CLIENTE %1").arg(cod), QLatin1String(barras)});
    }
    void senha(int cod, const char *origem, const char *senha)
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA) VALUES (?, ?, 1, ?)"),
                         {cod, QLatin1String(origem), QLatin1String(senha)});
    }
    static TConfigGeral config(bool biometria, bool soBioIni)
    {
        TConfigGeral c;
        c.HabilitaBiometria = biometria;
        c.SoBioCli = biometria;
        c.SoBioIni = soBioIni;
        return c;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        cliente(10, "7890000000010");
        senha(10, "C", "4321");
        cliente(11, "7890000000011");
        senha(11, "C", "Ab12");
        cliente(12, "7890000000012");
        senha(12, "F", "1212"); // an employee's password under the same number
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void digitado_data()
    {
        QTest::addColumn<int>("codCli");
        QTest::addColumn<bool>("solicitaSenha");
        QTest::addColumn<bool>("soBioIni");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<Resultado>("resultado");
        QTest::addColumn<QStringList>("mensagens");

        const QStringList nenhuma;
        const QStringList invalida{QStringLiteral("Senha Inválida!")};
        QTest::newRow("right password") << 10 << true << false << "4321" << Resultado::Sim << nenhuma;
        QTest::newRow("exact letter case") << 11 << true << false << "Ab12" << Resultado::Sim << nenhuma;
        QTest::newRow("wrong letter case") << 11 << true << false << "AB12" << Resultado::Continua << invalida;
        QTest::newRow("wrong password stays open") << 10 << true << false << "4322" << Resultado::Continua << invalida;
        QTest::newRow("another customer's password") << 10 << true << false << "Ab12" << Resultado::Continua << invalida;
        QTest::newRow("empty password") << 10 << true << false << "" << Resultado::Continua << invalida;
        // Fingerprint-first stations still check what is typed.
        QTest::newRow("SoBioIni compares too") << 10 << true << true << "0000" << Resultado::Continua << invalida;
        QTest::newRow("SoBioIni right password") << 10 << true << true << "4321" << Resultado::Sim << nenhuma;
        QTest::newRow("password not asked") << 10 << false << false << "x" << Resultado::Sim << nenhuma;
    }
    void digitado()
    {
        QFETCH(int, codCli);
        QFETCH(bool, solicitaSenha);
        QFETCH(bool, soBioIni);
        QFETCH(QString, senha);
        QFETCH(Resultado, resultado);
        QFETCH(QStringList, mensagens);

        MensagensRoteiro caixas;
        IdentificacaoCliente id(*m_dm, config(soBioIni, soBioIni));
        id.codCli = codCli;
        id.SolicitaSenha = solicitaSenha;
        QCOMPARE(id.carrega(), Resultado::Continua);
        QCOMPARE(id.confirmaSenha(senha), resultado);
        QCOMPARE(caixas.textos(), mensagens);
        for (const auto &c : caixas.caixas)
            QCOMPARE(c.tipo, Tipo::Atencao);
        QCOMPARE(id.Cliente(), resultado == Resultado::Sim ? codCli : 0);
    }

    // A customer without a customer password cannot be confirmed: the
    // dialog closes with "No" right after the message, and no password
    // typed afterwards gets through.
    void semSenhaDeCliente_data()
    {
        QTest::addColumn<int>("codCli");
        QTest::newRow("only an employee password") << 12;
        QTest::newRow("unknown customer") << 404;
    }
    void semSenhaDeCliente()
    {
        QFETCH(int, codCli);
        MensagensRoteiro caixas;
        IdentificacaoCliente id(*m_dm, config(false, false));
        id.codCli = codCli;
        id.SolicitaSenha = false;
        QCOMPARE(id.carrega(), Resultado::Nao);
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{{Tipo::Informacao, caixas.caixas.value(0).titulo,
                                                                  QStringLiteral("Senha não cadastrada para este cliente!")}}));
        QCOMPARE(id.confirmaSenha(QStringLiteral("1212")), Resultado::Nao);
        QCOMPARE(id.Cliente(), 0);
    }

    void biometria_data()
    {
        QTest::addColumn<bool>("soBioIni");
        QTest::addColumn<QList<int>>("dedos");
        QTest::addColumn<Resultado>("resultado");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("capturas");

        const QStringList nenhuma;
        const QStringList invalida{QStringLiteral("Biometria inválida!")};
        QTest::newRow("own finger") << false << QList<int>{10} << Resultado::Sim << nenhuma << 1;
        QTest::newRow("another customer's finger") << false << QList<int>{11} << Resultado::Continua << invalida << 1;
        QTest::newRow("no match") << false << QList<int>{0} << Resultado::Continua << invalida << 1;
        QTest::newRow("capture fails quietly") << false << QList<int>{} << Resultado::Continua << nenhuma << 1;
        QTest::newRow("fingerprint-first asks again")
            << true << QList<int>{11, 0, 10} << Resultado::Sim << nenhuma << 3;
        QTest::newRow("fingerprint-first, capture fails")
            << true << QList<int>{11} << Resultado::Continua << nenhuma << 2;
    }
    void biometria()
    {
        QFETCH(bool, soBioIni);
        QFETCH(QList<int>, dedos);
        QFETCH(Resultado, resultado);
        QFETCH(QStringList, mensagens);
        QFETCH(int, capturas);

        MensagensRoteiro caixas;
        LeitorRoteiro leitor;
        leitor.dedos = dedos;
        IdentificacaoCliente id(*m_dm, config(true, soBioIni));
        id.codCli = 10;
        id.SolicitaSenha = true;
        QCOMPARE(id.carrega(), Resultado::Continua);
        QCOMPARE(id.biometria(leitor), resultado);
        QCOMPARE(caixas.textos(), mensagens);
        for (const auto &c : caixas.caixas)
            QCOMPARE(c.tipo, Tipo::Informacao);
        QCOMPARE(leitor.capturas, capturas);
        for (const auto s : leitor.pedidos)
            QCOMPARE(s, LeitorBiometrico::Slot::Cliente);
        QCOMPARE(id.Cliente(), resultado == Resultado::Sim ? 10 : 0);
        QCOMPARE(id.senhaArmazenada(), resultado == Resultado::Sim ? QStringLiteral("4321") : QString());
    }

    void biometriaDesligada()
    {
        LeitorRoteiro leitor;
        leitor.dedos = {10};
        IdentificacaoCliente id(*m_dm, config(false, false));
        id.codCli = 10;
        QCOMPARE(id.carrega(), Resultado::Continua);
        QCOMPARE(id.biometria(leitor), Resultado::Continua);
        QCOMPARE(leitor.capturas, 0);
        QVERIFY(!id.biometriaHabilitada());
    }

    void erroDoLeitor()
    {
        LeitorRoteiro leitor;
        leitor.dedos = {10};
        leitor.erro = QStringLiteral("falha no leitor");
        IdentificacaoCliente id(*m_dm, config(true, false));
        id.codCli = 10;
        QCOMPARE(id.carrega(), Resultado::Continua);
        try {
            id.biometria(leitor);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Erro ao identificar cliente por biometria! falha no leitor"));
        }
        QCOMPARE(id.Cliente(), 0);
    }

    // What the dialog offers, by the station's switches and whether a reader
    // is connected when it shows: without one it is a station without
    // fingerprints, and says so when fingerprints were asked for.
    void inicioDaBiometria_data()
    {
        QTest::addColumn<bool>("habilita");
        QTest::addColumn<bool>("soBioCli");
        QTest::addColumn<bool>("soBioIni");
        QTest::addColumn<bool>("condominio");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<bool>("f8");
        QTest::addColumn<bool>("soBiometria");
        QTest::addColumn<bool>("aoMostrar");
        QTest::addColumn<bool>("semLeitor");
        QTest::newRow("off") << false << true << true << true << true << false << false << false << false;
        QTest::newRow("customers off") << true << false << true << true << true << false << false << false << false;
        QTest::newRow("F8 only") << true << true << false << false << true << true << false << false << false;
        QTest::newRow("fingerprint first") << true << true << true << false << true << true << true << true << false;
        QTest::newRow("condominium starts it") << true << true << false << true << true << true << false << true << false;
        QTest::newRow("off, no reader") << false << true << true << true << false << false << false << false << false;
        QTest::newRow("F8 only, no reader") << true << true << false << false << false << false << false << false << true;
        QTest::newRow("fingerprint first, no reader")
            << true << true << true << false << false << false << false << false << true;
        QTest::newRow("condominium, no reader") << true << true << false << true << false << false << false << false << true;
    }
    void inicioDaBiometria()
    {
        QFETCH(bool, habilita);
        QFETCH(bool, soBioCli);
        QFETCH(bool, soBioIni);
        QFETCH(bool, condominio);
        QFETCH(bool, conectado);
        QFETCH(bool, f8);
        QFETCH(bool, soBiometria);
        QFETCH(bool, aoMostrar);
        QFETCH(bool, semLeitor);
        TConfigGeral c;
        c.HabilitaBiometria = habilita;
        c.SoBioCli = soBioCli;
        c.SoBioIni = soBioIni;
        c.ModoCondominio = condominio;
        MensagensRoteiro caixas;
        LeitorRoteiro leitor;
        leitor.conectado = conectado;
        leitor.dedos = {10};
        IdentificacaoCliente id(*m_dm, c);
        id.codCli = 10;
        id.SolicitaSenha = true;
        QCOMPARE(id.verificaLeitor(&leitor), semLeitor);
        QCOMPARE(id.semLeitor(), semLeitor);
        // A station without fingerprints never looks for a reader.
        QCOMPARE(leitor.presencas, habilita && soBioCli ? 1 : 0);
        QCOMPARE(id.biometriaHabilitada(), f8);
        QCOMPARE(id.iniciaPelaBiometria(), soBiometria);
        QCOMPARE(id.biometriaAoMostrar(), aoMostrar);

        QCOMPARE(id.carrega(), Resultado::Continua);
        if (!f8) { // F8 never reaches the reader; the password does the work
            QCOMPARE(id.biometria(leitor), Resultado::Continua);
            QCOMPARE(leitor.capturas, 0);
            QCOMPARE(id.confirmaSenha(QStringLiteral("4321")), Resultado::Sim);
            QCOMPARE(id.Cliente(), 10);
        }
        QVERIFY(caixas.caixas.isEmpty()); // the dialog gives the notice, once per run
    }
};

QTEST_GUILESS_MAIN(TestIdentificacaoCliente)
#include "tst_identificacaocliente.moc"
