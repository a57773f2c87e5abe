#include "QrCodeImagem.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using quelvo::pos::imagemQrCode;

class TestPosQrImagem : public QObject
{
    Q_OBJECT

private slots:
    void leDeVolta_data();
    void leDeVolta();
    void semConteudo();
};

void TestPosQrImagem::leDeVolta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modulo");
    QTest::newRow("endereço") << QStringLiteral("https://exemplo.com.br/c?id=12&n=1") << 4;
    QTest::newRow("acentos, módulo 1") << QStringLiteral("Pão de queijo, açaí") << 1;
    QTest::newRow("fora do latin-1") << QStringLiteral("R$ 5 ou € 1 — ok") << 4;
    QTest::newRow("longo") << QString(600, u'7') + QStringLiteral("fim") << 3;
}

// The image is read back by a real QR reader: the same text, black modules on
// white, four white modules of margin.
void TestPosQrImagem::leDeVolta()
{
    QFETCH(QString, texto);
    QFETCH(int, modulo);

    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    QVERIFY2(!zbarimg.isEmpty(),
             "zbarimg não está instalado: rode scripts/test.sh, que instala o que os testes usam");

    const QImage imagem = imagemQrCode(texto, modulo);
    QVERIFY(!imagem.isNull());
    QCOMPARE(imagem.width(), imagem.height());
    QCOMPARE(imagem.width() % modulo, 0);
    QCOMPARE(imagem.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(imagem.pixelColor(4 * modulo - 1, 4 * modulo - 1), QColor(Qt::white));
    QCOMPARE(imagem.pixelColor(4 * modulo, 4 * modulo), QColor(Qt::black)); // corner of a finder pattern

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("qr.png"));
    // The reader wants a few pixels per module.
    QVERIFY(imagem.scaled(imagem.size() * (modulo < 3 ? 4 : 1)).save(png));
    QProcess leitor;
    leitor.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    QVERIFY(leitor.waitForFinished(15000));
    QCOMPARE(leitor.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(leitor.readAllStandardOutput()).chopped(1), texto);
}

void TestPosQrImagem::semConteudo()
{
    QVERIFY(imagemQrCode(QString(), 4).isNull());
    QVERIFY(imagemQrCode(QString(4000, u'x'), 4).isNull()); // more than a symbol holds
}

QTEST_GUILESS_MAIN(TestPosQrImagem)
#include "tst_pos_qrimagem.moc"
