// The order path of one item, as the order screen runs it after the quantity
// is confirmed: InsereComanda (blocked number, the serialised transaction
// with header, final hour, item number and the item), then the grid, the
// document total and the open-list row. Measured on the generated shop
// (years of history, 300 open comandas) and, in the same run, on an empty
// database, and against one bare INSERT of an item row that commits on its
// own. Goals: shop / empty at most 1.2, path / bare insert at most 3. Each
// comanda is closed (outside the timing) after 10 items, so the grid stays
// the size of a real one while the number's history grows.
//
// Statements per item on an open comanda, printed after the run: on
// PostgreSQL 9 in 3 round trips (BEGIN, the lock and the number's situation;
// the final hour and the item in one statement; the digest, COMMIT, grid,
// total and open-list row), the statements kept planned by the server; on
// SQLite 10, one at a time, kept prepared on the connection. The first item
// of a number adds the header's INSERT and its digest.
//
// QUELVO_BENCH_SIZE (full, small), QUELVO_BENCH_SEED and QUELVO_BENCH_DATA
// choose the cached database; QUELVO_BENCH_PG_* or QUELVO_TEST_PG_* the server.
#include "Autentica.h"
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "ConsultaProduto.h"
#include "Error.h"
#include "LancamentoComanda.h"
#include "PostgresServer.h"
#include "uDMTULMA.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace quelvo;
using namespace quelvo::bench;

namespace {

void note(const QString &line) { std::fputs(qPrintable(line + QLatin1Char('\n')), stderr); }

struct Target
{
    QString engine;
    QString kind; // "empty" or "shop"
    ConnectionSettings settings;

    std::string name(const char *family) const
    {
        return QStringLiteral("%1/%2/%3").arg(QLatin1String(family), engine, kind).toStdString();
    }
};

TConfigAtendimento config()
{
    TConfigAtendimento c;
    c.iCrtMin = 1;
    c.iCrtMax = 100000;
    c.HoraInicial = -1;
    c.HoraFinal = 1000;
    c.BloquearItemMesaFechada = true;
    c.QuantidadePadraoAutomatica = true;
    return c;
}

// A number far from the generated ones, its own per target.
constexpr int Numero = 99001;

// The recording core as the order screen has it (record digests written),
// product 1 loaded and a quantity of 2.
struct Caminho
{
    TDMTULMA dm;
    LancamentoComanda lc;
    ConsultaProduto cp;
    EntradaItem e;

    Caminho(const ConnectionSettings &settings, const QString &nome)
        : dm(settings, nome),
          lc(dm, QStringLiteral("C"), 1, 256, config(), {}),
          cp(dm, 1, config(), &QDateTime::currentDateTime, QLocale::c())
    {
        dm.Conecta();
        lc.AutenticaCmdNota = [this](int documento) { AutenticaCmdNota(dm, documento); };
        lc.AutenticaCmdItem = [this](int documento, int item, const ResultadoSql *linha) { AutenticaCmdItem(dm, documento, item, linha); };
        if (!cp.BuscaProduto(QStringLiteral("1")))
            throw Error(QStringLiteral("product 1 missing"));
        e.quantidade = QStringLiteral("2");
        e.tela = PeriodoAbertas{QDate(2000, 1, 1), QDate(2099, 12, 31), true};
    }

    // One item and what the screen then shows, as the order screen has them:
    // read with the item's commit where the engine allows, else after it.
    void item(int numero)
    {
        ItemGravado r = lc.InsereComanda(cp, e);
        if (!r.gravado())
            throw Error(QStringLiteral("item not recorded"));
        benchmark::DoNotOptimize(r.tela ? *r.tela : lc.LeTela(r.documento, numero, *e.tela));
    }
};

// What earlier runs wrote on the bench's number: each run starts on the
// generated shop, and the database without history stays without it.
void apagaNumero(TDMTULMA &dm, int numero)
{
    dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM WHERE NUM_COMANDA = ?"), {numero});
    dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_NOTA WHERE NUM_COMANDA = ?"), {numero});
}

void orderPath(benchmark::State &state, const ConnectionSettings &settings)
{
    try {
        Caminho c(settings, QStringLiteral("bench-orderpath"));
        TDMTULMA &dm = c.dm;
        LancamentoComanda &lc = c.lc;
        apagaNumero(dm, Numero);
        int n = 0;
        for (auto _ : state) {
            if (n % 10 == 0) {
                state.PauseTiming();
                dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = ? "
                                             "AND CHK_BAIXA = 'F'"),
                              {Numero});
                lc.InicializaComanda(QString::number(Numero));
                state.ResumeTiming();
            }
            ++n;
            c.item(Numero);
        }
        dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = ?"), {Numero});
    } catch (const Error &e) {
        state.SkipWithError(e.what());
    }
}

// Statements and round trips of one item, as the order path sends them: the
// first item of a new comanda, then an item on that open comanda.
struct Custo
{
    TDMTULMA::Contagem primeiro;
    TDMTULMA::Contagem seguinte;
};

