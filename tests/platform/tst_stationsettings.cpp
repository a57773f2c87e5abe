#include "Error.h"
#include "StationFiles.h"
#include "StationSettings.h"
#include "TempStation.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::TempStation;

class TestStationSettings : public QObject
{
    Q_OBJECT

private slots:
    void simRule_data();
    void simRule();
    void orcamentoSection_data();
    void orcamentoSection();
    void mainWindowKeys();
    void orderScreenKeys();
    void defaults();
    void missingFileKeepsValues();
    void portaBalanca_data();
    void portaBalanca();
    void integerErrors_data();
    void integerErrors();
    void errorStopsReading();
    void taxaServico_data();
    void taxaServico();
    void intKeys_data();
    void intKeys();
    void tempoRefresh_data();
    void tempoRefresh();
    void criaTags_data();
    void criaTags();
    void criaTagsIgnoresErrors();
};

// Raw file bytes: "\307" is Ç in Windows-1252, "\303\207" is Ç in UTF-8 (octal, so
// that the letters after it stay letters).
namespace {

const QLocale PtBr(QLocale::Portuguese, QLocale::Brazil);
const QLocale EnUs(QLocale::English, QLocale::UnitedStates);

TConfigAtendimento readOrderScreen(const QByteArray &ini, const QLocale &locale = PtBr)
{
    TempStation station;
    station.write(ArquivoAtendimento, ini);
    TConfigAtendimento c;
    InicializaQuelvo(c, station.path(), locale);
    return c;
}

} // namespace

void TestStationSettings::simRule_data()
{
    QTest::addColumn<QByteArray>("line"); // the whole line in [ATENDIMENTO]
    QTest::addColumn<bool>("expected");

    QTest::newRow("SIM") << QByteArray("HabilitaQuelvo=SIM") << true;
    QTest::newRow("sim") << QByteArray("HabilitaQuelvo=sim") << true;
    QTest::newRow("Sim") << QByteArray("HabilitaQuelvo=Sim") << true;
    QTest::newRow("blanks before the value") << QByteArray("habilitaquelvo =  Sim") << true;
    QTest::newRow("quoted") << QByteArray("HabilitaQuelvo=\"sim\"") << true;
    QTest::newRow("S") << QByteArray("HabilitaQuelvo=S") << false;
    QTest::newRow("SIM and a space") << QByteArray("HabilitaQuelvo=SIM ") << false;
    QTest::newRow("SIM and a tab") << QByteArray("HabilitaQuelvo=SIM\t") << false;
    QTest::newRow("Não, UTF-8") << QByteArray("HabilitaQuelvo=N\xC3\xA3o") << false;
    QTest::newRow("Não, Windows-1252") << QByteArray("HabilitaQuelvo=N\xE3o") << false;
    QTest::newRow("dotless i is not a-z") << QByteArray("HabilitaQuelvo=s\xC4\xB1m") << false;
    QTest::newRow("empty") << QByteArray("HabilitaQuelvo=") << false;
    QTest::newRow("missing: default on") << QByteArray("HabilitaQuelvoX=Nao") << true;
}

void TestStationSettings::simRule()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, expected);

    TempStation station;
    station.write(ArquivoAtendimento, "[ATENDIMENTO]\r\n" + line + "\r\n[KIT]\r\n");
    TConfigGeral c;
    c.HabilitaQuelvo = !expected;
    QVERIFY(HabilitaMenus(c, station.path()));
    QCOMPARE(c.HabilitaQuelvo, expected);
}

void TestStationSettings::orcamentoSection_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("expected");

    QTest::newRow("Windows-1252") << QByteArray("[OR\307AMENTO]") << true;
    QTest::newRow("UTF-8") << QByteArray("[OR\303\207AMENTO]") << true;
    QTest::newRow("UTF-8, lower-case") << QByteArray("[or\303\207amento]") << true;
    QTest::newRow("without the cedilla") << QByteArray("[ORCAMENTO]") << false;
}

