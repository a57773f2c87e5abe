#pragma once

#include "ConnectionSettings.h"

#include <QString>

#include <optional>

namespace quelvo::bench {

// Administration of the PostgreSQL server the benchmarks use: databases are
// created, renamed and dropped through its "postgres" database. Names come
// from the benchmarks themselves, never from typed text.
class PostgresServer
{
public:
    // QUELVO_BENCH_PG_HOST/PORT/USER/PASSWORD, or else the test suite's
    // QUELVO_TEST_PG_*; nothing when neither names a host.
    static std::optional<ConnectionSettings> fromEnvironment();

    // Throws quelvo::Error when the server does not answer.
    explicit PostgresServer(ConnectionSettings server);
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    bool exists(const QString &database);
    void create(const QString &database);
    void drop(const QString &database);
    void rename(const QString &from, const QString &to);
    // The server settings pointed at one of its databases.
    ConnectionSettings settingsFor(const QString &database) const;

private:
    void exec(const QString &sql);

    ConnectionSettings m_server;
    QString m_connection;
};

} // namespace quelvo::bench
