// The reports on the generated shop: each report's query for the last month
// of the history, laid out, and its first page drawn (what the preview shows
// first). Goal: at most 1 s per report on every engine, 3 s for the
// productivity of a whole year. And the spreadsheet export of 100,000 rows:
// at most 3 s.
//
// QUELVO_BENCH_SIZE (full, small), QUELVO_BENCH_SEED and QUELVO_BENCH_DATA
// choose the cached database; QUELVO_BENCH_PG_* or QUELVO_TEST_PG_* the server.
#include "BenchDatabase.h"
#include "Tempos.h"
#include "Cancelamentos.h"
#include "ComandasAbertas.h"
#include "Error.h"
#include "Exportacao.h"
#include "Orcamentos.h"
#include "ProdutividadeFuncionario.h"
#include "ProdutosVendidos.h"
#include "RelatoriosMesa.h"
#include "Terminais.h"
#include "RastreamentoComanda.h"
#include "uDMTULMA.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPicture>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quelvo;
using namespace quelvo::bench;

namespace {

// Progress and error lines go to stderr, so stdout keeps only the benchmark tables and the
// summary; BenchDatabase also receives this function to report its progress.
void note(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
}

// Goals in milliseconds. The summary compares them with the worst iteration (maxMs), not the mean.
// MetaAnoMs applies only to keys that contain "produtividade-ano".
constexpr double MetaMs = 1000;
constexpr double MetaAnoMs = 3000;
constexpr double MetaXlsxMs = 3000;

struct Engine
{
    QString nome;
    std::unique_ptr<TDMTULMA> dm;
};

// Adds the row count of the last run to the iteration count, sum and maximum that the summary
// reads from Tempos.
struct Medida : Tempos
{
    qsizetype linhas = 0;
};

// Keyed by the benchmark's name. The runs fill it, and main reads it after RunSpecifiedBenchmarks
// returns.
std::map<std::string, Medida> g_medidas;

// The report's rows and its first page on an A4 picture at 96 dpi.
using Relatorio = std::function<RelatorioMontado(TDMTULMA &)>;

// Lays out every page but draws only the first, then returns the row count, not the page count. At
// 96 dpi a page of 210 × 297 mm gives 210 × 3.7795 = 793 by 297 × 3.7795 = 1122 pixels, because
// int() truncates.
qsizetype primeiraPagina(const RelatorioMontado &r)
{
    const QList<RelatorioBandas::Pagina> paginas = r.relatorio.montar(r.dados);
    // Pixels per millimetre: 96 dots per inch divided by 25.4 mm per inch, about 3.78.
    const double ppm = 96 / 25.4;
    const QSizeF mm = r.relatorio.paginaMm();
    QImage imagem(int(mm.width() * ppm), int(mm.height() * ppm), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    r.relatorio.desenhar(p, paginas.first(), ppm);
    return r.dados.quantidadeLinhas();
}

// Every page laid out and painted into a picture of its own: what printing
// or saving the whole report draws (the screen's preview draws only the
// pages that come into view, so its wait is the first page's).
qsizetype todasPaginas(const RelatorioMontado &r)
{
    // QPicture records the painting commands instead of pixels, so this measures layout and
    // drawing without the cost of rasterising.
    const QList<RelatorioBandas::Pagina> paginas = r.relatorio.montar(r.dados);
    const double ppm = 96 / 25.4;
    for (const RelatorioBandas::Pagina &pagina : paginas) {
        QPicture figura;
        QPainter p(&figura);
        r.relatorio.desenhar(p, pagina, ppm);
    }
    return paginas.size();
}

// Page count per "/previa" key, printed next to the rows in the summary.
std::map<std::string, qsizetype> g_paginas;

// Has no warm-up call, so the first iteration also pays for cold caches. The timed span covers the
// query, the layout and the painting of every page.
void medePrevia(benchmark::State &state, Engine *e, const std::string &chave, Relatorio relatorio)
{
    Medida &m = g_medidas[chave];
    // Resets the entry so the figures hold only this run, even if a key is run again.
    m = {};
    try {
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            const RelatorioMontado r = relatorio(*e->dm);
            g_paginas[chave] = todasPaginas(r);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            // Google Benchmark takes seconds here, which UseManualTime needs. Without this call
            // the runs would have no time.
            state.SetIterationTime(ms / 1000.0);
            m.linhas = r.dados.quantidadeLinhas();
            m.conta(ms);
        }
    } catch (const Error &err) {
        state.SkipWithError(err.what());
    }
}

// One untimed call warms the caches first. Each timed iteration then runs the query again, lays
// out the pages and draws the first one.
void mede(benchmark::State &state, Engine *e, const std::string &chave, Relatorio relatorio)
{
    Medida &m = g_medidas[chave];
    m = {};
    try {
        primeiraPagina(relatorio(*e->dm)); // warm the caches
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            m.linhas = primeiraPagina(relatorio(*e->dm));
            const double ms = double(t.nsecsElapsed()) / 1e6;
            state.SetIterationTime(ms / 1000.0);
            m.conta(ms);
        }
        // Shown in the benchmark's own table. The summary reads m.linhas instead.
        state.counters["rows"] = double(m.linhas);
    } catch (const Error &err) {
        state.SkipWithError(err.what());
    }
}