void TestStationSettings::orcamentoSection()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, expected);

    const TConfigAtendimento c = readOrderScreen(header + "\r\nMostrarEstoque=SIM\r\nMostrarPreco=sim\r\n");
    QCOMPARE(c.MostraEstoq, expected);
    QCOMPARE(c.MostraPreco, expected);
}

void TestStationSettings::mainWindowKeys()
{
    TempStation station;
    station.write(ArquivoAtendimento,
                  "[ATENDIMENTO]\r\n"
                  "impressora_padrao=Cozinha 2\r\n"
                  "PrefixoComanda=CMD\r\n"
                  "ForcarEscPos=Sim\r\n"
                  "AbreAtendimentoInicializacao=Sim\r\n"
                  "HabilitaOrcamento=Sim\r\n"
                  "HabilitaPrevenda=Sim\r\n"
                  "HabilitaQuelvo=Nao\r\n"
                  "Condominio=Sim\r\n"
                  "CondominioImpColunas=Sim\r\n"
                  "MensagemAdicionalConferencia=Obrigado|Volte sempre\r\n"
                  "[Biometria]\r\n"
                  "HabilitaBiometria=Nao\r\nSoBioIni=Nao\r\nSoBioFun=Nao\r\nSoBioCli=Nao\r\n"
                  "[KIT]\r\n"
                  "HabilitaKitProd=Nao\r\n"
                  "[POSPRINTER]\r\n"
                  "impressora=COM3\r\nmodelo=daruma\r\ncorte=total\r\navanco=5\r\nqrcode=40\r\n"
                  "PortasSemStatus= com3 ;TCP:10.0.0.5:9100;;\r\n"
                  "[OR\307AMENTO]\r\n"
                  "MostrarPreco=Sim\r\n");
    TConfigGeral c;
    c.HabilitaQuelvo = c.HabilitaBiometria = c.HabilitaKitProd = true;
    c.SoBioIni = c.SoBioFun = c.SoBioCli = true;
    QVERIFY(HabilitaMenus(c, station.path()));

    QCOMPARE(c.impressora_padrao, QStringLiteral("Cozinha 2"));
    QCOMPARE(c.PrefixoComanda, QStringLiteral("CMD"));
    QVERIFY(c.ForcarEscPos);
    QVERIFY(c.AbreAtendimentoInicializacao);
    QVERIFY(c.HabilitaOrcamento);
    QVERIFY(c.HabilitaPrevenda);
    QVERIFY(!c.HabilitaQuelvo);
    QVERIFY(!c.HabilitaBiometria);
    QVERIFY(!c.HabilitaKitProd);
    QVERIFY(!c.SoBioIni);
    QVERIFY(!c.SoBioFun);
    QVERIFY(!c.SoBioCli);
    QVERIFY(c.ModoCondominio);
    QVERIFY(c.CondominioImpColunas);
    QVERIFY(!c.MostrarPreco); // not one of the main window's keys
    QCOMPARE(c.posprinter_impressora, QStringLiteral("COM3"));
    QCOMPARE(c.posprinter_modelo, QStringLiteral("daruma")); // as written
    QCOMPARE(c.posprinter_corte, QStringLiteral("total"));
    QCOMPARE(c.posprinter_avanco, 5);
    QCOMPARE(c.posprinter_qrcode, 40);
    QCOMPARE(c.posprinter_portas_sem_status,
             (QStringList{QStringLiteral("com3"), QStringLiteral("TCP:10.0.0.5:9100")}));
    QCOMPARE(c.MensagemAdicionalConferencia, QStringLiteral("Obrigado|Volte sempre"));
}

