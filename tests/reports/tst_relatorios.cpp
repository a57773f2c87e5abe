// Every report of the first part on a small shop, on each engine: the rows
// of its query and its pages read back from the PDF with pdftotext; the
// receipt list and QR codes through the ESC/POS bytes; the DAV page.
#include "Cancelamentos.h"
#include "ComandasAbertas.h"
#include "DecodificadorPos.h"
#include "Error.h"
#include "ImprimeDav.h"
#include "LojaRelatorios.h"
#include "MensagensRoteiro.h"
#include "Orcamentos.h"
#include "PaginaPadrao.h"
#include "pos/QrCodeImagem.h"
#include "RastreamentoComanda.h"
#include "RelPadrao.h"
#include "uDMImpressao.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace quelvo;
using quelvo::test::LojaRelatorios;
using quelvo::test::MensagensRoteiro;

using quelvo::test::coluna;
using quelvo::test::lista;

// Each test slot runs against its own LojaRelatorios: init builds it and cleanup frees it. Rows
// that one slot inserts, such as the extra quote in orcamentosLayouts, never reach the next slot.
class TstRelatorios : public QObject
{
    Q_OBJECT

private:
    // Qt Test calls init and cleanup around every test function and every data row, so a
    // data-driven slot starts from the same shop on each of its rows.
    std::unique_ptr<LojaRelatorios> loja;

    // Every pdf() call in one slot writes to this same path, so each report overwrites the
    // previous one; comparaGolden is handed the path together with the text.
    QString arquivoPdf() { return QDir(loja->pasta()).filePath(QStringLiteral("relatorio.pdf")); }
    // The assertions below search the text with regular expressions such as "Total +15,45", where
    // " +" absorbs however many spaces the extraction leaves between columns.
    QString pdf(const RelatorioBandas &r, const TabelaDados &d) { return test::textoPdf(r, d, arquivoPdf()); }

private slots:
    void init() { loja = std::make_unique<LojaRelatorios>(); }
    void cleanup() { loja.reset(); }

