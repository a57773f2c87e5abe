// Product kits without a window: search, renaming, the price alert,
// replication and price maintenance, on the run's engine.
#include "Textos.h"
#include "Autentica.h"
#include "BancoTeste.h"
#include "Error.h"
#include "KitProdutos.h"
#include "LancamentoComanda.h"
#include "uDMTULMA.h"

#include <QThread>
#include <QtTest>

#include <memory>

using namespace quelvo;
using quelvo::test::textos;
using quelvo::test::BancoTeste;

namespace {


const QDate Hoje(2026, 5, 10);

struct Kit
{
    int numero;
    const char *tipo;
    const char *nome;
    const char *baixa;
    const char *cancelado;
    struct Item
    {
        int codProd;
        const char *qtde;
        const char *preco;
        const char *cancelado = "F";
    };
    QList<Item> itens;
};

// Kits of store 1; product 11 is on promotion today (8.50, now 7.90), 13
// costs 30.004 (30.00 in cents).
const QList<Kit> Kits = {
    {2000001, "K", "CESTA BASICA", "F", "F", {{10, "2", "20"}, {11, "1", "8.5"}, {13, "1", "30"}, {12, "1", "1", "T"}}},
    {2000002, "T", "CESTA TEMPORARIA", "F", "F", {{11, "1", "8.5"}}},
    {2000003, "K", "CESTA VENDIDA", "T", "F", {{10, "1", "19"}}},
    {2000004, "K", "CESTA CANCELADA 50%", "F", "T", {{10, "1", "18"}}},
};

} // namespace

