#include "Error.h"
#include "StationFiles.h"
#include "TempStation.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::TempStation;

class TestStationFiles : public QObject
{
    Q_OBJECT

private slots:
    void stationFolder();
    void readers_data();
    void readers();
    void lerValorIniWithPath();
    void gravarIniAndExisteChave();
    void failures();
    void controleVerificacao();
    void lerDataVerificacao_data();
    void lerDataVerificacao();
    void codificarBase64_data();
    void codificarBase64();
};

namespace {
const QString Atendimento = QStringLiteral("ATENDIMENTO");
const QString Botao = QStringLiteral("NaoMostrarBotaoServico");
const QString Nao = QStringLiteral("Nao");
const QDate Hoje(2024, 3, 1);
} // namespace

void TestStationFiles::stationFolder()
{
    const QString pasta = QCoreApplication::applicationDirPath() + u'/';
    QCOMPARE(PastaExecutavel(), pasta);
    QCOMPARE(ArquivoNaPasta(ArquivoAtendimento), pasta + QStringLiteral("Atendimento.ini"));
    QCOMPARE(ArquivoNaPasta(QStringLiteral("x.ini"), QStringLiteral("/station")),
             QStringLiteral("/station/x.ini"));
}

// LerIni treats an empty value as missing; LerValorIni returns it.
void TestStationFiles::readers_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<QString>("lerIni");
    QTest::addColumn<QString>("lerValorIni");

    QTest::newRow("value") << QByteArray("[atendimento]\r\nnaomostrarbotaoservico= Sim \r\n")
                           << QStringLiteral("Sim") << QStringLiteral("Sim");
    QTest::newRow("empty value") << QByteArray("[ATENDIMENTO]\r\nNaoMostrarBotaoServico=\r\n") << Nao
                                 << QString();
    QTest::newRow("missing key") << QByteArray("[ATENDIMENTO]\r\n") << Nao << Nao;
    QTest::newRow("missing file") << QByteArray() << Nao << Nao;
}

void TestStationFiles::readers()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, lerIni);
    QFETCH(QString, lerValorIni);

    TempStation station;
    if (!file.isNull())
        station.write(ArquivoAtendimento, file);

    QCOMPARE(LerIni(ArquivoAtendimento, Atendimento, Botao, Nao, station.path()), lerIni);
    QCOMPARE(LerValorIni(ArquivoAtendimento, Atendimento, Botao, Nao, station.path()), lerValorIni);
}

void TestStationFiles::lerValorIniWithPath()
{
    TempStation station;
    TempStation other;
    station.write(ArquivoAtendimento, "[ATENDIMENTO]\r\nNaoMostrarBotaoServico=aqui\r\n");
    other.write(ArquivoAtendimento, "[ATENDIMENTO]\r\nNaoMostrarBotaoServico=outra\r\n");

    QCOMPARE(LerValorIni(other.file(ArquivoAtendimento), Atendimento, Botao, Nao, station.path()),
             QStringLiteral("outra"));
    QCOMPARE(LerValorIni(ArquivoAtendimento, Atendimento, Botao, Nao, station.path()),
             QStringLiteral("aqui"));
}

void TestStationFiles::gravarIniAndExisteChave()
{
    TempStation station;
    const QString caminho = station.file(ArquivoAtendimento);
    const QString kit = QStringLiteral("KIT");

    QVERIFY(!ExisteChaveIni(caminho, kit, QStringLiteral("Modelo")));
    GravarIni(ArquivoAtendimento, kit, QStringLiteral("Modelo"), QStringLiteral("Bematech"), station.path());
    QCOMPARE(station.read(ArquivoAtendimento), QByteArray("[KIT]\r\nModelo=Bematech\r\n"));
    QVERIFY(ExisteChaveIni(caminho, QStringLiteral("kit"), QStringLiteral("MODELO")));
    QVERIFY(!ExisteChaveIni(caminho, QStringLiteral("BALANCA"), QStringLiteral("Modelo")));

    GravarIni(ArquivoAtendimento, kit, QStringLiteral("modelo"), QStringLiteral("Daruma"), station.path());
    QCOMPARE(station.read(ArquivoAtendimento), QByteArray("[KIT]\r\nModelo=Daruma\r\n"));
}

