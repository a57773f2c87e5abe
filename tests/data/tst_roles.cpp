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
                              "vnd_item", "vale"})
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
};

QTEST_GUILESS_MAIN(TestRoles)
#include "tst_roles.moc"