    // Comanda 12 in March: both documents, every item in every state, by
    // document; one "Comanda" heading, each document's heading once.
    void rastreamento()
    {
        // The shop name is the heading text; the print time comes from the fixture's static
        // impressoEm() and not from the caller.
        RastreamentoComanda rel(loja->dm(), QStringLiteral("PADARIA SÃO JOÃO"), LojaRelatorios::impressoEm());
        // Comanda 12 from day 1 to day 31 gives four rows across its two documents. Product 20
        // appears twice: once at 10:02 in the open document, and once at 18:31 in the settled one,
        // which is the only row with CMD_BAIXADA "SIM".
        const TabelaDados t = rel.Consulta(12, LojaRelatorios::dia(1), LojaRelatorios::dia(31));
        QCOMPARE(coluna(t, "COD_PROD"), lista({"10", "20", "30", "20"}));
        // Product 30 is the cancelled item; it stays in the list, marked "SIM", instead of being
        // filtered out.
        QCOMPARE(coluna(t, "ITEM_CANCELADO"), lista({"NÃO", "NÃO", "SIM", "NÃO"}));
        QCOMPARE(coluna(t, "CMD_BAIXADA"), lista({"NÃO", "NÃO", "NÃO", "SIM"}));
        QCOMPARE(coluna(t, "ITEM_HORA"), lista({"10:01:00", "10:02:00", "10:03:00", "18:31:00"}));
        const QString texto =
            pdf(rel.Relatorio(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")), t);
        // Both documents share the number 12 but the comanda heading appears once, while the
        // cancellation heading appears once per document, hence 2.
        QCOMPARE(texto.count(QStringLiteral("Comanda 12")), 1);
        QCOMPARE(texto.count(QStringLiteral("Responsável Cancelamento")), 2);
        test::comparaGolden(texto, QStringLiteral("rastreamento.txt"), arquivoPdf());

        // Both ends of the period count; a period that ends before it starts has no row.
        QCOMPARE(rel.Consulta(12, LojaRelatorios::dia(3), LojaRelatorios::dia(3)).quantidadeLinhas(), 1);
        // Day 1 alone keeps the three morning items, and day 3 alone keeps the 18:31 one, so 3 + 1
        // covers all four rows with both ends inclusive.
        QCOMPARE(rel.Consulta(12, LojaRelatorios::dia(1), LojaRelatorios::dia(1)).quantidadeLinhas(), 3);
        // A reversed period yields an empty table rather than an error.
        QVERIFY(rel.Consulta(12, LojaRelatorios::dia(3), LojaRelatorios::dia(1)).vazia());
    }

    // Open comandas from the highest number down; cancelled items, settled
    // documents, documents with a coupon and cancelled comandas stay out.
    void comandasAbertas()
    {
        ComandasAbertas rel(loja->dm(), QStringLiteral("PADARIA SÃO JOÃO"), LojaRelatorios::impressoEm());
        // The range 1 to 999999999 covers every comanda number; the rows come from the highest
        // number down, so 15 precedes 12.
        const TabelaDados t = rel.Consulta(1, 999999999);
        QCOMPARE(coluna(t, "NUM_COMANDA"), lista({"15", "12", "12"}));
        QCOMPARE(coluna(t, "COD_PROD"), lista({"5", "10", "20"}));
        // Quantities carry three decimals and totals two, both with a comma as the decimal
        // separator.
        QCOMPARE(coluna(t, "QTDE"), lista({"1,500", "0,500", "2,000"}));
        // Comanda 12's two items add up to 6,45 + 9,00 = 15,45, the total that the PDF check below
        // looks for.
        QCOMPARE(coluna(t, "TOTAL"), lista({"3,00", "6,45", "9,00"}));
        QCOMPARE(coluna(t, "STATUS"), lista({"ABERTA", "ABERTA", "ABERTA"}));
        // Both bounds apply: 13 to 20 keeps 15 and drops 12.
        QCOMPARE(coluna(rel.Consulta(13, 20), "NUM_COMANDA"), lista({"15"}));
        const QString texto = pdf(rel.Relatorio(), t);
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Total +15,45"))));
        QVERIFY(!texto.contains(EnderecoWebFabricante));
        test::comparaGolden(texto, QStringLiteral("comandas-abertas.txt"), arquivoPdf());
    }

    // The receipt list and the QR codes, as the printer receives them.
    void comandasAbertasRecibo()
    {
        ComandasAbertas rel(loja->dm(), QString(), LojaRelatorios::impressoEm());
        const TabelaDados t = rel.Consulta(1, 999999999);
        // With the EPSON model and a "FILE:" port, the printer output is written to recibo.prn in
        // the shop's folder, which is read back below.
        TConfigGeral geral;
        geral.posprinter_modelo = QStringLiteral("EPSON");
        geral.posprinter_impressora = QStringLiteral("FILE:recibo.prn");
        TDMImpressao impressao(geral, loja->pasta());
        // LinhasImpressao turns the query rows into receipt lines, and Imprime sends them; true
        // means the printing went through.
        QVERIFY(ComandasAbertas::Imprime(impressao, ComandasAbertas::LinhasImpressao(t)));
        QFile arquivo(QDir(loja->pasta()).filePath(QStringLiteral("recibo.prn")));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        // decodificarPos turns the ESC/POS bytes back into text with bracketed markers such as
        // [BOLD ON]. An empty erro means the whole stream was understood.
        const test::Decodificado lido = test::decodificarPos(arquivo.readAll(), pos::Modelo::EscPosEpson);
        QCOMPARE(lido.erro, QString());
        // On failure the whole decoded receipt is printed, which shows how the heading was
        // actually padded.
        QVERIFY2(
            lido.texto.contains(QStringLiteral("[BOLD ON]        IMPRESSÃO DE COMANDA        [BOLD OFF]")),
            qPrintable(lido.texto));
        QVERIFY(lido.texto.contains(QStringLiteral("[BOLD ON]Comanda: 15  02/03/2026 09:15:00[BOLD OFF]")));
        // Item lines read code-description, then the three-decimal quantity, padded with spaces to
        // a fixed width and ended by a newline.
        QVERIFY(lido.texto.contains(QStringLiteral("5-ÁGUA MINERAL   1,500        \n")));
        QVERIFY(lido.texto.contains(QStringLiteral("10-PÃO FRANCÊS   0,500        \n")));
        // The printed order follows the query's order, highest comanda first.
        QVERIFY(lido.texto.indexOf(QStringLiteral("Comanda: 15")) <
                lido.texto.indexOf(QStringLiteral("Comanda: 12")));

        // Without the receipt printer: the box, nothing printed.
        MensagensRoteiro caixas;
        // An empty configuration has no receipt port. The MensagensRoteiro built just above
        // records the box that Imprime shows instead of printing.
        TDMImpressao semImpressora({}, loja->pasta());
        // The list is not empty, so the false result comes together with the missing-port message
        // checked next.
        QVERIFY(!ComandasAbertas::Imprime(semImpressora, {QStringLiteral("x")}));
        QCOMPARE(
            caixas.textos(),
            QStringList{QStringLiteral(
                "Preencha a porta de impressão, na seção: \"POSPRINTER\" na propriedade: \"impressora\". ")});
    }

    // One QR code per page of a comanda: with one item a page, comanda 12
    // takes two; the codes decode to the compact JSON.
    void qrCodes_data()
    {
        // limite is the largest number of items on one QR page.
        QTest::addColumn<int>("limite");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("25 por página")
            << 25
            << lista({R"({"cmd":"15","pag":"1","itens":[{"p":"5","q":"1.5"}]})",
                      R"({"cmd":"12","pag":"1","itens":[{"p":"10","q":"0.5"},{"p":"20","q":"2"}]})"});
        // Comanda 12 has exactly two items, so a limit of 2 still fits it on one page: the limit
        // is inclusive.
        QTest::newRow("2 por página, exatamente")
            << 2
            << lista({R"({"cmd":"15","pag":"1","itens":[{"p":"5","q":"1.5"}]})",
                      R"({"cmd":"12","pag":"1","itens":[{"p":"10","q":"0.5"},{"p":"20","q":"2"}]})"});
        // With one item a page, comanda 12 splits into pag 1 and pag 2, and each page gets its own
        // code. Quantities go into the JSON with a point and without trailing zeros: 0,500 becomes
        // "0.5" and 2,000 becomes "2".
        QTest::newRow("1 por página") << 1
                                      << lista({R"({"cmd":"15","pag":"1","itens":[{"p":"5","q":"1.5"}]})",
                                                R"({"cmd":"12","pag":"1","itens":[{"p":"10","q":"0.5"}]})",
                                                R"({"cmd":"12","pag":"2","itens":[{"p":"20","q":"2"}]})"});
        // A limit of zero gives exactly the same pages as a limit of 1.
        QTest::newRow("zero: uma linha por página")
            << 0
            << lista({R"({"cmd":"15","pag":"1","itens":[{"p":"5","q":"1.5"}]})",
                      R"({"cmd":"12","pag":"1","itens":[{"p":"10","q":"0.5"}]})",
                      R"({"cmd":"12","pag":"2","itens":[{"p":"20","q":"2"}]})"});
    }
    void qrCodes()
    {
        QFETCH(int, limite);
        QFETCH(QStringList, esperado);
        ComandasAbertas rel(loja->dm(), QString(), LojaRelatorios::impressoEm());
        const TabelaDados t = rel.Consulta(1, 999999999);
        TConfigGeral geral;
        geral.posprinter_modelo = QStringLiteral("EPSON");
        geral.posprinter_impressora = QStringLiteral("FILE:qr.prn");
        TDMImpressao impressao(geral, loja->pasta());
        // LinhasQrCode builds tagged lines for the printer, with <n>…</n> around each comanda's
        // heading.
        const QStringList linhas = ComandasAbertas::LinhasQrCode(t, limite);
        QVERIFY(linhas.contains(QStringLiteral("<n>Comanda: 12  01/03/2026 10:00:00 - R$6,45</n>")));
        QVERIFY(ComandasAbertas::Imprime(impressao, linhas));
        QFile arquivo(QDir(loja->pasta()).filePath(QStringLiteral("qr.prn")));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const test::Decodificado lido = test::decodificarPos(arquivo.readAll(), pos::Modelo::EscPosEpson);
        QCOMPARE(lido.erro, QString());
        QStringList json;
        // Each code appears in the decoded text as [QR DATA <base64>]. The base64 alphabet has no
        // ']', so the capture stops at the marker's end.
        const QRegularExpression qr(QStringLiteral(R"(\[QR DATA ([^\]]*)\])"));
        for (auto m = qr.globalMatch(lido.texto); m.hasNext();)
            json << QString::fromUtf8(QByteArray::fromBase64(m.next().captured(1).toLatin1()));
        // The decoded payloads must come out in the order the pages were printed.
        QCOMPARE(json, esperado);
    }

    // The same payload as a picture, read by an independent decoder.
    void qrCodeImagemZbar()
    {
        // JsonPagina takes the comanda, the page number and (product, quantity) pairs; the base64
        // wrapping matches what the printed codes carry.
        const QString dados = CodificarBase64(ComandasAbertas::JsonPagina(
            QStringLiteral("12"), 1, {{QStringLiteral("10"), QStringLiteral("0.5")}}));
        const QImage imagem = pos::imagemQrCode(dados, 6);
        const QString arquivo = QDir(loja->pasta()).filePath(QStringLiteral("qr.png"));
        QVERIFY(imagem.save(arquivo));
        QProcess z;
        // zbarimg has to be on the PATH. -q silences its status lines and --raw prints only the
        // decoded data.
        z.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), arquivo});
        // waitForFinished returns false if the process did not start or did not end within 30
        // seconds.
        QVERIFY(z.waitForFinished(30000));
        // trimmed removes the newline that zbarimg appends before the base64 is decoded.
        QCOMPARE(QString::fromLatin1(QByteArray::fromBase64(z.readAllStandardOutput().trimmed())),
                 QStringLiteral(R"({"cmd":"12","pag":"1","itens":[{"p":"10","q":"0.5"}]})"));
    }

    // Whole cancelled comandas with all their items; items cancelled one by
    // one; totals per day, per comanda and for the period.
    void cancelamentos()
    {
        Cancelamentos rel(loja->dm(), QStringLiteral("ESTAÇÃO"), LojaRelatorios::impressoEm());
        // value_or(0) turns an absent answer into 0, which fails the comparison with 18.
        QCOMPARE(rel.MaiorComanda().value_or(0), 18);
        // The filter text is given ready-made and is only printed in the heading.
        const QString filtro = QStringLiteral("Período: 01/03/2026 a 31/03/2026  Comanda: 1 a 99999999");
        // PorComandas lists whole cancelled comandas: 17 and 18, both cancelled by the same
        // manager.
        const TabelaDados c = rel.Consulta(Cancelamentos::Tipo::PorComandas, LojaRelatorios::dia(1),
                                           LojaRelatorios::dia(31), 1, 99999999);
        QCOMPARE(coluna(c, "NUM_COMANDA"), lista({"17", "18"}));
        QCOMPARE(coluna(c, "TOTAL"), lista({"17,40", "4,00"}));
        QCOMPARE(coluna(c, "NOME"), lista({"CARLA GERENTE", "CARLA GERENTE"}));
        const QString porComandas =
            pdf(rel.Relatorio(Cancelamentos::Tipo::PorComandas, filtro, QString()), c);
        // Both comandas fall on one day: 17,40 + 4,00 = 21,40.
        QVERIFY(porComandas.contains(QRegularExpression(QStringLiteral("Total dia +21,40"))));
        test::comparaGolden(porComandas, QStringLiteral("cancelamentos-comandas.txt"), arquivoPdf());

        // PorItens also lists the single cancelled item of comanda 12, which is not cancelled as a
        // whole. Comanda 17's two items, 12,90 + 4,50, add up to its whole-comanda total of 17,40.
        const TabelaDados i = rel.Consulta(Cancelamentos::Tipo::PorItens, LojaRelatorios::dia(1),
                                           LojaRelatorios::dia(31), 1, 99999999);
        QCOMPARE(coluna(i, "NUM_COMANDA"), lista({"12", "17", "17", "18"}));
        QCOMPARE(coluna(i, "TOTAL"), lista({"7,00", "12,90", "4,50", "4,00"}));
        // The third argument is the company line of the heading; the PorComandas report above got
        // an empty one.
        const QString porItens = pdf(
            rel.Relatorio(Cancelamentos::Tipo::PorItens, filtro, QStringLiteral("PADARIA SÃO JOÃO LTDA")), i);
        // The grand total is 7,00 + 12,90 + 4,50 + 4,00 = 28,40.
        QVERIFY(porItens.contains(QRegularExpression(QStringLiteral("Total Geral +28,40"))));
        test::comparaGolden(porItens, QStringLiteral("cancelamentos-itens.txt"), arquivoPdf());

        // The number range.
        QCOMPARE(coluna(rel.Consulta(Cancelamentos::Tipo::PorComandas, LojaRelatorios::dia(1),
                                     LojaRelatorios::dia(31), 18, 18),
                        "NUM_COMANDA"),
                 lista({"18"}));
    }

    void orcamentosLinhas_data()
    {
        QTest::addColumn<int>("filtrar");
        QTest::addColumn<QString>("cliIni");
        QTest::addColumn<QStringList>("comandas");
        QTest::addColumn<QStringList>("produtos");
        // filtrar 0 takes settled and open quotes together. A starting customer of "0" keeps
        // 100002, the quote without a customer.
        QTest::newRow("baixados/abertos, sem cliente incluído")
            << 0 << QStringLiteral("0") << lista({"100001", "100002"}) << lista({"10", "30"});
        // Starting the customer range at 1 drops the quote without a customer.
        QTest::newRow("cliente inicial 1 deixa de fora o sem cliente")
            << 0 << QStringLiteral("1") << lista({"100001"}) << lista({"10"});
        QTest::newRow("apenas abertos") << 1 << QStringLiteral("0") << lista({"100001"}) << lista({"10"});
        QTest::newRow("apenas baixados") << 2 << QStringLiteral("0") << lista({"100002"}) << lista({"30"});
        // A cancelled quote comes with all of its items.
        QTest::newRow("cancelados, com todos os itens")
            << 3 << QStringLiteral("0") << lista({"100003"}) << lista({"5"});
    }
    void orcamentosLinhas()
    {
        QFETCH(int, filtrar);
        QFETCH(QString, cliIni);
        QFETCH(QStringList, comandas);
        QFETCH(QStringList, produtos);
        Orcamentos::Filtro f;
        f.filtrar = Orcamentos::Filtrar(filtrar);
        // The number and the original text go in together. The condominio tests show "0" and "00"
        // giving the same number but different rows.
        f.cliIni = cliIni.toInt();
        f.textoCliIni = cliIni;
        f.dataIni = LojaRelatorios::dia(1);
        f.dataFin = LojaRelatorios::dia(31);
        // A temporary report object is enough here, because only the query is checked.
        const TabelaDados t = Orcamentos(loja->dm(), LojaRelatorios::impressoEm()).Consulta(f);
        QCOMPARE(coluna(t, "num_comanda"), comandas);
        QCOMPARE(coluna(t, "cod_prod"), produtos);
    }

    // The six layouts on every quote of March, cancelled ones too.
    void orcamentosLayouts_data()
    {
        QTest::addColumn<int>("agrupar");
        QTest::addColumn<int>("listar");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QString>("total");
        // agrupar selects comanda (0), employee (1) or customer (2); listar selects analytic (0)
        // or synthetic (1). The extra quote added in the test below is part of every total.
        QTest::newRow("comanda analítico") << 0 << 0 << QStringLiteral("orcamentos-comanda-analitico.txt")
                                           << QStringLiteral("Total Geral: +59,70");
        QTest::newRow("comanda sintético") << 0 << 1 << QStringLiteral("orcamentos-comanda-sintetico.txt")
                                           << QStringLiteral("Total Geral: +59,70");
        QTest::newRow("funcionário analítico")
            << 1 << 0 << QStringLiteral("orcamentos-funcionario-analitico.txt")
            << QStringLiteral("Total do Funcionário: +21,00");
        QTest::newRow("funcionário sintético")
            << 1 << 1 << QStringLiteral("orcamentos-funcionario-sintetico.txt")
            << QStringLiteral("Total do Funcionário: +21,00");
        QTest::newRow("cliente analítico") << 2 << 0 << QStringLiteral("orcamentos-cliente-analitico.txt")
                                           << QStringLiteral("Total do Cliente: +38,70");
        QTest::newRow("cliente sintético") << 2 << 1 << QStringLiteral("orcamentos-cliente-sintetico.txt")
                                           << QStringLiteral("Total Geral: +59,70");
    }
    void orcamentosLayouts()
    {
        QFETCH(int, agrupar);
        QFETCH(int, listar);
        QFETCH(QString, golden);
        QFETCH(QString, total);
        // One more open quote of the customer, so that "Por Cliente" merges products.
        const int q =
            loja->nota(100004, "D", LojaRelatorios::dia(6), QTime(9, 0), "F", 0, "F", 0, 7, "JOSÉ DA SILVA");
        // The item is attached to the new quote through the key q that nota returned.
        loja->item(q, 100004, 1, 10, "2", "12.9", "25.8", QTime(9, 1), 1);
        Orcamentos::Filtro f;
        f.agrupar = Orcamentos::Agrupar(agrupar);
        f.listar = Orcamentos::Listar(listar);
        f.dataIni = LojaRelatorios::dia(1);
        f.dataFin = LojaRelatorios::dia(31);
        Orcamentos rel(loja->dm(), LojaRelatorios::impressoEm());
        const TabelaDados t = rel.Consulta(f);
        const QString texto = pdf(rel.Relatorio(f), t);
        // The first matching total line is enough. For the employee and customer groupings it is
        // the first group's subtotal.
        QVERIFY2(texto.contains(QRegularExpression(total)), qPrintable(texto));
        test::comparaGolden(texto, golden, arquivoPdf());
    }

    // The DAV page: the statement, the shop, the customer (with the address
    // only when asked), the items with their observation line, the cancelled
    // item shown and left out of the total.
    void dav_data()
    {
        QTest::addColumn<bool>("completo");
        QTest::newRow("sem endereço") << false;
        QTest::newRow("cliente completo") << true;
    }
    void dav()
    {
        QFETCH(bool, completo);
        // completo decides whether the customer's address is printed.
        ImprimeDav dav(loja->dm(), 1, completo);
        // Imprimir returns an empty result when there is nothing to print. Otherwise it carries
        // the banded report and its data.
        const auto r = dav.Imprimir(100001);
        QVERIFY(r);
        // Both items are listed, and the second one is cancelled.
        QCOMPARE(coluna(r->dados, "CANCELADO"), lista({"NÃO", "SIM"}));
        const QString texto = pdf(r->relatorio, r->dados);
        // The total of 12,90 counts only the item that is not cancelled.
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Total +12,90"))));
        QVERIFY(texto.contains(QStringLiteral("OBS: SEM SAL")));
        // The address appears exactly when completo is set.
        QCOMPARE(texto.contains(QStringLiteral("RUA DAS FLORES")), completo);
        test::comparaGolden(texto, completo ? QStringLiteral("dav-completo.txt") : QStringLiteral("dav.txt"),
                            arquivoPdf());

        // Nothing for a settled quote, a comanda, an unknown number.
        QVERIFY(!dav.Imprimir(100002));
        QVERIFY(!dav.Imprimir(12));
        QVERIFY(!dav.Imprimir(999));
    }

    // The generic builders: names from the schema only, values bound, their
    // messages.
    void consultasGenericas()
    {
        RelPadrao rel(loja->dm(), 1);
        MensagensRoteiro caixas;
        // From 1 to 20 in descending code order this gives 20, 10 and 5; product 30 falls outside
        // the range.
        const auto produtos = rel.PesquisaPadrao(QStringLiteral("PRODUTO"), QStringLiteral("COD_PROD"), 1, 20,
                                                 QStringLiteral("COD_PROD DESC"));
        QVERIFY(produtos);
        QCOMPARE(coluna(*produtos, "DESCRICAO"), lista({"CAFÉ COM LEITE", "PÃO FRANCÊS", "ÁGUA MINERAL"}));
        // A starting code of 0 is refused and shows the first message of the list checked below.
        QVERIFY(!rel.PesquisaEmpresa(QStringLiteral("PRODUTO"), QStringLiteral("COD_PROD"), 0, 20,
                                     QStringLiteral("COD_PROD")));
        // An empty customer range shows the "Nenhum registro" box and returns nothing.
        QVERIFY(!rel.PesquisaCliente(100, 200, QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("T"),
                                     QStringLiteral("F"), QStringLiteral("NOME")));
        // An empty starting text is refused and shows the third message.
        QVERIFY(!rel.pesquisaPromocao(QStringLiteral("PRODUTO"), QStringLiteral("DESCRICAO"), QString(),
                                      QStringLiteral("Z"), QStringLiteral("DESCRICAO")));
        // "is null" is accepted as the condition, while "IS NULL OR 1=1" below throws. The
        // condition is checked against accepted forms, not copied into the statement.
        const auto funcionarios =
            rel.PesquisaFuncionario(1, 9, QStringLiteral("is null"), QStringLiteral("C.NOME DESC"));
        QVERIFY(funcionarios);
        QCOMPARE(coluna(*funcionarios, "NOME"), lista({"CARLA GERENTE", "BRUNO", "ANA"}));
        const auto promocao =
            rel.pesquisaPromocao(QStringLiteral("PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("B"),
                                 QStringLiteral("D"), QStringLiteral("COD_PROD"));
        QVERIFY(promocao);
        QCOMPARE(coluna(*promocao, "COD_PROD"), lista({"20"}));
        // The messages come in the order of the failing calls, and the calls that succeed add
        // none.
        QCOMPARE(caixas.textos(), lista({"Informe um valor maior que zero para código inicial! ",
                                         "Informação!\rNenhum registro encontrado entre [ 100 e 200 ]",
                                         "Informe um valor diferente de vazio para código inicial! "}));
        // Names outside the schema never reach the statement.
        for (const auto &[tabela, campo, ordem] :
             {std::tuple{"PRODUTO; DROP TABLE LOJA", "COD_PROD", "COD_PROD"},
              {"PRODUTO", "COD_PROD)--", "COD_PROD"},
              {"PRODUTO", "COD_PROD", "1; DELETE FROM PRODUTO"}})
            QVERIFY_THROWS_EXCEPTION(Error, rel.PesquisaEmpresa(QString::fromLatin1(tabela),
                                                                QString::fromLatin1(campo), 1, 2,
                                                                QString::fromLatin1(ordem)));
        // A condition with more than the accepted form raises Error instead of running.
        QVERIFY_THROWS_EXCEPTION(
            Error, rel.PesquisaFuncionario(1, 9, QStringLiteral("IS NULL OR 1=1"), QStringLiteral("NOME")));
        QCOMPARE(rel.Caption_MargMark(), QStringLiteral("Margem"));
    }
};

// QTEST_MAIN runs every private slot in declaration order. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
