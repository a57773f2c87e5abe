#include "IniFile.h"
#include "TempStation.h"

#include <QtTest>

using quelvo::IniFile;
using quelvo::test::TempStation;

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void trailingBlanks();
    void setValue_data();
    void setValue();
    void unreadableFileIsNotOverwritten();
};

// Raw file bytes: "\307" is Ç in Windows-1252, "\303\207" is Ç in UTF-8 (octal, so
// that the letters after it stay letters).
namespace {
const QString Ini = QStringLiteral("test.ini");
}

void TestIniFile::value_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file at all
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");

    const QString a = QStringLiteral("A");
    const QString k = QStringLiteral("k");
    const QString orcamento = QStringLiteral("ORÇAMENTO");
    const QString estoque = QStringLiteral("MostrarEstoque");
    const QString sim = QStringLiteral("SIM");

    QTest::newRow("blanks around names and value")
        << QByteArray("  [A]\r\n  k \t=  v x \t\r\n") << a << k << true << QStringLiteral("v x");
    QTest::newRow("comma stays") << QByteArray("[ATENDIMENTO]\r\nTaxaServico=12,5\r\n")
                                 << QStringLiteral("ATENDIMENTO") << QStringLiteral("TaxaServico") << true
                                 << QStringLiteral("12,5");
    QTest::newRow("equals sign in the value")
        << QByteArray("[A]\nk=a=b\n") << a << k << true << QStringLiteral("a=b");
    QTest::newRow("double quotes dropped")
        << QByteArray("[A]\nk=\" a b \"\n") << a << k << true << QStringLiteral(" a b ");
    QTest::newRow("single quotes dropped")
        << QByteArray("[A]\nk='x'\n") << a << k << true << QStringLiteral("x");
    QTest::newRow("unmatched quote kept")
        << QByteArray("[A]\nk=\"abc\n") << a << k << true << QStringLiteral("\"abc");
    QTest::newRow("apostrophe inside kept")
        << QByteArray("[A]\nk=D'\xC3\x81vila\n") << a << k << true << QStringLiteral("D'Ávila");
    QTest::newRow("empty value is present") << QByteArray("[A]\nk=\n") << a << k << true << QString();
    QTest::newRow("names ignore letter case")
        << QByteArray("[atendimento]\nCARTAOMAX=5\n") << QStringLiteral("ATENDIMENTO")
        << QStringLiteral("CartaoMax") << true << QStringLiteral("5");
    QTest::newRow("cedilla, UTF-8") << QByteArray("[OR\303\207AMENTO]\r\nMostrarEstoque=SIM\r\n") << orcamento
                                    << estoque << true << sim;
    QTest::newRow("cedilla, Windows-1252")
        << QByteArray("[OR\307AMENTO]\r\nMostrarEstoque=SIM\r\n") << orcamento << estoque << true << sim;
    QTest::newRow("cedilla, UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF[OR\303\207AMENTO]\r\nMostrarEstoque=SIM\r\n") << orcamento << estoque
        << true << sim;
    QTest::newRow("cedilla, lower-case letters")
        << QByteArray("[or\307amento]\r\nmostrarestoque=SIM\r\n") << orcamento << estoque << true << sim;
    QTest::newRow("C is not cedilla")
        << QByteArray("[ORCAMENTO]\r\nMostrarEstoque=SIM\r\n") << orcamento << estoque << false << QString();
    QTest::newRow("Windows-1252 value")
        << QByteArray("[A]\r\nk=N\xE3o\r\n") << a << k << true << QStringLiteral("Não");
    QTest::newRow("first section wins") << QByteArray("[A]\nx=1\n[a]\nk=2\n") << a << k << false << QString();
    QTest::newRow("first key wins") << QByteArray("[A]\nk=1\nK=2\n[A]\nk=3\n") << a << k << true
                                    << QStringLiteral("1");
    QTest::newRow("key of the next section") << QByteArray("[A]\n[B]\nk=1\n") << a << k << false << QString();
    QTest::newRow("key before any section") << QByteArray("k=1\n[A]\n") << a << k << false << QString();
    QTest::newRow("commented out") << QByteArray("[A]\n;k=1\n") << a << k << false << QString();
    QTest::newRow("no final line break") << QByteArray("[A]\r\nk=v") << a << k << true << QStringLiteral("v");
    QTest::newRow("missing file") << QByteArray() << a << k << false << QString();
}

void TestIniFile::value()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, expected);

    TempStation station;
    if (!file.isNull())
        station.write(Ini, file);
    const IniFile ini = IniFile::load(station.file(Ini));

    QCOMPARE(ini.exists(), !file.isNull());
    QCOMPARE(ini.hasKey(section, key), present);
    const std::optional<QString> v = ini.value(section, key);
    QCOMPARE(v.has_value(), present);
    if (present)
        QCOMPARE(*v, expected);
}

void TestIniFile::trailingBlanks()
{
    TempStation station;
    station.write(Ini, "[A]\r\nk=  SIM \t\r\nq=\"SIM \"\r\n");
    const IniFile ini = IniFile::load(station.file(Ini));
    const QString a = QStringLiteral("A");

    QCOMPARE(ini.value(a, QStringLiteral("k")), QStringLiteral("SIM"));
    QCOMPARE(ini.value(a, QStringLiteral("k"), IniFile::TrailingBlanks::Keep), QStringLiteral("SIM \t"));
    QCOMPARE(ini.value(a, QStringLiteral("q")), QStringLiteral("SIM "));
    QCOMPARE(ini.value(a, QStringLiteral("q"), IniFile::TrailingBlanks::Keep), QStringLiteral("SIM "));
}

