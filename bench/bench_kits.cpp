// The kit price alert (KitProdutos::AlertaPcoDifKit), which every order
// screen in kit mode runs every 800 ms: on the generated shop with 500
// permanent kits of 20 items each (10,000 kit items). Goal: at most 5 ms per
// check on every engine.
//
// Three cases: the check as the timer runs it (the kits' prices already
// read: the products' current prices only), with every price current (it
// finds nothing, the usual case) and with one product's price changed; and
// the reading of the kits' prices, which a screen repeats every
// IntervaloItensKit seconds.
//
// The kits are written into the cached shop under numbers of their own
// (block 999 of [KIT] SEQUENCIAL_KIT) and taken out at the end.
//
// QUELVO_BENCH_SIZE (full, small), QUELVO_BENCH_SEED and QUELVO_BENCH_DATA
// choose the cached database; QUELVO_BENCH_PG_* or QUELVO_TEST_PG_* the server.
#include "BenchDatabase.h"
#include "Tempos.h"
#include "Error.h"
#include "KitProdutos.h"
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

constexpr double MetaMs = 5;
constexpr int Kits = 500;
constexpr int ItensPorKit = 20;
constexpr int PrimeiroKit = 1996000001; // block 999 of the kit numbers

struct Engine
{
    QString nome;
    QString durabilidade;
    std::unique_ptr<TDMTULMA> dm;
    std::unique_ptr<KitProdutos> kits;
};

struct Medida : Tempos
{
    bool alerta = false;
};

enum class Caso { Corrente, Difere, LeItens };
const char *nomeCaso(Caso c)
{
    return c == Caso::Corrente ? "check/all-current" : c == Caso::Difere ? "check/one-differs" : "read-kit-prices";
}

std::map<std::string, Medida> g_medidas;

std::string chave(const QString &engine, const QString &caso)
{
    return QStringLiteral("kits/%1/%2").arg(engine, caso).toStdString();
}

const QDateTime Agora = QDateTime::currentDateTime();

void removeKits(TDMTULMA &dm)
{
    dm.EmTransacao({}, [&] {
        dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM WHERE COD_LOJA = 1 AND NUM_COMANDA >= ?"), {PrimeiroKit});
        dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_NOTA WHERE NUM_COMANDA >= ?"), {PrimeiroKit});
    });
}

// 500 permanent kits of store 1, each with 20 of the shop's products at
// their current prices, written set-based.
void criaKits(TDMTULMA &dm, KitProdutos &kits)
{
    removeKits(dm);
    dm.Serializado(QStringLiteral("bench-kits"), [&] {
        for (int k = 0; k < Kits; ++k)
            dm.ExecutaAdiado(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA, "
                                            "CHK_BAIXA, CONTATO) VALUES (?, 'K', 1, ?, ?, 'F', ?)"),
                             {PrimeiroKit + k, Agora, Agora, QStringLiteral("KIT %1").arg(k)});
        ResultadoSql produtos = dm.ExecutaSQL_2(dm.dialect().firstRows(
            QStringLiteral("SELECT COD_PROD FROM PRODUTO WHERE COD_LOJA = 1 ORDER BY COD_PROD"), ItensPorKit));
        int n = 0;
        while (produtos.next()) {
            ++n;
            dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, "
                                         "VLR_QTDE, VLR_PRECO, VLR_TOTAL, CHK_BAIXA, CHK_CANCELADO) "
                                         "SELECT N.DOCUMENTO, N.NUM_COMANDA, ?, 1, P.COD_PROD, 1, %1, %1, 'F', 'F' "
                                         "FROM CMD_NOTA N JOIN PRODUTO P ON P.COD_PROD = ? AND P.COD_LOJA = 1 "
                                         "WHERE N.NUM_COMANDA >= ?")
                              .arg(KitProdutos::PrecoAtualSql()),
                          QVariantList{n} + kits.PrecoAtualBinds() + kits.PrecoAtualBinds() +
                              QVariantList{produtos.value(0), PrimeiroKit});
        }
    });
}

