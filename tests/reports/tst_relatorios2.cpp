// The productivity, table, station and products-sold reports on a small
// shop, on each engine: the rows of their queries, their pages read back
// from the PDF, the conference printout as text and as ESC/POS bytes.
#include "Condominio.h"
#include "DecodificadorPos.h"
#include "Grafico.h"
#include "LancamentosCondominio.h"
#include "MensagensRoteiro.h"
#include "ProdutividadeFuncionario.h"
#include "ProdutosVendidos.h"
#include "RelatoriosMesa.h"
#include "Terminais.h"
#include "VendasMesa.h"
#include "uDMImpressao.h"

#include <QRegularExpression>
#include <QtTest>

using namespace quelvo;
using quelvo::test::LojaRelatorios;
using quelvo::test::MensagensRoteiro;

using quelvo::test::coluna;
using quelvo::test::lista;

// The slots sit in two private-slots sections with a private section between them. Qt Test still
// runs all of them, with init and cleanup around each, including the condominio slots declared
// first.
class TstRelatorios2 : public QObject
{
    Q_OBJECT

private slots:
    // The entries as "comanda:product", in the analytic order (date, then
    // apartment, entries without one first). Customer 7 also exists in
    // store 2: its entries still come once.
    void condominio_data()
    {
        QTest::addColumn<int>("listar");
        QTest::addColumn<int>("filtrar");
        QTest::addColumn<QString>("cliIni");
        QTest::addColumn<int>("cliFin");
        // An empty apartment list means no apartment filter.
        QTest::addColumn<QList<int>>("apartamentos");
        QTest::addColumn<QStringList>("linhas");
        const QList<int> todos;
        // filtrar 0 keeps both settled and open entries, and a starting customer of "0" keeps
        // 100002, the entry without a customer.
        QTest::newRow("baixados/abertos, sem cliente incluído")
            << 0 << 0 << QStringLiteral("0") << 99999 << todos
            << lista({"100001:10", "100004:10", "100004:20", "100002:30", "100006:5", "100005:10"});
        QTest::newRow("apenas abertos") << 0 << 1 << QStringLiteral("0") << 99999 << todos
                                        << lista({"100001:10", "100006:5", "100005:10"});
        QTest::newRow("apenas baixados") << 0 << 2 << QStringLiteral("0") << 99999 << todos
                                         << lista({"100004:10", "100004:20", "100002:30"});
        // The cancelled filter brings back the cancelled quote with all its items.
        QTest::newRow("cancelados, com todos os itens") << 0 << 3 << QStringLiteral("0") << 99999 << todos
                                                        << lista({"100003:5"});
        // With apartments 3 and 1, 100006 drops out while the entry without a customer stays.
        QTest::newRow("dois apartamentos e os sem cliente")
            << 0 << 0 << QStringLiteral("0") << 99999 << QList<int>{3, 1}
            << lista({"100001:10", "100004:10", "100004:20", "100002:30", "100005:10"});
        // Customer 8's entries, 100004 and 100005, are the ones in apartment 3, which is why the
        // "um cliente" row gives the same three lines.
        QTest::newRow("um apartamento, cliente inicial 1") << 0 << 0 << QStringLiteral("1") << 99999
                                                           << QList<int>{3}
                                                           << lista({"100004:10", "100004:20", "100005:10"});
        // "00" converts to 0, yet it drops 100002 just as a starting customer of 1 does.
        QTest::newRow("00 deixa de fora os sem cliente")
            << 0 << 0 << QStringLiteral("00") << 99999 << todos
            << lista({"100001:10", "100004:10", "100004:20", "100006:5", "100005:10"});
        QTest::newRow("um cliente") << 0 << 0 << QStringLiteral("8") << 8 << todos
                                    << lista({"100004:10", "100004:20", "100005:10"});
        // The synthetic forms reorder the same six lines: by apartment, then customer and product;
        // or by product code alone, 5, 10, 10, 10, 20, 30.
        QTest::newRow("sintético por cliente: apartamento, cliente, produto")
            << 2 << 0 << QStringLiteral("0") << 99999 << todos
            << lista({"100002:30", "100006:5", "100001:10", "100004:10", "100005:10", "100004:20"});
        QTest::newRow("sintético por produto") << 3 << 0 << QStringLiteral("0") << 99999 << todos
                                               << lista({"100006:5", "100004:10", "100001:10", "100005:10",
                                                         "100004:20", "100002:30"});
    }
    void condominio()
    {
        QFETCH(int, listar);
        QFETCH(int, filtrar);
        QFETCH(QString, cliIni);
        QFETCH(int, cliFin);
        QFETCH(QList<int>, apartamentos);
        QFETCH(QStringList, linhas);
        // The condominium data is added on top of the sales that init already put in the shop.
        test::AdicionaCondominio(*loja);
        Condominio::Filtro f;
        f.listar = Condominio::Listar(listar);
        f.filtrar = Condominio::Filtrar(filtrar);
        f.cliIni = cliIni.toInt();
        // Both the number and the text are needed, because "0" and "00" differ only in their text.
        f.textoCliIni = cliIni;
        f.cliFin = cliFin;
        f.apartamentos = apartamentos;
        f.dataIni = dia(1);
        f.dataFin = dia(31);
        const TabelaDados t = Condominio(loja->dm(), LojaRelatorios::impressoEm()).Consulta(f);
        QStringList obtidas;
        // Joining num_comanda and cod_prod checks which lines come back and in what order, in one
        // comparison.
        for (int i = 0; i < t.quantidadeLinhas(); ++i)
            obtidas << t.texto(i, QStringLiteral("num_comanda")) + QLatin1Char(':') + t.texto(i, QStringLiteral("cod_prod"));
        QCOMPARE(obtidas, linhas);
    }

