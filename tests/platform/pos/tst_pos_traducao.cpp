#include "DecodificadorPos.h"
#include "Error.h"
#include "ImpressoraPos.h"
#include "TrabalhosPos.h"

#include <QFile>
#include <QtTest>

using namespace quelvo::pos;
using quelvo::test::decodificarPos;

class TestPosTraducao : public QObject
{
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void etiquetas_data();
    void etiquetas();
    void paginaCodigo850_data();
    void paginaCodigo850();
    void qrCodeNoLimite();
    void modeloDoNome_data();
    void modeloDoNome();
    void ehPortaPos_data();
    void ehPortaPos();
};

namespace {

QString decodificar(const QByteArray &bytes, Modelo modelo)
{
    const quelvo::test::Decodificado d = decodificarPos(bytes, modelo);
    if (!d.erro.isEmpty())
        qWarning("%s", qPrintable(d.erro));
    return d.erro.isEmpty() ? d.texto : QStringLiteral("ERRO: ") + d.erro;
}

const QString CabecalhoEpson = QStringLiteral("[INIT][CP850][LINE SPACING 20]");

} // namespace

void TestPosTraducao::golden_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<Modelo>("modelo");
    QTest::addColumn<TipoCorte>("corte");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("qr");
    QTest::addColumn<QString>("fim");

    const QString qrEpson = QStringLiteral(
        "[QR MODEL 2][QR MODULE 4][QR LEVEL L][QR DATA https://exemplo.com.br/c?id=12&n=1][QR PRINT]");
    const QString qrBematech =
        QStringLiteral("[QR LEVEL L][QR MODULE 4][QR DATA https://exemplo.com.br/c?id=12&n=1][QR PRINT]");
    // Daruma has no level L: it prints as M.
    const QString qrDaruma =
        QStringLiteral("[QR LEVEL M][QR MODULE 4][QR DATA https://exemplo.com.br/c?id=12&n=1][QR PRINT]");
    const QString comCp = QStringLiteral("[INIT][CP850][LINE SPACING 20]");
    // Bematech counts the spacing in 1/144 inch, 18 at least: 20/180 inch is 16.
    const QString comCpBematech = QStringLiteral("[INIT][CP850][LINE SPACING 18]");
    const QMap<QString, std::tuple<QString, QString, QString>> esperado{
        {QStringLiteral("epson_parcial.bin"), {comCp, qrEpson, QStringLiteral("[CUT PARTIAL]")}},
        {QStringLiteral("epson_total.bin"), {comCp, qrEpson, QStringLiteral("[CUT FULL]")}},
        {QStringLiteral("gertec_parcial.bin"), {comCp, qrEpson, QStringLiteral("[CUT PARTIAL]")}},
        {QStringLiteral("bematech_parcial.bin"), {comCpBematech, qrBematech, QStringLiteral("[CUT PARTIAL]")}},
        {QStringLiteral("bematech_total.bin"), {comCpBematech, qrBematech, QStringLiteral("[CUT FULL]")}},
        // Daruma: ISO 8859-1 without a table command, no line spacing command,
        // a single cut.
        {QStringLiteral("daruma_parcial.bin"), {QStringLiteral("[INIT]"), qrDaruma, QStringLiteral("[CUT]")}},
    };
    for (const quelvo::test::Golden &g : quelvo::test::goldens()) {
        const QString nome = QString::fromLatin1(g.arquivo);
        QVERIFY2(esperado.contains(nome), g.arquivo);
        const auto &[inicio, qr, fim] = esperado.value(nome);
        QTest::newRow(g.arquivo) << nome << g.modelo << g.corte << inicio << qr << fim;
    }
}

