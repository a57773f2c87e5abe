#pragma once

#include "ConnectionSettings.h"

#include <QString>

namespace quelvo::test {

// A new, empty database for one test on the engine the test run names in
// QUELVO_TEST_ENGINE ("sqlite", the default, or "postgres"). PostgreSQL comes
// from QUELVO_TEST_PG_HOST/PORT/USER/PASSWORD; when the run asks for
// PostgreSQL and those are missing or the server does not answer, the test
// fails: it never skips.
class TestDatabase
{
public:
    explicit TestDatabase(const QString &stationFolder);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    static bool isPostgres();
    static QString engineName();

    const ConnectionSettings &settings() const { return m_settings; }
    // The same database as another login sees it (PostgreSQL only).
    ConnectionSettings as(const QString &user, const QString &password) const;

private:
    ConnectionSettings m_settings;
    QString m_adminConnection;
};

} // namespace quelvo::test