void TestStationFiles::failures()
{
    TempStation station;
    QVERIFY(QDir(station.path()).mkdir(ArquivoAtendimento));
    const QString kit = QStringLiteral("KIT");

    try {
        ExisteChaveIni(station.file(ArquivoAtendimento), kit, QStringLiteral("Modelo"));
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("Erro ao verificar se a seção e chave existe!"));
    }
    QVERIFY_THROWS_EXCEPTION(Error, GravarIni(ArquivoAtendimento, kit, QStringLiteral("Modelo"),
                                              QStringLiteral("Bematech"), station.path()));
    QVERIFY_THROWS_EXCEPTION(Error,
                             GravarIni(ArquivoAtendimento, kit, QStringLiteral("Modelo"),
                                       QStringLiteral("Bematech"), station.file(QStringLiteral("nada"))));
    QCOMPARE(
        LerIni(ArquivoAtendimento, kit, QStringLiteral("Modelo"), QStringLiteral("padrao"), station.path()),
        QStringLiteral("padrao"));
}

void TestStationFiles::controleVerificacao()
{
    TempStation station;

    CriaControleVerificacao(Hoje, station.path());
    QCOMPARE(station.read(ArquivoControleVersao), QByteArray("[Data_Verifica]\r\nData=29/02/2024\r\n"));
    QCOMPARE(LerDataVerificacao(Hoje, station.path()), QDate(2024, 2, 29));

    // Already there: left alone.
    CriaControleVerificacao(Hoje.addDays(10), station.path());
    QCOMPARE(LerDataVerificacao(Hoje, station.path()), QDate(2024, 2, 29));

    GravarDataVerificacao(Hoje, station.path());
    QCOMPARE(station.read(ArquivoControleVersao), QByteArray("[Data_Verifica]\r\nData=01/03/2024\r\n"));
    QCOMPARE(LerDataVerificacao(Hoje, station.path()), Hoje);
}

void TestStationFiles::lerDataVerificacao_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("error");

    const QDate ontem(2024, 2, 29);
    QTest::newRow("missing file") << QByteArray() << ontem << QString();
    QTest::newRow("missing key") << QByteArray("[Data_Verifica]\r\n") << ontem << QString();
    QTest::newRow("empty value") << QByteArray("[Data_Verifica]\r\nData=\r\n") << ontem << QString();
    QTest::newRow("day first") << QByteArray("[Data_Verifica]\r\nData=05/01/2024\r\n") << QDate(2024, 1, 5)
                               << QString();
    QTest::newRow("short day and month")
        << QByteArray("[data_verifica]\r\ndata=5/1/2024\r\n") << QDate(2024, 1, 5) << QString();
    QTest::newRow("no such day") << QByteArray("[Data_Verifica]\r\nData=31/02/2024\r\n") << QDate()
                                 << QStringLiteral("'31/02/2024' não é uma data válida "
                                                   "(Vorq_Control.ini, [Data_Verifica] Data)");
}

void TestStationFiles::lerDataVerificacao()
{
    QFETCH(QByteArray, file);
    QFETCH(QDate, expected);
    QFETCH(QString, error);

    TempStation station;
    if (!file.isNull())
        station.write(ArquivoControleVersao, file);
    try {
        QCOMPARE(LerDataVerificacao(Hoje, station.path()), expected);
        QVERIFY(error.isEmpty());
    } catch (const Error &e) {
        QCOMPARE(e.message(), error);
    }
}

// Base64 of the text's bytes: Windows-1252, or UTF-8 when asked.
void TestStationFiles::codificarBase64_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("base64");
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("ascii, padding") << QStringLiteral("Quelvo 1") << false << QStringLiteral("UXVlbHZvIDE=");
    QTest::newRow("accent, ANSI") << QStringLiteral("Pão") << false << QStringLiteral("UONv");
    QTest::newRow("accent, UTF-8") << QStringLiteral("Pão") << true << QStringLiteral("UMOjbw==");
    QTest::newRow("euro, ANSI") << QStringLiteral("€") << false << QStringLiteral("gA==");
    QTest::newRow("no place in ANSI") << QStringLiteral("✓") << false << QStringLiteral("Pw==");
    QTest::newRow("long, no line breaks") << QString(100, u'A') << false
                                          << QString::fromLatin1(QByteArray(100, 'A').toBase64());
}

void TestStationFiles::codificarBase64()
{
    QFETCH(QString, texto);
    QFETCH(bool, utf8);
    QFETCH(QString, base64);
    QCOMPARE(CodificarBase64(texto, utf8), base64);
}

QTEST_GUILESS_MAIN(TestStationFiles)
#include "tst_stationfiles.moc"
