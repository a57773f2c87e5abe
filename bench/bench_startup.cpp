// Start-up of a station: TDMTULMA built, DataModuleCreate (connection and the
// whole schema upgrade), destroyed ("startup/..."); and the same up to the
// main window created, its creation steps run and the window shown
// ("window/..."). Measured on the generated shop database
// and, in the same run, on an empty one that has had one upgrade; on SQLite
// and, when a server is given, on PostgreSQL. The last lines give the ratio
// shop / empty per engine: years of history should not make a station start
// more than half as slow again.
// "window-server-silent" and "window-server-closed" (SQLite, empty database)
// start the window while the maker's server never answers or refuses the
// connection: the day's version check runs and the window must come up in the
// time of "window/sqlite/empty".
//
// QUELVO_BENCH_SIZE (full, small), QUELVO_BENCH_SEED and QUELVO_BENCH_DATA
// choose the cached database; QUELVO_BENCH_PG_* or QUELVO_TEST_PG_* the server.
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "Error.h"
#include "PostgresServer.h"
#include "uDMTULMA.h"
#include "uDMRest.h"
#include "uPrincipalAtend.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWindow>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace quelvo;
using namespace quelvo::bench;

namespace {

void note(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
}

struct Target
{
    QString engine;
    QString kind; // "empty" or "shop"
    ConnectionSettings settings;

    std::string name(const char *family = "startup") const
    {
        return QStringLiteral("%1/%2/%3").arg(QLatin1String(family), engine, kind).toStdString();
    }
};

void startUp(benchmark::State &state, const ConnectionSettings &settings)
{
    for (auto _ : state) {
        try {
            TDMTULMA dm(settings, QStringLiteral("bench-startup"));
            dm.DataModuleCreate();
        } catch (const Error &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

// Up to the main window on the screen, as the station program does it.
void windowUp(const ConnectionSettings &settings, const QString &folder)
{
    TDMTULMA dm(settings, QStringLiteral("bench-window"));
    dm.DataModuleCreate();
    TfrmQuelvo frm(&dm, folder);
    frm.FormCreate(QStringLiteral("BENCH-STATION"), QDate::currentDate());
    frm.show();
    while (!frm.windowHandle() || !frm.windowHandle()->isExposed() || !frm.isActiveWindow())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void startUpWindow(benchmark::State &state, const ConnectionSettings &settings, const QString &folder)
{
    for (auto _ : state) {
        try {
            windowUp(settings, folder);
        } catch (const Error &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

// Up to the main window on the screen while the maker's server does not
// answer: the daily version check must not hold the window back.
// "silent" accepts the connection and never answers; "closed" refuses it.
void startUpWindowWeb(benchmark::State &state, const ConnectionSettings &settings, const QString &folder,
                      bool silent)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    if (!silent)
        server.close();
    const QString url = QStringLiteral("http://127.0.0.1:%1/rest").arg(port);
    for (auto _ : state) {
        try {
            QFile::remove(QDir(folder).filePath(QStringLiteral("Vorq_Control.ini"))); // the check runs
            TDMRest rest(url);
            windowUp(settings, folder);
        } catch (const Error &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

// A database that has had one start and nothing else.
ConnectionSettings upgradedOnce(ConnectionSettings settings)
{
    TDMTULMA dm(settings, QStringLiteral("bench-empty"));
    dm.DataModuleCreate();
    return settings;
}


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir stationFolder;
    {
        QFile ini(stationFolder.filePath(QStringLiteral("Atendimento.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[ATENDIMENTO]\r\nHabilitaQuelvo=SIM\r\nHabilitaOrcamento=SIM\r\n");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const std::optional<BenchRun> run = BenchRun::fromEnvironment("bench_startup");
    if (!run)
        return 1;
    const BenchSize *size = &run->size;
    const uint seed = run->seed;
    const QString &dataDir = run->dataDir;

    const QString emptyFile = QDir(dataDir).filePath(QStringLiteral("empty-startup.db"));
    const QString emptyDatabase = QStringLiteral("quelvo_bench_empty");
    const std::optional<ConnectionSettings> server = PostgresServer::fromEnvironment();
    std::vector<Target> targets;
    try {
        const BenchDatabase bench(*size, seed, note);
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(emptyFile + suffix);
        ConnectionSettings empty;
        empty.database = emptyFile;
        targets.push_back({QStringLiteral("sqlite"), QStringLiteral("empty"), upgradedOnce(empty)});
        targets.push_back({QStringLiteral("sqlite"), QStringLiteral("shop"), bench.ensureSqlite(dataDir)});
        if (server) {
            PostgresServer admin(*server);
            admin.drop(emptyDatabase);
            admin.create(emptyDatabase);
            targets.push_back({QStringLiteral("postgres"), QStringLiteral("empty"),
                               upgradedOnce(admin.settingsFor(emptyDatabase))});
            targets.push_back(
                {QStringLiteral("postgres"), QStringLiteral("shop"), bench.ensurePostgres(*server)});
        } else {
            note(QStringLiteral("bench_startup: no PostgreSQL server given, SQLite only"));
        }
    } catch (const Error &e) {
        note(QStringLiteral("bench_startup: %1").arg(e.message()));
        return 1;
    }

    for (const Target &t : targets) {
        benchmark::RegisterBenchmark(t.name().c_str(), startUp, t.settings)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(t.name("window").c_str(), startUpWindow, t.settings, stationFolder.path())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        if (t.engine == QLatin1String("sqlite") && t.kind == QLatin1String("empty")) {
            for (const bool silent : {true, false})
                benchmark::RegisterBenchmark(
                    t.name(silent ? "window-server-silent" : "window-server-closed").c_str(), startUpWindowWeb,
                    t.settings, stationFolder.path(), silent)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Repetitions(3)
                    ->ReportAggregatesOnly(true);
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nstart-up, shop database (%s, seed %u) / empty database, goal at most 1.5:\n",
                qPrintable(size->name), seed);
    for (const char *family : {"startup", "window"}) {
        for (const char *engineName : {"sqlite", "postgres"}) {
            const QString engine = QLatin1String(engineName);
            const auto shop = reporter.time(Target{engine, QStringLiteral("shop"), {}}.name(family));
            const auto empty = reporter.time(Target{engine, QStringLiteral("empty"), {}}.name(family));
            if (shop && empty && *empty > 0)
                std::printf("  %-8s %-8s %8.1f ms / %8.1f ms = %.2f\n", family, qPrintable(engine), *shop, *empty,
                            *shop / *empty);
        }
    }

    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(emptyFile + suffix);
    if (server) {
        try {
            PostgresServer(*server).drop(emptyDatabase);
        } catch (const Error &e) {
            note(e.message());
        }
    }
    return 0;
}