class TestKitProdutos : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;
    QDateTime m_agora;

    KitProdutos kits() { return KitProdutos(*m_dm, 1, [this] { return m_agora; }); }
    QVariant um(const QString &sql, const QVariantList &binds = {})
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(sql, binds);
        return q.next() ? q.value(0) : QVariant();
    }
    int documento(int numero)
    {
        return um(QStringLiteral("SELECT DOCUMENTO FROM CMD_NOTA WHERE NUM_COMANDA = ?"), {numero}).toInt();
    }
    // "product quantity price total" of a kit's items, by item number.
    QStringList itens(int numero)
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COD_PROD, VLR_QTDE, VLR_PRECO, VLR_TOTAL FROM CMD_ITEM "
                                                           "WHERE NUM_COMANDA = ? ORDER BY NUM_ITEM"),
                                            {numero});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.value(0).toString(), Valor::deBanco(q.value(1)).texto(3, QLatin1Char('.')),
                            Valor::deBanco(q.value(2)).texto(2, QLatin1Char('.')),
                            Valor::deBanco(q.value(3)).texto(2, QLatin1Char('.')));
        return out;
    }
    // Whether every item and the header of the kit carry the digest they should.
    void verificaDigestos(int numero)
    {
        const int doc = documento(numero);
        const double nota = um(QStringLiteral("SELECT AUTENTICA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {doc}).toDouble();
        QVERIFY(nota > 0);
        QCOMPARE(AutenticaCmdNota(*m_dm, doc), nota);
        ResultadoSql q = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT NUM_ITEM, AUTENTICA FROM CMD_ITEM WHERE DOCUMENTO = ? ORDER BY NUM_ITEM"), {doc});
        QVERIFY(q.size() > 0);
        while (q.next()) {
            QVERIFY(q.value(1).toDouble() > 0);
            QCOMPARE(AutenticaCmdItem(*m_dm, doc, q.value(0).toInt()), q.value(1).toDouble());
        }
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_dm->ExecutaSQL(
            QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, FLG_UNIDADE_VENDA, "
                           "FLG_TIPO_PRODUTO, VLR_PRECO, VLR_PRECO_PROMOCAO, DATA_PROM_INICIAL, DATA_PROM_FINAL) VALUES "
                           "(10, 1, 'ARROZ 5KG', 'T', 'UN', 'V', 20, NULL, NULL, NULL), "
                           "(11, 1, 'FEIJAO CARIOCA', 'T', 'UN', 'V', 8.5, 7.9, ?, ?), "
                           "(12, 1, 'OLEO', 'T', 'UN', 'V', 6, NULL, NULL, NULL), "
                           "(13, 1, 'AZEITE', 'T', 'UN', 'V', 30.004, NULL, NULL, NULL)"),
            {QDateTime(Hoje.addDays(-1), QTime(9, 0)), QDateTime(Hoje.addDays(1), QTime(0, 0))});
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }
    void init()
    {
        m_agora = QDateTime(Hoje, QTime(12, 0));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_NOTA"));
        for (const Kit &k : Kits) {
            ResultadoSql q = m_dm->ExecutaSQL_2(
                m_dm->dialect().insertReturningIdentity(
                    QStringLiteral("CMD_NOTA"),
                    {QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                     QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CHK_BAIXA"),
                     QStringLiteral("CHK_CANCELADO"), QStringLiteral("CONTATO"), QStringLiteral("COO"),
                     QStringLiteral("ECF"), QStringLiteral("CER"), QStringLiteral("CUPOM"), QStringLiteral("COO_CUPOM"),
                     QStringLiteral("COD_FUNC")},
                    QStringLiteral("DOCUMENTO")),
                {k.numero, QString::fromLatin1(k.tipo), 1, QDateTime(Hoje.addDays(-30), QTime(0, 0)),
                 QDateTime(Hoje.addDays(-30), QTime(10, 0)), QString::fromLatin1(k.baixa),
                 QString::fromLatin1(k.cancelado), QString::fromLatin1(k.nome), 55, 2, 3, 9, 77, 42});
            QVERIFY(q.next());
            const int doc = q.value(0).toInt();
            int n = 0;
            for (const Kit::Item &i : k.itens) {
                const Valor qtde = *Valor::deTexto(QString::fromLatin1(i.qtde));
                const Valor preco = *Valor::deTexto(QString::fromLatin1(i.preco));
                m_dm->ExecutaSQL(
                    QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, VLR_QTDE, "
                                   "VLR_PRECO, VLR_TOTAL, CHK_BAIXA, CHK_CANCELADO, COO, ECF, CER, COD_VEND) "
                                   "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 55, 2, 3, 42)"),
                    {doc, k.numero, ++n, i.codProd, qtde.paraBanco(), preco.paraBanco(), preco.vezes(qtde).paraBanco(),
                     QString::fromLatin1(k.baixa), QString::fromLatin1(i.cancelado)});
            }
        }
    }

    void pesquisa_data()
    {
        QTest::addColumn<int>("por");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("achados");
        const auto P = [](PesquisaKit p) { return static_cast<int>(p); };
        // Sold kits are listed (the screen refuses them), cancelled ones not.
        QTest::newRow("name") << P(PesquisaKit::Nome) << QString::fromUtf8("cesta")
                              << textos({"2000001 K CESTA BASICA 78.50 ", "2000002 T CESTA TEMPORARIA 8.50 ",
                                             "2000003 K CESTA VENDIDA 19.00 "});
        QTest::newRow("name, % is a plain character") << P(PesquisaKit::Nome) << QString::fromUtf8("50%") << textos({});
        QTest::newRow("blank") << P(PesquisaKit::Nome) << QString::fromUtf8("  ") << textos({});
        QTest::newRow("description: permanent kits only")
            << P(PesquisaKit::DescricaoProduto) << QString::fromUtf8("feij") << textos({"2000001 K CESTA BASICA 78.50 11 - FEIJAO CARIOCA"});
        QTest::newRow("description: a cancelled item is not the kit's")
            << P(PesquisaKit::DescricaoProduto) << QString::fromUtf8("OLEO") << textos({});
        QTest::newRow("code: both types, punctuation dropped")
            << P(PesquisaKit::CodigoProduto) << QString::fromUtf8("1-1")
            << textos({"2000001 K CESTA BASICA 78.50 11 - FEIJAO CARIOCA",
                           "2000002 T CESTA TEMPORARIA 8.50 11 - FEIJAO CARIOCA"});
        QTest::newRow("code: not a number") << P(PesquisaKit::CodigoProduto) << QString::fromUtf8("abc") << textos({});
    }
    void pesquisa()
    {
        QFETCH(int, por);
        QFETCH(QString, valor);
        QFETCH(QStringList, achados);
        QStringList obtidos;
        for (const KitEncontrado &k : kits().Pesquisa(static_cast<PesquisaKit>(por), valor))
            obtidos << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(k.numComanda)
                           .arg(k.tipoDoc, k.contato, k.total.texto(2, QLatin1Char('.')), k.descricao);
        QCOMPARE(obtidos, achados);
    }

    void itensERenomeia()
    {
        KitProdutos k = kits();
        const QList<ItemKit> itens = k.Itens(documento(2000001));
        QCOMPARE(itens.size(), 3); // the cancelled item is not shown
        QCOMPARE(itens.at(1).descricao, QStringLiteral("FEIJAO CARIOCA"));
        QCOMPARE(itens.at(1).unidade, QStringLiteral("UN"));

        QVERIFY(k.Renomeia(documento(2000001), QStringLiteral("CESTA NOVA")));
        QCOMPARE(um(QStringLiteral("SELECT CONTATO FROM CMD_NOTA WHERE NUM_COMANDA = 2000001")).toString(),
                 QStringLiteral("CESTA NOVA"));
        const int doc = documento(2000001);
        QCOMPARE(um(QStringLiteral("SELECT AUTENTICA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {doc}).toDouble(),
                 AutenticaCmdNota(*m_dm, doc));
        // A sold kit keeps its name; a blank name is no name.
        QVERIFY(!k.Renomeia(documento(2000003), QStringLiteral("OUTRO")));
        QVERIFY(!k.Renomeia(documento(2000001), QStringLiteral("   ")));
        QCOMPARE(um(QStringLiteral("SELECT CONTATO FROM CMD_NOTA WHERE NUM_COMANDA = 2000003")).toString(),
                 QStringLiteral("CESTA VENDIDA"));
    }

    // The alert looks at every permanent kit, sold ones too (not at
    // cancelled kits and items, which no maintenance brings up to date),
    // compares in cents, and follows the promotion days and the products'
    // prices at every call; the kits' own prices at most every interval.
    void alerta()
    {
        KitProdutos k = kits();
        QVERIFY(k.AlertaPcoDifKit());
        const QString poe = QStringLiteral("UPDATE CMD_ITEM SET VLR_PRECO = ? WHERE NUM_COMANDA = ? AND COD_PROD = ?");
        m_dm->ExecutaSQL(poe, {QStringLiteral("7.9"), 2000001, 11});
        m_dm->ExecutaSQL(poe, {QStringLiteral("20"), 2000003, 10});
        QVERIFY(k.AlertaPcoDifKit()); // the kits' prices as read before
        m_agora = m_agora.addSecs(KitProdutos::IntervaloItensKit);
        // 30.00 against 30.004; the temporary kit's 8.50, the cancelled
        // kit's 18.00 and the cancelled item's 1.00 do not count.
        QVERIFY(!k.AlertaPcoDifKit());
        // A product's price is seen at once.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO = 20.01 WHERE COD_PROD = 10"));
        QVERIFY(k.AlertaPcoDifKit());
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO = 20 WHERE COD_PROD = 10"));
        QVERIFY(!k.AlertaPcoDifKit());
        // Only the sold kit differs.
        m_dm->ExecutaSQL(poe, {QStringLiteral("19"), 2000003, 10});
        k.EsqueceItensKit();
        QVERIFY(k.AlertaPcoDifKit());
        m_dm->ExecutaSQL(poe, {QStringLiteral("20"), 2000003, 10});
        m_dm->ExecutaSQL(poe, {QStringLiteral("30.006"), 2000001, 13});
        k.EsqueceItensKit();
        QVERIFY(k.AlertaPcoDifKit()); // 30.01 against 30.00
        m_dm->ExecutaSQL(poe, {QStringLiteral("30.001"), 2000001, 13});
        k.EsqueceItensKit();
        QVERIFY(!k.AlertaPcoDifKit());
        m_agora = m_agora.addDays(2); // the promotion is over: 8.50 again
        QVERIFY(k.AlertaPcoDifKit());
    }

    void manutencaoDePrecos()
    {
        KitProdutos k = kits();
        const QList<PrecoKitDiferente> lista = k.PrecosDiferentes();
        // Open, not cancelled permanent kits only; 30.004 is 30.00.
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista.at(0).numComanda, 2000001);
        QCOMPARE(lista.at(0).codProd, 11);
        QCOMPARE(lista.at(0).precoKit.texto(2, QLatin1Char('.')), QStringLiteral("8.50"));
        QCOMPARE(lista.at(0).precoAtual.texto(2, QLatin1Char('.')), QStringLiteral("7.90"));
        // The price changes again before the update: the item takes it as it is now.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO_PROMOCAO = 7.49 WHERE COD_PROD = 11"));
        QCOMPARE(k.AtualizaPrecos(lista), 1);
        QCOMPARE(itens(2000001), (textos({"10 2.000 20.00 40.00", "11 1.000 7.49 7.49", "13 1.000 30.00 30.00",
                                              "12 1.000 1.00 1.00"})));
        QCOMPARE(itens(2000002), textos({"11 1.000 8.50 8.50"}));
        QCOMPARE(itens(2000003), textos({"10 1.000 19.00 19.00"}));
        QCOMPARE(itens(2000004), textos({"10 1.000 18.00 18.00"}));
        // The item changed carries its digest.
        const QVariant digesto =
            um(QStringLiteral("SELECT AUTENTICA FROM CMD_ITEM WHERE NUM_COMANDA = 2000001 AND COD_PROD = 11"));
        QVERIFY(digesto.toDouble() > 0);
        QCOMPARE(AutenticaCmdItem(*m_dm, documento(2000001), 2), digesto.toDouble());
        QVERIFY(k.PrecosDiferentes().isEmpty());
        QCOMPARE(k.AtualizaPrecos({}), 0);
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO_PROMOCAO = 7.9 WHERE COD_PROD = 11"));
    }

    void replica()
    {
        KitProdutos k = kits();
        // Two of ARROZ at 20.00, FEIJAO on promotion at 7.90, AZEITE 30.00.
        QCOMPARE(k.ValorAtual(documento(2000001)).texto(2, QLatin1Char('.')), QStringLiteral("77.90"));
        // From a sold kit: the copy is open and carries none of the cashier's marks.
        const KitGerado g = k.Replica(documento(2000003), QStringLiteral("T"), 2000005, QStringLiteral("COPIA"), {});
        QCOMPARE(g.numComanda, 2000005);
        QCOMPARE(g.documento, documento(2000005));
        ResultadoSql n = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT FLG_TIPO_DOC, CONTATO, CHK_BAIXA, COO, ECF, CER, CUPOM, COO_CUPOM, COD_FUNC, DATA "
                           "FROM CMD_NOTA WHERE DOCUMENTO = ?"),
            {g.documento});
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toString(), QStringLiteral("T"));
        QCOMPARE(n.value(1).toString(), QStringLiteral("COPIA"));
        QCOMPARE(n.value(2).toString(), QStringLiteral("F"));
        for (int c = 3; c <= 7; ++c)
            QVERIFY2(n.value(c).isNull(), qPrintable(QString::number(c)));
        QCOMPARE(n.value(8).toInt(), 42);
        QCOMPARE(n.value(9).toDateTime().date(), Hoje);
        QCOMPARE(itens(2000005), textos({"10 1.000 20.00 20.00"}));
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ? AND (COO IS NOT NULL "
                                   "OR CHK_BAIXA <> 'F' OR COD_VEND <> 42)"),
                    {g.documento})
                     .toInt(),
                 0);
        QCOMPARE(itens(2000003), textos({"10 1.000 19.00 19.00"})); // the old kit keeps its prices
        verificaDigestos(2000005);

        // Promotion price in the copy; the cancelled item goes along, as cancelled.
        k.Replica(documento(2000001), QStringLiteral("K"), 2000006, QStringLiteral("CESTA 2"), {});
        QCOMPARE(itens(2000006), (textos({"10 2.000 20.00 40.00", "11 1.000 7.90 7.90", "13 1.000 30.00 30.00",
                                              "12 1.000 6.00 6.00"})));
        QCOMPARE(um(QStringLiteral("SELECT CHK_CANCELADO FROM CMD_ITEM WHERE NUM_COMANDA = 2000006 AND COD_PROD = 12"))
                     .toString(),
                 QStringLiteral("T"));
    }

    // A number taken meanwhile gives way to the next; a failure leaves nothing.
    void replicaNumeroOcupadoEFalha()
    {
        KitProdutos k = kits();
        int pedidos = 0;
        const KitGerado g = k.Replica(documento(2000001), QStringLiteral("K"), 2000002, QStringLiteral("X"), [&] {
            ++pedidos;
            return 2000007;
        });
        QCOMPARE(g.numComanda, 2000007);
        QCOMPARE(pedidos, 1);
        const int antes = um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA")).toInt();
        const int itensAntes = um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM")).toInt();
        QVERIFY_THROWS_EXCEPTION(Error, k.Replica(987654, QStringLiteral("K"), 2000008, QStringLiteral("Y"), {}));
        // A name longer than the column, on every engine.
        QVERIFY_THROWS_EXCEPTION(Error, k.Replica(documento(2000001), QStringLiteral("K"), 2000008,
                                                  QString(300, QLatin1Char('N')), {}));
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA")).toInt(), antes);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM")).toInt(), itensAntes);
    }

    // Two stations replicate at once from the same proposed number.
    void replicasSimultaneas()
    {
        TConfigAtendimento config;
        config.CodClienteKit = 2;
        const ConnectionSettings settings = m_banco->db().settings();
        const int origem = documento(2000001);
        QList<KitGerado> gerados(2);
        QList<QString> erros(2);
        QList<QThread *> threads;
        for (int s = 0; s < 2; ++s) {
            threads << QThread::create([&, s] {
                try {
                    TDMTULMA dm(settings, QStringLiteral("kit-%1").arg(s));
                    dm.Conecta();
                    LancamentoComanda lc(dm, QStringLiteral("K"), 1, 300 + s, config, {}, [this] { return m_agora; });
                    KitProdutos kp(dm, 1, [this] { return m_agora; });
                    gerados[s] = kp.Replica(origem, QStringLiteral("K"), 2000010, QStringLiteral("SIMULTANEO %1").arg(s),
                                            [&lc] { return lc.MaxNumComandaDav(); });
                } catch (const Error &e) {
                    erros[s] = e.message();
                }
            });
        }
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(erros, (QList<QString>{QString(), QString()}));
        QVERIFY(gerados[0].numComanda != gerados[1].numComanda);
        QVERIFY(gerados[0].documento != gerados[1].documento);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(DISTINCT NUM_COMANDA) FROM CMD_NOTA WHERE CONTATO LIKE 'SIMULTANEO%'"))
                     .toInt(),
                 2);
        for (const KitGerado &g : gerados)
            QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ?"), {g.documento}).toInt(), 4);
    }

    void etiqueta()
    {
        m_dm->ExecutaSQL(QStringLiteral("UPDATE LOJA SET NOME_REDUZIDO = NULL, RAZAO_SOCIAL = 'MERCADO MODELO LTDA' "
                                        "WHERE COD_LOJA = 1"));
        const auto e = kits().Etiqueta(documento(2000001));
        QVERIFY(e);
        QCOMPARE(e->razao, QStringLiteral("MERCADO MODELO LTDA"));
        QCOMPARE(e->numComanda, 2000001);
        QCOMPARE(e->itens.size(), 3);
        QCOMPARE(e->total.texto(2, QLatin1Char('.')), QStringLiteral("78.50"));
        m_dm->ExecutaSQL(QStringLiteral("UPDATE LOJA SET NOME_REDUZIDO = 'MODELO' WHERE COD_LOJA = 1"));
        QCOMPARE(kits().Etiqueta(documento(2000001))->razao, QStringLiteral("MODELO"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM WHERE NUM_COMANDA = 2000002"));
        QVERIFY(!kits().Etiqueta(documento(2000002)));
    }
};

QTEST_GUILESS_MAIN(TestKitProdutos)
#include "tst_kitprodutos.moc"