void TestStationSettings::orderScreenKeys()
{
    const TConfigAtendimento c =
        readOrderScreen("[BALANCA]\r\n"
                        "Ativo=Sim\r\nModelo=filizola\r\nPorta=3\r\nVelocidade=7\r\n"
                        "Paridade=2\r\nBits=4\r\nStopBits=1\r\nENQ=Nao\r\n"
                        "[IMPRESSAO]\r\n"
                        "Ativo=Nao\r\nClienteCompleto=Sim\r\nImpColunas=Sim\r\n"
                        "ImpFonteNome=Courier New\r\nImpFonteTamanho=10\r\n"
                        "ImpFonteNegrito=Sim\r\n"
                        "[ATENDIMENTO]\r\n"
                        "Acrescimo=Nao\r\nCartaoMIn=200\r\nCartaoMax=300\r\n"
                        "NumeroTerminal=4\r\nCartaoMesa=Sim\r\nImprime=Sim\r\n"
                        "AtendenteAutomatico=Sim\r\nCodigoCliente=7\r\n"
                        "CodigoClientePre=8\r\nLimiteQuantidadeVenda=50\r\n"
                        "SenhaAtendente=Sim\r\nExibeValorTotal=Sim\r\n"
                        "ImpNuvriPrinter=Sim\r\nTaxaServico=8\r\n"
                        "TempoRefreshComandaMinutos=3\r\n"
                        "BloquearItemMesaFechada=Nao\r\nGerenciaComanda=Nao\r\n"
                        "QuantidadePadraoAutomatica=Nao\r\nMostrarPedidoDelivery=Nao\r\n"
                        "SenhaCliente=Sim\r\nForcarSenha=Sim\r\n"
                        "[SEM_ACRESCIMO]\r\n"
                        "HoraInicial=22\r\nHoraFinal=6\r\n"
                        "[KIT]\r\n"
                        "SEQUENCIAL_KIT=9\r\nQtde_Espaco_Imp=2\r\n"
                        "Intervalo_impressao=5\r\nModelo=daruma\r\n"
                        "[OR\307AMENTO]\r\n"
                        "MostrarEstoque=Sim\r\nConsiderarEstoque=Sim\r\nMostrarPreco=Sim\r\n");
    QVERIFY(c.Balanca);
    QCOMPARE(c.ModeloBal, QStringLiteral("FILIZOLA"));
    QCOMPARE(c.PortaBal, QStringLiteral("COM3"));
    QCOMPARE(c.SpeedBal, 7);
    QCOMPARE(c.ParBal, 2);
    QCOMPARE(c.DataBal, 4);
    QCOMPARE(c.StopBal, 1);
    QVERIFY(!c.EnviaENQ);
    QVERIFY(!c.lPrint);
    QVERIFY(!c.lAcrescimo);
    QCOMPARE(c.iCrtMin, 200);
    QCOMPARE(c.iCrtMax, 300);
    QCOMPARE(c.NumeroTerminal, 4);
    QVERIFY(c.sCartaoMesa);
    QVERIFY(c.sImprime);
    QVERIFY(c.AtendenteAutomatico);
    QCOMPARE(c.CodCliente, 7);
    QCOMPARE(c.CodClientePre, 8);
    QCOMPARE(c.LimiteQuantidadeVenda, 50);
    QVERIFY(c.SenhaAtendente);
    QVERIFY(c.ExibeValorTotal);
    QVERIFY(c.ImpNuvriPrinter);
    QCOMPARE(c.TaxaServicoMilesimos, 8000);
    QCOMPARE(c.TempoRefreshComandaMinutos, 3);
    QCOMPARE(c.HoraInicial, 22);
    QCOMPARE(c.HoraFinal, 6);
    QVERIFY(!c.BloquearItemMesaFechada);
    QVERIFY(!c.GerenciaComanda);
    QVERIFY(!c.QuantidadePadraoAutomatica);
    QVERIFY(!c.MostrarPedidoDelivery);
    QCOMPARE(c.CodClienteKit, 9);
    QCOMPARE(c.Qtde_Espaco_Imp_Kit, 2);
    QCOMPARE(c.Tempo_Impressao, 5);
    QCOMPARE(c.Modelo_Imp, QStringLiteral("DARUMA"));
    QVERIFY(c.ModoSenhaCliente);
    QVERIFY(c.ForcarSenha);
    QVERIFY(c.CliCompleto);
    QVERIFY(c.MostraEstoq);
    QVERIFY(c.ConsidEstoq);
    QVERIFY(c.MostraPreco);
    QVERIFY(c.ImpColunas);
    QCOMPARE(c.ImpFonteNome, QStringLiteral("Courier New"));
    QCOMPARE(c.ImpFonteTamanho, 10);
    QVERIFY(c.ImpFonteNegrito);
}

