// Generates (or finds cached) the benchmark shop database and reports on it.
//
//   quelvo-benchdb [--engine sqlite|postgres] [--size full|small] [--seed N]
//                  [--data-dir DIR] [--regenerate] [--check]
//
// PostgreSQL comes from QUELVO_BENCH_PG_HOST/PORT/USER/PASSWORD (or the test
// suite's QUELVO_TEST_PG_*).
#include "BenchDatabase.h"
#include "Error.h"
#include "PostgresServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace quelvo;
using namespace quelvo::bench;

namespace {

void out(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int fail(const QString &message)
{
    std::fputs(qPrintable(QStringLiteral("quelvo-benchdb: %1\n").arg(message)), stderr);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Generates the benchmark shop database."));
    parser.addHelpOption();
    const QCommandLineOption engineOption(QStringLiteral("engine"), QStringLiteral("sqlite or postgres."),
                                          QStringLiteral("engine"), QStringLiteral("sqlite"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("full or small."),
                                        QStringLiteral("size"), QStringLiteral("full"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed, 0 to 2147483646."),
                                        QStringLiteral("seed"), QStringLiteral("1"));
    const QCommandLineOption dirOption(
        QStringLiteral("data-dir"), QStringLiteral("Folder of the SQLite files."), QStringLiteral("dir"),
        qEnvironmentVariable("QUELVO_BENCH_DATA", QStringLiteral(QUELVO_BENCH_DATA_DIR)));
    const QCommandLineOption regenerateOption(QStringLiteral("regenerate"),
                                              QStringLiteral("Drop the cached database first."));
    const QCommandLineOption checkOption(QStringLiteral("check"),
                                         QStringLiteral("Print row counts, digests and the open comandas."));
    parser.addOptions({engineOption, sizeOption, seedOption, dirOption, regenerateOption, checkOption});
    parser.process(app);

    bool seedOk = false;
    const uint seed = parser.value(seedOption).toUInt(&seedOk);
    const std::optional<BenchSize> size = BenchSize::byName(parser.value(sizeOption));
    const QString engine = parser.value(engineOption).toLower();
    if (!seedOk || !size || (engine != QLatin1String("sqlite") && engine != QLatin1String("postgres")))
        return fail(QStringLiteral("bad --seed, --size or --engine (see --help)"));

    try {
        const BenchDatabase bench(*size, seed, out);
        QElapsedTimer timer;
        timer.start();
        bool generated = false;
        ConnectionSettings target;
        if (engine == QLatin1String("sqlite")) {
            if (parser.isSet(regenerateOption))
                QFile::remove(QDir(parser.value(dirOption)).filePath(bench.sqliteFileName()));
            target = bench.ensureSqlite(parser.value(dirOption), &generated);
        } else {
            const std::optional<ConnectionSettings> server = PostgresServer::fromEnvironment();
            if (!server)
                return fail(QStringLiteral("set QUELVO_BENCH_PG_HOST/PORT/USER/PASSWORD"));
            if (parser.isSet(regenerateOption))
                PostgresServer(*server).drop(bench.postgresDatabaseName());
            target = bench.ensurePostgres(*server, &generated);
        }
        if (generated)
            out(QStringLiteral("generated %1 in %2 s")
                    .arg(target.describe())
                    .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
        else
            out(QStringLiteral("cached: %1").arg(target.describe()));

        if (parser.isSet(checkOption)) {
            for (const TableChecksum &c : BenchDatabase::checksums(target))
                out(QStringLiteral("  %1 rows=%2 digest=%3").arg(c.table, -12).arg(c.rows).arg(c.digest));
            const auto [open, numbers] = BenchDatabase::openComandas(target);
            out(QStringLiteral("  open comandas=%1 on %2 numbers").arg(open).arg(numbers));
        }
    } catch (const Error &e) {
        return fail(e.message());
    }
    return 0;
}
