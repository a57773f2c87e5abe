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

    // What DECIMAL(18,3) holds: 15 digits before the point. The product is
    // decided exactly at the edge, and values whose product leaves 64 bits
    // are refused instead of wrapping around.
    void limiteDoBanco_data()
    {
        QTest::addColumn<qint64>("a"); // thousandths
        QTest::addColumn<qint64>("b");
        QTest::addColumn<bool>("cabe");
        QTest::addColumn<qint64>("produto");
        const qint64 maior = Q_INT64_C(999999999999999999); // 999,999,999,999,999.999
        QTest::newRow("at the edge") << maior << qint64(1000) << true << maior;
        QTest::newRow("one thousandth over") << maior << qint64(1001) << false << qint64(0);
        // × 0.25: .5 of a thousandth rounds up past the edge, .25 rounds down to it.
        QTest::newRow("rounds up over the edge") << Q_INT64_C(3999999999999999998) << qint64(250) << false << qint64(0);
        QTest::newRow("rounds down to the edge") << Q_INT64_C(3999999999999999997) << qint64(250) << true << maior;
        QTest::newRow("14 digits x 10") << Q_INT64_C(99999999999999000) << qint64(10000) << true
                                         << Q_INT64_C(999999999999990000);
        QTest::newRow("14 digits x 10.001") << Q_INT64_C(99999999999999000) << qint64(10001) << false << qint64(0);
        QTest::newRow("would wrap 64 bits") << Q_INT64_C(99999999999999000) << Q_INT64_C(99999999999999000) << false
                                            << qint64(0);
        QTest::newRow("negative over") << qint64(-5000) << maior << false << qint64(0);
        QTest::newRow("negative") << qint64(-5) << qint64(100) << true << qint64(-1);
        QTest::newRow("zero") << qint64(0) << std::numeric_limits<qint64>::max() << true << qint64(0);
    }
    void limiteDoBanco()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(bool, cabe);
        QFETCH(qint64, produto);
        const std::optional<Valor> p = Valor::milesimos(a).vezesAte(Valor::milesimos(b));
        QCOMPARE(p.has_value(), cabe);
        if (p) {
            QCOMPARE(p->emMilesimos(), produto);
            QVERIFY(p->cabeEm());
            QCOMPARE(*p, Valor::milesimos(a).vezes(Valor::milesimos(b)));
        }
    }
    void cabeEm()
    {
        QVERIFY(Valor::milesimos(Q_INT64_C(999999999999999999)).cabeEm());
        QVERIFY(Valor::milesimos(Q_INT64_C(-999999999999999999)).cabeEm());
        QVERIFY(!Valor::milesimos(Q_INT64_C(1000000000000000000)).cabeEm());
        QVERIFY(!Valor::milesimos(std::numeric_limits<qint64>::min()).cabeEm());
        QVERIFY(Valor::inteiro(99).cabeEm(2));
        QVERIFY(!Valor::inteiro(100).cabeEm(2));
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
        // What DECIMAL(18,3) holds, and no more.
        QTest::newRow("15 integer digits") << QStringLiteral("999999999999999,999") << Q_INT64_C(999999999999999999);
        QTest::newRow("rounds to the next unit") << QStringLiteral("999999999999999,9995")
                                                 << Q_INT64_C(1000000000000000000);
        QTest::newRow("16 integer digits") << QStringLiteral("1000000000000000") << qint64(-1);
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
        // The PostgreSQL driver's double of a large total: exact, not off by
        // the error of multiplying it by 1000.
        QCOMPARE(Valor::deBanco(QVariant(999999999999990.0)).emMilesimos(), Q_INT64_C(999999999999990000));
        QCOMPARE(Valor::deBanco(QVariant(-1234567.891)).emMilesimos(), Q_INT64_C(-1234567891));
        QCOMPARE(Valor::deBanco(QVariant()).emMilesimos(), 0);
        QCOMPARE(Valor::milesimos(1558).paraBanco().toString(), QStringLiteral("1.558"));
        QCOMPARE(Valor::milesimos(-5).texto(2, QLatin1Char(',')), QStringLiteral("-0,01"));
        QCOMPARE(Valor::milesimos(1234564).texto(2, QLatin1Char(',')), QStringLiteral("1234,56"));
        QCOMPARE(Valor::inteiro(100).percentual(Valor::deTexto(QStringLiteral("12.5")).value()).emMilesimos(), 12500);
    }
};

QTEST_GUILESS_MAIN(TestValor)
#include "tst_valor.moc"
