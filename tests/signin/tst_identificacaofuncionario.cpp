#include "BancoTeste.h"
#include "Error.h"
#include "IdentificacaoFuncionario.h"
#include "LeitorBiometrico.h"
#include "MensagensRoteiro.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;
using Resultado = IdentificacaoFuncionario::Resultado;

Q_DECLARE_METATYPE(quelvo::IdentificacaoFuncionario::Resultado)

namespace {

// A reader that answers from a script: one entry per finger presented, the
// code it matches (0 = none, -1 = capture cancelled); cancelled when the
// script runs out.
class LeitorRoteiro final : public LeitorBiometrico
{
public:
    bool inicializa() override
    {
        ++inicializacoes;
        modelos.clear();
        return inicializaOk;
    }
    void adicionaModelo(Slot slot, const QString &modelo, int codigo) override
    {
        modelos << QStringLiteral("%1:%2:%3").arg(int(slot)).arg(modelo).arg(codigo);
    }
    bool presente() override
    {
        ++presencas;
        return conectado;
    }
    bool abre() override
    {
        ++aberturas;
        return abreOk;
    }
    bool captura(Slot) override
    {
        atual = dedos.isEmpty() ? -1 : dedos.takeFirst();
        return atual >= 0;
    }
    int identifica(Slot, int *) override
    {
        if (!erro.isEmpty())
            throw Error(erro);
        return atual;
    }
    void fecha() override {}

    QList<int> dedos;
    QString erro;
    bool inicializaOk = true;
    bool conectado = true;
    bool abreOk = true;
    int presencas = 0;
    int aberturas = 0;
    int inicializacoes = 0;
    int atual = 0;
    QStringList modelos;
};

} // namespace

