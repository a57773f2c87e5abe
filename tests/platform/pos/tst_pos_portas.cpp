#include "DecodificadorPos.h"
#include "Error.h"
#include "ImpressoraDeTeste.h"
#include "ImpressoraPos.h"
#include "LinhaSerialDeTeste.h"
#include "TrabalhosPos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quelvo::pos;
using quelvo::test::ImpressoraDeTeste;
using Comportamento = quelvo::test::ImpressoraDeTeste::Comportamento;

class TestPosPortas : public QObject
{
    Q_OBJECT

private slots:
    void serialPseudoTerminal_data();
    void serialPseudoTerminal();
    void tcp();
    void confirmacaoTcp_data();
    void confirmacaoTcp();
    void spoolerCups();
    void arquivoETrace();
    void impressoraMorta_data();
    void impressoraMorta();
};

namespace {

// A tool the test needs. The test command of the README installs them; a
// missing one fails the test, it never skips it.
QString programa(const QString &nome)
{
    QString caminho = QStandardPaths::findExecutable(nome);
    if (caminho.isEmpty())
        caminho =
            QStandardPaths::findExecutable(nome, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return caminho;
}

#define EXIGIR_PROGRAMA(var, nome)                                                                           \
    const QString var = programa(QStringLiteral(nome));                                                      \
    QVERIFY2(!var.isEmpty(),                                                                                 \
             nome " não está instalado: rode scripts/test.sh, que instala o que os testes usam")

// The message of the quelvo::Error that `f` throws; empty when it throws none.
template <typename F> QString erroDe(F &&f)
{
    try {
        f();
    } catch (const quelvo::Error &e) {
        return e.message();
    }
    return {};
}

ConfiguracaoPos configuracao(const QString &porta, const QString &pasta = {})
{
    ConfiguracaoPos c = quelvo::test::configuracaoExemplo(Modelo::EscPosEpson, TipoCorte::Parcial);
    c.porta = porta;
    c.pastaBase = pasta;
    return c;
}

QByteArray bytesDoCupom(const ConfiguracaoPos &c)
{
    return traduzir(quelvo::test::cupomExemplo(), c);
}

// Reads from `dispositivo` until `tamanho` bytes came or nothing comes for 5 s.
QByteArray lerAte(QIODevice &dispositivo, qsizetype tamanho)
{
    QByteArray lido = dispositivo.readAll();
    while (lido.size() < tamanho && dispositivo.waitForReadyRead(5000))
        lido += dispositivo.readAll();
    return lido;
}

quint16 portaLivre()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost))
        return 0;
    return s.serverPort();
}

// A process that lives as long as the object.
struct Processo
{
    QProcess p;
    ~Processo()
    {
        if (p.state() != QProcess::NotRunning) {
            p.terminate();
            if (!p.waitForFinished(5000))
                p.kill();
            p.waitForFinished(2000);
        }
    }
};

