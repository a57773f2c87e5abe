// What the main window's activation costs with 5,000 enrolled fingers, Enroll
// changed since the last one: the rows read ("biometria/<engine>/leitura",
// with a reader that keeps nothing) and read and loaded into libfprint's
// slots ("biometria/<engine>/carga"); and with nothing changed, when only
// Enroll's summary is asked ("biometria/<engine>/sem-mudanca"). The fingers are prints of libfprint's virtual
// reader (FP_VIRTUAL_DEVICE_STORAGE); an image reader's prints are larger.
// On SQLite and, when a server is given (QUELVO_BENCH_PG_* or
// QUELVO_TEST_PG_*), on PostgreSQL.
#include "Error.h"
#include "LeitorFprint.h"
#include "PostgresServer.h"
#include "StationSettings.h"
#include "uDMTULMA.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace quelvo;
using namespace quelvo::bench;

namespace {

constexpr int Dedos = 5000;

// A print as libfprint's virtual reader with storage serialises it.
const char ModeloVirtual[] = "libfprint2:RlAzAQAAAHZpcnR1YWxfZGV2aWNlX3N0b3JhZ2UAMAABB0YxAAAAAAAAgGFuYQAAcwB2KCMjHRs=";

class LeitorVazio final : public LeitorBiometrico
{
public:
    bool inicializa() override { return true; }
    void adicionaModelo(Slot, const QString &, int) override {}
    bool presente() override { return true; }
    bool abre() override { return true; }
    bool captura(Slot) override { return false; }
    int identifica(Slot, int *) override { return 0; }
    void fecha() override {}
};

ConnectionSettings comDedos(ConnectionSettings settings)
{
    TDMTULMA dm(settings, QStringLiteral("bench-biometria-carga"));
    dm.DataModuleCreate();
    dm.ExecutaSQL(QStringLiteral("DELETE FROM Enroll"));
    dm.EmTransacao({}, [&] {
        for (int i = 1; i <= Dedos; ++i) {
            const bool funcionario = i % 5 != 0;
            const QVariant nenhum(QMetaType(QMetaType::Int));
            dm.ExecutaSQL(QStringLiteral("INSERT INTO Enroll (TEMPLATE, COD_FUN, COD_CLI) VALUES (?, ?, ?)"),
                          {QLatin1String(ModeloVirtual), funcionario ? QVariant(i) : nenhum,
                           funcionario ? nenhum : QVariant(i)});
        }
    });
    return settings;
}

// One activation of the main window; with muda, Enroll changed before it (a
// finger given to another employee), so the slots are loaded again.
void carga(benchmark::State &state, const ConnectionSettings &settings, LeitorBiometrico *leitor, bool muda)
{
    TDMTULMA dm(settings, QStringLiteral("bench-biometria"));
    dm.Conecta();
    TConfigGeral config;
    config.HabilitaBiometria = true;
    InicializaSisBiometrico(dm, config, leitor);
    int vez = 0;
    for (auto _ : state) {
        if (muda) {
            state.PauseTiming();
            dm.ExecutaSQL(QStringLiteral("UPDATE Enroll SET COD_FUN = ? WHERE ID = 1"), {++vez % 2 ? 9999 : 1});
            state.ResumeTiming();
        }
        if (!InicializaSisBiometrico(dm, config, leitor)) {
            state.SkipWithError("loading failed");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir pasta;
    qputenv("FP_VIRTUAL_DEVICE_STORAGE", QFile::encodeName(pasta.filePath(QStringLiteral("leitor"))));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const std::unique_ptr<LeitorFprint> fprint = LeitorFprint::encontra();
    if (!fprint) {
        std::fputs("bench_biometria: libfprint's virtual reader not found\n", stderr);
        return 1;
    }
    LeitorVazio vazio;
    std::vector<std::pair<QString, ConnectionSettings>> alvos;
    try {
        ConnectionSettings sqlite;
        sqlite.database = pasta.filePath(QStringLiteral("Quelvo.db"));
        alvos.emplace_back(QStringLiteral("sqlite"), comDedos(sqlite));
        if (const std::optional<ConnectionSettings> server = PostgresServer::fromEnvironment()) {
            const QString banco = QStringLiteral("quelvo_bench_biometria");
            PostgresServer admin(*server);
            admin.drop(banco);
            admin.create(banco);
            alvos.emplace_back(QStringLiteral("postgres"), comDedos(admin.settingsFor(banco)));
        }
    } catch (const Error &e) {
        std::fprintf(stderr, "bench_biometria: %s\n", qPrintable(e.message()));
        return 1;
    }
    for (const auto &[motor, settings] : alvos) {
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("biometria/%1/leitura").arg(motor)), carga, settings,
                                     &vazio, true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("biometria/%1/carga").arg(motor)), carga, settings,
                                     fprint.get(), true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("biometria/%1/sem-mudanca").arg(motor)), carga,
                                     settings, fprint.get(), false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("slot 1: %d fingers, slot 2: %d, left aside: %d\n",
                fprint->modelos(LeitorBiometrico::Slot::Funcionario), fprint->modelos(LeitorBiometrico::Slot::Cliente),
                fprint->modelosIgnorados());
    return 0;
}
