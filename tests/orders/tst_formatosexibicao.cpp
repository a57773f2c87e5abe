#include "Autentica.h"
#include "FormatosExibicao.h"

#include <QStringDecoder>
#include <QtTest>

using namespace quelvo;
using formatos::TipoExibicao;

Q_DECLARE_METATYPE(formatos::TipoExibicao)

class TestFormatosExibicao : public QObject
{
    Q_OBJECT

private slots:
    void textoExibicao_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<TipoExibicao>("tipo");
        QTest::addColumn<QString>("texto");

        const QDate d(2026, 3, 5);
        // Decimals as each engine hands them back: SQLite double or integer,
        // PostgreSQL text with the column's scale.
        QTest::newRow("decimal double") << QVariant(1.558) << TipoExibicao::Decimal << QStringLiteral("1,558");
        QTest::newRow("decimal trailing zero") << QVariant(19.95) << TipoExibicao::Decimal << QStringLiteral("19,95");
        QTest::newRow("decimal integer") << QVariant(qint64(3)) << TipoExibicao::Decimal << QStringLiteral("3");
        QTest::newRow("decimal text") << QVariant(QStringLiteral("19.950")) << TipoExibicao::Decimal
                                      << QStringLiteral("19,95");
        QTest::newRow("decimal text whole") << QVariant(QStringLiteral("3.000")) << TipoExibicao::Decimal
                                            << QStringLiteral("3");
        QTest::newRow("decimal negative") << QVariant(QStringLiteral("-0.500")) << TipoExibicao::Decimal
                                          << QStringLiteral("-0,5");
        QTest::newRow("decimal big") << QVariant(QStringLiteral("123456.780")) << TipoExibicao::Decimal
                                     << QStringLiteral("123456,78");
        QTest::newRow("decimal near double") << QVariant(0.1 + 0.2) << TipoExibicao::Decimal << QStringLiteral("0,3");
        QTest::newRow("decimal zero") << QVariant(0.0) << TipoExibicao::Decimal << QStringLiteral("0");

        QTest::newRow("integer") << QVariant(qint64(15)) << TipoExibicao::Inteiro << QStringLiteral("15");
        QTest::newRow("integer as text") << QVariant(QStringLiteral("15")) << TipoExibicao::Inteiro
                                         << QStringLiteral("15");
        QTest::newRow("integer negative") << QVariant(-3) << TipoExibicao::Inteiro << QStringLiteral("-3");

        QTest::newRow("midnight") << QVariant(QDateTime(d, QTime(0, 0))) << TipoExibicao::DataHora
                                  << QStringLiteral("05/03/2026");
        QTest::newRow("with time") << QVariant(QDateTime(d, QTime(18, 0, 7))) << TipoExibicao::DataHora
                                   << QStringLiteral("05/03/2026 18:00:07");
        QTest::newRow("a second past midnight") << QVariant(QDateTime(d, QTime(0, 0, 1))) << TipoExibicao::DataHora
                                                << QStringLiteral("05/03/2026 00:00:01");
        QTest::newRow("milliseconds never shown") << QVariant(QDateTime(d, QTime(9, 5, 3, 450)))
                                                  << TipoExibicao::DataHora << QStringLiteral("05/03/2026 09:05:03");
        QTest::newRow("sqlite ISO text") << QVariant(QStringLiteral("2026-03-05T18:00:07.000"))
                                         << TipoExibicao::DataHora << QStringLiteral("05/03/2026 18:00:07");
        QTest::newRow("sqlite text with blank") << QVariant(QStringLiteral("2026-03-05 00:00:00"))
                                                << TipoExibicao::DataHora << QStringLiteral("05/03/2026");
        QTest::newRow("sqlite date only") << QVariant(QStringLiteral("2026-03-05")) << TipoExibicao::DataHora
                                          << QStringLiteral("05/03/2026");
        QTest::newRow("UTC text keeps its wall clock") << QVariant(QStringLiteral("2026-03-05T18:00:07Z"))
                                                       << TipoExibicao::DataHora
                                                       << QStringLiteral("05/03/2026 18:00:07");
        QTest::newRow("date column") << QVariant(d) << TipoExibicao::Data << QStringLiteral("05/03/2026");
        QTest::newRow("time column") << QVariant(QStringLiteral("07:08:09")) << TipoExibicao::Hora
                                     << QStringLiteral("07:08:09");
        QTest::newRow("not a date shown as stored") << QVariant(QStringLiteral("ontem")) << TipoExibicao::DataHora
                                                    << QStringLiteral("ontem");