void TestPosTraducao::golden()
{
    QFETCH(QString, arquivo);
    QFETCH(Modelo, modelo);
    QFETCH(TipoCorte, corte);
    QFETCH(QString, inicio);
    QFETCH(QString, qr);
    QFETCH(QString, fim);

    QFile f(QStringLiteral(QUELVO_POS_GOLDEN "/") + arquivo);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray golden = f.readAll();
    const QByteArray bytes =
        traduzir(quelvo::test::cupomExemplo(), quelvo::test::configuracaoExemplo(modelo, corte));
    QCOMPARE(bytes.toHex(' '), golden.toHex(' '));

    const QString esperado = inicio + QStringLiteral("[CENTER]") +
                             QStringLiteral("[BOLD ON]PADARIA SÃO JOÃO[BOLD OFF]\n") +
                             QStringLiteral("Conferência da comanda 12\n") +
                             QStringLiteral("[LEFT]Pão de queijo          2 x 4,50\n") +
                             QStringLiteral("Açaí & maçã <n> ÇÃÕÉÍÓÚ\n") + QStringLiteral("\n") +
                             QStringLiteral("[CENTER]") + qr + QStringLiteral("[LEFT]Total: R$ 9,00\n") +
                             QStringLiteral("\n\n") + QStringLiteral("\n\n\n\n\n") + fim;
    QCOMPARE(decodificar(golden, modelo), esperado);
}

void TestPosTraducao::etiquetas_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<int>("linhasEntreCupons");
    QTest::addColumn<QString>("esperado");

    const auto s = [](const char16_t *t) { return QString::fromUtf16(t); };
    QTest::newRow("vazio") << QString() << 5 << QString();
    QTest::newRow("ultima linha sem quebra") << s(u"a\r\nb") << 5 << s(u"a\nb\n");
    QTest::newRow("quebra no fim não é linha") << s(u"a\r\n") << 5 << s(u"a\n");
    QTest::newRow("linhas vazias") << s(u"a\r\n\r\n\r\nb") << 5 << s(u"a\n\n\nb\n");
    QTest::newRow("LF e CR sozinhos") << s(u"a\nb\rc") << 5 << s(u"a\nb\nc\n");
    QTest::newRow("etiqueta desconhecida") << s(u"<x>a</x> <b>") << 5 << s(u"<x>a</x> <b>\n");
    QTest::newRow("maiúsculas") << s(u"<N>a</N></CE>") << 5 << s(u"[BOLD ON]a[BOLD OFF][CENTER]\n");
    QTest::newRow("negrito no meio") << s(u"x <n>y</n> z") << 5 << s(u"x [BOLD ON]y[BOLD OFF] z\n");
    QTest::newRow("só etiquetas não pula linha")
        << s(u"</ce>\r\n<n>\r\nx") << 5 << s(u"[CENTER][BOLD ON]x\n");
    QTest::newRow("entidades") << s(u"&lt;n&gt; &amp;lt; & &x;") << 5 << s(u"<n> &lt; & &x;\n");
    QTest::newRow("escapar") << escapar(s(u"<qrcode>a</qrcode></corte>&")) << 5
                             << s(u"<qrcode>a</qrcode></corte>&\n");
    QTest::newRow("corte no meio da linha") << s(u"fim</corte>") << 2 << s(u"fim\n\n\n[CUT PARTIAL]");
    QTest::newRow("sem avanço") << s(u"</corte>") << 0 << s(u"[CUT PARTIAL]");
    QTest::newRow("qrcode no meio da linha")
        << s(u"a<qrcode>x&amp;y</qrcode>b") << 5
        << s(u"a\n[QR MODEL 2][QR MODULE 4][QR LEVEL L][QR DATA x&y][QR PRINT]b\n");
    // The decoder shows the QR bytes as UTF-8: Latin-1 bytes come out as U+FFFD.
    QTest::newRow("qrcode em latin-1")
        << s(u"<qrcode>Pão</qrcode>") << 5
        << s(u"[QR MODEL 2][QR MODULE 4][QR LEVEL L][QR DATA P\uFFFDo][QR PRINT]");
    QTest::newRow("qrcode em utf-8") << s(u"<qrcode>Pão €</qrcode>") << 5
                                     << s(u"[QR MODEL 2][QR MODULE 4][QR LEVEL L][QR DATA Pão €][QR PRINT]");
    QTest::newRow("qrcode vazio") << s(u"<qrcode></qrcode>a") << 5 << s(u"a\n");
    QTest::newRow("qrcode sem fim") << s(u"<qrcode>abc") << 5 << s(u"<qrcode>abc\n");
    QTest::newRow("comando no texto") << QStringLiteral("a\x1B@\x1DV\x01\x00z") << 5 << s(u"a?@?V??z\n");
    QTest::newRow("tab") << s(u"a\tb") << 5 << s(u"a b\n");
    QTest::newRow("fora da 850") << s(u"€ ✓ 😀 ő") << 5 << s(u"? ? ? ?\n");
    QTest::newRow("acento combinado") << s(u"a\u0303o") << 5 << s(u"ão\n");
}

