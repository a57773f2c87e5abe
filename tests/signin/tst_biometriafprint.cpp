// Fingerprints on libfprint, through its virtual reader with storage and
// identification (driven over the socket named by FP_VIRTUAL_DEVICE_STORAGE):
// fingers enrolled by the enrolment tool's code, then identified by the
// identification dialogs.
#include <glib.h>

#include "BancoTeste.h"
#include "CadastroBiometria.h"
#include "Error.h"
#include "LeitorFprint.h"
#include "MensagensRoteiro.h"
#include "StationSettings.h"
#include "uDMTULMA.h"
#include "uSenhaCli.h"
#include "uSenhaFun.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using Pessoa = CadastroBiometria::Pessoa;

namespace {

QTemporaryDir &pastaSocket()
{
    static QTemporaryDir pasta;
    return pasta;
}

QByteArray caminhoSocket() { return QFile::encodeName(pastaSocket().filePath(QStringLiteral("leitor"))); }

// One command to the virtual reader, as its own connection; the reader takes
// it once the library's loop runs, and closes the connection when done.
QByteArray comando(const QByteArray &texto)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray caminho = caminhoSocket();
    memcpy(endereco.sun_path, caminho.constData(), size_t(caminho.size()) + 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0) {
        ::close(fd);
        qWarning("virtual reader not listening");
        return {};
    }
    if (::write(fd, texto.constData(), size_t(texto.size())) != texto.size())
        qWarning("short write to the virtual reader");
    QByteArray resposta;
    for (int i = 0; i < 2000; ++i) {
        g_main_context_iteration(nullptr, FALSE);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5) > 0) {
            char buf[512];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            resposta.append(buf, n);
        }
    }
    ::close(fd);
    return resposta;
}

QLineEdit *caixa(QWidget *w, const char *nome) { return w->findChild<QLineEdit *>(QLatin1String(nome)); }
QString progresso(QWidget *w) { return w->findChild<QLabel *>(QStringLiteral("lbBiometria"))->text(); }

TConfigGeral configBiometria()
{
    TConfigGeral config;
    config.HabilitaBiometria = config.SoBioFun = config.SoBioCli = true;
    config.SoBioIni = false;
    return config;
}

} // namespace