    void condominioLayouts_data()
    {
        QTest::addColumn<int>("listar");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QString>("soma");
        QTest::newRow("analítico") << 0 << QStringLiteral("condominio-analitico.txt")
                                   << QStringLiteral("Total Geral: +83,70");
        QTest::newRow("analítico por grupo") << 1 << QStringLiteral("condominio-analitico-grupo.txt")
                                             << QStringLiteral("Total Geral: +83,70");
        QTest::newRow("sintético (clientes)") << 2 << QStringLiteral("condominio-sintetico-clientes.txt")
                                              << QStringLiteral("Total do Apartamento: +43,80");
        // A product line holds code, description, summed quantity, last price and summed amount.
        // 52,20 differs from 4 × 13,50 = 54,00 because the amounts are added up entry by entry.
        QTest::newRow("sintético (produtos)") << 3 << QStringLiteral("condominio-sintetico-produtos.txt")
                                              << QStringLiteral("10 +PÃO FRANCÊS +4,000 +13,50 +52,20");
    }
    // Every form on its pages: a new date or apartment opens a page in the
    // analytic form; the product lines sum quantity and amount and show the
    // last price.
    void condominioLayouts()
    {
        QFETCH(int, listar);
        QFETCH(QString, golden);
        QFETCH(QString, soma);
        test::AdicionaCondominio(*loja);
        Condominio rel(loja->dm(), LojaRelatorios::impressoEm());
        Condominio::Filtro f;
        f.listar = Condominio::Listar(listar);
        f.dataIni = dia(1);
        f.dataFin = dia(31);
        // The query and the report are built from the same filter.
        const QString texto = pdf(rel.Relatorio(f), rel.Consulta(f));
        QVERIFY2(texto.contains(QRegularExpression(soma)), qPrintable(texto));
        test::comparaGolden(texto, golden, arquivoPdf());
    }

    void tiposCliente()
    {
        test::AdicionaCondominio(*loja);
        QStringList legendas;
        // The order follows the descriptions (APTO 101, APTO 102, COBERTURA 301), not the codes 3,
        // 1, 2. The legend puts the code first.
        for (const Condominio::TipoCliente &t : Condominio::TiposCliente(loja->dm()))
            legendas << t.legenda();
        QCOMPARE(legendas, lista({"3-     (APTO 101)", "1-     (APTO 102)", "2-     (COBERTURA 301)"}));
    }

private:
    // loja is used by the slots above; members of a class are visible throughout its body,
    // whatever their order.
    std::unique_ptr<LojaRelatorios> loja;