Custo contaItem(const ConnectionSettings &settings)
{
    Caminho caminho(settings, QStringLiteral("bench-conta"));
    TDMTULMA &dm = caminho.dm;
    LancamentoComanda &lc = caminho.lc;
    const int numero = Numero + 2;
    apagaNumero(dm, numero);
    lc.InicializaComanda(QString::number(numero));
    Custo c;
    for (TDMTULMA::Contagem *alvo : {&c.primeiro, &c.seguinte}) {
        dm.zeraContagem();
        caminho.item(numero);
        *alvo = dm.contagem();
    }
    dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = ?"), {numero});
    return c;
}

void bareInsert(benchmark::State &state, const ConnectionSettings &settings)
{
    try {
        TDMTULMA dm(settings, QStringLiteral("bench-bare"));
        dm.Conecta();
        const QString sql = QStringLiteral(
            "INSERT INTO CMD_ITEM (DOCUMENTO, CHK_BAIXA, COD_LOJA, NUM_COMANDA, NUM_ITEM, COD_PROD, VLR_QTDE, "
            "VLR_PRECO, VLR_TOTAL, DATA, HORA, COD_VEND, FLG_STATUS, ACRESCIMO, TERMINAL) "
            "VALUES (?, 'T', 1, ?, ?, 1, ?, ?, ?, ?, ?, NULL, 'N', ?, 256)");
        int n = 0;
        for (auto _ : state) {
            const QDateTime agora = QDateTime::currentDateTime();
            dm.ExecutaSQL(sql, {-1, Numero + 1, ++n, QStringLiteral("2.000"), QStringLiteral("0.500"),
                                QStringLiteral("1.000"), QDateTime(agora.date(), QTime(0, 0)), agora,
                                QStringLiteral("0.000")});
        }
        dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM WHERE DOCUMENTO = -1 AND NUM_COMANDA = ?"), {Numero + 1});
    } catch (const Error &e) {
        state.SkipWithError(e.what());
    }
}



} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const std::optional<BenchRun> run = BenchRun::fromEnvironment("bench_orderpath");
    if (!run)
        return 1;
    const std::optional<ConnectionSettings> server = PostgresServer::fromEnvironment();
    std::vector<Target> targets;
    try {
        // "empty": the same shop today, its open comandas included, without the history.
        const BenchDatabase bench(run->size, run->seed, note);
        const BenchDatabase today(run->size.semHistorico(), run->seed, note);
        targets.push_back({QStringLiteral("sqlite"), QStringLiteral("empty"), today.ensureSqlite(run->dataDir)});
        targets.push_back({QStringLiteral("sqlite"), QStringLiteral("shop"), bench.ensureSqlite(run->dataDir)});
        if (server) {
            targets.push_back({QStringLiteral("postgres"), QStringLiteral("empty"), today.ensurePostgres(*server)});
            targets.push_back({QStringLiteral("postgres"), QStringLiteral("shop"), bench.ensurePostgres(*server)});
        } else {
            note(QStringLiteral("bench_orderpath: no PostgreSQL server given, SQLite only"));
        }
    } catch (const Error &e) {
        note(QStringLiteral("bench_orderpath: %1").arg(e.message()));
        return 1;
    }

    for (const Target &t : targets) {
        benchmark::RegisterBenchmark(t.name("orderpath").c_str(), orderPath, t.settings)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(t.name("bareinsert").c_str(), bareInsert, t.settings)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\norder path of one item (%s, seed %u); goals: shop / empty <= 1.2, path / bare insert <= 3\n",
                qPrintable(run->size.name), run->seed);
    for (const char *engineName : {"sqlite", "postgres"}) {
        const QString engine = QLatin1String(engineName);
        const auto shop = reporter.time(Target{engine, QStringLiteral("shop"), {}}.name("orderpath"));
        const auto empty = reporter.time(Target{engine, QStringLiteral("empty"), {}}.name("orderpath"));
        const auto bare = reporter.time(Target{engine, QStringLiteral("shop"), {}}.name("bareinsert"));
        if (shop && empty && bare && *empty > 0 && *bare > 0)
            std::printf("  %-8s path %.3f ms, empty %.3f ms, bare insert %.3f ms: shop/empty %.2f, path/bare %.2f\n",
                        qPrintable(engine), *shop, *empty, *bare, *shop / *empty, *shop / *bare);
    }
    std::printf("\nstatements / round trips per item, grid, total and open-list row included\n");
    for (const Target &t : targets) {
        if (t.kind != QLatin1String("shop"))
            continue;
        try {
            const Custo c = contaItem(t.settings);
            std::printf("  %-8s first item of a comanda %lld / %lld, item on an open comanda %lld / %lld\n",
                        qPrintable(t.engine), c.primeiro.comandos, c.primeiro.idasEVoltas, c.seguinte.comandos,
                        c.seguinte.idasEVoltas);
        } catch (const Error &e) {
            note(QStringLiteral("bench_orderpath: %1").arg(e.message()));
        }
    }

    return 0;
}