class TestBiometriaFprint : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;
    std::unique_ptr<LeitorFprint> m_leitor;

    // Enrols a finger as the enrolment tool does: the reader reads it twice.
    void cadastra(Pessoa pessoa, int codigo, const QByteArray &dedo)
    {
        QVERIFY(m_leitor->abre());
        comando("SCAN " + dedo);
        comando("SCAN " + dedo);
        CadastroBiometria(*m_dm).cadastra(pessoa, codigo, *m_leitor);
    }

    // F8 in the employee dialog with the finger on the reader (no finger:
    // the reader gives up waiting); the dialog's outcome.
    void funcionarioPeloDedo(const QByteArray &comandoDedo, int *resultado, int *funcionario, QString *texto)
    {
        TFrmSenhaFun dlg(*m_dm, 1, configBiometria());
        dlg.setSolicitaSenha(true);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QVERIFY(m_leitor->abre());
        if (!comandoDedo.isEmpty())
            comando(comandoDedo);
        QTest::keyClick(caixa(&dlg, "edCodigo"), Qt::Key_F8);
        *texto = progresso(&dlg);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isVisible(), 5000);
        *funcionario = dlg.Funcionario();
        *resultado = dlg.result();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(pastaSocket().isValid());
        qputenv("FP_VIRTUAL_DEVICE_STORAGE", caminhoSocket());
        m_leitor = LeitorFprint::encontra();
        QVERIFY2(m_leitor, "libfprint's virtual reader not found");
        LeitorBiometrico::instalar(m_leitor.get());

        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES "
                                        "(1, 1, 'ANA'), (2, 1, 'BETO'), (3, 1, 'CAIO')"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA, CHK_SANGRIAS) VALUES "
                                        "(1, 'F', 1, '1111', 'T'), (2, 'F', 1, '2222', 'T'), (3, 'F', 1, '3333', 'T'), "
                                        "(7, 'C', 1, '7777', NULL), (8, 'C', 1, '8888', NULL)"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME) VALUES "
                                        "(7, 1, 'DORA'), (8, 1, 'ELI')"));

        // The tool's code: three employees, two customers, one finger each.
        QVERIFY(m_leitor->abre());
        comando("SET_ENROLL_STAGES 2");
        QCOMPARE(m_leitor->etapasCadastro(), 2);
        const QList<std::tuple<Pessoa, int, QByteArray>> dedos{
            {Pessoa::Funcionario, 1, "ana"}, {Pessoa::Funcionario, 2, "beto"}, {Pessoa::Funcionario, 3, "caio"},
            {Pessoa::Cliente, 7, "dora"},    {Pessoa::Cliente, 8, "eli"},
        };
        for (const auto &[pessoa, codigo, dedo] : dedos)
            cadastra(pessoa, codigo, dedo);
        // Written by another program of the family, in its own format.
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO Enroll (TEMPLATE, COD_FUN, COD_CLI) VALUES (?, 2, NULL)"),
                         {QStringLiteral("AQAAABQAAAD0AAAAAQASAAMAZAAAAAAA")});
        // Employee 3 goes on leave after enrolling.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE FUNCIONARIO SET DATA_AFASTAMENTO = ? WHERE COD_FUNC = 3"),
                         {QDate(2026, 1, 5)});
        QVERIFY(InicializaSisBiometrico(*m_dm, configBiometria(), m_leitor.get()));
    }
    void cleanupTestCase()
    {
        LeitorBiometrico::instalar(nullptr);
        if (m_leitor)
            m_leitor->fecha();
        m_leitor.reset();
        m_dm = nullptr;
        m_banco.reset();
    }

    // The station's reader is libfprint's once the library finds a device.
    void criaEscolheOLeitorDaBiblioteca()
    {
        const std::unique_ptr<LeitorBiometrico> leitor = LeitorBiometrico::cria();
        QVERIFY(dynamic_cast<LeitorFprint *>(leitor.get()));
        QVERIFY(leitor->presente());
    }

    // What the tool wrote and what the activation loaded from it.
    void modelosGravadosECarregados()
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT TEMPLATE, COD_FUN, COD_CLI FROM Enroll ORDER BY ID"));
        QList<QVariantList> linhas;
        int nossos = 0;
        while (q.next()) {
            if (decodificaModeloFprint(q.value(0).toString()))
                ++nossos;
            linhas << QVariantList{q.value(1).isNull() ? 0 : q.value(1).toInt(), q.value(2).isNull() ? 0 : q.value(2).toInt()};
        }
        QCOMPARE(linhas, (QList<QVariantList>{{1, 0}, {2, 0}, {3, 0}, {0, 7}, {0, 8}, {2, 0}}));
        QCOMPARE(nossos, 5);
        QCOMPARE(m_leitor->modelos(LeitorBiometrico::Slot::Funcionario), 3);
        QCOMPARE(m_leitor->modelos(LeitorBiometrico::Slot::Cliente), 2);
        QCOMPARE(m_leitor->modelosIgnorados(), 1); // the other program's template

        // The format's text: prefix, base64; anything else is not ours.
        QVERIFY(!decodificaModeloFprint(QStringLiteral("libfprint2:@@@")));
        QVERIFY(!decodificaModeloFprint(QStringLiteral("libfprint2:")));
        QCOMPARE(*decodificaModeloFprint(codificaModeloFprint("abc")), QByteArray("abc"));
    }

    void enrolaQuemNaoExiste()
    {
        QVERIFY(m_leitor->abre());
        try {
            CadastroBiometria(*m_dm).cadastra(Pessoa::Cliente, 99, *m_leitor);
            QFAIL("enrolled");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Cliente não encontrado!"));
        }
    }

    // F8 in the employee dialog: the finger on the reader decides.
    void funcionario_data()
    {
        QTest::addColumn<QByteArray>("dedo");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("funcionario");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<QString>("progresso");
        QTest::newRow("known finger") << QByteArray("SCAN beto") << int(TFrmSenhaFun::Yes) << 2 << QStringList()
                                      << QStringLiteral("Digital reconhecida.");
        QTest::newRow("after a poor reading") << QByteArray("RETRY 0") << int(TFrmSenhaFun::Yes) << 1
                                              << QStringList() << QStringLiteral("Digital reconhecida.");
        QTest::newRow("finger the reader never saw")
            << QByteArray("SCAN zeca") << int(TFrmSenhaFun::No) << 0 << QStringList{QStringLiteral("Biometria inválida!")}
            << QStringLiteral("Usuário não encontrado!");
        QTest::newRow("a customer's finger") << QByteArray("SCAN dora") << int(TFrmSenhaFun::No) << 0
                                             << QStringList{QStringLiteral("Biometria inválida!")} << QStringLiteral("Usuário não encontrado!");
        QTest::newRow("employee on leave") << QByteArray("SCAN caio") << int(TFrmSenhaFun::No) << 0
                                           << QStringList{QStringLiteral("Funcionário não autorizado!")} << QStringLiteral("Digital reconhecida.");
        QTest::newRow("reader fails mid-capture")
            << QByteArray("ERROR 5") << int(TFrmSenhaFun::No) << 0 << QStringList{QStringLiteral("Biometria cancelada!")}
            << QStringLiteral("Falha na leitura: The driver encountered a protocol error with the device.");
    }
    void funcionario()
    {
        QFETCH(QByteArray, dedo);
        QFETCH(int, resultado);
        QFETCH(int, funcionario);
        QFETCH(QStringList, caixas);
        QFETCH(QString, progresso);
        MensagensRoteiro roteiro;
        if (dedo.startsWith("RETRY")) {
            // The reader asks for the finger again, then reads it.
            m_leitor->abre();
            comando(dedo);
            dedo = "SCAN ana";
        }
        int fim = -1;
        int codigo = -1;
        QString texto;
        funcionarioPeloDedo(dedo, &fim, &codigo, &texto);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fim, resultado);
        QCOMPARE(codigo, funcionario);
        QCOMPARE(roteiro.textos(), caixas);
        QCOMPARE(texto, progresso);
    }

    // F8 in the customer dialog: only the customer asked for is confirmed;
    // another finger or a failing reader leaves the dialog open.
    void cliente_data()
    {
        QTest::addColumn<QByteArray>("dedo");
        QTest::addColumn<bool>("confirmado");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<QString>("progresso");
        const QString naoEncontrado = QStringLiteral("Usuário não encontrado!");
        const QStringList invalida{QStringLiteral("Biometria inválida!")};
        QTest::newRow("the customer's finger") << QByteArray("SCAN eli") << true << QStringList()
                                               << QStringLiteral("Digital reconhecida.");
        QTest::newRow("another customer's finger") << QByteArray("SCAN dora") << false << invalida
                                                   << QStringLiteral("Digital reconhecida.");
        QTest::newRow("an employee's finger") << QByteArray("SCAN ana") << false << invalida << naoEncontrado;
        QTest::newRow("unknown finger") << QByteArray("SCAN zeca") << false << invalida << naoEncontrado;
        QTest::newRow("reader fails mid-capture")
            << QByteArray("ERROR 0") << false << QStringList()
            << QStringLiteral("Falha na leitura: An unspecified error occurred!");
    }
    void cliente()
    {
        QFETCH(QByteArray, dedo);
        QFETCH(bool, confirmado);
        QFETCH(QStringList, caixas);
        QFETCH(QString, progresso);
        MensagensRoteiro roteiro;
        TFrmSenhaCli dlg(*m_dm, 1, configBiometria());
        dlg.setSolicitaSenha(true);
        dlg.codCli = 8;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QLineEdit *edSenha = caixa(&dlg, "edSenha");
        QTRY_COMPARE(QApplication::focusWidget(), edSenha);
        QVERIFY(m_leitor->abre());
        comando(dedo);
        QTest::keyClick(edSenha, Qt::Key_F8);
        QCOMPARE(roteiro.textos(), caixas);
        QCOMPARE(::progresso(&dlg), progresso);
        if (confirmado) {
            QTRY_VERIFY(!dlg.isVisible());
            QCOMPARE(dlg.result(), int(TFrmSenhaCli::Yes));
            QCOMPARE(dlg.Cliente(), 8);
        } else {
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.Cliente(), 0);
            QTest::keyClick(edSenha, Qt::Key_Escape);
            QVERIFY(!dlg.isVisible());
            QCOMPARE(dlg.result(), int(TFrmSenhaCli::No));
        }
    }

    // Esc while the reader waits for the finger ends the capture, not the
    // dialog under it: the employee dialog then closes as on any cancel, the
    // customer dialog stays open as after any failed capture.
    void escDuranteACaptura()
    {
        {
            MensagensRoteiro roteiro;
            TFrmSenhaCli cli(*m_dm, 1, configBiometria());
            cli.setSolicitaSenha(true);
            cli.codCli = 8;
            cli.show();
            QVERIFY(QTest::qWaitForWindowActive(&cli));
            QTRY_COMPARE(QApplication::focusWidget(), caixa(&cli, "edSenha"));
            QVERIFY(m_leitor->abre());
            comando("SLEEP 3000");
            QTimer::singleShot(100, &cli, [&] { QTest::keyClick(&cli, Qt::Key_Escape); });
            QTest::keyClick(caixa(&cli, "edSenha"), Qt::Key_F8);
            QVERIFY(cli.isVisible());
            QCOMPARE(progresso(&cli), QStringLiteral("Leitura cancelada."));
            QVERIFY(roteiro.caixas.isEmpty());
            QTest::keyClick(caixa(&cli, "edSenha"), Qt::Key_Escape);
            QVERIFY(!cli.isVisible());
            QCOMPARE(cli.result(), int(TFrmSenhaCli::No));
        }

        MensagensRoteiro roteiro;
        TFrmSenhaFun dlg(*m_dm, 1, configBiometria());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QVERIFY(m_leitor->abre());
        comando("SLEEP 3000");
        QTimer::singleShot(100, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QTest::keyClick(caixa(&dlg, "edCodigo"), Qt::Key_F8);
        QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Biometria cancelada!")});
        QCOMPARE(progresso(&dlg), QStringLiteral("Leitura cancelada."));
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(TFrmSenhaFun::No));
    }
};

QTEST_MAIN(TestBiometriaFprint)
#include "tst_biometriafprint.moc"