// A file without the keys: the defaults, not the record's starting values.
void TestStationSettings::defaults()
{
    TempStation station;
    station.write(ArquivoAtendimento, "; nada configurado\r\n");

    TConfigAtendimento a;
    a.TempoRefreshComandaMinutos = 7;
    QVERIFY(InicializaQuelvo(a, station.path(), PtBr));
    TConfigAtendimento expected;
    expected.ModeloBal = QStringLiteral("TOLEDO");
    expected.PortaBal = QStringLiteral("COM1");
    expected.SpeedBal = 6;
    expected.DataBal = 3;
    expected.EnviaENQ = expected.lPrint = expected.lAcrescimo = true;
    expected.iCrtMin = 1;
    expected.iCrtMax = 100;
    expected.TaxaServicoMilesimos = 10000;
    expected.HoraInicial = -1;
    expected.HoraFinal = 1000;
    expected.BloquearItemMesaFechada = expected.GerenciaComanda = true;
    expected.QuantidadePadraoAutomatica = expected.MostrarPedidoDelivery = true;
    expected.Qtde_Espaco_Imp_Kit = expected.Tempo_Impressao = 1;
    expected.Modelo_Imp = QStringLiteral("BEMATECH");
    expected.ImpFonteNome = QStringLiteral("Consolas");
    expected.ImpFonteTamanho = 8;
    QVERIFY(a == expected);

    TConfigGeral g;
    g.impressora_padrao = QStringLiteral("antes");
    QVERIFY(HabilitaMenus(g, station.path()));
    TConfigGeral expectedGeral;
    expectedGeral.HabilitaQuelvo = expectedGeral.HabilitaBiometria = expectedGeral.HabilitaKitProd = true;
    expectedGeral.SoBioIni = expectedGeral.SoBioFun = expectedGeral.SoBioCli = true;
    expectedGeral.posprinter_modelo = QStringLiteral("EPSON");
    expectedGeral.posprinter_corte = QStringLiteral("PARCIAL");
    expectedGeral.posprinter_avanco = 2;
    expectedGeral.posprinter_qrcode = 25;
    QVERIFY(g == expectedGeral);
}

void TestStationSettings::missingFileKeepsValues()
{
    TempStation station;

    TConfigAtendimento a;
    a.iCrtMax = 55;
    a.ModeloBal = QStringLiteral("URANO");
    a.GerenciaComanda = true;
    const TConfigAtendimento beforeA = a;
    QVERIFY(!InicializaQuelvo(a, station.path(), PtBr));
    QVERIFY(a == beforeA);

    TConfigGeral g;
    g.HabilitaOrcamento = true;
    g.posprinter_qrcode = 9;
    const TConfigGeral beforeG = g;
    QVERIFY(!HabilitaMenus(g, station.path()));
    QVERIFY(g == beforeG);
}

// [BALANCA] Porta: a port number, or a device path as the printer ports take.
void TestStationSettings::portaBalanca_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("porta");
    QTest::newRow("number") << QByteArray("[BALANCA]\r\nPorta=3\r\n") << QStringLiteral("COM3");
    QTest::newRow("device path") << QByteArray("[BALANCA]\r\nPorta=/dev/ttyUSB0\r\n") << QStringLiteral("/dev/ttyUSB0");
}

void TestStationSettings::portaBalanca()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, porta);
    QCOMPARE(readOrderScreen(ini).PortaBal, porta);
}

