#include "Valor.h"

#include <QtTest>

using namespace quelvo;

class TestValor : public QObject
{
    Q_OBJECT

private slots:
    void vezes_data()
    {
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("total");
        QTest::newRow("weighed") << QStringLiteral("0.35") << QStringLiteral("4.45") << QStringLiteral("1.558");
        QTest::newRow("half kilo") << QStringLiteral("0.5") << QStringLiteral("39.90") << QStringLiteral("19.950");
        QTest::newRow("three units") << QStringLiteral("3") << QStringLiteral("4.333") << QStringLiteral("12.999");
        QTest::newRow("half away from zero") << QStringLiteral("0.005") << QStringLiteral("0.1") << QStringLiteral("0.001");
        QTest::newRow("negative half") << QStringLiteral("-0.005") << QStringLiteral("0.1") << QStringLiteral("-0.001");
        QTest::newRow("big") << QStringLiteral("99999.999") << QStringLiteral("99999.999") << QStringLiteral("9999999800.000");
    }
    void vezes()
    {
        QFETCH(QString, quantidade);
        QFETCH(QString, preco);
        QFETCH(QString, total);
        const Valor q = *Valor::deTexto(quantidade);
        const Valor p = *Valor::deTexto(preco);
        QCOMPARE(q.vezes(p).texto(3, QLatin1Char('.')), total);
    }

    void deTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("milesimos"); // -1: refused
        QTest::newRow("comma") << QStringLiteral("12,5") << qint64(12500);
        QTest::newRow("point") << QStringLiteral("12.5") << qint64(12500);
        QTest::newRow("fourth decimal rounds") << QStringLiteral("1.2345") << qint64(1235);
        QTest::newRow("blanks") << QStringLiteral(" 7 ") << qint64(7000);
        QTest::newRow("only decimals") << QStringLiteral(",5") << qint64(500);
        QTest::newRow("letters") << QStringLiteral("12a") << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("two separators") << QStringLiteral("1,2,3") << qint64(-1);
    }
    void deTexto()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, milesimos);
        const std::optional<Valor> v = Valor::deTexto(texto, QLatin1Char(','));
        QCOMPARE(v.has_value(), milesimos >= 0);
        if (v)
            QCOMPARE(v->emMilesimos(), milesimos);
    }

    void doBancoEParaOBanco()
    {
        QCOMPARE(Valor::deBanco(QVariant(1.558)).emMilesimos(), 1558);
        QCOMPARE(Valor::deBanco(QVariant(0.1 + 0.2)).emMilesimos(), 300);
        QCOMPARE(Valor::deBanco(QVariant(QStringLiteral("19.950"))).emMilesimos(), 19950);
        QCOMPARE(Valor::deBanco(QVariant(3)).emMilesimos(), 3000);
        QCOMPARE(Valor::deBanco(QVariant()).emMilesimos(), 0);
        QCOMPARE(Valor::milesimos(1558).paraBanco().toString(), QStringLiteral("1.558"));
        QCOMPARE(Valor::milesimos(-5).texto(2, QLatin1Char(',')), QStringLiteral("-0,01"));
        QCOMPARE(Valor::milesimos(1234564).texto(2, QLatin1Char(',')), QStringLiteral("1234,56"));
        QCOMPARE(Valor::inteiro(100).percentual(Valor::deTexto(QStringLiteral("12.5")).value()).emMilesimos(), 12500);
    }
};

QTEST_GUILESS_MAIN(TestValor)
#include "tst_valor.moc"
