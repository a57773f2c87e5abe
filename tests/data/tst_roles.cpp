#include "Error.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QtTest>

using namespace quelvo;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

// The outside readers of the shop database log in with their own roles and
// see only what was made for them.
class TestRoles : public QObject
{
    Q_OBJECT

    TempStation m_station;
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        QVERIFY2(TestDatabase::isPostgres(), "these cases need the PostgreSQL run");
        m_db = std::make_unique<TestDatabase>(m_station.path());
        // Two starts: views and the user are re-created on the second one and
        // must come back with their grants.
        for (int start = 0; start < 2; ++start) {
            TDMTULMA dm(m_db->settings(), QStringLiteral("station"));
            dm.DataModuleCreate();
            if (start == 0)
                dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA, "
                                             "CHK_BAIXA) VALUES (5, 'C', 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'F')"));
        }
    }
    void cleanupTestCase() { m_db.reset(); }

    void whatEachLoginReads_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");

        const QString zelto = QLatin1String(SchemaUpgrade::ReadOnlyLogin);
        const QString zp = QLatin1String(SchemaUpgrade::ReadOnlyPassword);
        const QString nuvri = QLatin1String(SchemaUpgrade::GateLogin);
        const QString np = QLatin1String(SchemaUpgrade::GatePassword);
        QTest::newRow("zelto open comandas view") << zelto << zp << QStringLiteral("SELECT * FROM VIEW_COMANDA_ABERTAS") << true;
        QTest::newRow("zelto ticket gate view") << zelto << zp << QStringLiteral("SELECT * FROM VIEW_SOLIDTICKETGATE") << true;
        QTest::newRow("zelto status function") << zelto << zp << QStringLiteral("SELECT * FROM UDF_STS_COMANDA('5')") << true;
        for (const char *t : {"CMD_NOTA", "CMD_ITEM", "PRODUTO", "SENHA", "FUNCIONARIO", "CLIENTE", "LOJA", "COMANDA",
                              "vnd_item", "vale", "Enroll", "CMD_CONSUMIDOR", "PRECO_DIFERENCIADO"})
            QTest::addRow("zelto refused %s", t) << zelto << zp << QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)) << false;
        QTest::newRow("zelto reads other tables") << zelto << zp << QStringLiteral("SELECT * FROM CMD_TERMINAIS") << true;
        QTest::newRow("zelto wrong password") << zelto << QStringLiteral("qorvU") << QStringLiteral("SELECT 1") << false;

        QTest::newRow("nuvri its view") << nuvri << np << QStringLiteral("SELECT * FROM TB_COMANDAS_OTTOM") << true;
        for (const char *t : {"CMD_NOTA", "CMD_TERMINAIS", "VIEW_COMANDA_ABERTAS", "VIEW_SOLIDTICKETGATE", "SENHA"})
            QTest::addRow("nuvri refused %s", t) << nuvri << np << QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)) << false;
        QTest::newRow("nuvri status function") << nuvri << np << QStringLiteral("SELECT * FROM UDF_STS_COMANDA('5')") << false;
    }
    void whatEachLoginReads()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        TDMTULMA reader(m_db->as(login, password), QStringLiteral("reader"));
        bool ok = true;
        QString why;
        try {
            reader.Conecta();
            ResultadoSql q = reader.ExecutaSQL_2(sql);
            if (sql.contains(QLatin1String("UDF_STS_COMANDA")))
                QVERIFY(q.next()); // comanda 5 is open
        } catch (const Error &e) {
            ok = false;
            why = e.message();
        }
        QVERIFY2(ok == allowed, qPrintable(why.isEmpty() ? QStringLiteral("was allowed") : why));
    }

    // A start may stop after any step (a failure, the station switched off).
    // At each of those moments the read-only login reads none of the tables
    // it must not, and reads the gate's views and function wherever they
    // exist: on a new database and on a start over a complete one.
    void readerAtEveryStepBoundary_data()
    {
        QTest::addColumn<bool>("completeBefore");
        QTest::addColumn<int>("lastStep");
        for (bool before : {false, true})
            for (int step = 0; step <= SchemaUpgrade::StepCount; ++step)
                QTest::addRow("%s, stopped after step %d", before ? "second start" : "new database", step)
                    << before << step;
    }
    void readerAtEveryStepBoundary()
    {
        QFETCH(bool, completeBefore);
        QFETCH(int, lastStep);
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings(), QStringLiteral("boundary"));
        if (completeBefore) {
            dm.DataModuleCreate();
            dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA, "
                                         "CHK_BAIXA) VALUES (5, 'C', 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'F')"));
        } else {
            dm.Conecta();
        }
        QCOMPARE(SchemaUpgrade(dm, lastStep).run().stepsRun, lastStep);

        QStringList present;
        for (ResultadoSql t = dm.ExecutaSQL_2(dm.dialect().tablesQuery()); t.next();)
            present << t.value(0).toString().toUpper();
        const bool function = dm.ExecutaSQL_2(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = 'udf_sts_comanda'")).next();

        TDMTULMA reader(db.as(QLatin1String(SchemaUpgrade::ReadOnlyLogin), QLatin1String(SchemaUpgrade::ReadOnlyPassword)),
                        QStringLiteral("reader"));
        reader.Conecta();
        const auto reads = [&](const QString &sql) {
            try {
                reader.ExecutaSQL(sql);
                return true;
            } catch (const Error &) {
                return false;
            }
        };
        for (const QString &t : SchemaUpgrade::readerDeniedTables() + SchemaUpgrade::readerDeniedOptional())
            if (present.contains(t.toUpper()))
                QVERIFY2(!reads(QStringLiteral("SELECT * FROM %1").arg(t)), qPrintable(t + QStringLiteral(" was read")));
        for (const char *view : {"VIEW_COMANDA_ABERTAS", "VIEW_SOLIDTICKETGATE"})
            if (present.contains(QLatin1String(view)))
                QVERIFY2(reads(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(view))), view);
        if (function)
            QVERIFY2(reads(QStringLiteral("SELECT * FROM UDF_STS_COMANDA('5')")), "UDF_STS_COMANDA");
    }
};

QTEST_GUILESS_MAIN(TestRoles)
#include "tst_roles.moc"