void TestStationSettings::integerErrors_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("error");

    QTest::newRow("letters") << QByteArray("[ATENDIMENTO]\r\nCartaoMax=abc\r\n")
                             << QStringLiteral("'abc' não é um valor inteiro válido "
                                               "(Atendimento.ini, [ATENDIMENTO] CartaoMax)");
    QTest::newRow("decimal") << QByteArray("[ATENDIMENTO]\r\nCartaoMax=12,0\r\n")
                             << QStringLiteral("'12,0' não é um valor inteiro válido "
                                               "(Atendimento.ini, [ATENDIMENTO] CartaoMax)");
    QTest::newRow("empty value, default not used")
        << QByteArray("[ATENDIMENTO]\r\nCartaoMIn=\r\n")
        << QStringLiteral("'' não é um valor inteiro válido "
                          "(Atendimento.ini, [ATENDIMENTO] CartaoMIn)");
    QTest::newRow("beyond int") << QByteArray("[ATENDIMENTO]\r\nCartaoMax=2147483648\r\n")
                                << QStringLiteral("'2147483648' não é um valor inteiro válido "
                                                  "(Atendimento.ini, [ATENDIMENTO] CartaoMax)");
    QTest::newRow("port name") << QByteArray("[balanca]\r\nporta=COM1\r\n")
                               << QStringLiteral("'COM1' não é um valor inteiro válido "
                                                 "(Atendimento.ini, [BALANCA] Porta)");
}

void TestStationSettings::integerErrors()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, error);

    try {
        readOrderScreen(ini);
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(), error);
    }
}

// The keys after a bad one are not read; the ones before it are.
void TestStationSettings::errorStopsReading()
{
    TempStation station;
    station.write(ArquivoAtendimento, "[ATENDIMENTO]\r\nCartaoMIn=5\r\nCartaoMax=abc\r\nNumeroTerminal=7\r\n"
                                      "MensagemAdicionalConferencia=depois\r\n"
                                      "[POSPRINTER]\r\nmodelo=GERTEC\r\navanco=x\r\nqrcode=30\r\n");

    TConfigAtendimento a;
    a.NumeroTerminal = -1;
    QVERIFY_THROWS_EXCEPTION(Error, InicializaQuelvo(a, station.path(), PtBr));
    QCOMPARE(a.iCrtMin, 5);
    QCOMPARE(a.NumeroTerminal, -1);

    TConfigGeral g;
    g.posprinter_qrcode = -1;
    try {
        HabilitaMenus(g, station.path());
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("'x' não é um valor inteiro válido (Atendimento.ini, [POSPRINTER] avanco)"));
    }
    QCOMPARE(g.posprinter_modelo, QStringLiteral("GERTEC"));
    QCOMPARE(g.posprinter_qrcode, -1);
    QCOMPARE(g.MensagemAdicionalConferencia, QString());
}

void TestStationSettings::taxaServico_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<QString>("error");

    const auto error = [](const char *value) {
        return QStringLiteral("'%1' não é um valor de ponto flutuante válido "
                              "(Atendimento.ini, [ATENDIMENTO] TaxaServico)")
            .arg(QLatin1String(value));
    };
    QTest::newRow("comma, pt_BR") << PtBr << QByteArray("TaxaServico=12,5") << qint64(12500) << QString();
    QTest::newRow("comma, en_US") << EnUs << QByteArray("TaxaServico=12,5") << qint64(0) << error("12,5");
    QTest::newRow("point, en_US") << EnUs << QByteArray("TaxaServico=12.5") << qint64(12500) << QString();
    QTest::newRow("point, pt_BR") << PtBr << QByteArray("TaxaServico=12.5") << qint64(0) << error("12.5");
    QTest::newRow("missing, pt_BR") << PtBr << QByteArray() << qint64(10000) << QString();
    QTest::newRow("missing, en_US") << EnUs << QByteArray() << qint64(10000) << QString();
    QTest::newRow("zero kept") << PtBr << QByteArray("TaxaServico=0") << qint64(0) << QString();
    QTest::newRow("negative kept") << PtBr << QByteArray("TaxaServico=-2,5") << qint64(-2500) << QString();
    QTest::newRow("fourth decimal rounds")
        << PtBr << QByteArray("TaxaServico=7,0005") << qint64(7001) << QString();
    QTest::newRow("empty") << PtBr << QByteArray("TaxaServico=") << qint64(0) << error("");
}

void TestStationSettings::taxaServico()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, line);
    QFETCH(qint64, expected);
    QFETCH(QString, error);

    try {
        const TConfigAtendimento c = readOrderScreen("[ATENDIMENTO]\r\n" + line + "\r\n", locale);
        QCOMPARE(c.TaxaServicoMilesimos, expected);
        QVERIFY(error.isEmpty());
    } catch (const Error &e) {
        QCOMPARE(e.message(), error);
    }
}

