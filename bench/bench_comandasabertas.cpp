// The order screen's open list (LancamentoComanda::ComandasAbertas): the
// headers of the store still open, with their totals and attendants, as the
// screen reads them on opening, on its refresh timer and on its buttons. The
// generated shop has years of history and about 300 open comandas. Goal: at
// most 50 ms per refresh, on every engine.
//
// Two periods: the last day of the history (where the open comandas are) and
// one that spans the whole history, which must cost the same: the list reads
// the open headers, never the settled ones.
//
// QUELVO_BENCH_SIZE (full, small), QUELVO_BENCH_SEED and QUELVO_BENCH_DATA
// choose the cached database; QUELVO_BENCH_PG_* or QUELVO_TEST_PG_* the server.
#include "BenchDatabase.h"
#include "Tempos.h"
#include "Error.h"
#include "LancamentoComanda.h"
#include "uDMTULMA.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quelvo;
using namespace quelvo::bench;

namespace {

void note(const QString &line) { std::fputs(qPrintable(line + QLatin1Char('\n')), stderr); }

constexpr double MetaMs = 50;

struct Engine
{
    QString nome;
    QString durabilidade;
    std::unique_ptr<TDMTULMA> dm;
    std::unique_ptr<LancamentoComanda> lanc;
};

struct Periodo
{
    QString nome;
    QDate inicio;
    QDate fim;
};

struct Medida : Tempos
{
    qsizetype linhas = 0;
};

std::map<std::string, Medida> g_medidas;

std::string chave(const QString &engine, const QString &periodo)
{
    return QStringLiteral("comandasabertas/%1/%2").arg(engine, periodo).toStdString();
}

void refresca(benchmark::State &state, Engine *e, Periodo periodo)
{
    Medida &m = g_medidas[chave(e->nome, periodo.nome)];
    m = {};
    try {
        e->lanc->ComandasAbertas(periodo.inicio, periodo.fim, true); // warm the caches
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const QList<ComandaAberta> r = e->lanc->ComandasAbertas(periodo.inicio, periodo.fim, true);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            state.SetIterationTime(ms / 1000.0);
            m.linhas = r.size();
            m.conta(ms);
        }
        state.counters["rows"] = double(m.linhas);
        state.counters["max_ms"] = m.maxMs;
    } catch (const Error &err) {
        state.SkipWithError(err.what());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const std::optional<BenchRun> run = BenchRun::fromEnvironment("bench_comandasabertas");
    if (!run)
        return 1;
    const std::vector<Periodo> periodos{
        {QStringLiteral("last-day"), run->size.lastDay, run->size.lastDay},
        {QStringLiteral("whole-history"), run->size.lastDay.addDays(-run->size.days - 1), run->size.lastDay},
    };

    std::vector<std::unique_ptr<Engine>> engines;
    try {
        const BenchDatabase bench(run->size, run->seed, note);
        const auto alvos = bench.ensureEngines(run->dataDir, QStringLiteral("bench_comandasabertas"));
        for (auto &[nome, settings] : alvos) {
            auto e = std::make_unique<Engine>();
            e->nome = nome;
            e->dm = std::make_unique<TDMTULMA>(settings, QStringLiteral("bench-") + nome);
            e->dm->DataModuleCreate(); // the station's indexes, as on its first start
            e->durabilidade = durabilidade(*e->dm);
            e->lanc = std::make_unique<LancamentoComanda>(*e->dm, QStringLiteral("C"), 1, 256, TConfigAtendimento{},
                                                          TConfigGeral{});
            engines.push_back(std::move(e));
        }
    } catch (const Error &e) {
        note(QStringLiteral("bench_comandasabertas: %1").arg(e.message()));
        return 1;
    }

    for (const auto &e : engines)
        for (const Periodo &p : periodos)
            benchmark::RegisterBenchmark(chave(e->nome, p.nome).c_str(), refresca, e.get(), p)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(30);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nopen list refresh (%s, seed %u), goal at most %.0f ms:\n", qPrintable(run->size.name), run->seed,
                MetaMs);
    for (const auto &e : engines) {
        for (const Periodo &p : periodos) {
            const auto m = g_medidas.find(chave(e->nome, p.nome));
            if (m == g_medidas.end() || !m->second.vezes)
                continue;
            const double media = m->second.somaMs / m->second.vezes;
            std::printf("  %-8s %-14s %5lld rows  mean %7.2f ms  max %7.2f ms%s  (%s)\n", qPrintable(e->nome),
                        qPrintable(p.nome), static_cast<long long>(m->second.linhas), media, m->second.maxMs,
                        media > MetaMs || m->second.maxMs > MetaMs ? "  OVER GOAL" : "",
                        qPrintable(e->durabilidade));
        }
    }
    return 0;
}
