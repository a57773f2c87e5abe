#include "TestDatabase.h"

#include "Error.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace quelvo::test {

namespace {

QString env(const char *name) { return qEnvironmentVariable(name); }

ConnectionSettings serverSettings()
{
    ConnectionSettings s;
    s.engine = ConnectionSettings::Engine::PostgreSQL;
    s.host = env("QUELVO_TEST_PG_HOST");
    s.port = env("QUELVO_TEST_PG_PORT").toInt();
    s.user = env("QUELVO_TEST_PG_USER");
    s.password = env("QUELVO_TEST_PG_PASSWORD");
    if (s.host.isEmpty() || s.port == 0 || s.user.isEmpty())
        throw Error(QStringLiteral("PostgreSQL test server not configured: set QUELVO_TEST_PG_HOST, "
                                   "QUELVO_TEST_PG_PORT, QUELVO_TEST_PG_USER and QUELVO_TEST_PG_PASSWORD"));
    return s;
}

void adminExec(const QString &connection, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.exec(sql))
        throw Error(QStringLiteral("test database: %1: %2").arg(sql, q.lastError().text()));
}

} // namespace

QString TestDatabase::engineName()
{
    const QString e = env("QUELVO_TEST_ENGINE").toLower();
    return e.isEmpty() ? QStringLiteral("sqlite") : e;
}

bool TestDatabase::isPostgres() { return engineName() == QLatin1String("postgres"); }

TestDatabase::TestDatabase(const QString &stationFolder)
{
    if (!isPostgres()) {
        m_settings = ConnectionSettings::embedded(stationFolder);
        return;
    }
    m_settings = serverSettings();
    static int counter = 0;
    m_settings.database = QStringLiteral("quelvo_t_%1_%2_%3")
                              .arg(QCoreApplication::applicationPid())
                              .arg(++counter)
                              .arg(QRandomGenerator::global()->bounded(1000000));
    m_adminConnection = QStringLiteral("admin-") + m_settings.database;
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_adminConnection);
    admin.setHostName(m_settings.host);
    admin.setPort(m_settings.port);
    admin.setUserName(m_settings.user);
    admin.setPassword(m_settings.password);
    admin.setDatabaseName(QStringLiteral("postgres"));
    if (!admin.open())
        throw Error(QStringLiteral("PostgreSQL test server unreachable: ") + admin.lastError().text());
    adminExec(m_adminConnection, QStringLiteral("CREATE DATABASE ") + m_settings.database);
}

TestDatabase::~TestDatabase()
{
    if (m_adminConnection.isEmpty())
        return;
    {
        QSqlQuery q(QSqlDatabase::database(m_adminConnection));
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
    }
    QSqlDatabase::database(m_adminConnection).close();
    QSqlDatabase::removeDatabase(m_adminConnection);
}

ConnectionSettings TestDatabase::as(const QString &user, const QString &password) const
{
    ConnectionSettings s = m_settings;
    s.user = user;
    s.password = password;
    return s;
}

} // namespace quelvo::test