// The price of the kits' last product, raised or put back.
void alteraUltimo(TDMTULMA &dm, bool difere)
{
    dm.ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO = VLR_PRECO %1 0.5 WHERE COD_LOJA = 1 AND COD_PROD = "
                                 "(SELECT MAX(COD_PROD) FROM CMD_ITEM WHERE COD_LOJA = 1 AND NUM_COMANDA = ?)")
                      .arg(difere ? QLatin1Char('+') : QLatin1Char('-')),
                  {PrimeiroKit});
}

void verifica(benchmark::State &state, Engine *e, Caso caso)
{
    Medida &m = g_medidas[chave(e->nome, QLatin1String(nomeCaso(caso)))];
    m = {};
    const bool difere = caso == Caso::Difere;
    try {
        if (difere)
            alteraUltimo(*e->dm, true);
        e->kits->EsqueceItensKit();
        e->kits->AlertaPcoDifKit(); // warm the caches
        for (auto _ : state) {
            if (caso == Caso::LeItens)
                e->kits->EsqueceItensKit();
            QElapsedTimer t;
            t.start();
            m.alerta = e->kits->AlertaPcoDifKit();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            state.SetIterationTime(ms / 1000.0);
            m.conta(ms);
        }
        if (difere)
            alteraUltimo(*e->dm, false);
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

    const std::optional<BenchRun> run = BenchRun::fromEnvironment("bench_kits");
    if (!run)
        return 1;
    std::vector<std::unique_ptr<Engine>> engines;
    try {
        const BenchDatabase bench(run->size, run->seed, note);
        const auto alvos = bench.ensureEngines(run->dataDir, QStringLiteral("bench_kits"));
        for (auto &[nome, settings] : alvos) {
            auto e = std::make_unique<Engine>();
            e->nome = nome;
            e->dm = std::make_unique<TDMTULMA>(settings, QStringLiteral("bench-") + nome);
            e->dm->DataModuleCreate(); // the station's indexes, as on its first start
            e->durabilidade = durabilidade(*e->dm);
            e->kits = std::make_unique<KitProdutos>(*e->dm, 1, [] { return Agora; });
            criaKits(*e->dm, *e->kits);
            engines.push_back(std::move(e));
        }
    } catch (const Error &e) {
        note(QStringLiteral("bench_kits: %1").arg(e.message()));
        return 1;
    }

    const Caso casos[] = {Caso::Corrente, Caso::Difere, Caso::LeItens};
    for (const auto &e : engines)
        for (const Caso c : casos)
            benchmark::RegisterBenchmark(chave(e->nome, QLatin1String(nomeCaso(c))).c_str(), verifica, e.get(), c)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(c == Caso::LeItens ? 30 : 200);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nkit price alert over %d kit items (%s, seed %u), goal at most %.0f ms per check:\n",
                Kits * ItensPorKit, qPrintable(run->size.name), run->seed, MetaMs);
    for (const auto &e : engines) {
        double medias[3] = {};
        for (const Caso c : casos) {
            const auto m = g_medidas.find(chave(e->nome, QLatin1String(nomeCaso(c))));
            if (m == g_medidas.end() || !m->second.vezes)
                continue;
            const double media = m->second.somaMs / m->second.vezes;
            medias[int(c)] = media;
            std::printf("  %-8s %-18s alert %-3s mean %6.2f ms  max %6.2f ms%s  (%s)\n", qPrintable(e->nome),
                        nomeCaso(c), m->second.alerta ? "yes" : "no", media, m->second.maxMs,
                        c != Caso::LeItens && media > MetaMs ? "  OVER GOAL" : "", qPrintable(e->durabilidade));
        }
        // Eight stations in kit mode: a check every 800 ms and a reading of
        // the kits' prices every IntervaloItensKit seconds, each.
        const double porSegundo =
            8 * (medias[int(Caso::Corrente)] / 0.8 + medias[int(Caso::LeItens)] / KitProdutos::IntervaloItensKit);
        std::printf("  %-8s 8 stations in kit mode: %.1f ms of server time per second (%.1f%% of one core)\n",
                    qPrintable(e->nome), porSegundo, porSegundo / 10.0);
        removeKits(*e->dm);
    }
    return 0;
}