void TestPosTraducao::etiquetas()
{
    QFETCH(QString, entrada);
    QFETCH(int, linhasEntreCupons);
    QFETCH(QString, esperado);

    ConfiguracaoPos config;
    config.linhasEntreCupons = linhasEntreCupons;
    const QString texto = decodificar(traduzir(entrada, config), Modelo::EscPosEpson);
    QVERIFY2(texto.startsWith(CabecalhoEpson), qPrintable(texto));
    QCOMPARE(texto.mid(CabecalhoEpson.size()), esperado);
}

void TestPosTraducao::paginaCodigo850_data()
{
    QTest::addColumn<QString>("caractere");
    QTest::addColumn<int>("byte");

    // The letters Portuguese needs, with their code page 850 bytes.
    const QList<std::pair<char16_t, int>> casos{
        {u'á', 0xA0}, {u'à', 0x85}, {u'â', 0x83},      {u'ã', 0xC6}, {u'é', 0x82}, {u'ê', 0x88}, {u'í', 0xA1},
        {u'ó', 0xA2}, {u'ô', 0x93}, {u'õ', 0xE4},      {u'ú', 0xA3}, {u'ü', 0x81}, {u'ç', 0x87}, {u'Á', 0xB5},
        {u'À', 0xB7}, {u'Â', 0xB6}, {u'Ã', 0xC7},      {u'É', 0x90}, {u'Ê', 0xD2}, {u'Í', 0xD6}, {u'Ó', 0xE0},
        {u'Ô', 0xE2}, {u'Õ', 0xE5}, {u'Ú', 0xE9},      {u'Ü', 0x9A}, {u'Ç', 0x80}, {u'º', 0xA7}, {u'ª', 0xA6},
        {u'°', 0xF8}, {u'£', 0x9C}, {u'\u00A0', 0xFF},
    };
    for (const auto &[c, b] : casos)
        QTest::newRow(qPrintable(QString(QChar(c)))) << QString(QChar(c)) << b;
}

void TestPosTraducao::paginaCodigo850()
{
    QFETCH(QString, caractere);
    QFETCH(int, byte);

    ConfiguracaoPos config;
    const QByteArray cabecalho = traduzir(QString(), config);
    const QByteArray bytes = traduzir(caractere, config);
    QCOMPARE(bytes.mid(cabecalho.size()).toHex(), (QByteArray(1, char(byte)) + '\n').toHex());
}