        QTest::newRow("text keeps blanks") << QVariant(QStringLiteral(" AB ")) << TipoExibicao::Texto
                                           << QStringLiteral(" AB ");
        QTest::newRow("null text") << QVariant(QMetaType(QMetaType::QString)) << TipoExibicao::Texto << QString();
        QTest::newRow("null decimal") << QVariant(QMetaType(QMetaType::Double)) << TipoExibicao::Decimal << QString();
        QTest::newRow("null date") << QVariant(QMetaType(QMetaType::QDateTime)) << TipoExibicao::DataHora
                                   << QString();
    }
    void textoExibicao()
    {
        QFETCH(QVariant, valor);
        QFETCH(TipoExibicao, tipo);
        QFETCH(QString, texto);
        QCOMPARE(formatos::textoExibicao(valor, tipo), texto);
    }

    void windows1252()
    {
        QCOMPARE(formatos::windows1252(u"Açaí €5"), QByteArray("A\xE7""a\xED \x80""5"));
        // Characters the code page lacks, an emoji included, give one '?' each.
        QCOMPARE(formatos::windows1252(u"a\u0101b\U0001F600c"), QByteArray("a?b?c"));

        // Every byte of the code page comes back from the character Qt's own
        // converter reads it as.
        QStringDecoder decoder("windows-1252");
        QVERIFY(decoder.isValid());
        for (int b = 0; b < 256; ++b) {
            const QString c = decoder.decode(QByteArray(1, char(b)));
            QCOMPARE(c.size(), 1);
            QCOMPARE(formatos::windows1252(c), QByteArray(1, char(b)));
        }
    }

    void autenticaRegPaf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("digest");
        QTest::newRow("AB") << QByteArray("AB") << 197.0; // 1 × 65 + 2 × 66
        QTest::newRow("empty") << QByteArray() << 0.0;
        QTest::newRow("high bytes are unsigned") << QByteArray("\xE7\xFF") << 231.0 + 2 * 255.0;
        // The largest possible digest: 255 bytes 0xFF, 255 × (255 × 256 / 2).
        QTest::newRow("largest") << QByteArray(255, '\xFF') << 8323200.0;
        QTest::newRow("bytes after 255 do not count") << QByteArray(300, '\xFF') << 8323200.0;
    }
    void autenticaRegPaf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, digest);
        QCOMPARE(AutenticaRegPaf(bytes), digest);
    }

    void bytesAutenticados()
    {
        const QList<CampoAutenticado> campos{{QStringLiteral("A"), TipoExibicao::Inteiro},
                                             {QStringLiteral("B"), TipoExibicao::Texto},
                                             {QStringLiteral("C"), TipoExibicao::Decimal},
                                             {QStringLiteral("D"), TipoExibicao::DataHora}};
        // Nulls add nothing, and no separator stands between the texts.
        QCOMPARE(BytesAutenticados({15, QVariant(QMetaType(QMetaType::QString)), QStringLiteral("0.350"),
                                    QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
                                   campos),
                 QByteArray("150,3505/03/2026"));
        QCOMPARE(BytesAutenticados({15, QStringLiteral("PÃO"), 2, QVariant(QMetaType(QMetaType::QDateTime))}, campos),
                 QByteArray("15P\xC3O2"));

        // Two rows that differ only after byte 255 give the same bytes and digest.
        const QString longo = QString(260, QLatin1Char('x'));
        const QByteArray a = BytesAutenticados({1, longo + QStringLiteral("a")}, campos);
        const QByteArray b = BytesAutenticados({1, longo + QStringLiteral("b")}, campos);
        QCOMPARE(a.size(), 255);
        QCOMPARE(a, b);
        QCOMPARE(AutenticaRegPaf(a), AutenticaRegPaf(b));
        QVERIFY(BytesAutenticados({1, QString(253, QLatin1Char('x')) + QStringLiteral("a")}, campos) !=
                BytesAutenticados({1, QString(253, QLatin1Char('x')) + QStringLiteral("b")}, campos));
    }
};

QTEST_GUILESS_MAIN(TestFormatosExibicao)
#include "tst_formatosexibicao.moc"
