#include "Error.h"
#include "ImpressoraDeTeste.h"
#include "LinhaSerialDeTeste.h"
#include "PaginaTeste.h"
#include "TelaGravada.h"
#include "TempStation.h"
#include "pos/ImpressoraPos.h"
#include "uDMImpressao.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace quelvo;
using quelvo::test::ImpressoraDeTeste;
using quelvo::test::TelaGravada;
using quelvo::test::TempStation;
using Comportamento = quelvo::test::ImpressoraDeTeste::Comportamento;

namespace {

TConfigGeral configPos(const QString &modelo, const QString &corte, int avanco, const QString &impressora = {})
{
    TConfigGeral c;
    c.posprinter_modelo = modelo;
    c.posprinter_corte = corte;
    c.posprinter_avanco = avanco;
    c.posprinter_impressora = impressora;
    return c;
}

// A service whose OS printers are the list given and whose pages record.
struct ServicoGravado
{
    ServicoGravado(const QString &pasta, TConfigGeral config, QStringList instaladas)
        : imp(std::move(config), pasta), registro(std::make_shared<TelaGravada::Registro>())
    {
        imp.setImpressorasInstaladas([instaladas] { return instaladas; });
        imp.setFabricaTela([r = registro](const QString &nome, const QString &pdf) {
            return std::make_unique<TelaGravada>(r, nome, pdf);
        });
    }
    TDMImpressao imp;
    std::shared_ptr<TelaGravada::Registro> registro;
};

QString zbarimg(const QString &png)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<zbarimg falhou: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString t(const char *s)
{
    return QString::fromUtf8(s);
}

QStringList lista(std::initializer_list<const char *> nomes)
{
    QStringList out;
    for (const char *n : nomes)
        out << QString::fromUtf8(n);
    return out;
}

} // namespace