bool esperar(const std::function<bool()> &condicao, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString decodificar(const QByteArray &bytes, Modelo modelo)
{
    const quelvo::test::Decodificado d = quelvo::test::decodificarPos(bytes, modelo);
    return d.erro.isEmpty() ? d.texto : QStringLiteral("ERRO: ") + d.erro;
}

QString lerTrace(const QString &arquivo)
{
    QFile log(arquivo);
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace

// A printer on a serial line (a pseudo-terminal pair, opened by its /dev path
// as a station configures it). Each job is followed by the status request;
// a printer that never answers fails the job in bounded time, unless the
// check is off for its port.
void TestPosPortas::serialPseudoTerminal_data()
{
    QTest::addColumn<Comportamento>("comportamento");
    QTest::addColumn<bool>("pedirStatus");
    QTest::addColumn<QString>("motivo"); // empty: delivered

    QTest::newRow("answers") << Comportamento::Responde << true << QString();
    QTest::newRow("never answers") << Comportamento::LeSemResponder << true
                                   << QStringLiteral("a impressora não respondeu em 3 s");
    QTest::newRow("never answers, check off") << Comportamento::LeSemResponder << false << QString();
    QTest::newRow("stray byte before the job is not the answer")
        << Comportamento::LixoSemResponder << true << QStringLiteral("a impressora não respondeu em 3 s");
}

void TestPosPortas::serialPseudoTerminal()
{
    QFETCH(Comportamento, comportamento);
    QFETCH(bool, pedirStatus);
    QFETCH(QString, motivo);

    quelvo::test::LinhaSerialDeTeste linha;
    QVERIFY2(linha.erro().isEmpty(), qPrintable(linha.erro()));
    QVERIFY2(linha.estacao().startsWith(QLatin1String("/dev/")), qPrintable(linha.estacao()));
    const auto impressoraDoOutroLado = ImpressoraDeTeste::serial(linha.impressora(), comportamento);
    QVERIFY2(impressoraDoOutroLado->erro().isEmpty(), qPrintable(impressoraDoOutroLado->erro()));

    QTemporaryDir dir;
    ImpressoraPos impressora;
    ConfiguracaoPos c = configuracao(linha.estacao(), dir.path());
    c.arquivoLog = QStringLiteral("PosLog.txt");
    c.pedirStatus = pedirStatus;
    impressora.configurar(c);
    impressora.ativar();
    if (comportamento == Comportamento::LixoSemResponder) {
        // A byte like an answer reaches the station's end before the job and
        // waits there unread, as a late answer to an earlier job would.
        impressoraDoOutroLado->enviarLixo();
        QVERIFY(esperar([&] { return impressoraDoOutroLado->lixoEnviado(); }, 5000));
        QTest::qWait(500); // socat relays it
    }
    const QString erro = erroDe([&] {
        impressora.imprimir(quelvo::test::cupomExemplo());
        impressora.imprimir(QStringLiteral("<n>2</n>"));
    });
    const QString trace = lerTrace(dir.filePath(QStringLiteral("PosLog.txt")));
    const QByteArray status("\x1Dr\x01", 3);
    if (!motivo.isEmpty()) {
        QCOMPARE(erro, QStringLiteral("Não foi possível confirmar a impressão na porta %1: %2")
                           .arg(linha.estacao(), motivo));
        QVERIFY2(trace.contains(QStringLiteral("ERRO: ") + erro), qPrintable(trace));
        QVERIFY2(!trace.contains(QStringLiteral("resposta do status")),
                 qPrintable(trace)); // the first job failed
        QVERIFY(esperar(
            [&] { return impressoraDoOutroLado->recebido().startsWith(bytesDoCupom(c) + status); }, 5000));
        return;
    }
    QCOMPARE(erro, QString());
    const QByteArray esperado = bytesDoCupom(c) + (pedirStatus ? status : QByteArray()) +
                                traduzir(QStringLiteral("<n>2</n>"), c) +
                                (pedirStatus ? status : QByteArray());
    QVERIFY(esperar([&] { return impressoraDoOutroLado->recebido().size() >= esperado.size(); }, 5000));
    QCOMPARE(impressoraDoOutroLado->recebido().toHex(' '), esperado.toHex(' '));
    QCOMPARE(impressoraDoOutroLado->respostas(), pedirStatus ? 2 : 0);
    QCOMPARE(trace.count(QStringLiteral("resposta do status\n")), pedirStatus ? 2 : 0);
    QCOMPARE(trace.count(QStringLiteral("status não pedido")), pedirStatus ? 0 : 2);
    impressora.desativar();
    QVERIFY(!impressora.ativa());
}

void TestPosPortas::tcp()
{
    const auto rede = ImpressoraDeTeste::tcp(Comportamento::Responde);
    QVERIFY2(rede->erro().isEmpty(), qPrintable(rede->erro()));
    const QString porta = rede->porta();
    QTemporaryDir dir;

    ImpressoraPos impressora;
    ConfiguracaoPos c = configuracao(porta, dir.path());
    c.arquivoLog = QStringLiteral("PosLog.txt");
    impressora.configurar(c);
    impressora.ativar();
    impressora.imprimir(quelvo::test::cupomExemplo());
    // The call returned: the printer had the job and answered after it.
    QCOMPARE(decodificar(rede->recebido(), c.modelo),
             decodificar(bytesDoCupom(c), c.modelo) + QStringLiteral("[STATUS 1]"));
    QCOMPARE(rede->respostas(), 1);

    // The printer drops the connection between jobs (it was restarted): the
    // next job goes out on a new one instead of being lost.
    rede->setComportamento(Comportamento::Responde);
    QCOMPARE(rede->conexoes(), 0);
    const QString segundo = QStringLiteral("segundo</corte>");
    impressora.imprimir(segundo);
    QCOMPARE(rede->recebido().toHex(' '), (traduzir(segundo, c) + QByteArray("\x1Dr\x01", 3)).toHex(' '));
    QCOMPARE(rede->respostas(), 2);

    // And when it is gone for good the job fails with the port's name, and
    // the trace says so.
    rede->setComportamento(Comportamento::Recusa);
    const QString erro = erroDe([&] { impressora.imprimir(segundo); });
    QCOMPARE(erro, QStringLiteral("Não foi possível abrir a porta %1: conexão recusada por 127.0.0.1:%2")
                       .arg(porta, porta.section(u':', 2)));
    const QString trace = lerTrace(dir.filePath(QStringLiteral("PosLog.txt")));
    QCOMPARE(trace.count(QStringLiteral(" bytes\n")), 3);
    QCOMPARE(trace.count(QStringLiteral(" pedido de status\n\\x1Dr\\x01\n")), 2);
    QCOMPARE(trace.count(QStringLiteral(" resposta do status\n\\x00\n")), 2);
    QVERIFY2(trace.contains(QStringLiteral("ERRO: ") + erro), qPrintable(trace));
}

// A network printer counts a job as printed only when it answers the status
// request sent after it, in the form its model answers; refusing, closing
// the connection, never reading, never answering or answering "offline"
// fails the job with the reason. A printer still busy with a long job
// answers the real-time request and is waited for.
void TestPosPortas::confirmacaoTcp_data()
{
    QTest::addColumn<Comportamento>("comportamento");
    QTest::addColumn<Modelo>("modelo");
    QTest::addColumn<QString>("pedido"); // the request as the decoder reads it
    QTest::addColumn<QString>("motivo"); // empty: delivered

    const QString epson = QStringLiteral("[STATUS 1]");
    const QString naoRespondeu = QStringLiteral("a impressora não respondeu em 3 s");
    QTest::newRow("Epson answers") << Comportamento::Responde << Modelo::EscPosEpson << epson << QString();
    QTest::newRow("Gertec answers") << Comportamento::Responde << Modelo::EscGPrinter << epson << QString();
    QTest::newRow("Bematech answers")
        << Comportamento::Responde << Modelo::EscBematech << QStringLiteral("[STATUS]") << QString();
    QTest::newRow("Daruma answers") << Comportamento::Responde << Modelo::EscDaruma
                                    << QStringLiteral("[STATUS]") << QString();
    QTest::newRow("busy past 3 s but alive")
        << Comportamento::Devagar << Modelo::EscPosEpson << epson << QString();
    QTest::newRow("refuses") << Comportamento::Recusa << Modelo::EscPosEpson << epson
                             << QStringLiteral("conexão recusada por 127.0.0.1");
    QTest::newRow("accepts and closes") << Comportamento::AceitaEFecha << Modelo::EscPosEpson << epson
                                        << QStringLiteral("a impressora fechou a conexão");
    QTest::newRow("accepts, never reads")
        << Comportamento::NuncaLe << Modelo::EscPosEpson << epson << naoRespondeu;
    QTest::newRow("reads, never answers")
        << Comportamento::LeSemResponder << Modelo::EscPosEpson << epson << naoRespondeu;
    QTest::newRow("Bematech never answers")
        << Comportamento::LeSemResponder << Modelo::EscBematech << QStringLiteral("[STATUS]") << naoRespondeu;
    QTest::newRow("stray byte before the job is not the answer")
        << Comportamento::LixoSemResponder << Modelo::EscPosEpson << epson << naoRespondeu;
    QTest::newRow("offline")
        << Comportamento::ForaDeLinha << Modelo::EscPosEpson << epson
        << QStringLiteral("a impressora está fora de linha (sem papel, com a tampa aberta ou em erro)");
}

void TestPosPortas::confirmacaoTcp()
{
    QFETCH(Comportamento, comportamento);
    QFETCH(Modelo, modelo);
    QFETCH(QString, pedido);
    QFETCH(QString, motivo);

    const auto rede = ImpressoraDeTeste::tcp(comportamento, modelo);
    QVERIFY2(rede->erro().isEmpty(), qPrintable(rede->erro()));
    QTemporaryDir dir;
    ImpressoraPos impressora;
    ConfiguracaoPos c = configuracao(rede->porta(), dir.path());
    c.modelo = modelo;
    c.arquivoLog = QStringLiteral("PosLog.txt");
    impressora.configurar(c);
    const QString erro = erroDe([&] {
        impressora.ativar();
        if (comportamento == Comportamento::LixoSemResponder)
            QVERIFY(esperar([&] { return rede->lixoEnviado(); }, 5000));
        impressora.imprimir(quelvo::test::cupomExemplo());
    });
    const QString trace = lerTrace(dir.filePath(QStringLiteral("PosLog.txt")));
    if (motivo.isEmpty()) {
        QCOMPARE(erro, QString());
        QCOMPARE(rede->respostas(), 1);
        const QString job = decodificar(bytesDoCupom(c), modelo);
        const QString recebido = decodificar(rede->recebido(), modelo);
        QVERIFY2(recebido.startsWith(job + pedido), qPrintable(recebido));
        // Nothing but real-time requests after the status one.
        QCOMPARE(recebido.mid(job.size() + pedido.size()).remove(QStringLiteral("[REAL-TIME STATUS 1]")),
                 QString());
        if (comportamento == Comportamento::Devagar)
            QVERIFY2(recebido.contains(QStringLiteral("[REAL-TIME STATUS 1]")), qPrintable(recebido));
        QCOMPARE(trace.count(QStringLiteral(" resposta do status\n")), 1);
        return;
    }
    QVERIFY2(erro.startsWith(QStringLiteral("Não foi possível ")) && erro.contains(rede->porta()) &&
                 erro.contains(QStringLiteral(": ") + motivo),
             qPrintable(erro));
    if (comportamento != Comportamento::Recusa && comportamento != Comportamento::AceitaEFecha)
        QCOMPARE(erro, QStringLiteral("Não foi possível confirmar a impressão na porta %1: %2")
                           .arg(rede->porta(), motivo));
    QCOMPARE(rede->respostas(), 0);
    QCOMPARE(trace.count(QStringLiteral(" resposta do status\n")), 0);
    if (comportamento != Comportamento::Recusa) // that one fails before any job
        QVERIFY2(trace.contains(QStringLiteral("ERRO: ") + erro), qPrintable(trace));
}

void TestPosPortas::spoolerCups()
{
    EXIGIR_PROGRAMA(cupsd, "cupsd");
    EXIGIR_PROGRAMA(lpadmin, "lpadmin");

    // A private spooler: its own folders and port, no authentication, one raw
    // queue whose device is a socket this test listens on.
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    for (const char *sub : {"spool", "tmp", "cache", "state", "log"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(sub)));
    const quint16 portaCups = portaLivre();
    QVERIFY(portaCups != 0);
    const QString servidorCups = QStringLiteral("127.0.0.1:%1").arg(portaCups);
    {
        QFile conf(dir.filePath(QStringLiteral("cupsd.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(
            QStringLiteral("LogLevel warn\n"
                           "Listen %1\n"
                           "Browsing Off\n"
                           "WebInterface No\n"
                           "DefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(servidorCups)
                .toUtf8());
        QFile arquivos(dir.filePath(QStringLiteral("cups-files.conf")));
        QVERIFY(arquivos.open(QIODevice::WriteOnly));
        arquivos.write(QStringLiteral("ServerRoot %1\n"
                                      "RequestRoot %1/spool\n"
                                      "TempDir %1/tmp\n"
                                      "CacheDir %1/cache\n"
                                      "StateDir %1/state\n"
                                      "Printcap %1/printcap\n"
                                      "ErrorLog %1/log/error_log\n"
                                      "AccessLog %1/log/access_log\n"
                                      "PageLog %1/log/page_log\n")
                           .arg(dir.path())
                           .toUtf8());
    }
    const auto logCups = [&] {
        QFile f(dir.filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    };
    Processo spooler;
    spooler.p.setProcessChannelMode(QProcess::MergedChannels);
    spooler.p.start(cupsd,
                    {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
                     QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf"))});
    QVERIFY2(spooler.p.waitForStarted(), qPrintable(spooler.p.errorString()));
    QVERIFY2(esperar(
                 [&] {
                     QTcpSocket s;
                     s.connectToHost(QHostAddress::LocalHost, portaCups);
                     return s.waitForConnected(200) || spooler.p.state() == QProcess::NotRunning;
                 },
                 15000) &&
                 spooler.p.state() == QProcess::Running,
             qPrintable(QString::fromLocal8Bit(spooler.p.readAll()) + logCups()));

    QTcpServer impressoraDeRede;
    QVERIFY(impressoraDeRede.listen(QHostAddress::LocalHost));
    QProcess admin;
    admin.setProcessChannelMode(QProcess::MergedChannels);
    admin.start(lpadmin, {QStringLiteral("-h"), servidorCups, QStringLiteral("-p"), QStringLiteral("fila"),
                          QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("socket://127.0.0.1:%1").arg(impressoraDeRede.serverPort())});
    QVERIFY(admin.waitForFinished(15000));
    QVERIFY2(admin.exitStatus() == QProcess::NormalExit && admin.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(admin.readAll()) + logCups()));

    // The driver finds the spooler as every CUPS program does.
    qputenv("CUPS_SERVER", servidorCups.toUtf8());

    ImpressoraPos impressora;
    const ConfiguracaoPos c = configuracao(QStringLiteral("RAW:fila"));
    impressora.configurar(c);
    impressora.ativar();
    impressora.imprimir(quelvo::test::cupomExemplo());
    QVERIFY2(impressoraDeRede.waitForNewConnection(30000), qPrintable(logCups()));
    std::unique_ptr<QTcpSocket> conexao(impressoraDeRede.nextPendingConnection());
    const QByteArray esperado = bytesDoCupom(c);
    QCOMPARE(lerAte(*conexao, esperado.size()).toHex(' '), esperado.toHex(' '));

    // A queue the spooler does not know.
    impressora.configurar(configuracao(QStringLiteral("RAW:naoexiste")));
    QCOMPARE(erroDe([&] { impressora.ativar(); }),
             QStringLiteral(
                 "Não foi possível abrir a porta RAW:naoexiste: a impressora \"naoexiste\" não existe no "
                 "spooler (%1)")
                 .arg(servidorCups));
    QVERIFY(!impressora.ativa());
}

void TestPosPortas::arquivoETrace()
{
    QTemporaryDir dir;
    const QString saida = dir.filePath(QStringLiteral("saida.prn"));
    {
        QFile f(saida);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("antes|");
    }
    ImpressoraPos impressora;
    ConfiguracaoPos c = configuracao(QStringLiteral("FILE:saida.prn"), dir.path());
    c.arquivoLog = dir.filePath(QStringLiteral("PosLog.txt"));
    impressora.configurar(c);

    QCOMPARE(erroDe([&] { impressora.imprimir(QStringLiteral("x")); }),
             QStringLiteral("A impressora da porta FILE:saida.prn não está ativa."));
    impressora.ativar();
    QVERIFY(impressora.ativa());
    impressora.imprimir(quelvo::test::cupomExemplo());
    impressora.imprimir(QStringLiteral("<n>fim</n>"));
    impressora.desativar();

    // Appended, a relative name inside the station folder.
    QFile f(saida);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("antes|") + bytesDoCupom(c) + traduzir(QStringLiteral("<n>fim</n>"), c));

    QFile log(c.arquivoLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(log.readAll());
    QCOMPARE(trace.count(QStringLiteral(" FILE:saida.prn ")), 2);
    QVERIFY2(trace.contains(
                 QStringLiteral(" FILE:saida.prn %1 bytes\n\\x1B@\\x1Bt\\x02").arg(bytesDoCupom(c).size())),
             qPrintable(trace));
    QVERIFY2(trace.contains(QStringLiteral(
                 "PADARIA S\\xC7O JO\\xC7O\\x1BE\\x00\\n\nConfer\\x88ncia da comanda 12\\n\n")),
             qPrintable(trace));
    QVERIFY2(trace.endsWith(QStringLiteral("\\x1BE\\x01fim\\x1BE\\x00\\n\n")), qPrintable(trace));

    // Configuring again closes the port.
    impressora.ativar();
    impressora.configurar(c);
    QVERIFY(!impressora.ativa());
}

void TestPosPortas::impressoraMorta_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("erro");

    const auto msg = [](const char *porta, const char *motivo) {
        return QStringLiteral("Não foi possível abrir a porta %1: %2")
            .arg(QString::fromUtf8(porta), QString::fromUtf8(motivo));
    };
    QTest::newRow("COM sem dispositivo")
        << QStringLiteral("COM99") << msg("COM99", "dispositivo /dev/ttyS98 não encontrado");
    QTest::newRow("COM sem número") << QStringLiteral("COMX") << msg("COMX", "nome de porta serial inválido");
    QTest::newRow("/dev inexistente") << QStringLiteral("/dev/ttyQUELVO")
                                      << msg("/dev/ttyQUELVO", "dispositivo /dev/ttyQUELVO não encontrado");
    QTest::newRow("TCP sem porta") << QStringLiteral("TCP:impressora")
                                   << msg("TCP:impressora", "use TCP:endereço:porta");
    QTest::newRow("RAW sem nome") << QStringLiteral("RAW:") << msg("RAW:", "falta o nome da impressora");
    QTest::newRow("FILE sem nome") << QStringLiteral("FILE:") << msg("FILE:", "falta o nome do arquivo");
    QTest::newRow("FILE em pasta inexistente")
        << QStringLiteral("FILE:nao/existe/x.prn") << msg("FILE:nao/existe/x.prn", "");
    QTest::newRow("nome desconhecido")
        << QStringLiteral("LPT1")
        << msg("LPT1", "tipo de porta desconhecido (use COMn, /dev/..., RAW:, TCP: ou FILE:)");
    QTest::newRow("vazio") << QString() << msg("", "nenhuma porta configurada");
}

void TestPosPortas::impressoraMorta()
{
    QFETCH(QString, porta);
    QFETCH(QString, erro);

    QTemporaryDir dir;
    ImpressoraPos impressora;
    impressora.configurar(configuracao(porta, dir.path()));
    const QString obtido = erroDe([&] { impressora.ativar(); });
    // A file's reason is the system's own text.
    if (erro.endsWith(QLatin1String(": ")))
        QVERIFY2(obtido.startsWith(erro) && obtido.size() > erro.size(), qPrintable(obtido));
    else
        QCOMPARE(obtido, erro);
    QVERIFY(!impressora.ativa());
}

QTEST_GUILESS_MAIN(TestPosPortas)
#include "tst_pos_portas.moc"
