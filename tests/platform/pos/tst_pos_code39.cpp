// Code 39 for kit labels: the image page printers draw, read back by a real
// barcode reader, and the receipt printers' command, decoded.
#include "Code39Imagem.h"
#include "DecodificadorPos.h"
#include "Error.h"
#include "ImpressoraPos.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvo::pos;
using quelvo::test::decodificarPos;

class TestPosCode39 : public QObject
{
    Q_OBJECT

private slots:
    void imagem_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("modulo");
        QTest::newRow("kit number") << QStringLiteral("C000123") << 2;
        QTest::newRow("kit number wider than six digits") << QStringLiteral("C2000001") << 2;
        QTest::newRow("symbols, one pixel") << QStringLiteral("A-1 $/+%.") << 1;
    }
    // The image is read back by zbarimg: the same text, bars on white with a
    // quiet zone either side.
    void imagem()
    {
        QFETCH(QString, texto);
        QFETCH(int, modulo);
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        QVERIFY2(!zbarimg.isEmpty(),
                 "zbarimg não está instalado: rode scripts/test.sh, que instala o que os testes usam");

        const QImage imagem = imagemCode39(texto, modulo, 71);
        QVERIFY(!imagem.isNull());
        QCOMPARE(imagem.height(), 71);
        QCOMPARE(imagem.pixelColor(10 * modulo - 1, 35), QColor(Qt::white));
        QCOMPARE(imagem.pixelColor(10 * modulo, 35), QColor(Qt::black)); // the start character's first bar
        QCOMPARE(imagem.pixelColor(imagem.width() - 1, 35), QColor(Qt::white));

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("c39.png"));
        // The label draws the image stretched; the reader gets it so too.
        QVERIFY(imagem.scaled(imagem.width() * 2, imagem.height()).save(png));
        QProcess leitor;
        leitor.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                               QStringLiteral("-Scode39.enable"), png});
        QVERIFY(leitor.waitForFinished(15000));
        QCOMPARE(leitor.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(leitor.readAllStandardOutput()).trimmed(), texto);
    }

    void textoInvalido()
    {
        for (const QString &t : {QString(), QStringLiteral("c000123"), QStringLiteral("Ç1"), QStringLiteral("A*B")}) {
            QVERIFY(!textoCode39Valido(t));
            QVERIFY(imagemCode39(t).isNull());
        }
        QVERIFY(textoCode39Valido(QStringLiteral("C000123")));
    }

    // <code39> in a receipt job: the height, width and text settings, then
    // the symbol, from the start of a line (the printer moves on past it, as
    // after a QR code); each model's own command.
    void comando_data()
    {
        QTest::addColumn<Modelo>("modelo");
        QTest::addColumn<QString>("barras");
        const QString escPos =
            QStringLiteral("[BARCODE HEIGHT 80][BARCODE WIDTH 2][BARCODE TEXT 2][CODE39 C000123]");
        QTest::newRow("epson") << Modelo::EscPosEpson << escPos;
        QTest::newRow("gertec") << Modelo::EscGPrinter << escPos;
        QTest::newRow("bematech") << Modelo::EscBematech << escPos;
        QTest::newRow("daruma") << Modelo::EscDaruma
                                << QStringLiteral("[BARCODE WIDTH 2][BARCODE HEIGHT 80][BARCODE TEXT 2][CODE39 C000123]");
    }
    void comando()
    {
        QFETCH(Modelo, modelo);
        QFETCH(QString, barras);
        ConfiguracaoPos config;
        config.modelo = modelo;
        const auto d = decodificarPos(traduzir(QStringLiteral("KIT <code39>C000123</code39>\r\nfim"), config), modelo);
        QVERIFY2(d.erro.isEmpty(), qPrintable(d.erro));
        QVERIFY2(d.texto.endsWith(QStringLiteral("KIT \n") + barras + QStringLiteral("fim\n")), qPrintable(d.texto));
    }

    // The settings, kept in each printer's range; a text Code 39 cannot carry
    // stops the job with a message.
    void ajustesELimites()
    {
        ConfiguracaoPos config;
        config.barrasAltura = 400;
        config.barrasLargura = 9;
        config.barrasMostrarCodigo = false;
        QVERIFY(decodificarPos(traduzir(QStringLiteral("<code39>K1</code39>"), config), Modelo::EscPosEpson)
                    .texto.endsWith(QStringLiteral("[BARCODE HEIGHT 255][BARCODE WIDTH 6][BARCODE TEXT 0][CODE39 K1]")));
        config.modelo = Modelo::EscDaruma;
        QVERIFY(decodificarPos(traduzir(QStringLiteral("<code39>K1</code39>"), config), Modelo::EscDaruma)
                    .texto.endsWith(QStringLiteral("[BARCODE WIDTH 5][BARCODE HEIGHT 200][BARCODE TEXT 0][CODE39 K1]")));
        try {
            traduzir(QStringLiteral("<code39>kit 1</code39>"), config);
            QFAIL("no error");
        } catch (const quelvo::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("O texto \"kit 1\" não pode ser impresso em Code 39."));
        }
    }
};

QTEST_GUILESS_MAIN(TestPosCode39)
#include "tst_pos_code39.moc"
