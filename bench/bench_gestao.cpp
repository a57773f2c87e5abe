// The comanda management window on the generated shop: looking up a comanda
// of 200 items (group, grid and totals) and moving all of them to another
// comanda (one transaction holding both numbers, every item renumbered and
// digested again). Goal: at most 100 ms each, on every engine.
//
// QUELVO_BENCH_SIZE (full, small), QUELVO_BENCH_SEED and QUELVO_BENCH_DATA
// choose the cached database; QUELVO_BENCH_PG_* or QUELVO_TEST_PG_* the server.
#include "BenchDatabase.h"
#include "Tempos.h"
#include "Error.h"
#include "GestaoComanda.h"
#include "Mensagens.h"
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

constexpr double MetaMs = 100;
constexpr int Itens = 200;
constexpr int NumeroA = 990001;
constexpr int NumeroB = 990002;

// The success boxes of every transfer go nowhere.
class Silencio final : public Mensagens
{
public:
    bool mostrar(Tipo, const QString &, const QString &) override { return true; }
};

struct Engine
{
    QString nome;
    QString durabilidade;
    std::unique_ptr<TDMTULMA> dm;
    std::unique_ptr<GestaoComanda> gestao;
    int origem = NumeroA;
};

using Medida = Tempos;

std::map<std::string, Medida> g_medidas;

std::string chave(const QString &engine, const char *o)
{
    return QStringLiteral("gestao/%1/%2").arg(engine, QLatin1String(o)).toStdString();
}

// A comanda of 200 items on a number the history never used.
void preparaComanda(TDMTULMA &dm)
{
    dm.EmTransacao(dm.dialect().beginSerialized({QStringLiteral("bench-gestao")}), [&] {
        for (int n : {NumeroA, NumeroB}) {
            dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM WHERE NUM_COMANDA = ?"), {n});
            dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_NOTA WHERE NUM_COMANDA = ?"), {n});
        }
        ResultadoSql q = dm.ExecutaSQL_2(
            dm.dialect().insertReturningIdentity(
                QStringLiteral("CMD_NOTA"),
                {QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                 QStringLiteral("CHK_BAIXA"), QStringLiteral("DATA"), QStringLiteral("HORA")},
                QStringLiteral("DOCUMENTO")),
            {NumeroA, QStringLiteral("C"), 1, QStringLiteral("F"), QDateTime(QDate::currentDate(), QTime(0, 0)),
             QDateTime::currentDateTime()});
        q.next();
        const int documento = q.value(0).toInt();
        QList<Dialect::Comando> itens;
        for (int i = 1; i <= Itens; ++i)
            itens << Dialect::Comando{
                QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, VLR_QTDE, "
                               "VLR_PRECO, VLR_TOTAL, ACRESCIMO, CHK_BAIXA, COD_VEND) "
                               "VALUES (?, ?, ?, 1, ?, '1', '2.500', '2.500', 0, 'F', 1)"),
                {documento, NumeroA, i, 1 + i % 50}};
        dm.ExecutaJuntos(itens);
    });
}

void acha(benchmark::State &state, Engine *e)
{
    Medida &m = g_medidas[chave(e->nome, "lookup-200")];
    m = {};
    try {
        e->gestao->AchaCartao(e->origem); // warm the caches
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const ComandaGestao c = e->gestao->AchaCartao(e->origem);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (c.itens.size() != Itens)
                throw Error(QStringLiteral("%1 itens").arg(c.itens.size()));
            state.SetIterationTime(ms / 1000.0);
            m.conta(ms);
        }
    } catch (const Error &err) {
        state.SkipWithError(err.what());
    }
}

void transfere(benchmark::State &state, Engine *e)
{
    Medida &m = g_medidas[chave(e->nome, "transfer-all-200")];
    m = {};
    try {
        for (auto _ : state) {
            const ComandaGestao c = e->gestao->AchaCartao(e->origem);
            const int destino = e->origem == NumeroA ? NumeroB : NumeroA;
            QElapsedTimer t;
            t.start();
            const GestaoComanda::Resultado r = e->gestao->TransfereTudo(c, e->origem, destino);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (r != GestaoComanda::Resultado::Feito)
                throw Error(QStringLiteral("transferência recusada"));
            e->origem = destino;
            state.SetIterationTime(ms / 1000.0);
            m.conta(ms);
        }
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
    Silencio silencio;
    Mensagens::instalar(&silencio);

    const std::optional<BenchRun> run = BenchRun::fromEnvironment("bench_gestao");
    if (!run)
        return 1;
    std::vector<std::unique_ptr<Engine>> engines;
    try {
        const BenchDatabase bench(run->size, run->seed, note);
        const auto alvos = bench.ensureEngines(run->dataDir, QStringLiteral("bench_gestao"));
        for (auto &[nome, settings] : alvos) {
            auto e = std::make_unique<Engine>();
            e->nome = nome;
            e->dm = std::make_unique<TDMTULMA>(settings, QStringLiteral("bench-") + nome);
            e->dm->DataModuleCreate();
            e->durabilidade = durabilidade(*e->dm);
            preparaComanda(*e->dm);
            e->gestao = std::make_unique<GestaoComanda>(*e->dm, QStringLiteral("C"), 1, TConfigAtendimento{});
            e->gestao->Identifica = [](const QString &) { return 1; };
            engines.push_back(std::move(e));
        }
    } catch (const Error &e) {
        note(QStringLiteral("bench_gestao: %1").arg(e.message()));
        return 1;
    }

    for (const auto &e : engines) {
        benchmark::RegisterBenchmark(chave(e->nome, "lookup-200").c_str(), acha, e.get())
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(30);
        benchmark::RegisterBenchmark(chave(e->nome, "transfer-all-200").c_str(), transfere, e.get())
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(20);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\ncomanda management, %d items (%s, seed %u), goal at most %.0f ms:\n", Itens,
                qPrintable(run->size.name), run->seed, MetaMs);
    for (const auto &e : engines)
        for (const char *o : {"lookup-200", "transfer-all-200"}) {
            const auto m = g_medidas.find(chave(e->nome, o));
            if (m == g_medidas.end() || !m->second.vezes)
                continue;
            const double media = m->second.somaMs / m->second.vezes;
            std::printf("  %-8s %-17s mean %7.2f ms  max %7.2f ms%s  (%s)\n", qPrintable(e->nome), o, media,
                        m->second.maxMs, media > MetaMs || m->second.maxMs > MetaMs ? "  OVER GOAL" : "",
                        qPrintable(e->durabilidade));
        }
    for (const auto &e : engines)
        preparaComanda(*e->dm); // leaves one comanda of 200 items, as it found it
    Mensagens::instalar(nullptr);
    return 0;
}
