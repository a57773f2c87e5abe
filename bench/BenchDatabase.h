#pragma once

#include "ConnectionSettings.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <utility>
#include <vector>
#include <optional>

namespace quelvo {
class TDMTULMA;
}

namespace quelvo::bench {

// What commits cost on the connection, as the engine reports it: journal mode
// and synchronous level on SQLite, fsync and synchronous_commit on PostgreSQL.
// The benchmarks print it with their figures.
QString durabilidade(TDMTULMA &dm);

// How big a generated shop is.
struct BenchSize
{
    QString name;         // part of the cached database's name
    qint64 documents = 0; // settled headers of the history
    qint64 items = 0;     // their items (at least one per header)
    int products = 0;
    int hotProducts = 0; // the few products most items are sold from
    int departments = 0;
    int subdepartments = 0; // per department
    int employees = 0;
    int customers = 0;
    int stations = 0;
    int comandaNumbers = 0; // the shop's cards 1..n, reused over time
    int openComandas = 0;   // open right now, type 'C', each on its own number
    int openItems = 0;
    int blockedNumbers = 0;
    int days = 0; // length of the history, ending on lastDay
    QDate lastDay;

    // Three years of a busy shop: 2,000,000 items in 300,000 documents.
    static BenchSize full();
    // The same shop today (catalogue, people, open comandas) without its
    // history: what "cost must not grow with history" compares against.
    BenchSize semHistorico() const;
    // The same shape, a hundred times smaller.
    static BenchSize small();
    static std::optional<BenchSize> byName(const QString &name);
};

// What a benchmark run works on, from QUELVO_BENCH_SIZE (full, small),
// QUELVO_BENCH_SEED and QUELVO_BENCH_DATA (where cached SQLite files live).
struct BenchRun
{
    BenchSize size;
    uint seed = 1;
    QString dataDir;

    // Empty, with the reason on the standard error output, when a value is bad.
    static std::optional<BenchRun> fromEnvironment(const char *tool);
};

struct TableTiming
{
    QString what;
    qint64 rows = 0;
    qint64 msecs = 0;
};

struct TableChecksum
{
    QString table;
    qint64 rows = 0;
    QString digest; // of a few columns of every row, in key order
};

// Fills a shop database for the benchmarks. The same size and seed give the
// same rows on every engine: every value is integer arithmetic of the row's
// number and the seed, computed by the engine itself (set-based inserts, one
// transaction per table).
class BenchDatabase
{
public:
    using Log = std::function<void(const QString &)>;

    // seed: 0 .. 2^31 - 1.
    BenchDatabase(BenchSize size, quint32 seed, Log log = {});

    const BenchSize &size() const { return m_size; }
    quint32 seed() const { return m_seed; }

    // Gives target the station's schema (DataModuleCreate) and fills it. The
    // database must hold no comanda history yet. Throws quelvo::Error.
    QList<TableTiming> generate(const ConnectionSettings &target) const;

    // The cached database of this size and seed, generated when missing:
    // <dataDir>/bench[-size]-<seed>.db, or the database quelvo_bench[_size]_<seed>
    // on the server. A half-made one never takes the final name.
    ConnectionSettings ensureSqlite(const QString &dataDir, bool *generated = nullptr) const;
    ConnectionSettings ensurePostgres(const ConnectionSettings &server, bool *generated = nullptr) const;
    // The shop on SQLite and, when the environment names a PostgreSQL server,
    // on it too (else a line through the log says SQLite only): engine name
    // and settings. bench names the benchmark in that line.
    std::vector<std::pair<QString, ConnectionSettings>> ensureEngines(const QString &dataDir,
                                                                      const QString &bench) const;
    QString sqliteFileName() const;
    QString postgresDatabaseName() const;

    // Row counts and digests of the generated tables, engine-neutral.
    static QList<TableChecksum> checksums(const ConnectionSettings &target);
    // Headers open as comandas ('C', CHK_BAIXA 'F'), and their distinct numbers.
    static std::pair<qint64, qint64> openComandas(const ConnectionSettings &target);

private:
    // The cached database brought to the current schema (DataModuleCreate).
    ConnectionSettings atualizada(const ConnectionSettings &target) const;
    void log(const QString &line) const;

    BenchSize m_size;
    quint32 m_seed;
    Log m_log;
};

} // namespace quelvo::bench