void TestStationSettings::intKeys_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << QByteArray("NumeroTerminal=12") << 12;
    QTest::newRow("negative") << QByteArray("NumeroTerminal=-3") << -3;
    QTest::newRow("letters") << QByteArray("NumeroTerminal=abc") << 0;
    QTest::newRow("decimal") << QByteArray("NumeroTerminal=1,5") << 0;
    QTest::newRow("empty") << QByteArray("NumeroTerminal=") << 0;
    QTest::newRow("missing") << QByteArray() << 0;
}

void TestStationSettings::intKeys()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);

    const TConfigAtendimento c = readOrderScreen("[ATENDIMENTO]\r\n" + line + "\r\n");
    QCOMPARE(c.NumeroTerminal, expected);
}

void TestStationSettings::tempoRefresh_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");

    QTest::newRow("blanks around") << QByteArray("TempoRefreshComandaMinutos= 5 ") << 5;
    QTest::newRow("blanks inside quotes") << QByteArray("TempoRefreshComandaMinutos=\" 5 \"") << 5;
    QTest::newRow("not a number") << QByteArray("TempoRefreshComandaMinutos=x") << 0;
    QTest::newRow("negative") << QByteArray("TempoRefreshComandaMinutos=-2") << -2;
    QTest::newRow("missing") << QByteArray() << 0;
}

void TestStationSettings::tempoRefresh()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);

    TempStation station;
    station.write(ArquivoAtendimento, "[ATENDIMENTO]\r\n" + line + "\r\n");
    TConfigAtendimento c;
    c.TempoRefreshComandaMinutos = 7;
    InicializaQuelvo(c, station.path(), PtBr);
    QCOMPARE(c.TempoRefreshComandaMinutos, expected);
}

void TestStationSettings::criaTags_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("missing file") << QByteArray() << QByteArray("[KIT]\r\nModelo=Bematech\r\n");
    QTest::newRow("no KIT section")
        << QByteArray("[ATENDIMENTO]\r\nImprime=SIM\r\n")
        << QByteArray("[ATENDIMENTO]\r\nImprime=SIM\r\n\r\n[KIT]\r\nModelo=Bematech\r\n");
    QTest::newRow("KIT without the key")
        << QByteArray("[KIT]\r\nSEQUENCIAL_KIT=3\r\n\r\n[OR\307AMENTO]\r\nMostrarPreco=Sim\r\n")
        << QByteArray(
               "[KIT]\r\nSEQUENCIAL_KIT=3\r\nModelo=Bematech\r\n\r\n[OR\307AMENTO]\r\nMostrarPreco=Sim\r\n");
    QTest::newRow("other value kept")
        << QByteArray("[KIT]\r\nModelo=Daruma\r\n") << QByteArray("[KIT]\r\nModelo=Daruma\r\n");
    QTest::newRow("other spelling kept")
        << QByteArray("[kit]\nMODELO=Daruma") << QByteArray("[kit]\nMODELO=Daruma");
    QTest::newRow("empty value kept")
        << QByteArray("[KIT]\r\nModelo=\r\n") << QByteArray("[KIT]\r\nModelo=\r\n");
}

void TestStationSettings::criaTags()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    TempStation station;
    if (!before.isNull())
        station.write(ArquivoAtendimento, before);
    CriaTags(station.path());
    QCOMPARE(station.read(ArquivoAtendimento), after);
    CriaTags(station.path());
    QCOMPARE(station.read(ArquivoAtendimento), after);
}

void TestStationSettings::criaTagsIgnoresErrors()
{
    TempStation station;
    CriaTags(station.file(QStringLiteral("nao-existe")));
    QVERIFY(!QFileInfo::exists(station.file(QStringLiteral("nao-existe"))));

    QVERIFY(QDir(station.path()).mkdir(ArquivoAtendimento));
    CriaTags(station.path());
    QVERIFY(QFileInfo(station.file(ArquivoAtendimento)).isDir());
}

QTEST_GUILESS_MAIN(TestStationSettings)
#include "tst_stationsettings.moc"