    QString arquivoPdf() { return QDir(loja->pasta()).filePath(QStringLiteral("relatorio.pdf")); }
    QString pdf(const RelatorioBandas &r, const TabelaDados &d) { return test::textoPdf(r, d, arquivoPdf()); }
    // dia is a short form of LojaRelatorios::dia, so the filters stay readable.
    static QDate dia(int d) { return LojaRelatorios::dia(d); }

private slots:
    void init()
    {
        loja = std::make_unique<LojaRelatorios>();
        // Every slot of this file starts from the shop plus the sales data.
        test::AdicionaVendas(*loja);
    }
    void cleanup() { loja.reset(); }

    // Items and cancelled items per seller; the rate is cancelled items per
    // hundred live ones; a seller with only cancelled items has no row.
    void produtividade()
    {
        ProdutividadeFuncionario rel(loja->dm(), QStringLiteral("PADARIA SÃO JOÃO LTDA"), LojaRelatorios::impressoEm());
        // The arguments are store 1, sellers 1 to 99999999, and the whole month.
        const TabelaDados t = rel.Consulta(1, 1, 99999999, dia(1), dia(31));
        QCOMPARE(coluna(t, "COD_VEND"), lista({"1", "2", "3"}));
        QCOMPARE(coluna(t, "NOME"), lista({"ANA", "BRUNO", "CARLA GERENTE"}));
        QCOMPARE(coluna(t, "QUANT_TOTAL"), lista({"5", "2", "17"}));
        QCOMPARE(coluna(t, "QUANT_CANCEL"), lista({"3", "3", "1"}));
        // PercCancel is QUANT_CANCEL / QUANT_TOTAL × 100, with three decimals: 3/5 = 60,000, 3/2 =
        // 150,000, 1/17 = 5,882. The rate can exceed 100.
        QCOMPARE(coluna(t, "PercCancel"), lista({"60,000", "150,000", "5,882"}));
        test::comparaGolden(pdf(rel.Relatorio(), t), QStringLiteral("produtividade.txt"), arquivoPdf());
        // One seller; another store; a day with nothing.
        QCOMPARE(coluna(rel.Consulta(1, 2, 2, dia(1), dia(31)), "QUANT_TOTAL"), lista({"2"}));
        // Store 2 has no sales in this shop, and day 20 has none either.
        QVERIFY(rel.Consulta(2, 1, 99999999, dia(1), dia(31)).vazia());
        QVERIFY(rel.Consulta(1, 1, 99999999, dia(20), dia(20)).vazia());
        // Milhar3 uses a point for thousands, a comma for decimals and three decimal places.
        QCOMPARE(formatar(1234.5, Formato::Milhar3), QStringLiteral("1.234,500"));
    }