// The 100,000 rows are built in memory before the loop, so only EscreveXlsx is timed. Comanda
// numbers cycle over 1..500, product codes over 1..3000 and dates over 31 days.
void xlsx(benchmark::State &state)
{
    Medida &m = g_medidas["xlsx/100000"];
    m = {};
    TabelaDados t({QStringLiteral("DOCUMENTO"), QStringLiteral("NUM_COMANDA"), QStringLiteral("DATA"),
                   QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO"), QStringLiteral("QTDE"),
                   QStringLiteral("PRECO"), QStringLiteral("TOTAL")});
    t.definirFormato(QStringLiteral("DATA"), Formato::Data);
    t.definirFormato(QStringLiteral("QTDE"), Formato::Decimal3);
    t.definirFormato(QStringLiteral("PRECO"), Formato::Decimal2);
    t.definirFormato(QStringLiteral("TOTAL"), Formato::Decimal2);
    for (int i = 0; i < 100000; ++i)
        t.adicionar({i + 1, i % 500 + 1, QDate(2026, 3, 1).addDays(i % 31), i % 3000 + 1,
                     QStringLiteral("PRODUTO %1 AÇÚCAR").arg(i % 3000), QStringLiteral("1.5"),
                     QStringLiteral("12.9"), QStringLiteral("19.35")});
    QTemporaryDir pasta;
    // Every iteration writes the same file in the temporary directory, and the directory is
    // removed when pasta goes out of scope.
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        QString erro;
        // A failed write skips the benchmark. The entry is left with the iterations that finished,
        // and the summary prints it only if at least one did.
        if (!EscreveXlsx(t, pasta.filePath(QStringLiteral("b.xlsx")), &erro)) {
            state.SkipWithError(qPrintable(erro));
            return;
        }
        const double ms = double(c.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        m.linhas = t.quantidadeLinhas();
        m.conta(ms);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures and fonts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const std::optional<BenchRun> run = BenchRun::fromEnvironment("bench_relatorios");
    if (!run)
        return 1;
    // The period is the last 31 days of the history, both ends included. Every report also
    // receives a fixed 18:00 on the last day as its current time.
    const QDate fim = run->size.lastDay;
    const QDate inicio = fim.addDays(-30);
    const QDateTime agora(fim, QTime(18, 0));

    std::vector<std::unique_ptr<Engine>> engines;
    try {
        const BenchDatabase bench(run->size, run->seed, note);
        const auto alvos = bench.ensureEngines(run->dataDir, QStringLiteral("bench_relatorios"));
        for (auto &[nome, settings] : alvos) {
            auto e = std::make_unique<Engine>();
            e->nome = nome;
            e->dm = std::make_unique<TDMTULMA>(settings, QStringLiteral("bench-") + nome);
            e->dm->DataModuleCreate(); // the station's indexes, as on its first start
            engines.push_back(std::move(e));
        }
    } catch (const Error &e) {
        note(QStringLiteral("bench_relatorios: %1").arg(e.message()));
        return 1;
    }

    // The lambdas capture inicio, fim and agora by value. Each call builds a new report object, so
    // every iteration runs its query again.
    const std::vector<std::pair<QString, Relatorio>> relatorios{
        {QStringLiteral("rastreamento"),
         [=](TDMTULMA &dm) {
             RastreamentoComanda r(dm, QStringLiteral("LOJA"), agora);
             return RelatorioMontado{r.Consulta(1, inicio, fim), r.Relatorio(QString(), QString())};
         }},
        {QStringLiteral("comandas-abertas"),
         [=](TDMTULMA &dm) {
             ComandasAbertas r(dm, QStringLiteral("LOJA"), agora);
             return RelatorioMontado{r.Consulta(1, 999999999), r.Relatorio()};
         }},
        {QStringLiteral("cancelamentos-comandas"),
         [=](TDMTULMA &dm) {
             Cancelamentos r(dm, QStringLiteral("LOJA"), agora);
             return RelatorioMontado{r.Consulta(Cancelamentos::Tipo::PorComandas, inicio, fim, 1, 99999999),
                                     r.Relatorio(Cancelamentos::Tipo::PorComandas, QString(), QString())};
         }},
        {QStringLiteral("cancelamentos-itens"),
         [=](TDMTULMA &dm) {
             Cancelamentos r(dm, QStringLiteral("LOJA"), agora);
             return RelatorioMontado{r.Consulta(Cancelamentos::Tipo::PorItens, inicio, fim, 1, 99999999),
                                     r.Relatorio(Cancelamentos::Tipo::PorItens, QString(), QString())};
         }},
    };
    std::vector<std::pair<QString, Relatorio>> todos = relatorios;
    // Three groupings times two listings give six runs, orcamentos-0-0 to orcamentos-2-1. The loop
    // indices are cast straight to the enums.
    for (int agrupar = 0; agrupar < 3; ++agrupar)
        for (int listar = 0; listar < 2; ++listar)
            todos.emplace_back(QStringLiteral("orcamentos-%1-%2").arg(agrupar).arg(listar),
                               [=](TDMTULMA &dm) {
                                   Orcamentos::Filtro f;
                                   f.agrupar = Orcamentos::Agrupar(agrupar);
                                   f.listar = Orcamentos::Listar(listar);
                                   f.funcIni = 0;
                                   f.funcFin = 999999;
                                   f.cliFin = 99999999;
                                   f.dataIni = inicio;
                                   f.dataFin = fim;
                                   Orcamentos r(dm, agora);
                                   return RelatorioMontado{r.Consulta(f), r.Relatorio(f)};
                               });

    // Returns a report factory for a given start date. "produtividade" covers 31 days;
    // "produtividade-ano" covers fim-364 to fim, 365 days, and is held to MetaAnoMs.
    const auto produtividade = [=](const QDate &de) {
        return [=](TDMTULMA &dm) {
            ProdutividadeFuncionario r(dm, QStringLiteral("LOJA"), agora);
            return RelatorioMontado{r.Consulta(1, 1, 99999999, de, fim), r.Relatorio()};
        };
    };
    todos.emplace_back(QStringLiteral("produtividade"), produtividade(inicio));
    todos.emplace_back(QStringLiteral("produtividade-ano"), produtividade(fim.addDays(-364)));
    todos.emplace_back(QStringLiteral("ticket-medio"), [=](TDMTULMA &dm) {
        RelatoriosMesa r(dm, QStringLiteral("LOJA"), agora);
        return RelatorioMontado{r.TicketMedio(1, 99999999, inicio, fim), r.RelatorioTicketMedio()};
    });
    todos.emplace_back(QStringLiteral("analise-produto"), [=](TDMTULMA &dm) {
        RelatoriosMesa r(dm, QStringLiteral("LOJA"), agora);
        return RelatorioMontado{r.AnaliseProduto(1, inicio, fim), r.RelatorioAnaliseProduto()};
    });
    // Produces terminais-0 and terminais-1, one per listing; main also runs these whole under
    // "/previa".
    for (int listar = 0; listar < 2; ++listar)
        todos.emplace_back(QStringLiteral("terminais-%1").arg(listar), [=](TDMTULMA &dm) {
            Terminais::Filtro f;
            f.listar = Terminais::Listar(listar);
            f.dataIni = inicio;
            f.dataFin = fim;
            Terminais r(dm, agora);
            return RelatorioMontado{r.Consulta(f), r.Relatorio(f)};
        });
    // No page: the conference's rows and its text, on a plain page.
    for (int listar = 0; listar < 3; ++listar)
        todos.emplace_back(QStringLiteral("produtos-vendidos-%1").arg(listar), [=](TDMTULMA &dm) {
            ProdutosVendidos::Filtro f{ProdutosVendidos::Listar(listar), inicio, fim, 1, 9999, QTime(0, 0),
                                       QTime(23, 59, 59)};
            // Each line of the text becomes a row of a one-column table "L". A single Courier 8
            // detail field prints that row, so the page count follows the number of text lines.
            TabelaDados t = ProdutosVendidos(dm, 1).Consulta(f);
            TabelaDados linhas({QStringLiteral("L")});
            for (const QString &l : ProdutosVendidos::Texto(f, t))
                linhas.adicionar({l});
            RelatorioBandas r;
            r.detalhe = Banda(4);
            r.detalhe.campo(0, 0, 100, 4, QStringLiteral("L"), fonteCourier(8));
            return RelatorioMontado{linhas, r};
        });

    // Both vectors keep the names, so the summary prints in registration order and looks up
    // exactly the keys the runs wrote.
    std::vector<std::string> chaves;
    std::vector<std::string> previas;
    for (const auto &e : engines)
        for (const auto &[nome, relatorio] : todos) {
            chaves.push_back(QStringLiteral("%1/%2").arg(e->nome, nome).toStdString());
            // Three iterations, timed by hand in the benchmark; each covers the query and the
            // first page only.
            benchmark::RegisterBenchmark(chaves.back().c_str(), mede, e.get(), chaves.back(), relatorio)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(3);
            // The longest reports also whole.
            if (nome.startsWith(QLatin1String("terminais"))) {
                previas.push_back(QStringLiteral("%1/%2/previa").arg(e->nome, nome).toStdString());
                // Only two iterations, since every page is painted.
                benchmark::RegisterBenchmark(previas.back().c_str(), medePrevia, e.get(), previas.back(), relatorio)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(2);
            }
        }
    // Registered once, not per engine, because the export does not touch the database.
    benchmark::RegisterBenchmark("xlsx/100000", xlsx)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nreports for %s .. %s to the first page (%s, seed %u), goal at most %.0f ms:\n",
                qPrintable(inicio.toString(Qt::ISODate)), qPrintable(fim.toString(Qt::ISODate)),
                qPrintable(run->size.name), run->seed, MetaMs);
    for (const std::string &c : chaves) {
        const Medida &m = g_medidas[c];
        // operator[] inserts an empty entry for a benchmark that never ran, for example one left
        // out by a filter. An empty entry has no iterations and is skipped, which also avoids
        // dividing by zero.
        if (!m.vezes)
            continue;
        const double media = m.somaMs / m.vezes;
        // The goal is chosen by substring: "sqlite/produtividade-ano" gets 3000 ms, while
        // "sqlite/produtividade" gets 1000 ms.
        const double meta = c.find("produtividade-ano") != std::string::npos ? MetaAnoMs : MetaMs;
        // "OVER GOAL" is judged on the worst iteration, so one slow run flags a report even when
        // its mean is within the goal.
        std::printf("  %-36s %7lld rows  mean %8.1f ms  max %8.1f ms%s\n", c.c_str(),
                    static_cast<long long>(m.linhas), media, m.maxMs, m.maxMs > meta ? "  OVER GOAL" : "");
    }
    // The whole-report runs are printed for information only and never marked over a goal.
    std::printf("every page painted (printing or saving the whole report; no goal):\n");
    for (const std::string &c : previas) {
        const Medida &m = g_medidas[c];
        if (m.vezes)
            std::printf("  %-36s %7lld rows %6lld pages  mean %8.1f ms  max %8.1f ms\n", c.c_str(),
                        static_cast<long long>(m.linhas), static_cast<long long>(g_paginas[c]), m.somaMs / m.vezes,
                        m.maxMs);
    }
    // Judged against its own goal, MetaXlsxMs, again on the maximum.
    const Medida &x = g_medidas["xlsx/100000"];
    if (x.vezes)
        std::printf("  %-36s %7lld rows  mean %8.1f ms  max %8.1f ms%s (goal %.0f ms)\n", "xlsx export",
                    static_cast<long long>(x.linhas), x.somaMs / x.vezes, x.maxMs,
                    x.maxMs > MetaXlsxMs ? "  OVER GOAL" : "", MetaXlsxMs);
    return 0;
}
