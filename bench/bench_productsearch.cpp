// The product search of the order screen, one query per keystroke: words
// typed letter by letter over the generated shop's 100,000 products, through
// the search indexes (what the window runs) and, in the same run, with the
// same rules on a plain scan (the rows must be the same). Goal, on every
// engine and for every typed text: at most 16 ms per keystroke on average and
// 50 ms at worst.
//
// The typed words cover single letters (common ones, and one no product
// holds), a word that matches nothing (its "XA" matches nothing either), a
// description, a barcode of the catalogue digit by digit ("789" starts every
// barcode), a product code and a supplier reference ("REF" is in every row).
//
// On SQLite the plain scan is PesquisaProduto::pesquisarSemIndice; on
// PostgreSQL the query is the same and the plain run switches bitmap scans
// off for the session, which keeps the planner off the search indexes.
//
// QUELVO_BENCH_SIZE (full, small), QUELVO_BENCH_SEED and QUELVO_BENCH_DATA
// choose the cached database; QUELVO_BENCH_PG_* or QUELVO_TEST_PG_* the server.
#include "BenchDatabase.h"
#include "Error.h"
#include "PesquisaProduto.h"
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

const QStringList Palavras = {
    QStringLiteral("A"),             // a letter in most descriptions
    QStringLiteral("K"),             // a letter in a few products in a hundred
    QStringLiteral("W"),             // a letter no product holds
    QStringLiteral("PAO DE QUEIJO"), // a description, thousands of matches on the way
    QStringLiteral("7894301680008"), // a barcode of the catalogue, "789" in every row
    QStringLiteral("54321"),         // a product code
    QStringLiteral("REF12345"),      // a supplier reference, "REF" in every row
    QStringLiteral("XAROPE"),        // nothing in the catalogue, "XA" neither
};

constexpr double MetaMediaMs = 16;
constexpr double MetaMaximoMs = 50;

struct Engine
{
    QString nome;
    QString durabilidade;
    std::unique_ptr<TDMTULMA> dm;
    std::unique_ptr<PesquisaProduto> pesquisa;
};

// Times of each keystroke of one word, over all iterations.
struct Medida
{
    std::vector<double> somaMs; // per keystroke
    std::vector<double> maxMs;
    std::vector<qsizetype> linhas;
    std::vector<QList<ProdutoPesquisado>> resultados; // of the last pass
    int passadas = 0;
};

std::map<std::string, Medida> g_medidas;

std::string chave(const QString &engine, bool indice, const QString &palavra)
{
    return QStringLiteral("productsearch/%1/%2/%3")
        .arg(engine, indice ? QStringLiteral("index") : QStringLiteral("plain"), palavra)
        .toStdString();
}