    // Clients counted once per document (a table of 4 with 10 items is 4);
    // documents not sold, cancelled, without occupants or without a live
    // item stay out; the overall ticket divides the sums.
    void ticketMedio()
    {
        RelatoriosMesa rel(loja->dm(), QStringLiteral("PADARIA SÃO JOÃO LTDA"), LojaRelatorios::impressoEm());
        const TabelaDados t = rel.TicketMedio(1, 99999999, dia(1), dia(31));
        // Table 8's document totals 0,00 and is still listed.
        QCOMPARE(coluna(t, "DATA"), lista({"05/03/2026", "06/03/2026", "06/03/2026"}));
        QCOMPARE(coluna(t, "MESA"), lista({"3", "7", "8"}));
        QCOMPARE(coluna(t, "OCUPANTES"), lista({"6", "3", "2"}));
        QCOMPARE(coluna(t, "TOTAL"), lista({"55,95", "2,00", "0,00"}));
        // TK_MEDIO is TOTAL / OCUPANTES, rounded to two places: 55,95 / 6 = 9,325 → 9,33; 2,00 / 3
        // = 0,67; 0 / 2 = 0,00.
        QCOMPARE(coluna(t, "TK_MEDIO"), lista({"9,33", "0,67", "0,00"}));
        const QString texto = pdf(rel.RelatorioTicketMedio(), t);
        // The totals line divides the sums: 6 + 3 + 2 = 11 clients and 57,95 sold, and 57,95 / 11
        // = 5,268 → 5,27. It is not the mean of the three tickets.
        QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("Totais +11 +57,95 +5,27"))), qPrintable(texto));
        test::comparaGolden(texto, QStringLiteral("ticket-medio.txt"), arquivoPdf());
        // Starting the table range at 4 drops table 3.
        QCOMPARE(coluna(rel.TicketMedio(4, 99999999, dia(1), dia(31)), "MESA"), lista({"7", "8"}));
        // No qualifying document falls after day 6.
        QVERIFY(rel.TicketMedio(1, 99999999, dia(7), dia(31)).vazia());

        // The chart: amount sold and clients per day.
        const DadosGrafico g = GraficoTicketPorDia(t);
        // Both tables of 06/03 merge into one category: 2,00 + 0,00 sold and 3 + 2 = 5 clients.
        QCOMPARE(g.categorias, lista({"05/03/2026", "06/03/2026"}));
        QCOMPARE(g.valores, (QList<double>{55.95, 2.0}));
        QCOMPARE(g.contagem, (QList<double>{6, 5}));
    }

    void analiseProduto()
    {
        RelatoriosMesa rel(loja->dm(), QString(), LojaRelatorios::impressoEm());
        const TabelaDados t = rel.AnaliseProduto(20, dia(1), dia(31));
        QCOMPARE(coluna(t, "DATA"), lista({"05/03/2026"}));
        QCOMPARE(coluna(t, "DESCRICAO"), lista({"CAFÉ COM LEITE"}));
        // The product appears on 11 items but only 6 clients are counted, because clients are
        // counted once per document.
        QCOMPARE(coluna(t, "OCORRENCIA_PROD"), lista({"11"}));
        QCOMPARE(coluna(t, "QTDE"), lista({"11,000"}));
        QCOMPARE(coluna(t, "TOTCLIENTE"), lista({"6"}));
        test::comparaGolden(pdf(rel.RelatorioAnaliseProduto(), t), QStringLiteral("analise-produto.txt"),
                            arquivoPdf());
        const TabelaDados pao = rel.AnaliseProduto(10, dia(1), dia(31));
        QCOMPARE(coluna(pao, "QTDE"), lista({"0,500"}));
        QCOMPARE(coluna(pao, "TOTCLIENTE"), lista({"2"}));

        // The product look-up and search.
        QCOMPARE(RelatoriosMesa::ProdutoAtivo(loja->dm(), 20).value_or(QString()), QStringLiteral("CAFÉ COM LEITE"));
        // Both an unknown product and, after the update below, an inactive one give no
        // description.
        QVERIFY(!RelatoriosMesa::ProdutoAtivo(loja->dm(), 99));
        loja->sql(QStringLiteral("UPDATE PRODUTO SET CHK_ATIVO = 'F' WHERE COD_PROD = 30"));
        QVERIFY(!RelatoriosMesa::ProdutoAtivo(loja->dm(), 30));
        // The search text matches the start of the description: "CAF" finds only 20. An empty text
        // lists three products, counted after product 30 was made inactive just above.
        QCOMPARE(coluna(RelatoriosMesa::PesquisaProdutos(loja->dm(), QStringLiteral("CAF")), "COD_PROD"), lista({"20"}));
        QCOMPARE(RelatoriosMesa::PesquisaProdutos(loja->dm(), QString()).quantidadeLinhas(), 3);
        // A quote in the search text simply finds nothing.
        QVERIFY(RelatoriosMesa::PesquisaProdutos(loja->dm(), QStringLiteral("C'%")).vazia());
    }

    void terminais_data()
    {
        QTest::addColumn<int>("filtrar");
        QTest::addColumn<QString>("termIni");
        QTest::addColumn<QStringList>("produtos");
        // The period is days 1 to 3 after preparaTerminais. A starting station of "0" keeps the
        // item of comanda 16, which has no station.
        QTest::newRow("baixados/abertos, sem terminal incluído") << 0 << QStringLiteral("0") << lista({"10", "20", "5", "5", "20"});
        // A starting station of 1, or "00", drops the item without a station even though "00"
        // converts to 0.
        QTest::newRow("terminal inicial 1 deixa de fora o sem terminal") << 0 << QStringLiteral("1") << lista({"10", "20", "5", "20"});
        QTest::newRow("00 também") << 0 << QStringLiteral("00") << lista({"10", "20", "5", "20"});
        QTest::newRow("apenas abertos") << 1 << QStringLiteral("0") << lista({"10", "20", "5", "5"});
        QTest::newRow("apenas baixados") << 2 << QStringLiteral("0") << lista({"20"});
        // Cancelled items are listed whatever the state of their comanda.
        QTest::newRow("cancelados, de comandas em qualquer estado") << 3 << QStringLiteral("0") << lista({"30", "10", "20", "5"});
    }
    void terminais()
    {
        QFETCH(int, filtrar);
        QFETCH(QString, termIni);
        QFETCH(QStringList, produtos);
        // The stations must exist and the items must carry them before the query runs.
        preparaTerminais();
        Terminais::Filtro f;
        f.filtrar = Terminais::Filtrar(filtrar);
        f.termIni = termIni.toInt();
        f.textoTermIni = termIni;
        f.dataIni = dia(1);
        f.dataFin = dia(3);
        QCOMPARE(coluna(Terminais(loja->dm(), LojaRelatorios::impressoEm()).Consulta(f), "cod_prod"), produtos);
    }

    // Both forms on their pages; a comanda of two stations is a line under
    // each in the synthetic form; quotes never appear; the chart per station.
    void terminaisLayouts()
    {
        preparaTerminais();
        Terminais rel(loja->dm(), LojaRelatorios::impressoEm());
        Terminais::Filtro f;
        f.dataIni = dia(1);
        f.dataFin = dia(3);
        const TabelaDados a = rel.Consulta(f);
        // The item without a station has an empty description.
        QCOMPARE(coluna(a, "desc_term"), lista({"BALCAO", "SALAO", "", "SALAO", "BALCAO"}));
        const QString analitico = pdf(rel.Relatorio(f), a);
        QVERIFY2(analitico.contains(QRegularExpression(QStringLiteral("Total de Registros: +5"))), qPrintable(analitico));
        test::comparaGolden(analitico, QStringLiteral("terminais-analitico.txt"), arquivoPdf());

        // The categories read code and description, with "Sem terminal" for items without a
        // station. BALCAO has 6,45 + 4,50 = 10,95, SALAO 9,00 + 3,00 = 12,00, and the item without
        // a station 2,00.
        const DadosGrafico g = GraficoTerminais(a, true);
        QCOMPARE(g.categorias, lista({"256 BALCAO", "257 SALAO", "Sem terminal"}));
        QCOMPARE(g.valores, (QList<double>{10.95, 12.0, 2.0}));
        QCOMPARE(g.contagem, (QList<double>{2, 2, 1}));

        f.listar = Terminais::Listar::Sintetico;
        const TabelaDados s = rel.Consulta(f);
        // Comanda 12 has items at two stations, so it appears under each. The lines add up to
        // 24,95, the grand total checked below.
        QCOMPARE(coluna(s, "num_comanda"), lista({"12", "12", "16", "15", "12"}));
        QCOMPARE(coluna(s, "vlr_total"), lista({"6,45", "9,00", "2,00", "3,00", "4,50"}));
        const QString sintetico = pdf(rel.Relatorio(f), s);
        QVERIFY(sintetico.contains(QRegularExpression(QStringLiteral("Total Geral: +24,95"))));
        test::comparaGolden(sintetico, QStringLiteral("terminais-sintetico.txt"), arquivoPdf());

        // Widening the period to day 31 brings the quotes into range, yet quote 100001 still does
        // not show up.
        f.dataFin = dia(31);
        QVERIFY(!coluna(rel.Consulta(f), "num_comanda").contains(QStringLiteral("100001")));
        // The name search for stations returns its code under the COD_FUNC column.
        QCOMPARE(coluna(PesquisaNomes(loja->dm(), 1, BuscaNomes::Terminais, QStringLiteral("SA")), "COD_FUNC"),
                 lista({"257"}));
    }

    void produtosVendidos_data()
    {
        QTest::addColumn<int>("listar");
        QTest::addColumn<QTime>("horaIni");
        QTest::addColumn<QTime>("horaFin");
        QTest::addColumn<int>("func");
        QTest::addColumn<QStringList>("descricoes");
        QTest::addColumn<QStringList>("quantidades");
        const QTime meiaNoite(0, 0), fimDoDia(23, 59, 59);
        // func 0 stands for all sellers; the test turns it into the range 1 to 9999.
        QTest::newRow("produtos, o dia todo, vendedores somados")
            << 0 << meiaNoite << fimDoDia << 0 << lista({"ÁGUA MINERAL", "CAFÉ COM LEITE", "PÃO FRANCÊS"})
            << lista({"12345,678", "3,000", "1,500"});
        // 00:00 to 00:00 keeps only what was sold exactly at midnight.
        QTest::newRow("00:00 a 00:00: só a venda da meia-noite")
            << 0 << meiaNoite << meiaNoite << 0 << lista({"ÁGUA MINERAL"}) << lista({"12345,678"});
        // The hour window applies to every day of the period: ending at 22:00 drops two units of
        // CAFÉ COM LEITE.
        QTest::newRow("até 22:00, em todos os dias")
            << 0 << meiaNoite << QTime(22, 0) << 0 << lista({"ÁGUA MINERAL", "CAFÉ COM LEITE", "PÃO FRANCÊS"})
            << lista({"12345,678", "1,000", "1,500"});
        QTest::newRow("um vendedor") << 0 << meiaNoite << fimDoDia << 2 << lista({"CAFÉ COM LEITE"}) << lista({"1,000"});
        QTest::newRow("departamentos")
            << 1 << meiaNoite << fimDoDia << 0 << lista({"BEBIDAS", "PADARIA", "SEM DEPARTAMENTO"})
            << lista({"3,000", "1,500", "12345,678"});
        // A product without a subdepartment is shown under its department, and one without either
        // under "SEM DEPARTAMENTO".
        QTest::newRow("subdepartamentos, o do departamento quando falta")
            << 2 << meiaNoite << fimDoDia << 0 << lista({"BEBIDAS", "PAES", "SEM DEPARTAMENTO"})
            << lista({"3,000", "1,500", "12345,678"});
    }
    void produtosVendidos()
    {
        QFETCH(int, listar);
        QFETCH(QTime, horaIni);
        QFETCH(QTime, horaFin);
        QFETCH(int, func);
        QFETCH(QStringList, descricoes);
        QFETCH(QStringList, quantidades);
        // A seller given by number becomes a range of that seller alone; 0 becomes 1 to 9999.
        ProdutosVendidos::Filtro f{ProdutosVendidos::Listar(listar), dia(1), dia(31), func ? func : 1,
                                   func ? func : 9999, horaIni, horaFin};
        const TabelaDados t = ProdutosVendidos(loja->dm(), 1).Consulta(f);
        QCOMPARE(coluna(t, "DESCRICAO"), descricoes);
        QCOMPARE(coluna(t, "QTDE"), quantidades);
    }

    // The printout as text, and as the receipt printer receives it; a wide
    // quantity widens its line instead of losing digits.
    void produtosVendidosImpressao()
    {
        ProdutosVendidos::Filtro f{ProdutosVendidos::Listar::Produtos, dia(1), dia(31), 1, 9999, QTime(0, 0),
                                   QTime(23, 59, 59)};
        ProdutosVendidos rel(loja->dm(), 1);
        const QStringList texto = ProdutosVendidos::Texto(f, rel.Consulta(f));
        // The 12345,678 quantity fills its column, and the line grows longer instead of the number
        // being cut.
        QVERIFY(texto.contains(QStringLiteral("ÁGUA MINERAL            12345,678 24691,36")));
        // This text is compared with no PDF path, after joining the lines and ending them with a
        // newline.
        test::comparaGolden(texto.join(QLatin1Char('\n')) + QLatin1Char('\n'), QStringLiteral("produtos-vendidos.txt"));

        TConfigGeral geral;
        geral.posprinter_modelo = QStringLiteral("EPSON");
        geral.posprinter_impressora = QStringLiteral("FILE:vendidos.prn");
        TDMImpressao impressao(geral, loja->pasta());
        // It is created before the first Imprime, so the success box is recorded too.
        MensagensRoteiro caixas;
        QVERIFY(rel.Imprime(impressao, f, geral.posprinter_impressora));
        QFile arquivo(QDir(loja->pasta()).filePath(QStringLiteral("vendidos.prn")));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const test::Decodificado lido = test::decodificarPos(arquivo.readAll(), pos::Modelo::EscPosEpson);
        QCOMPARE(lido.erro, QString());
        // Every line of the text must appear whole, followed by a newline, in the decoded receipt.
        for (const QString &linha : texto)
            QVERIFY2(lido.texto.contains(linha + QLatin1Char('\n')), qPrintable(linha));
        // Only the "[CUT" prefix is checked, whatever follows it in the marker.
        QVERIFY(lido.texto.contains(QStringLiteral("[CUT")));

        // Nothing in the period: the box, nothing printed.
        f.dataIni = f.dataFin = dia(20);
        // With an empty period Imprime returns false. The boxes list the success of the earlier
        // call and then the refusal.
        QVERIFY(!rel.Imprime(impressao, f, geral.posprinter_impressora));
        QCOMPARE(caixas.textos(), lista({"Impressão realizada com sucesso!", "Nenhum item para ser impresso."}));
    }

    void listaImpressoras_data()
    {
        QTest::addColumn<bool>("forcar");
        QTest::addColumn<QString>("pos");
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<bool>("registro");
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<int>("selecionada");
        // With forcar set and a receipt port given, only that port is offered.
        QTest::newRow("força a de recibos") << true << QStringLiteral("COM3") << QStringLiteral("BAR") << true
                                            << lista({"COM3"}) << 0;
        // With forcar set but no receipt port, the registered printers are offered and the station
        // default BAR is selected.
        QTest::newRow("força, sem a de recibos: o cadastro") << true << QString() << QStringLiteral("BAR") << true
                                                             << lista({"COZINHA", "BAR"}) << 1;
        QTest::newRow("a padrão da estação") << false << QStringLiteral("COM3") << QStringLiteral("BAR") << true
                                             << lista({"COZINHA", "BAR"}) << 1;
        // A default that is not registered selects the first entry.
        QTest::newRow("padrão ausente: a primeira") << false << QString() << QStringLiteral("X") << true
                                                    << lista({"COZINHA", "BAR"}) << 0;
        // With nothing registered the list is empty and selecionada is -1.
        QTest::newRow("cadastro vazio") << false << QString() << QString() << false << QStringList() << -1;
    }
    void listaImpressoras()
    {
        QFETCH(bool, forcar);
        QFETCH(QString, pos);
        QFETCH(QString, padrao);
        QFETCH(bool, registro);
        QFETCH(QStringList, nomes);
        QFETCH(int, selecionada);
        // The two printers are inserted in this order, and the list returns them in it: COZINHA,
        // then BAR.
        if (registro)
            loja->sql(QStringLiteral("INSERT INTO CMD_IMPRESSAO (DESCRICAO, PORTA_IMPRESSAO) VALUES ('C', 'COZINHA'), "
                                     "('B', 'BAR')"));
        TConfigGeral c;
        c.ForcarEscPos = forcar;
        c.posprinter_impressora = pos;
        c.impressora_padrao = padrao;
        const ProdutosVendidos::Impressoras l = ProdutosVendidos::ListaImpressoras(loja->dm(), c);
        QCOMPARE(l.nomes, nomes);
        QCOMPARE(l.selecionada, selecionada);
    }

private:
    // Stations 256 and 257; comanda 15 at 257, comanda 16 without a
    // station, the second item of comanda 12 at 257.
    void preparaTerminais()
    {
        loja->sql(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA, CHK_ATIVO) VALUES "
                                 "(256, 'BALCAO', 1, 'T'), (257, 'SALAO', 1, 'T')"));
        // Comanda 15's items and the second item of comanda 12 move to SALAO. The other items keep
        // the stations from the sales data, which show up as BALCAO.
        loja->sql(QStringLiteral("UPDATE CMD_ITEM SET TERMINAL = 257 WHERE NUM_COMANDA = 15 OR (NUM_COMANDA = 12 "
                                 "AND NUM_ITEM = 2)"));
        // Comanda 16 has its station cleared, so it falls under "Sem terminal" and outside any
        // starting station above 0.
        loja->sql(QStringLiteral("UPDATE CMD_ITEM SET TERMINAL = NULL WHERE NUM_COMANDA = 16"));
    }
};

// QTEST_MAIN runs every private slot of TstRelatorios2. The moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TstRelatorios2)
#include "tst_relatorios2.moc"
