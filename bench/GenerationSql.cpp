#include "GenerationSql.h"

#include "Error.h"

namespace quelvo::bench {

namespace {

class SqliteGeneration final : public GenerationSql
{
public:
    QString series(const QString &name, const QString &column, qint64 first, qint64 last) const override
    {
        return QStringLiteral("%1(%2) AS (SELECT %3 UNION ALL SELECT %2 + 1 FROM %1 WHERE %2 < %4)")
            .arg(name, column)
            .arg(first)
            .arg(last);
    }
    // A REAL, as any decimal bound by the program ends up in a NUMERIC column.
    QString fromThousandths(const QString &intExpr) const override
    {
        return QStringLiteral("((%1) / 1000.0)").arg(intExpr);
    }
    // The text Qt writes for a bound QDateTime: 2024-05-01T13:45:00.000.
    QString timestamp(const QString &firstDay, const QString &dayExpr,
                      const QString &secondsExpr) const override
    {
        return QStringLiteral(
                   "strftime('%Y-%m-%dT%H:%M:%f', '%1', '+' || (%2) || ' days', '+' || (%3) || ' seconds')")
            .arg(firstDay, dayExpr, secondsExpr);
    }
    QString text(const QString &intExpr) const override
    {
        return QStringLiteral("CAST(%1 AS TEXT)").arg(intExpr);
    }
    // A subquery with an OFFSET is never flattened into its outer query.
    QString computeOnce() const override { return QStringLiteral(" LIMIT -1 OFFSET 0"); }

    // The file is a work copy until the load ends: nothing to roll back to.
    QStringList beginBulkLoad() const override
    {
        return {QStringLiteral("PRAGMA journal_mode=OFF"), QStringLiteral("PRAGMA synchronous=OFF"),
                QStringLiteral("PRAGMA cache_size=-262144")};
    }
    QStringList endBulkLoad() const override
    {
        return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL")};
    }
    // AUTOINCREMENT keeps the largest value inserted in sqlite_sequence.
    QStringList continueIdentity(const QString &, const QString &) const override { return {}; }
    // A station's own file never gets statistics; the generated one neither.
    QStringList afterLoad() const override { return {}; }
};

class PostgresGeneration final : public GenerationSql
{
public:
    QString series(const QString &name, const QString &column, qint64 first, qint64 last) const override
    {
        return QStringLiteral("%1(%2) AS (SELECT generate_series(CAST(%3 AS bigint), CAST(%4 AS bigint)))")
            .arg(name, column)
            .arg(first)
            .arg(last);
    }
    QString fromThousandths(const QString &intExpr) const override
    {
        return QStringLiteral("CAST(CAST(%1 AS numeric) / 1000 AS numeric(18,3))").arg(intExpr);
    }
    QString timestamp(const QString &firstDay, const QString &dayExpr,
                      const QString &secondsExpr) const override
    {
        return QStringLiteral(
                   "CAST(DATE '%1' + CAST(%2 AS integer) + CAST(%3 AS integer) * INTERVAL '1 second' "
                   "AS timestamp(3))")
            .arg(firstDay, dayExpr, secondsExpr);
    }
    QString text(const QString &intExpr) const override
    {
        return QStringLiteral("CAST(%1 AS varchar)").arg(intExpr);
    }
    // A subquery with an OFFSET is never pulled up into its outer query.
    QString computeOnce() const override { return QStringLiteral(" OFFSET 0"); }

    QStringList beginBulkLoad() const override
    {
        return {QStringLiteral("SET synchronous_commit = off"),
                QStringLiteral("SET maintenance_work_mem = '256MB'"),
                QStringLiteral("SET work_mem = '64MB'")};
    }
    QStringList endBulkLoad() const override
    {
        return {QStringLiteral("RESET synchronous_commit"), QStringLiteral("RESET maintenance_work_mem"),
                QStringLiteral("RESET work_mem")};
    }
    QStringList continueIdentity(const QString &table, const QString &column) const override
    {
        return {QStringLiteral(
                    "SELECT setval(pg_get_serial_sequence('%1', '%2'), COALESCE(MAX(%2), 0) + 1, false) "
                    "FROM %1")
                    .arg(table.toLower(), column.toLower())};
    }
    // What autovacuum would have done on a shop's server long ago.
    QStringList afterLoad() const override { return {QStringLiteral("VACUUM (ANALYZE)")}; }
};

} // namespace

std::unique_ptr<GenerationSql> GenerationSql::forEngine(ConnectionSettings::Engine engine)
{
    struct Entry
    {
        ConnectionSettings::Engine engine;
        std::unique_ptr<GenerationSql> (*make)();
    };
    static constexpr Entry Known[] = {
        {ConnectionSettings::Engine::SQLite,
         [] { return std::unique_ptr<GenerationSql>(new SqliteGeneration); }},
        {ConnectionSettings::Engine::PostgreSQL,
         [] { return std::unique_ptr<GenerationSql>(new PostgresGeneration); }},
    };
    for (const auto &e : Known)
        if (e.engine == engine)
            return e.make();
    throw Error(QStringLiteral("bench database: engine not supported by the generator"));
}

} // namespace quelvo::bench