void digita(benchmark::State &state, Engine *e, bool indice, const QString &palavra)
{
    const bool postgres = e->nome == QLatin1String("postgres");
    Medida &m = g_medidas[chave(e->nome, indice, palavra)];
    m.somaMs.assign(palavra.size(), 0.0);
    m.maxMs.assign(palavra.size(), 0.0);
    m.linhas.assign(palavra.size(), 0);
    m.resultados.assign(palavra.size(), {});
    m.passadas = 0;
    const auto busca = [&](const QString &texto) {
        return indice ? e->pesquisa->pesquisar(texto) : e->pesquisa->pesquisarSemIndice(texto);
    };
    try {
        if (postgres && !indice)
            e->dm->ExecutaSQL(QStringLiteral("SET enable_bitmapscan = off"));
        busca(palavra.left(3)); // warm the caches
        double maximo = 0;
        double total = 0;
        for (auto _ : state) {
            double palavraMs = 0;
            for (int k = 1; k <= palavra.size(); ++k) {
                QElapsedTimer t;
                t.start();
                const QList<ProdutoPesquisado> r = busca(palavra.left(k));
                const double ms = double(t.nsecsElapsed()) / 1e6;
                m.somaMs[k - 1] += ms;
                m.maxMs[k - 1] = std::max(m.maxMs[k - 1], ms);
                m.linhas[k - 1] = r.size();
                m.resultados[k - 1] = r;
                palavraMs += ms;
                maximo = std::max(maximo, ms);
            }
            ++m.passadas;
            total += palavraMs;
            state.SetIterationTime(palavraMs / 1000.0);
        }
        if (postgres && !indice)
            e->dm->ExecutaSQL(QStringLiteral("RESET enable_bitmapscan"));
        const double teclas = double(m.passadas) * double(palavra.size());
        state.counters["key_mean_ms"] = teclas > 0 ? total / teclas : 0;
        state.counters["key_max_ms"] = maximo;
        state.counters["rows_last"] = double(m.linhas.back());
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

    const std::optional<BenchRun> run = BenchRun::fromEnvironment("bench_productsearch");
    if (!run)
        return 1;
    const BenchSize *size = &run->size;
    const uint seed = run->seed;
    const QString &dataDir = run->dataDir;

    std::vector<std::unique_ptr<Engine>> engines;
    try {
        const BenchDatabase bench(*size, seed, note);
        const auto alvos = bench.ensureEngines(dataDir, QStringLiteral("bench_productsearch"));
        for (auto &[nome, settings] : alvos) {
            auto e = std::make_unique<Engine>();
            e->nome = nome;
            e->dm = std::make_unique<TDMTULMA>(settings, QStringLiteral("bench-") + nome);
            e->dm->DataModuleCreate(); // builds the index on a database generated before it
            e->durabilidade = durabilidade(*e->dm);
            e->pesquisa = std::make_unique<PesquisaProduto>(*e->dm, size->lastDay);
            // QUELVO_BENCH_LIMIAR tries another PesquisaProduto::LimiarDenso.
            if (const int limiar = qEnvironmentVariableIntValue("QUELVO_BENCH_LIMIAR"); limiar > 0)
                e->pesquisa->definirLimiarDenso(limiar);
            // QUELVO_BENCH_CAMINHADA another PesquisaProduto::LimiteCaminhada.
            if (const int limite = qEnvironmentVariableIntValue("QUELVO_BENCH_CAMINHADA"); limite > 0)
                e->pesquisa->definirLimiteCaminhada(limite);
            if (nome == QLatin1String("sqlite") && !e->pesquisa->usaIndice())
                note(QStringLiteral("bench_productsearch: the SQLite database has no search index"));
            engines.push_back(std::move(e));
        }
    } catch (const Error &e) {
        note(QStringLiteral("bench_productsearch: %1").arg(e.message()));
        return 1;
    }

    for (const auto &e : engines)
        for (const QString &palavra : Palavras)
            for (const bool indice : {true, false})
                benchmark::RegisterBenchmark(chave(e->nome, indice, palavra).c_str(), digita, e.get(), indice, palavra)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(indice ? 20 : 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Keystroke by keystroke: mean (max) ms and rows, index against plain scan.
    std::printf("\nproduct search per keystroke (%s, seed %u), mean (max) ms; goal: at most %.0f ms mean and %.0f ms "
                "max with the index\n",
                qPrintable(size->name), seed, MetaMediaMs, MetaMaximoMs);
    for (const auto &e : engines) {
        std::printf("  %s (%s)\n", qPrintable(e->nome), qPrintable(e->durabilidade));
        double piorMedia = 0;
        double piorMaximo = 0;
        QString piorTexto;
        int foraDaMeta = 0;
        int diferentes = 0;
        for (const QString &palavra : Palavras) {
            const auto com = g_medidas.find(chave(e->nome, true, palavra));
            const auto sem = g_medidas.find(chave(e->nome, false, palavra));
            if (com == g_medidas.end() || sem == g_medidas.end() || !com->second.passadas || !sem->second.passadas)
                continue;
            std::printf("    %-18s %7s %18s %18s\n", "typed", "rows", "index", "plain scan");
            for (int k = 0; k < palavra.size(); ++k) {
                const Medida &a = com->second;
                const Medida &b = sem->second;
                const double media = a.somaMs[k] / a.passadas;
                const bool fora = media > MetaMediaMs || a.maxMs[k] > MetaMaximoMs;
                const bool difere = a.resultados[k] != b.resultados[k];
                foraDaMeta += fora ? 1 : 0;
                diferentes += difere ? 1 : 0;
                if (media > piorMedia) {
                    piorMedia = media;
                    piorTexto = palavra.left(k + 1);
                }
                piorMaximo = std::max(piorMaximo, a.maxMs[k]);
                std::printf("    %-18s %7lld %9.2f (%6.2f) %9.2f (%6.2f)%s%s\n",
                            qPrintable(QLatin1Char('"') + palavra.left(k + 1) + QLatin1Char('"')),
                            static_cast<long long>(a.linhas[k]), media, a.maxMs[k], b.somaMs[k] / b.passadas,
                            b.maxMs[k], fora ? "  OVER GOAL" : "", difere ? "  ROWS DIFFER" : "");
            }
        }
        std::printf("  %s: worst mean %.2f ms (\"%s\"), worst keystroke %.2f ms, %d keystroke(s) over the goal, "
                    "%d with rows that differ from the plain scan\n",
                    qPrintable(e->nome), piorMedia, qPrintable(piorTexto), piorMaximo, foraDaMeta, diferentes);
    }
    return 0;
}
