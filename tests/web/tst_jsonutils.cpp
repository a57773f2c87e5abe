#include "unJSONUtils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace quelvo;

class TestJsonUtils : public QObject
{
    Q_OBJECT

private slots:
    void leitura_data()
    {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("inteiro");
        QTest::addColumn<double>("real");

        QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << QString() << 0 << 0.0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString() << 0 << 0.0;
        QTest::newRow("the text null") << QJsonValue(QStringLiteral("null")) << QString() << 0 << 0.0;
        QTest::newRow("text abc") << QJsonValue(QStringLiteral("abc")) << QStringLiteral("abc") << 0 << 0.0;
        QTest::newRow("number 12.5") << QJsonValue(12.5) << QStringLiteral("12.5") << 0 << 12.5;
        QTest::newRow("number 10400") << QJsonValue(10400) << QStringLiteral("10400") << 10400 << 10400.0;
        QTest::newRow("text 10400") << QJsonValue(QStringLiteral("10400")) << QStringLiteral("10400") << 10400 << 10400.0;
        QTest::newRow("text 12,5") << QJsonValue(QStringLiteral("12,5")) << QStringLiteral("12,5") << 0 << 12.5;
        QTest::newRow("true") << QJsonValue(true) << QStringLiteral("true") << 0 << 0.0;
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << QString() << 0 << 0.0;
    }
    void leitura()
    {
        QFETCH(QJsonValue, valor);
        QFETCH(QString, texto);
        QFETCH(int, inteiro);
        QFETCH(double, real);
        QCOMPARE(JSONToStr(valor), texto);
        QCOMPARE(JSONToInt(valor), inteiro);
        // Whichever separator the system uses.
        QCOMPARE(JSONToFloat(valor, QLocale(QLocale::Portuguese, QLocale::Brazil)), real);
        QCOMPARE(JSONToFloat(valor, QLocale::c()), real);
        QCOMPARE(JSONToValor(QMetaType::Int, valor), QVariant(inteiro));
        QCOMPARE(JSONToValor(QMetaType::QString, valor), QVariant(texto));
    }

    void datas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QDateTime>("momento");
        const QDate d(2024, 3, 7);
        QTest::newRow("dd/mm/yyyy") << QStringLiteral("07/03/2024") << d << QDateTime(d, QTime(0, 0));
        QTest::newRow("yyyy-mm-dd hh:mm:ss") << QStringLiteral("2024-03-07 13:45:10") << d << QDateTime(d, QTime(13, 45, 10));
        QTest::newRow("T between") << QStringLiteral("2024-03-07T13:45:10") << d << QDateTime(d, QTime(13, 45, 10));
        QTest::newRow("dd/mm/yyyy hh:mm:ss") << QStringLiteral("07/03/2024 08:00:01") << d << QDateTime(d, QTime(8, 0, 1));
        QTest::newRow("time alone") << QStringLiteral("08:30:00") << QDate() << QDateTime(QDate(1899, 12, 30), QTime(8, 30));
        QTest::newRow("not a date") << QStringLiteral("ontem") << QDate() << QDateTime();
        QTest::newRow("month 13") << QStringLiteral("2024-13-07") << QDate() << QDateTime();
    }
    void datas()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        QFETCH(QDateTime, momento);
        QCOMPARE(JSONToDate(texto), data);
        QCOMPARE(JSONToDateTime(texto), momento);
    }

    void escrita()
    {
        QCOMPARE(DateToJSON(true, QDate()), QStringLiteral("null"));
        QCOMPARE(DateToJSON(false, QDate(2024, 3, 7)), QStringLiteral("2024-03-07"));
        QCOMPARE(DateTimeToJSON(false, QDateTime(QDate(2024, 3, 7), QTime(0, 0))), QStringLiteral("2024-03-07"));
        QCOMPARE(DateTimeToJSON(false, QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3))), QStringLiteral("2024-03-07 09:05:03"));
        QCOMPARE(DateTimeToJSON(true, QDateTime()), QStringLiteral("null"));
        QCOMPARE(RemoveAspas(QStringLiteral("\"a\"b\"")), QStringLiteral("ab"));
    }

    void formataString_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("dobra");
        QTest::addColumn<bool>("nulo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("apostrophe and CR LF, doubled") << QStringLiteral("d'Ajuda\r\n") << true << false
                                                       << QString::fromUtf8(R"(d\\'Ajuda\\r\\n)");
        QTest::newRow("not doubled") << QStringLiteral("d'Ajuda\r\n") << false << false << QString::fromUtf8(R"(d\'Ajuda\r\n)");
        QTest::newRow("typographic quotes, %, tab, backslash, NUL")
            << (QStringLiteral("\u2018a\u2019 \u201Cb\u201D 5% \t c:\\x") + QChar(0)) << false << false
            << QString::fromUtf8(R"(\'a\' \"b\" 5\% \t c:\\x)");
        QTest::newRow("empty as null") << QString() << true << true << QStringLiteral("null");
        QTest::newRow("empty kept") << QString() << true << false << QString();
    }
    void formataString()
    {
        QFETCH(QString, texto);
        QFETCH(bool, dobra);
        QFETCH(bool, nulo);
        QFETCH(QString, esperado);
        QCOMPARE(FormataStringJSON(texto, dobra, nulo), esperado);
    }
};

QTEST_GUILESS_MAIN(TestJsonUtils)
#include "tst_jsonutils.moc"