class TestDMImpressao : public QObject
{
    Q_OBJECT

private slots:
    void portaRealImpressao_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QStringList>("instaladas");
        QTest::addColumn<QString>("esperada");
        const QStringList ambas{QStringLiteral("BAR"), QStringLiteral("\\\\PC2\\BAR")};
        QTest::newRow("local name") << t("COZINHA") << lista({"CAIXA", "COZINHA"}) << t("COZINHA");
        QTest::newRow("shared printer by its tail") << t("COZINHA") << lista({"\\\\SERVIDOR\\COZINHA"})
                                                    << t("\\\\SERVIDOR\\COZINHA");
        QTest::newRow("stored share, local printer") << t("\\\\OUTROPC\\COZINHA") << lista({"COZINHA"}) << t("COZINHA");
        QTest::newRow("first in system order, local first") << t("\\\\PC\\BAR") << ambas << t("BAR");
        QTest::newRow("first in system order, share first")
            << t("\\\\PC\\BAR") << QStringList{ambas.at(1), ambas.at(0)} << t("\\\\PC2\\BAR");
        QTest::newRow("case differs: not resolved") << t("cozinha") << lista({"COZINHA"}) << t("");
        QTest::newRow("nothing installed") << t("COZINHA") << lista({}) << t("");
        QTest::newRow("empty name: first without backslash")
            << t("") << lista({"\\\\SRV\\A", "LOCAL", "OUTRA"}) << t("LOCAL");
    }
    void portaRealImpressao()
    {
        QFETCH(QString, banco);
        QFETCH(QStringList, instaladas);
        QFETCH(QString, esperada);
        QCOMPARE(TDMImpressao::PortaRealImpressao(banco, instaladas), esperada);
        TDMImpressao imp({}, QString());
        imp.setImpressorasInstaladas([instaladas] { return instaladas; });
        QCOMPARE(imp.PortaRealImpressao(banco), esperada);
    }

    void prefixoPorta_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("prefixo");
        QTest::newRow("COM3") << t("COM3") << t("");
        QTest::newRow("COM10") << t("COM10") << t("");
        QTest::newRow("COM100") << t("COM100") << t("RAW");
        QTest::newRow("COMANDA") << t("COMANDA") << t("RAW");
        QTest::newRow("com3 lower case") << t("com3") << t("RAW");
        QTest::newRow("LPT1") << t("LPT1") << t("RAW");
        QTest::newRow("serial device") << t("/dev/ttyUSB0") << t("");
        QTest::newRow("spooler queue given") << t("RAW:EPSON") << t("");
        QTest::newRow("network") << t("TCP:192.168.0.9:9100") << t("");
        QTest::newRow("file") << t("FILE:impressoes/caixa.prn") << t("");
        QTest::newRow("OS printer name") << t("EPSON TM-T20") << t("RAW");
    }
    void prefixoPorta()
    {
        QFETCH(QString, nome);
        QFETCH(QString, prefixo);
        QCOMPARE(TDMImpressao::PrefixoPorta(nome), prefixo);
    }

    // The job reaches the port as the driver translates it: the lines, the
    // feed lines of [POSPRINTER] avanco, then the cut.
    void imprimirACBrPos_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("corte");
        QTest::addColumn<int>("avanco");
        QTest::addColumn<int>("modeloEsperado");
        QTest::addColumn<int>("corteEsperado");
        using M = pos::Modelo;
        using C = pos::TipoCorte;
        QTest::newRow("daruma lower case, total lower case") << t("daruma") << t("total") << 0 << int(M::EscDaruma) << int(C::Total);
        QTest::newRow("ELGIN is Epson, PARCIAL") << t("ELGIN") << t("PARCIAL") << 3 << int(M::EscPosEpson) << int(C::Parcial);
        QTest::newRow("Bematech, empty cut") << t("Bematech") << t("") << 2 << int(M::EscBematech) << int(C::Parcial);
        QTest::newRow("gertec, other cut") << t("gertec") << t("MEIO") << 1 << int(M::EscGPrinter) << int(C::Parcial);
        QTest::newRow("settings missing") << t("") << t("") << 0 << int(M::EscPosEpson) << int(C::Parcial);
    }
    void imprimirACBrPos()
    {
        QFETCH(QString, modelo);
        QFETCH(QString, corte);
        QFETCH(int, avanco);
        QFETCH(int, modeloEsperado);
        QFETCH(int, corteEsperado);
        TempStation st;
        TDMImpressao imp(configPos(modelo, corte, avanco), st.path());
        imp.ConfigurarACBrPos(QStringLiteral("FILE:saida.prn"), QString(), 40);
        QCOMPARE(imp.vModelo, modelo.toUpper());
        QCOMPARE(imp.vCorte, corte.toUpper());
        QCOMPARE(imp.vAvanco, avanco);
        const pos::ConfiguracaoPos &c = imp.ACBrPosPrinter1.configuracao();
        QCOMPARE(int(c.modelo), modeloEsperado);
        QCOMPARE(int(c.corte), corteEsperado);
        QCOMPARE(c.porta, QStringLiteral("FILE:saida.prn"));
        QCOMPARE(c.colunas, 40);
        QCOMPARE(c.linhasEntreCupons, 5);
        QVERIFY(imp.ACBrPosPrinter1.ativa());

        QStringList texto{QStringLiteral("PÃO DE QUEIJO"), QStringLiteral("<n>TOTAL</n>")};
        QCOMPARE(imp.ImprimirACBrPos(texto), QStringLiteral("Impressão finalizada."));
        QStringList esperado{QStringLiteral("PÃO DE QUEIJO"), QStringLiteral("<n>TOTAL</n>")};
        for (int i = 0; i < avanco; ++i)
            esperado << QString();
        esperado << QStringLiteral("</corte>");
        QCOMPARE(texto, esperado);
        imp.ACBrPosPrinter1.desativar();
        QCOMPARE(st.read(QStringLiteral("saida.prn")), pos::traduzir(esperado.join(QStringLiteral("\r\n")), c));
        QVERIFY(!st.read(QStringLiteral("ACBrPosLog.txt")).isEmpty());
    }

    void portaSerialEPrefixo()
    {
        TempStation st;
        TDMImpressao imp({}, st.path());
        try {
            imp.ConfigurarACBrPos(QStringLiteral("EPSON"), QStringLiteral("RAW"), 40);
        } catch (const Error &) {
            // No spooler queue of that name here; the port name is what counts.
        }
        QCOMPARE(imp.ACBrPosPrinter1.configuracao().porta, QStringLiteral("RAW:EPSON"));
    }

    void falhaAoConfigurarEImprimir()
    {
        TempStation st;
        TDMImpressao imp(configPos(QStringLiteral("EPSON"), QString(), 2), st.path());
        try {
            imp.ConfigurarACBrPos(QStringLiteral("FILE:pasta-que-nao-existe/saida.prn"), QString(), 40);
            QFAIL("configured a port in a missing folder");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Erro ao configurar ACBrPos: Não foi possível abrir a porta")),
                     qPrintable(e.message()));
        }
        QVERIFY(!imp.ACBrPosPrinter1.ativa());
        QStringList texto{QStringLiteral("X")};
        try {
            imp.ImprimirACBrPos(texto);
            QFAIL("printed on an inactive driver");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Erro ao imprimir ACBrPos: ")), qPrintable(e.message()));
        }
        // The caller's list already holds the feed and the cut.
        QCOMPARE(texto, (QStringList{QStringLiteral("X"), QString(), QString(), QStringLiteral("</corte>")}));
    }

    // The station's receipt printer and port names print through the driver;
    // every other name goes to the OS printer it stands for.
    void imprimirTextoRota()
    {
        TempStation st;
        ServicoGravado s(st.path(), configPos(QStringLiteral("EPSON"), QString(), 0, QStringLiteral("FILE:caixa.prn")),
                         {QStringLiteral("\\\\SRV\\COZINHA")});
        QStringList linhas{QStringLiteral("A")};
        s.imp.ImprimirTexto(linhas, QStringLiteral("FILE:caixa.prn"));
        QStringList outras{QStringLiteral("B")};
        s.imp.ImprimirTexto(outras, QStringLiteral("FILE:bar.prn"));
        const pos::ConfiguracaoPos c = s.imp.ACBrPosPrinter1.configuracao();
        s.imp.ACBrPosPrinter1.desativar();
        QCOMPARE(st.read(QStringLiteral("caixa.prn")), pos::traduzir(QStringLiteral("A\r\n</corte>"), c));
        QCOMPARE(st.read(QStringLiteral("bar.prn")), pos::traduzir(QStringLiteral("B\r\n</corte>"), c));
        QVERIFY(s.registro->jobs.isEmpty());

        QStringList os{QStringLiteral("C")};
        s.imp.ImprimirTexto(os, QStringLiteral("COZINHA"));
        QStringList desconhecida{QStringLiteral("D")};
        s.imp.ImprimirTexto(desconhecida, QStringLiteral("cozinha"));
        QCOMPARE(s.registro->jobs.size(), 2);
        QCOMPARE(s.registro->jobs.at(0).impressora, QStringLiteral("\\\\SRV\\COZINHA"));
        QCOMPARE(s.registro->jobs.at(1).impressora, QString()); // the default printer
        QVERIFY(os.isEmpty());
        QVERIFY(s.registro->jobs.at(0).fonte.families().startsWith(QStringLiteral("Consolas")));
        QVERIFY(s.registro->jobs.at(0).fonte.fixedPitch());
    }

    // Lines one text height apart from the top, new pages when the next line
    // does not fit, then 13 feed lines of three blanks, which may start a page
    // of their own.
    void paginasDoCaminhoDoSistema_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("alturaPagina");
        QTest::addColumn<int>("paginas");
        QTest::newRow("one page") << 3 << 1000 << 1;
        QTest::newRow("lines over two pages") << 15 << 100 << 3; // 10 lines a page; feed fills the rest
        QTest::newRow("feed starts a page") << 10 << 100 << 3;
    }
    void paginasDoCaminhoDoSistema()
    {
        QFETCH(int, linhas);
        QFETCH(int, alturaPagina);
        QFETCH(int, paginas);
        TempStation st;
        ServicoGravado s(st.path(), {}, {});
        s.registro->alturaPagina = alturaPagina;
        QStringList job;
        for (int i = 0; i < linhas; ++i)
            job << QStringLiteral("LINHA %1").arg(i);
        s.imp.ImprimirTexto(job, QStringLiteral("QUALQUER"));
        QCOMPARE(s.registro->jobs.size(), 1);
        const auto &j = s.registro->jobs.first();
        QVERIFY(j.terminado);
        QCOMPARE(j.paginas, paginas);
        QCOMPARE(j.textos.size(), linhas + 13);
        int pagina = 1;
        int y = 0;
        for (int i = 0; i < linhas; ++i) {
            if (y + 10 > alturaPagina) {
                ++pagina;
                y = 0;
            }
            QCOMPARE(j.textos.at(i), (TelaGravada::Texto{pagina, 0, y, QStringLiteral("LINHA %1").arg(i)}));
            y += 10;
        }
        for (int i = linhas; i < j.textos.size(); ++i) {
            QCOMPARE(j.textos.at(i).texto, QStringLiteral("   "));
            QVERIFY(j.textos.at(i).y <= alturaPagina);
        }
    }

    // A printer named PDF that is not installed writes a PDF in the station folder.
    void impressoraPdf()
    {
        TempStation st;
        TDMImpressao imp({}, st.path());
        imp.setImpressorasInstaladas([] { return QStringList{}; });
        QStringList linhas{QStringLiteral("ORÇAMENTO"), QStringLiteral("TOTAL 12,50")};
        imp.ImprimirTexto(linhas, QStringLiteral("PDF"));
        QVERIFY(!imp.ultimoPdf().isEmpty());
        QVERIFY2(imp.ultimoPdf().startsWith(st.file(QStringLiteral("impressoes/"))), qPrintable(imp.ultimoPdf()));
        QFile pdf(imp.ultimoPdf());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // The test page: on an OS printer the QR code drawn on the page reads back
    // as its text; through the driver the page carries the same code.
    void paginaTesteDesenhada()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
            QFAIL("zbarimg (zbar-tools) is not installed");
        TempStation st;
        QImage pagina(600, 1100, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            TelaPintor tela(&pagina);
            tela.iniciarDocumento();
            PaginaTeste::Desenhar(tela, QStringLiteral("COZINHA"), QStringLiteral("EPSON TM-T20"));
            tela.terminarDocumento();
        }
        const QString png = st.file(QStringLiteral("pagina.png"));
        QVERIFY(pagina.save(png));
        QCOMPARE(zbarimg(png), PaginaTeste::TextoQr(QStringLiteral("COZINHA"), QStringLiteral("EPSON TM-T20")));

        // The same page into a PDF through the service.
        TDMImpressao imp({}, st.path());
        imp.setImpressorasInstaladas([] { return QStringList{}; });
        const QString pdf = PaginaTeste::Imprimir(imp, QStringLiteral("BALCAO"), QStringLiteral("PDF"));
        QCOMPARE(pdf, imp.ultimoPdf());
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void paginaTestePos()
    {
        TempStation st;
        TDMImpressao imp(configPos(QStringLiteral("EPSON"), QStringLiteral("TOTAL"), 1), st.path());
        PaginaTeste::Imprimir(imp, QStringLiteral("BAR <1>"), QStringLiteral("FILE:teste.prn"));
        const pos::ConfiguracaoPos c = imp.ACBrPosPrinter1.configuracao();
        imp.ACBrPosPrinter1.desativar();
        QStringList esperado = PaginaTeste::LinhasPos(QStringLiteral("BAR <1>"), QStringLiteral("FILE:teste.prn"));
        esperado << QString() << QStringLiteral("</corte>");
        const QByteArray bytes = st.read(QStringLiteral("teste.prn"));
        QCOMPARE(bytes, pos::traduzir(esperado.join(QStringLiteral("\r\n")), c));
        QVERIFY(bytes.contains("Impressora: BAR <1>"));
        QVERIFY(bytes.contains(PaginaTeste::TextoQr(QStringLiteral("BAR <1>"), QStringLiteral("FILE:teste.prn")).toUtf8()));

        try {
            PaginaTeste::Imprimir(imp, QStringLiteral("BAR"), QStringLiteral("FILE:nao-existe/teste.prn"));
            QFAIL("printed into a missing folder");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Problemas ao realizar impressão Erro ao configurar ACBrPos: ")),
                     qPrintable(e.message()));
        }
    }

    // The test page asks a network printer for its status like every other
    // job: it went out only when the printer answered.
    void paginaTesteConfirmada_data()
    {
        QTest::addColumn<Comportamento>("comportamento");
        QTest::addColumn<QString>("motivo"); // empty: printed
        QTest::newRow("answers") << Comportamento::Responde << QString();
        QTest::newRow("closes at once") << Comportamento::AceitaEFecha << t("a impressora fechou a conexão");
    }
    void paginaTesteConfirmada()
    {
        QFETCH(Comportamento, comportamento);
        QFETCH(QString, motivo);
        const auto rede = ImpressoraDeTeste::tcp(comportamento);
        QVERIFY2(rede->erro().isEmpty(), qPrintable(rede->erro()));
        TempStation st;
        TDMImpressao imp(configPos(QStringLiteral("EPSON"), QStringLiteral("TOTAL"), 1), st.path());
        QString erro;
        try {
            PaginaTeste::Imprimir(imp, QStringLiteral("BAR"), rede->porta());
        } catch (const Error &e) {
            erro = e.message();
        }
        imp.ACBrPosPrinter1.desativar();
        if (motivo.isEmpty()) {
            QCOMPARE(erro, QString());
            QCOMPARE(rede->respostas(), 1);
            QVERIFY(rede->recebido().contains("Porta: " + rede->porta().toUtf8()));
            QVERIFY(rede->recebido().endsWith(QByteArray("\x1Dr\x01", 3)));
            return;
        }
        QVERIFY2(
            erro.startsWith(QStringLiteral("Problemas ao realizar impressão Erro ao imprimir ACBrPos: ")) &&
                erro.endsWith(QStringLiteral(": ") + motivo),
            qPrintable(erro));
        QCOMPARE(rede->respostas(), 0);
    }

    // [POSPRINTER] PortasSemStatus names ports as the printer registry
    // writes them, in any letter case.
    void portasSemStatus_data()
    {
        QTest::addColumn<QStringList>("semStatus");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<bool>("pedirStatus");
        QTest::newRow("nothing listed") << QStringList() << t("FILE:saida.prn") << true;
        QTest::newRow("listed as written")
            << lista({"COM3", "FILE:saida.prn"}) << t("FILE:saida.prn") << false;
        QTest::newRow("other letter case") << lista({"file:SAIDA.prn"}) << t("FILE:saida.prn") << false;
        QTest::newRow("another port listed") << lista({"FILE:outra.prn"}) << t("FILE:saida.prn") << true;
    }
    void portasSemStatus()
    {
        QFETCH(QStringList, semStatus);
        QFETCH(QString, porta);
        QFETCH(bool, pedirStatus);
        TempStation st;
        TConfigGeral geral = configPos(QStringLiteral("EPSON"), QString(), 0);
        geral.posprinter_portas_sem_status = semStatus;
        TDMImpressao imp(geral, st.path());
        imp.ConfigurarACBrPos(porta, TDMImpressao::PrefixoPorta(porta), 40);
        QCOMPARE(imp.ACBrPosPrinter1.configuracao().pedirStatus, pedirStatus);
    }

    // A serial printer that cannot answer fails every job until its port is
    // listed in PortasSemStatus; then its jobs go out without the request.
    void portaSemStatusNaLinhaSerial_data()
    {
        QTest::addColumn<bool>("listada");
        QTest::newRow("not listed") << false;
        QTest::newRow("listed, other letter case") << true;
    }
    void portaSemStatusNaLinhaSerial()
    {
        QFETCH(bool, listada);
        quelvo::test::LinhaSerialDeTeste linha;
        QVERIFY2(linha.erro().isEmpty(), qPrintable(linha.erro()));
        const auto impressora = ImpressoraDeTeste::serial(linha.impressora(), Comportamento::LeSemResponder);
        QVERIFY2(impressora->erro().isEmpty(), qPrintable(impressora->erro()));
        TempStation st;
        TConfigGeral geral = configPos(QStringLiteral("EPSON"), QString(), 0);
        if (listada)
            geral.posprinter_portas_sem_status =
                QStringList{QStringLiteral("COM9"), linha.estacao().toUpper()};
        TDMImpressao imp(geral, st.path());
        QStringList linhas{QStringLiteral("CUPOM SERIAL")};
        QString erro;
        try {
            imp.ImprimirTexto(linhas, linha.estacao());
        } catch (const Error &e) {
            erro = e.message();
        }
        imp.ACBrPosPrinter1.desativar();
        if (!listada) {
            QCOMPARE(erro, QStringLiteral(
                               "Erro ao imprimir ACBrPos: Não foi possível confirmar a impressão na porta "
                               "%1: a impressora não respondeu em 3 s")
                               .arg(linha.estacao()));
            return;
        }
        QCOMPARE(erro, QString());
        QElapsedTimer espera;
        espera.start();
        while (!impressora->recebido().contains("CUPOM SERIAL") && espera.elapsed() < 5000)
            QThread::msleep(20);
        QVERIFY(impressora->recebido().contains("CUPOM SERIAL"));
        QVERIFY(!impressora->recebido().contains(QByteArray("\x1Dr\x01", 3)));
    }
};

QTEST_MAIN(TestDMImpressao)
#include "tst_dmimpressao.moc"