class TestIdentificacaoFuncionario : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    void funcionario(int cod, int loja, const char *nome, const char *cracha, bool afastado)
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME, CODIGO_BARRAS, "
                                        "DATA_AFASTAMENTO) VALUES (?, ?, ?, ?, ?)"),
                         {cod, loja, QLatin1String(nome), QLatin1String(cracha),
                          afastado ? QVariant(QDateTime(QDate(2024, 1, 10), QTime(0, 0)))
                                   : QVariant(QMetaType(QMetaType::QDateTime))});
    }
    void senha(int cod, int loja, const char *senha, const QVariant &sangrias, const QVariant &descontos)
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA, CHK_SANGRIAS, "
                                        "CHK_DESCONTOS) VALUES (?, 'F', ?, ?, ?, ?)"),
                         {cod, loja, QLatin1String(senha), sangrias, descontos});
    }

    TConfigGeral config(bool soBioIni, bool biometria = false) const
    {
        TConfigGeral c;
        c.HabilitaBiometria = biometria;
        c.SoBioFun = biometria;
        c.SoBioIni = soBioIni;
        return c;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        const QVariant nulo(QMetaType(QMetaType::QString));
        const QVariant T(QStringLiteral("T")), F(QStringLiteral("F"));
        funcionario(1, 1, "ANA", "00000001", false);
        senha(1, 1, "1111", T, F);
        senha(1, 2, "7777", F, F); // the same employee in another store
        funcionario(2, 1, "BETO", "00000002", false);
        senha(2, 1, "Ab12", nulo, nulo);
        funcionario(3, 1, "CAIO", "00000003", true); // on leave
        senha(3, 1, "3333", T, T);
        funcionario(4, 1, "DORA", "00000004", false); // no SENHA row
        funcionario(5, 2, "EVA", "00000005", false);  // another store only
        senha(5, 2, "5555", T, T);
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    // Typing: the code (or a badge) and, when the dialog stays open, the
    // password and Enter.
    void digitado_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("solicitaSenha");
        QTest::addColumn<QString>("coluna"); // permission column; empty = no check
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("soBioIni");
        QTest::addColumn<Resultado>("resultado");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("funcionario"); // read on "Yes"

        const QString nada;
        const QStringList nenhuma;
        const QString sangrias = QStringLiteral("CHK_SANGRIAS");
        const QStringList naoEncontrado{QStringLiteral("Código não Encontrado!")};
        const QStringList invalida{QStringLiteral("Senha Inválida!")};
        const QStringList naoAutorizada{QStringLiteral("Senha não Autorizada!")};

        QTest::newRow("code and password") << "1" << true << nada << "1111" << false << Resultado::Sim << nenhuma << 1;
        QTest::newRow("wrong password stays open")
            << "1" << true << nada << "1112" << false << Resultado::Continua << invalida << 0;
        QTest::newRow("password of another store")
            << "1" << true << nada << "7777" << false << Resultado::Continua << invalida << 0;
        QTest::newRow("password letter case")
            << "2" << true << nada << "AB12" << false << Resultado::Continua << invalida << 0;
        QTest::newRow("password exact") << "2" << true << nada << "Ab12" << false << Resultado::Sim << nenhuma << 2;
        QTest::newRow("empty password") << "1" << true << nada << "" << false << Resultado::Continua << invalida << 0;
        QTest::newRow("SoBioIni still compares")
            << "1" << true << nada << "9999" << true << Resultado::Continua << invalida << 0;
        QTest::newRow("SoBioIni right password")
            << "1" << true << nada << "1111" << true << Resultado::Sim << nenhuma << 1;
        QTest::newRow("no password asked") << "1" << false << nada << "9999" << false << Resultado::Sim << nenhuma << 1;
        QTest::newRow("no SENHA row, password asked")
            << "4" << true << nada << "" << false << Resultado::Continua << invalida << 0;
        QTest::newRow("badge needs no password")
            << "00000001" << true << nada << "(not typed)" << false << Resultado::Sim << nenhuma << 1;
        QTest::newRow("unknown code") << "99" << true << nada << "1111" << false << Resultado::Nao << naoEncontrado << 0;
        QTest::newRow("code with letters")
            << "1a" << true << nada << "1111" << false << Resultado::Nao << naoEncontrado << 0;
        QTest::newRow("code of another store")
            << "5" << true << nada << "5555" << false << Resultado::Nao << naoEncontrado << 0;
        QTest::newRow("on leave, typed")
            << "3" << true << nada << "3333" << false << Resultado::Nao << naoEncontrado << 0;
        QTest::newRow("on leave, badge")
            << "00000003" << true << nada << "3333" << false << Resultado::Nao << naoEncontrado << 0;
        QTest::newRow("code 0 identifies nobody")
            << "0" << false << nada << "" << false << Resultado::Continua << nenhuma << 0;
        QTest::newRow("permission T") << "1" << true << sangrias << "1111" << false << Resultado::Sim << nenhuma << 1;
        QTest::newRow("permission name in any case")
            << "1" << true << "chk_sangrias" << "1111" << false << Resultado::Sim << nenhuma << 1;
        QTest::newRow("permission F") << "1" << true << "CHK_DESCONTOS" << "1111" << false << Resultado::Nao
                                      << naoAutorizada << 0;
        QTest::newRow("permission null")
            << "2" << true << sangrias << "Ab12" << false << Resultado::Nao << naoAutorizada << 0;
        QTest::newRow("permission column missing")
            << "1" << true << "CHK_NAO_EXISTE" << "1111" << false << Resultado::Nao << naoAutorizada << 0;
        QTest::newRow("permission name is not a flag column")
            << "1" << true << "SENHA" << "1111" << false << Resultado::Nao << naoAutorizada << 0;
        QTest::newRow("permission name with SQL")
            << "1" << true << "CHK_SANGRIAS FROM SENHA; DROP TABLE SENHA; --" << "1111" << false << Resultado::Nao
            << naoAutorizada << 0;
        QTest::newRow("badge checks the permission too")
            << "00000002" << true << sangrias << "" << false << Resultado::Nao << naoAutorizada << 0;
        QTest::newRow("no SENHA row with permission") << "4" << true << sangrias << "1" << false << Resultado::Nao
                                                      << QStringList{QStringLiteral("Senha não Cadastrada!")} << 0;
    }
    void digitado()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, solicitaSenha);
        QFETCH(QString, coluna);
        QFETCH(QString, senha);
        QFETCH(bool, soBioIni);
        QFETCH(Resultado, resultado);
        QFETCH(QStringList, mensagens);
        QFETCH(int, funcionario);

        MensagensRoteiro caixas;
        IdentificacaoFuncionario id(*m_dm, 1, config(soBioIni));
        id.SolicitaSenha = solicitaSenha;
        id.checkPermissao = !coluna.isEmpty();
        id.sNivel = coluna;

        Resultado r = id.saiCodigo(codigo);
        if (r == Resultado::Continua)
            r = id.confirmaSenha(senha);
        QCOMPARE(r, resultado);
        QCOMPARE(caixas.textos(), mensagens);
        for (const auto &c : caixas.caixas)
            QCOMPARE(c.tipo, Mensagens::Tipo::Atencao);
        if (r == Resultado::Sim)
            QCOMPARE(id.Funcionario(), funcionario);
        if (r == Resultado::Nao)
            QCOMPARE(id.Funcionario(), 0);
        // Nothing was dropped by a column name.
        QVERIFY(m_dm->ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM SENHA")).next());
    }

    void nomeDoFuncionario()
    {
        MensagensRoteiro caixas;
        IdentificacaoFuncionario id(*m_dm, 1, config(false));
        QCOMPARE(id.saiCodigo(QStringLiteral("2")), Resultado::Continua);
        QCOMPARE(id.nome(), QStringLiteral("BETO"));
        // Going back into the code box forgets the employee: Enter in the
        // password box then identifies nobody.
        id.limpa();
        QCOMPARE(id.saiCodigo(QString()), Resultado::Continua);
        QCOMPARE(id.confirmaSenha(QStringLiteral("Ab12")), Resultado::Continua);
        QCOMPARE(id.Funcionario(), 0);
        QVERIFY(caixas.caixas.isEmpty());
    }

    void biometria_data()
    {
        QTest::addColumn<bool>("soBioIni");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QList<int>>("dedos");
        QTest::addColumn<Resultado>("resultado");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("funcionario");
        QTest::addColumn<int>("aberturas");

        const QString nada;
        const QString sangrias = QStringLiteral("CHK_SANGRIAS");
        const QStringList naoAutorizado{QStringLiteral("Funcionário não autorizado!")};
        QTest::newRow("match") << false << nada << QList<int>{1} << Resultado::Sim << QStringList{} << 1 << 1;
        QTest::newRow("cancelled") << false << nada << QList<int>{-1} << Resultado::Nao
                                   << QStringList{QStringLiteral("Biometria cancelada!")} << 0 << 1;
        QTest::newRow("no match") << false << nada << QList<int>{0, 1} << Resultado::Nao
                                  << QStringList{QStringLiteral("Biometria inválida!")} << 0 << 1;
        QTest::newRow("no match, SoBioIni asks again")
            << true << nada << QList<int>{0, 0, 1} << Resultado::Sim << QStringList{} << 1 << 3;
        QTest::newRow("SoBioIni, then cancelled") << true << nada << QList<int>{0, -1} << Resultado::Nao
                                                  << QStringList{QStringLiteral("Biometria cancelada!")} << 0 << 2;
        QTest::newRow("on leave") << false << nada << QList<int>{3} << Resultado::Nao << naoAutorizado << 0 << 1;
        QTest::newRow("another store") << false << nada << QList<int>{5} << Resultado::Nao << naoAutorizado << 0 << 1;
        QTest::newRow("permission T") << false << sangrias << QList<int>{1} << Resultado::Sim << QStringList{} << 1 << 1;
        QTest::newRow("permission null")
            << false << sangrias << QList<int>{2} << Resultado::Nao << naoAutorizado << 0 << 1;
        QTest::newRow("no SENHA row") << false << sangrias << QList<int>{4} << Resultado::Nao
                                      << QStringList{QStringLiteral("Senha não cadastrada!")} << 0 << 1;
    }
    void biometria()
    {
        QFETCH(bool, soBioIni);
        QFETCH(QString, coluna);
        QFETCH(QList<int>, dedos);
        QFETCH(Resultado, resultado);
        QFETCH(QStringList, mensagens);
        QFETCH(int, funcionario);
        QFETCH(int, aberturas);

        MensagensRoteiro caixas;
        LeitorRoteiro leitor;
        leitor.dedos = dedos;
        IdentificacaoFuncionario id(*m_dm, 1, config(soBioIni, true));
        id.SolicitaSenha = true;
        id.checkPermissao = !coluna.isEmpty();
        id.sNivel = coluna;
        QCOMPARE(id.biometria(leitor), resultado);
        QCOMPARE(caixas.textos(), mensagens);
        QCOMPARE(id.Funcionario(), funcionario);
        QCOMPARE(leitor.aberturas, aberturas);
        if (resultado == Resultado::Sim) // shown masked in the password box
            QCOMPARE(id.senhaArmazenada(), QStringLiteral("1111"));
    }

    // Whether the dialog starts on the finger, by the switches and the reader
    // found when it shows. Without a reader the station works as one without
    // fingerprints: F8 does nothing and the typed code and password identify.
    void semLeitor_data()
    {
        QTest::addColumn<bool>("biometria");
        QTest::addColumn<bool>("soBioIni");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<bool>("f8");
        QTest::addColumn<bool>("soBiometria");
        QTest::addColumn<bool>("semLeitor");
        QTest::newRow("fingerprint first") << true << true << true << true << true << false;
        QTest::newRow("fingerprint first, no reader") << true << true << false << false << false << true;
        QTest::newRow("F8 only, no reader") << true << false << false << false << false << true;
        QTest::newRow("off, no reader") << false << true << false << false << false << false;
    }
    void semLeitor()
    {
        QFETCH(bool, biometria);
        QFETCH(bool, soBioIni);
        QFETCH(bool, conectado);
        QFETCH(bool, f8);
        QFETCH(bool, soBiometria);
        QFETCH(bool, semLeitor);

        MensagensRoteiro caixas;
        LeitorRoteiro leitor;
        leitor.conectado = conectado;
        leitor.dedos = {1};
        IdentificacaoFuncionario id(*m_dm, 1, config(soBioIni, biometria));
        id.SolicitaSenha = true;
        id.checkPermissao = true;
        id.sNivel = QStringLiteral("CHK_SANGRIAS");
        QCOMPARE(id.verificaLeitor(&leitor), semLeitor);
        QCOMPARE(leitor.presencas, biometria ? 1 : 0); // off: the reader is not looked for
        QCOMPARE(id.biometriaHabilitada(), f8);
        QCOMPARE(id.iniciaPelaBiometria(), soBiometria);
        if (!f8) {
            QCOMPARE(id.biometria(leitor), Resultado::Continua);
            QCOMPARE(leitor.aberturas, 0);
            QCOMPARE(id.saiCodigo(QStringLiteral("1")), Resultado::Continua);
            QCOMPARE(id.confirmaSenha(QStringLiteral("1112")), Resultado::Continua);
            QCOMPARE(id.confirmaSenha(QStringLiteral("1111")), Resultado::Sim);
            QCOMPARE(id.Funcionario(), 1);
            QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Senha Inválida!")});
        }
    }

    // A missing reader is announced once per run, whatever the number of dialogs.
    void avisoUmaVez()
    {
        MensagensRoteiro caixas;
        LeitorRoteiro leitor;
        leitor.avisaAusente();
        leitor.avisaAusente();
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{
                                    {Mensagens::Tipo::Atencao, TituloPadrao,
                                     QStringLiteral("Sensor de Biometria não encontrado!")}}));
        LeitorRoteiro outro; // a new run
        outro.avisaAusente();
        QCOMPARE(caixas.caixas.size(), 2);
    }

    // A reader that was there when the dialog showed and is gone at F8.
    void leitorDesconectado()
    {
        MensagensRoteiro caixas;
        LeitorRoteiro leitor;
        IdentificacaoFuncionario id(*m_dm, 1, config(true, true));
        QVERIFY(!id.verificaLeitor(&leitor));
        leitor.abreOk = false;
        QCOMPARE(id.biometria(leitor), Resultado::Nao);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Sensor de Biometria não encontrado!")});

        // F8 without fingerprints switched on does nothing.
        caixas.limpar();
        TConfigGeral semFun = config(true, true);
        semFun.SoBioFun = false;
        IdentificacaoFuncionario id2(*m_dm, 1, semFun);
        LeitorRoteiro leitor2;
        QVERIFY(!id2.biometriaHabilitada());
        QCOMPARE(id2.biometria(leitor2), Resultado::Continua);
        QCOMPARE(leitor2.aberturas, 0);
        QVERIFY(caixas.caixas.isEmpty());
    }

    void biometriaErro()
    {
        MensagensRoteiro caixas;
        LeitorRoteiro leitor;
        leitor.dedos = {1};
        leitor.erro = QStringLiteral("leitor desconectado");
        IdentificacaoFuncionario id(*m_dm, 1, config(false, true));
        try {
            id.biometria(leitor);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Erro ao identificar funcionário por biometria! leitor desconectado"));
        }
        QCOMPARE(id.Funcionario(), 0);
    }

    void carregaModelos()
    {
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM Enroll"));
        const QList<QVariantList> linhas{
            {QStringLiteral("A"), 1, QVariant()}, {QStringLiteral("B"), QVariant(), 7},
            {QStringLiteral("C"), 0, 8},          {QStringLiteral("D"), QVariant(), QVariant()},
            {QStringLiteral("E"), 2, 9},          {QStringLiteral("F"), -1, QVariant()},
        };
        for (const QVariantList &l : linhas)
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO Enroll (TEMPLATE, COD_FUN, COD_CLI) VALUES (?, ?, ?)"),
                             {l[0], l[1].isValid() ? l[1] : QVariant(QMetaType(QMetaType::Int)),
                              l[2].isValid() ? l[2] : QVariant(QMetaType(QMetaType::Int))});

        LeitorRoteiro leitor;
        QVERIFY(!InicializaSisBiometrico(*m_dm, config(false, false), &leitor));
        QVERIFY(leitor.modelos.isEmpty());

        TConfigGeral com = config(false, true);
        QVERIFY(InicializaSisBiometrico(*m_dm, com, &leitor));
        leitor.modelos.sort();
        QCOMPARE(leitor.modelos, (QStringList{QStringLiteral("1:A:1"), QStringLiteral("1:E:2"),
                                              QStringLiteral("2:B:7"), QStringLiteral("2:C:8")}));

        // The next activations load again only what changed in Enroll: a
        // row added, removed or given another code.
        QCOMPARE(leitor.inicializacoes, 1);
        QVERIFY(InicializaSisBiometrico(*m_dm, com, &leitor));
        QCOMPARE(leitor.inicializacoes, 1);
        QCOMPARE(leitor.modelos.size(), 4);
        const QStringList mudancas{
            QStringLiteral("INSERT INTO Enroll (TEMPLATE, COD_FUN, COD_CLI) VALUES ('G', 3, NULL)"),
            QStringLiteral("UPDATE Enroll SET COD_FUN = 4 WHERE TEMPLATE = 'G'"),
            QStringLiteral("UPDATE Enroll SET COD_FUN = NULL, COD_CLI = 4 WHERE TEMPLATE = 'G'"),
            QStringLiteral("DELETE FROM Enroll WHERE TEMPLATE = 'G'"),
        };
        for (const QString &mudanca : mudancas) {
            m_dm->ExecutaSQL(mudanca);
            const int antes = leitor.inicializacoes;
            QVERIFY(InicializaSisBiometrico(*m_dm, com, &leitor));
            QVERIFY2(leitor.inicializacoes == antes + 1, qPrintable(mudanca));
        }
        QCOMPARE(leitor.modelos.size(), 4);

        LeitorRoteiro semSoftware; // the reader's software is missing
        semSoftware.inicializaOk = false;
        QVERIFY(!InicializaSisBiometrico(*m_dm, com, &semSoftware));
        QVERIFY(semSoftware.modelos.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIdentificacaoFuncionario)
#include "tst_identificacaofuncionario.moc"
