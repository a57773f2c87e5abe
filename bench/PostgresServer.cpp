#include "PostgresServer.h"

#include "Error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace quelvo::bench {

namespace {

QString env(const char *prefix, const char *key)
{
    return qEnvironmentVariable((QByteArray(prefix) + key).constData()).trimmed();
}

} // namespace

std::optional<ConnectionSettings> PostgresServer::fromEnvironment()
{
    for (const char *prefix : {"QUELVO_BENCH_PG_", "QUELVO_TEST_PG_"}) {
        if (env(prefix, "HOST").isEmpty())
            continue;
        ConnectionSettings s;
        s.engine = ConnectionSettings::Engine::PostgreSQL;
        s.host = env(prefix, "HOST");
        s.port = env(prefix, "PORT").toInt();
        if (s.port == 0)
            s.port = 5432;
        s.user = env(prefix, "USER");
        s.password = qEnvironmentVariable((QByteArray(prefix) + "PASSWORD").constData());
        s.database = QStringLiteral("postgres");
        return s;
    }
    return std::nullopt;
}

PostgresServer::PostgresServer(ConnectionSettings server) : m_server(std::move(server))
{
    static int instances = 0;
    m_connection = QStringLiteral("bench-admin-%1").arg(++instances);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    db.setHostName(m_server.host);
    db.setPort(m_server.port);
    db.setUserName(m_server.user);
    db.setPassword(m_server.password);
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
        throw Error(QStringLiteral("PostgreSQL at %1:%2 does not answer: %3")
                        .arg(m_server.host)
                        .arg(m_server.port)
                        .arg(message));
    }
}

PostgresServer::~PostgresServer()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void PostgresServer::exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(sql))
        throw Error(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

bool PostgresServer::exists(const QString &database)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(database);
    if (!q.exec())
        throw Error(q.lastError().text());
    return q.next();
}

void PostgresServer::create(const QString &database)
{
    exec(QStringLiteral("CREATE DATABASE %1").arg(database));
}

void PostgresServer::drop(const QString &database)
{
    exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

void PostgresServer::rename(const QString &from, const QString &to)
{
    exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(from, to));
}

ConnectionSettings PostgresServer::settingsFor(const QString &database) const
{
    ConnectionSettings s = m_server;
    s.database = database;
    return s;
}

} // namespace quelvo::bench