void TestIniFile::setValue_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file yet
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("readBack");

    const QString a = QStringLiteral("A");
    const QString kit = QStringLiteral("KIT");
    const QString modelo = QStringLiteral("Modelo");
    const QString bematech = QStringLiteral("Bematech");
    const QString orcamento = QStringLiteral("ORÇAMENTO");
    const QString obs = QStringLiteral("Obs");
    const QString acao = QStringLiteral("Ação");

    QTest::newRow("only the key's line changes")
        << QByteArray("; Esta\xE7\xE3o 3\r\n[OR\307AMENTO]\r\nMostrarEstoque=SIM  \r\n\r\n"
                      "[kit]\r\nmodelo =  Daruma  \r\nMODELO=x\r\n")
        << kit << modelo << bematech
        << QByteArray("; Esta\xE7\xE3o 3\r\n[OR\307AMENTO]\r\nMostrarEstoque=SIM  \r\n\r\n"
                      "[kit]\r\nmodelo =  Bematech\r\nMODELO=x\r\n")
        << bematech;
    QTest::newRow("new key after the section's last line")
        << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n") << a << QStringLiteral("z") << QStringLiteral("3")
        << QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n") << QStringLiteral("3");
    QTest::newRow("new key, no final line break")
        << QByteArray("[A]\r\nx=1") << a << QStringLiteral("z") << QStringLiteral("3")
        << QByteArray("[A]\r\nx=1\r\nz=3\r\n") << QStringLiteral("3");
    QTest::newRow("new section at the end")
        << QByteArray("[A]\r\nx=1\r\n") << kit << modelo << bematech
        << QByteArray("[A]\r\nx=1\r\n\r\n[KIT]\r\nModelo=Bematech\r\n") << bematech;
    QTest::newRow("LF file stays LF") << QByteArray("[A]\nx=1\n") << kit << modelo << bematech
                                      << QByteArray("[A]\nx=1\n\n[KIT]\nModelo=Bematech\n") << bematech;
    QTest::newRow("new file is CRLF") << QByteArray() << kit << modelo << bematech
                                      << QByteArray("[KIT]\r\nModelo=Bematech\r\n") << bematech;
    QTest::newRow("Windows-1252 file stays Windows-1252")
        << QByteArray("[OR\307AMENTO]\r\nObs=a\r\n") << orcamento << obs << acao
        << QByteArray("[OR\307AMENTO]\r\nObs=A\xE7\xE3o\r\n") << acao;
    QTest::newRow("UTF-8 file stays UTF-8")
        << QByteArray("[OR\303\207AMENTO]\r\nObs=a\r\n") << orcamento << obs << acao
        << QByteArray("[OR\303\207AMENTO]\r\nObs=A\xC3\xA7\xC3\xA3o\r\n") << acao;
    QTest::newRow("UTF-8 BOM kept") << QByteArray("\xEF\xBB\xBF[A]\r\nk=1\r\n") << a << QStringLiteral("k")
                                    << QStringLiteral("é") << QByteArray("\xEF\xBB\xBF[A]\r\nk=\xC3\xA9\r\n")
                                    << QStringLiteral("é");
    QTest::newRow("apostrophe") << QByteArray("[A]\r\nNome=x\r\n") << a << QStringLiteral("Nome")
                                << QStringLiteral("D'Ávila") << QByteArray("[A]\r\nNome=D'\xC1vila\r\n")
                                << QStringLiteral("D'Ávila");
    QTest::newRow("character outside Windows-1252")
        << QByteArray("[A]\r\nk=1\r\n") << a << QStringLiteral("k") << QStringLiteral("€ 5 ✓")
        << QByteArray("[A]\r\nk=\x80 5 ?\r\n") << QStringLiteral("€ 5 ?");
    QTest::newRow("line break in the value")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\n") << a << QStringLiteral("k") << QStringLiteral("a\r\n[B]")
        << QByteArray("[A]\r\nk=a  [B]\r\n[B]\r\n") << QStringLiteral("a  [B]");
}

void TestIniFile::setValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QFETCH(QString, readBack);

    TempStation station;
    if (!before.isNull())
        station.write(Ini, before);
    IniFile ini = IniFile::load(station.file(Ini));
    ini.setValue(section, key, value);
    QString error;
    QVERIFY2(ini.save(&error), qPrintable(error));

    QCOMPARE(station.read(Ini), after);
    QCOMPARE(IniFile::load(station.file(Ini)).value(section, key), readBack);
}

void TestIniFile::unreadableFileIsNotOverwritten()
{
    TempStation station;
    QVERIFY(QDir(station.path()).mkdir(Ini));

    QString error;
    IniFile ini = IniFile::load(station.file(Ini), &error);
    QVERIFY(!error.isEmpty());
    QVERIFY(ini.exists());
    QVERIFY(!ini.hasKey(QStringLiteral("A"), QStringLiteral("k")));

    ini.setValue(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1"));
    error.clear();
    QVERIFY(!ini.save(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(station.file(Ini)).isDir());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