void TestPosTraducao::qrCodeNoLimite()
{
    // 2953 bytes is what a QR code holds at level L; more is refused with a
    // message instead of a printer that prints garbage.
    // Daruma takes at most 402 bytes counting two parameter bytes.
    const QList<std::pair<Modelo, int>> maximos{
        {Modelo::EscPosEpson, 2953}, {Modelo::EscBematech, 2953}, {Modelo::EscDaruma, 400}};
    for (const auto &[modelo, maximo] : maximos) {
        ConfiguracaoPos config;
        config.modelo = modelo;
        const QString cabe(maximo, u'A');
        const QString naoCabe(maximo + 1, u'A');
        const QString d =
            decodificar(traduzir(QStringLiteral("<qrcode>%1</qrcode>").arg(cabe), config), modelo);
        QVERIFY(d.contains(QStringLiteral("[QR DATA %1]").arg(cabe)));
        try {
            traduzir(QStringLiteral("<qrcode>%1</qrcode>").arg(naoCabe), config);
            QFAIL("no error");
        } catch (const quelvo::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("O conteúdo do QR Code tem %1 bytes; o máximo é %2.")
                                      .arg(maximo + 1)
                                      .arg(maximo));
        }
    }
    // Module size and level come from the settings, kept in the printers' range.
    ConfiguracaoPos config;
    config.qrLarguraModulo = 40;
    config.qrNivelErro = 3;
    config.espacoEntreLinhas = 300;
    QCOMPARE(
        decodificar(traduzir(QStringLiteral("<qrcode>x</qrcode>"), config), Modelo::EscPosEpson),
        QStringLiteral(
            "[INIT][CP850][LINE SPACING 255][QR MODEL 2][QR MODULE 16][QR LEVEL H][QR DATA x][QR PRINT]"));
    // Daruma's module width is 4 to 7.
    config.modelo = Modelo::EscDaruma;
    QCOMPARE(decodificar(traduzir(QStringLiteral("<qrcode>x</qrcode>"), config), Modelo::EscDaruma),
             QStringLiteral("[INIT][QR LEVEL H][QR MODULE 7][QR DATA x][QR PRINT]"));
    config.qrLarguraModulo = 1;
    QCOMPARE(decodificar(traduzir(QStringLiteral("<qrcode>x</qrcode>"), config), Modelo::EscDaruma),
             QStringLiteral("[INIT][QR LEVEL H][QR MODULE 4][QR DATA x][QR PRINT]"));
}

void TestPosTraducao::modeloDoNome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<Modelo>("modelo");
    QTest::newRow("EPSON") << QStringLiteral("EPSON") << Modelo::EscPosEpson;
    QTest::newRow("vazio") << QString() << Modelo::EscPosEpson;
    QTest::newRow("ELGIN") << QStringLiteral("ELGIN") << Modelo::EscPosEpson;
    QTest::newRow("Bematech") << QStringLiteral("Bematech") << Modelo::EscBematech;
    QTest::newRow("daruma") << QStringLiteral("daruma") << Modelo::EscDaruma;
    QTest::newRow("GERTEC") << QStringLiteral("GERTEC") << Modelo::EscGPrinter;
    QTest::newRow("DARUMA2") << QStringLiteral("DARUMA2") << Modelo::EscPosEpson;
}

void TestPosTraducao::modeloDoNome()
{
    QFETCH(QString, nome);
    QFETCH(Modelo, modelo);
    QCOMPARE(quelvo::pos::modeloDoNome(nome), modelo);
}

void TestPosTraducao::ehPortaPos_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("porta");
    const QList<std::pair<const char *, bool>> casos{
        {"COM1", true},           {"COM10", true},
        {"COM99", true},          {"COM100", false},
        {"COMANDA", false},       {"com1", false},
        {"LPT1", false},          {"", false},
        {"/dev/ttyUSB0", true},   {"/dev/usb/lp0", true},
        {"dev/ttyS0", false},     {"RAW:COZINHA", true},
        {"raw:COZINHA", false},   {"TCP:10.0.0.5:9100", true},
        {"FILE:saida.prn", true}, {"\\\\PC\\BAR", false},
        {"EPSON TM-T20", false},
    };
    for (const auto &[nome, porta] : casos)
        QTest::newRow(*nome ? nome : "vazio") << QString::fromLatin1(nome) << porta;
}

void TestPosTraducao::ehPortaPos()
{
    QFETCH(QString, nome);
    QFETCH(bool, porta);
    QCOMPARE(quelvo::pos::ehPortaPos(nome), porta);
}

QTEST_GUILESS_MAIN(TestPosTraducao)
#include "tst_pos_traducao.moc"
