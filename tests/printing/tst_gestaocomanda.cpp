// The comanda management rules on the run's engine: look-up, transfers,
// cancellations, service and groups, alone and while other stations record.
#include "Autentica.h"
#include "BancoTeste.h"
#include "ConsultaProduto.h"
#include "Error.h"
#include "GestaoComanda.h"
#include "LancamentoComanda.h"
#include "MensagensRoteiro.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QMutex>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TestDatabase;
using R = GestaoComanda::Resultado;

namespace {

// A fixed moment for the rows the helpers insert: DATA gets its date at midnight and HORA the full
// value, so rows made by nota and item do not depend on the clock.
const QDateTime Agora(QDate(2026, 5, 10), QTime(12, 0));

// A null QVariant typed as QString: bound, it writes SQL NULL with a text type, and it is item's
// default for CHK_CANCELADO.
QVariant nulo() { return QVariant(QMetaType::fromType<QString>()); }

// The settings every GestaoComanda, LancamentoComanda and ConsultaProduto in these tests start
// from; gestao() takes a copy and changes only the service rate.
TConfigAtendimento configPadrao()
{
    TConfigAtendimento c;
    c.iCrtMin = 1;
    c.iCrtMax = 1000;
    c.HoraInicial = -1;
    c.HoraFinal = 1000;
    c.QuantidadePadraoAutomatica = true;
    return c;
}

// Boxes shown by several stations' threads at once: kept, every question
// answered "Yes".
class CaixasConcorrentes final : public Mensagens
{
public:
    // Installing in the constructor and removing in the destructor ties the handler to the
    // object's scope: the race tests declare it before starting their threads, and it outlives
    // their waits.
    CaixasConcorrentes() { Mensagens::instalar(this); }
    ~CaixasConcorrentes() override { Mensagens::instalar(nullptr); }
    // Several station threads call this at once, hence the lock; type and title are dropped, and
    // returning true answers Yes to every question, so confirmations such as CancelaComanda's go
    // through with nothing scripted.
    bool mostrar(Tipo, const QString &, const QString &texto) override
    {
        QMutexLocker trava(&m_trava);
        textos << texto;
        return true;
    }
    // Filled under m_trava; read it only after every thread that shows boxes has been waited for.
    QStringList textos;

private:
    QMutex m_trava;
};

} // namespace

// Every test shares one BancoTeste: products are seeded once in initTestCase, and init() empties
// notes, items and blocks before each test and each data row.
class TestGestaoComanda : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    // Borrowed from m_banco, which owns it until cleanupTestCase resets it.
    TDMTULMA *m_dm = nullptr;

    // First column of the first row, or an invalid QVariant when the query returns none; every
    // COUNT and single-value check below goes through it.
    QVariant um(const QString &sql, const QVariantList &binds = {})
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(sql, binds);
        return q.next() ? q.value(0) : QVariant();
    }
    // Inserts a CMD_NOTA row and returns the DOCUMENTO the database generated, through the
    // dialect's insert-returning form. The defaults give an open comanda ('C') of store 1. A
    // vinculo of 0 is bound as a NULL int, so the note is in no group, and a non-zero delivery
    // marks a delivery note. COO is 3 on every row.
    int nota(int numero, const QString &tipo = QStringLiteral("C"), int loja = 1, const QString &baixa = QStringLiteral("F"),
             int vinculo = 0, int delivery = 0)
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(
            m_dm->dialect().insertReturningIdentity(
                QStringLiteral("CMD_NOTA"),
                {QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                 QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CHK_BAIXA"), QStringLiteral("COO"),
                 QStringLiteral("COD_VINCULO"), QStringLiteral("DELIVERYWEB")},
                QStringLiteral("DOCUMENTO")),
            {numero, tipo, loja, QDateTime(Agora.date(), QTime(0, 0)), Agora, baixa, 3,
             vinculo ? QVariant(vinculo) : QVariant(QMetaType::fromType<int>()), delivery});
        q.next();
        return q.value(0).toInt();
    }
    // Inserts one CMD_ITEM row and returns its AUTONUM. qtde and preco are parsed as Valor text
    // and the total is their product, so "2" and "4.50" store 9.00. Seller 7 goes on every row.
    qint64 item(int documento, int numero, int numItem, int prod, const char *qtde, const char *preco,
                const QVariant &cancelado = nulo(), const char *acrescimo = "0", int loja = 1)
    {
        const Valor q = *Valor::deTexto(QString::fromLatin1(qtde));
        const Valor p = *Valor::deTexto(QString::fromLatin1(preco));
        // Only "T" counts as cancelled, and it closes the item as well: CHK_BAIXA becomes 'T'
        // together with CHK_CANCELADO, so AchaCartao no longer lists it. To keep a cancelled item
        // open, a test updates CHK_CANCELADO afterwards, as transferOne does.
        const bool cancel = cancelado.toString() == QLatin1String("T");
        ResultadoSql r = m_dm->ExecutaSQL_2(
            m_dm->dialect().insertReturningIdentity(
                QStringLiteral("CMD_ITEM"),
                {QStringLiteral("DOCUMENTO"), QStringLiteral("NUM_COMANDA"), QStringLiteral("NUM_ITEM"),
                 QStringLiteral("COD_LOJA"), QStringLiteral("COD_PROD"), QStringLiteral("VLR_QTDE"),
                 QStringLiteral("VLR_PRECO"), QStringLiteral("VLR_TOTAL"), QStringLiteral("ACRESCIMO"),
                 QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CHK_BAIXA"),
                 QStringLiteral("CHK_CANCELADO"), QStringLiteral("COD_VEND")},
                QStringLiteral("AUTONUM")),
            {documento, numero, numItem, loja, prod, q.paraBanco(), p.paraBanco(), q.vezes(p).paraBanco(),
             QLatin1String(acrescimo), QDateTime(Agora.date(), QTime(0, 0)), Agora,
             cancel ? QStringLiteral("T") : QStringLiteral("F"), cancelado, 7});
        r.next();
        return r.value(0).toLongLong();
    }
    // A GestaoComanda for store 1 whose Identifica answers every prompt with the given employee.
    // The COD_FUN_CANC checks expect 9 to be recorded, and transferRefusedIdentification passes 0
    // to have each action refused. The rate is in thousandths of a percent: 10000 gives 10%, as in
    // service_data.
    GestaoComanda gestao(const QString &tipo = QStringLiteral("C"), qint64 taxa = 0, int funcionario = 9)
    {
        TConfigAtendimento c = configPadrao();
        c.TaxaServicoMilesimos = taxa;
        GestaoComanda g(*m_dm, tipo, 1, c);
        g.Identifica = [funcionario](const QString &) { return funcionario; };
        return g;
    }
    // Every stored digest is the one the row's fields give now.
    void digestosEmDia()
    {
        // Rows are read in full before anything is recomputed, so AutenticaCmdItem's own queries
        // on m_dm never run while this result is still being walked; rows with no digest are not
        // checked.
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT DOCUMENTO, NUM_ITEM, AUTENTICA FROM CMD_ITEM "
                                                           "WHERE AUTENTICA IS NOT NULL"));
        QList<QVariantList> linhas;
        while (q.next())
            linhas << QVariantList{q.value(0), q.value(1), q.value(2)};
        for (const QVariantList &l : linhas)
            QCOMPARE(qint64(AutenticaCmdItem(*m_dm, l.at(0).toInt(), l.at(1).toInt())), l.at(2).toLongLong());
    }
    // What must hold after any mix of recording and changes.
    void invariantes(const QVariantList &numeros, int itensGravados)
    {
        // One placeholder per number, e.g. {40, 41, 42} gives "(?,?,?)"; the numbers themselves
        // are bound in each query below. An item closed without being cancelled, such as a
        // number's history item, meets neither side of the first count, so callers leave it out of
        // itensGravados.
        const QString em = QStringLiteral("(%1)").arg(QStringList(numeros.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        // Every item is live in an open note of its number, or cancelled.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                                   "WHERE I.NUM_COMANDA IN %1 AND ((I.CHK_BAIXA = 'F' AND N.CHK_BAIXA = 'F' "
                                   "AND N.NUM_COMANDA = I.NUM_COMANDA) OR I.CHK_CANCELADO = 'T')")
                        .arg(em),
                    numeros)
                     .toInt(),
                 itensGravados);
        // No open note without a live item.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA N WHERE N.NUM_COMANDA IN %1 AND N.CHK_BAIXA = 'F' "
                                   "AND NOT EXISTS (SELECT 1 FROM CMD_ITEM I WHERE I.DOCUMENTO = N.DOCUMENTO "
                                   "AND I.CHK_BAIXA = 'F')")
                        .arg(em),
                    numeros)
                     .toInt(),
                 0);
        // At most one open note per number.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUM_COMANDA FROM CMD_NOTA WHERE NUM_COMANDA IN %1 "
                                   "AND CHK_BAIXA = 'F' GROUP BY NUM_COMANDA HAVING COUNT(*) > 1) D")
                        .arg(em),
                    numeros)
                     .toInt(),
                 0);
        // Item numbers unique per document.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM (SELECT DOCUMENTO, NUM_ITEM FROM CMD_ITEM WHERE NUM_COMANDA IN %1 "
                                   "GROUP BY DOCUMENTO, NUM_ITEM HAVING COUNT(*) > 1) D")
                        .arg(em),
                    numeros)
                     .toInt(),
                 0);
    }
    // Items go before their notes; CART_BLOQUEIO holds the block transferOne adds for 42.
    void limpa()
    {
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_NOTA"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CART_BLOQUEIO"));
    }

private slots:
    // One database for the whole run, with three products of store 1 priced 2.900, 4.500 and
    // 7.000; the recording threads look up products 1 and 2 by code.
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        for (const auto &[cod, desc, preco] :
             {std::tuple{1, "PAO DE QUEIJO", "2.900"}, std::tuple{2, "CAFE", "4.500"}, std::tuple{3, "SUCO", "7.000"}})
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, "
                                            "FLG_UNIDADE_VENDA, FLG_TIPO_PRODUTO, VLR_PRECO, COD_DEPART) "
                                            "VALUES (?, 1, ?, 'T', 'UN', 'V', ?, 1)"),
                             {cod, QLatin1String(desc), QLatin1String(preco)});
    }
    // Every test, and each row of a data-driven one, starts with no notes, items or blocks.
    void init() { limpa(); }
    void cleanupTestCase() { m_banco.reset(); }

    // ---- Look-up ---------------------------------------------------------------

    // The comanda's own rows only: not a quote of the same number, not
    // another store's, not closed ones; a group brings its comandas.
    void lookUp()
    {
        // Comanda 40's open note gets three items, the second one cancelled; the next three notes
        // of 40 (a quote 'D', store 2's, a closed one) each hold a 9 × 7.00 item, none of which
        // may show up.
        const int c40 = nota(40);
        item(c40, 40, 1, 1, "1", "2.90");
        item(c40, 40, 2, 2, "2", "4.50", QStringLiteral("T"));
        item(c40, 40, 3, 3, "1", "7.00", nulo(), "0.700");
        item(nota(40, QStringLiteral("D")), 40, 1, 3, "9", "7.00");
        item(nota(40, QStringLiteral("C"), 2), 40, 1, 3, "9", "7.00", nulo(), "0", 2);
        item(nota(40, QStringLiteral("C"), 1, QStringLiteral("T")), 40, 1, 3, "9", "7.00");
        GestaoComanda g = gestao();
        ComandaGestao c = g.AchaCartao(40);
        QCOMPARE(c.itens.size(), 2); // the cancelled item is closed (CHK_BAIXA 'T')
        // 2.90 + 7.00; the cancelled 2 × 4.50 is left out of the total too.
        QCOMPARE(c.total, *Valor::deTexto(u"9.90"));
        // The service is the sum of the live items' ACRESCIMO, here just the third item's 0.700.
        QCOMPARE(c.servico, *Valor::deTexto(u"0.70"));
        QVERIFY(!c.grupo);
        QCOMPARE(c.itens.first().descricao, QStringLiteral("PAO DE QUEIJO"));

        // Group of 201, 202 and 203; a delivery note of the group is shown but not summed.
        const int a = nota(201);
        // Pointing COD_VINCULO at its own DOCUMENTO makes 201's note the one the others link to.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = ? WHERE DOCUMENTO = ?"), {a, a});
        const int b = nota(202, QStringLiteral("C"), 1, QStringLiteral("F"), a);
        const int d = nota(203, QStringLiteral("C"), 1, QStringLiteral("F"), a);
        const int e = nota(204, QStringLiteral("C"), 1, QStringLiteral("F"), a, 5);
        // ACRESCIMO 0.820 + 0.820 + 0.819 makes 2.459; 204's delivery item carries none.
        item(a, 201, 1, 1, "1", "2.459", nulo(), "0.820");
        item(b, 202, 1, 2, "1", "4.50", nulo(), "0.820");
        item(d, 203, 1, 3, "1", "7.00", nulo(), "0.819");
        item(e, 204, 1, 3, "1", "100.00");
        // Asking for any member, 202 here, brings the whole group.
        c = g.AchaCartao(202);
        QVERIFY(c.grupo);
        // qtde counts 201, 202 and 203, not the delivery note 204, whose item is still among the
        // four listed.
        QCOMPARE(c.grupo->qtde, 3);
        // The separator follows every number, the last one included.
        QCOMPARE(c.grupo->comandas(QStringLiteral(" | ")), QStringLiteral("201 | 202 | 203 | "));
        QCOMPARE(c.itens.size(), 4);
        // 2.459 + 4.50 + 7.00, kept to the thousandth; 204's 100.00 is not in it.
        QCOMPARE(c.total, *Valor::deTexto(u"13.959"));
        QCOMPARE(c.servico, *Valor::deTexto(u"2.45")); // 2,459 down to cents
    }

    // ---- Transfers ------------------------------------------------------------------

    void transferOne_data()
    {
        QTest::addColumn<int>("destino");
        QTest::addColumn<bool>("bloqueada");
        QTest::addColumn<bool>("cancelado");
        QTest::addColumn<QString>("mensagem");
        // 41 already has an open note; 42 has none, so a note must be created for it.
        QTest::newRow("to an open comanda") << 41 << false << false << "Item transferido com sucesso!";
        QTest::newRow("to a new comanda") << 42 << false << false << "Item transferido com sucesso!";
        // The item's own comanda and 0 are both refused with the same box.
        QTest::newRow("to itself") << 40 << false << false << "Informe uma comanda válida!";
        QTest::newRow("to 0") << 0 << false << false << "Informe uma comanda válida!";
        // The same destination as the second row, blocked in CART_BLOQUEIO for store 1 before the
        // transfer.
        QTest::newRow("to a blocked number") << 42 << true << false << "Comanda Bloqueada!";
        // The item is marked cancelled by an update in the test body, so it is still listed for
        // the transfer to refuse.
        QTest::newRow("a cancelled item") << 41 << false << true
                                         << "Este item está cancelado e não pode ser transferido!";
    }
    void transferOne()
    {
        QFETCH(int, destino);
        QFETCH(bool, bloqueada);
        QFETCH(bool, cancelado);
        QFETCH(QString, mensagem);
        // Records each box the code shows; with no answers queued, questions get No, as the
        // refused calls in service and cancelComanda expect.
        MensagensRoteiro caixas;
        const int c40 = nota(40);
        // i1 is expected to be c.itens.first(): the refusal branch and the later checks follow it
        // by AUTONUM.
        const qint64 i1 = item(c40, 40, 1, 1, "1", "2.90");
        item(c40, 40, 2, 2, "1", "4.50");
        const int c41 = nota(41);
        item(c41, 41, 1, 3, "1", "7.00");
        // The number's history: a closed note of 41 had items up to 5.
        const qint64 historia = item(nota(41, QStringLiteral("C"), 1, QStringLiteral("T")), 41, 5, 3, "1", "7.00");
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET CHK_BAIXA = 'T' WHERE AUTONUM = ?"), {historia});
        if (bloqueada)
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_CARTELA, COD_LOJA) VALUES (42, 1)"));
        // Cancelled by update, not through item(), so CHK_BAIXA stays 'F' and AchaCartao still
        // lists the item.
        if (cancelado)
            m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET CHK_CANCELADO = 'T' WHERE AUTONUM = ?"), {i1});
        GestaoComanda g = gestao();
        const ComandaGestao c = g.AchaCartao(40);
        // Each row expects exactly one box, whether the transfer succeeds or is refused.
        const R r = g.TransfereItem(c.itens.first(), 40, destino);
        QCOMPARE(caixas.textos(), QStringList{mensagem});
        // Any refusal must leave i1 on 40 and no note of 42 behind; that includes the blocked row,
        // where a note for 42 would otherwise have been created.
        if (r != R::Feito) {
            QCOMPARE(um(QStringLiteral("SELECT NUM_COMANDA FROM CMD_ITEM WHERE AUTONUM = ?"), {i1}).toInt(), 40);
            QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA = 42")).toInt(), 0);
            return;
        }
        // Where i1 landed: its number, its origin, its new item number and the note it now belongs
        // to.
        ResultadoSql q = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT I.NUM_COMANDA, I.CMD_ORIGEM, I.NUM_ITEM, N.CHK_BAIXA, N.COD_LOJA, N.FLG_TIPO_DOC, "
                           "N.COO FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO WHERE I.AUTONUM = ?"),
            {i1});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), destino);
        QCOMPARE(q.value(1).toInt(), 40);
        // 41 continues after its history: the highest NUM_ITEM ever used for 41 is 5, so the moved
        // item is 6, above the open note's own 1; 42 has no history and starts at 1.
        QCOMPARE(q.value(2).toInt(), destino == 41 ? 6 : 1);
        QCOMPARE(q.value(3).toString(), QStringLiteral("F"));
        QCOMPARE(q.value(4).toInt(), 1);
        QCOMPARE(q.value(5).toString(), QStringLiteral("C"));
        QCOMPARE(q.value(6).toInt(), 0);
        // One item still remains on 40, so its note stays open.
        QCOMPARE(um(QStringLiteral("SELECT CHK_BAIXA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {c40}).toString(),
                 QStringLiteral("F"));
        // The last item leaves: the source note closes.
        const ComandaGestao depois = g.AchaCartao(40);
        caixas.limpar();
        QCOMPARE(g.TransfereItem(depois.itens.first(), 40, destino), R::Feito);
        QCOMPARE(um(QStringLiteral("SELECT CHK_BAIXA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {c40}).toString(),
                 QStringLiteral("T"));
        // Three live items: the two moved from 40 and 41's own, whichever destination the row
        // used.
        invariantes({40, 41, 42}, 3); // the history's item is neither
        // The moved items changed number, origin and item number, so their digests must have been
        // stored anew.
        digestosEmDia();
    }

    // Identifica answers 0 here; all three actions are refused and nothing changes.
    void transferRefusedIdentification()
    {
        MensagensRoteiro caixas;
        const int c40 = nota(40);
        item(c40, 40, 1, 1, "1", "2.90");
        GestaoComanda g = gestao(QStringLiteral("C"), 0, 0);
        const ComandaGestao c = g.AchaCartao(40);
        QCOMPARE(g.TransfereItem(c.itens.first(), 40, 41), R::Recusado);
        QCOMPARE(g.TransfereTudo(c, 40, 41), R::Recusado);
        QCOMPARE(g.CancelaItem(c.itens.first()), R::Recusado);
        // The three refused calls show two boxes between them.
        QCOMPARE(caixas.textos(),
                 (QStringList{QStringLiteral("Nenhum item foi transferido!"), QStringLiteral("O Item não foi cancelado!")}));
        // 40's only item is still open on 40.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = 40 AND CHK_BAIXA = 'F'")).toInt(), 1);
    }

    // A group of three moves whole to another comanda, numbered after its
    // history; every source note closes.
    void transferAllGroup()
    {
        MensagensRoteiro caixas;
        const int a = nota(201);
        // 201's note becomes the group's head by linking to itself; 202 and 203 link to it.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = ? WHERE DOCUMENTO = ?"), {a, a});
        const int b = nota(202, QStringLiteral("C"), 1, QStringLiteral("F"), a);
        const int d = nota(203, QStringLiteral("C"), 1, QStringLiteral("F"), a);
        item(a, 201, 1, 1, "1", "2.90");
        item(b, 202, 1, 2, "1", "4.50");
        item(b, 202, 2, 2, "1", "4.50");
        item(d, 203, 1, 3, "1", "7.00");
        // 300 holds one item of its own, numbered 1, before the group arrives.
        item(nota(300), 300, 1, 1, "1", "2.90");
        GestaoComanda g = gestao();
        const ComandaGestao c = g.AchaCartao(202);
        // One item of the group to its own comanda: refused.
        QCOMPARE(g.TransfereItem(c.itens.first(), 202, 201), R::Recusado);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Informe uma comanda válida!")});
        caixas.limpar();
        // Starting from one member moves the whole group.
        QCOMPARE(g.TransfereTudo(c, 202, 300), R::Feito);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Itens transferidos com sucesso!")});
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA IN (201, 202, 203) "
                                   "AND CHK_BAIXA = 'F'")).toInt(),
                 0);
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT CMD_ORIGEM, NUM_ITEM FROM CMD_ITEM "
                                                           "WHERE NUM_COMANDA = 300 ORDER BY NUM_ITEM"));
        QStringList vistos;
        while (q.next())
            vistos << QStringLiteral("%1:%2").arg(q.value(0).isNull() ? QString() : q.value(0).toString(),
                                                  q.value(1).toString());
        // The group's four items follow 300's item as 2 to 5, in the order 201, 202, 202, 203,
        // each recording the comanda it came from.
        QCOMPARE(vistos, (QStringList{QStringLiteral(":1"), QStringLiteral("201:2"), QStringLiteral("202:3"),
                                      QStringLiteral("202:4"), QStringLiteral("203:5")}));
        // Four moved items plus 300's own.
        invariantes({201, 202, 203, 300}, 5);
        digestosEmDia();
    }

    // A fault in the middle of moving every item: nothing moved, and the
    // next action works.
    void transferAllFault()
    {
        MensagensRoteiro caixas;
        const int c70 = nota(70);
        for (int i = 1; i <= 5; ++i)
            item(c70, 70, i, 1, "1", "2.90");
        // A second station with its own connection runs the transfer, so the fault hits that
        // connection and not m_dm, which the test keeps using for its checks.
        TDMTULMA estacao(m_banco->db().settings(), QStringLiteral("falha"));
        estacao.Conecta();
        // The third item's update ends the connection (PostgreSQL) or is refused (SQLite).
        if (TestDatabase::isPostgres()) {
            // The trigger runs in the updating session, so pg_backend_pid() is the station's and
            // its own connection is terminated when the third item is rewritten to 71.
            m_dm->ExecutaSQL(QStringLiteral(
                "CREATE FUNCTION quelvo_mata() RETURNS trigger AS $$ BEGIN "
                "IF NEW.NUM_COMANDA = 71 AND NEW.NUM_ITEM = 3 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                "END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
            m_dm->ExecutaSQL(QStringLiteral("CREATE TRIGGER quelvo_mata BEFORE UPDATE ON CMD_ITEM FOR EACH ROW "
                                            "EXECUTE FUNCTION quelvo_mata()"));
        } else {
            // The same row makes the update fail with RAISE(ABORT).
            m_dm->ExecutaSQL(QStringLiteral("CREATE TRIGGER quelvo_mata BEFORE UPDATE ON CMD_ITEM "
                                            "WHEN NEW.NUM_COMANDA = 71 AND NEW.NUM_ITEM = 3 "
                                            "BEGIN SELECT RAISE(ABORT, 'falha no meio'); END"));
        }
        // Drops the trigger at most once: it is called by hand before the retry and again by the
        // scope guard, where std::exchange makes it a no-op. If a QCOMPARE fails and returns
        // early, the guard still drops the trigger, so it cannot reach later tests.
        bool gatilho = true;
        const auto tiraGatilho = [&] {
            if (std::exchange(gatilho, false))
                m_dm->ExecutaSQL(TestDatabase::isPostgres() ? QStringLiteral("DROP TRIGGER quelvo_mata ON CMD_ITEM")
                                                            : QStringLiteral("DROP TRIGGER quelvo_mata"));
        };
        const auto fimGatilho = qScopeGuard(tiraGatilho);
        // Built on estacao, not on m_dm.
        GestaoComanda g(estacao, QStringLiteral("C"), 1, configPadrao());
        g.Identifica = [](const QString &) { return 9; };
        const ComandaGestao c = g.AchaCartao(70);
        // Erro with exactly one error box, whose text begins with the refusal and the database
        // error, separated by '\r'.
        QCOMPARE(g.TransfereTudo(c, 70, 71), R::Erro);
        QCOMPARE(caixas.caixas.size(), 1);
        QCOMPARE(caixas.caixas.first().tipo, Mensagens::Tipo::Erro);
        QVERIFY2(caixas.textos().first().startsWith(QStringLiteral("Nenhum item foi transferido!\rErro ao executar comando\r")),
                 qPrintable(caixas.textos().first()));
        // All five items are still live in 70's note: no part of the move stayed.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = 70 AND DOCUMENTO = ? "
                                   "AND CHK_BAIXA = 'F'"),
                    {c70})
                     .toInt(),
                 5);
        // No note of 71 was left either, and 70's note stayed open.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA = 71")).toInt(), 0);
        QCOMPARE(um(QStringLiteral("SELECT CHK_BAIXA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {c70}).toString(),
                 QStringLiteral("F"));
        // The next action goes through, once the fault is gone.
        tiraGatilho();
        caixas.limpar();
        QCOMPARE(g.TransfereTudo(g.AchaCartao(70), 70, 72), R::Feito);
        // All five items are now on 72.
        invariantes({70, 71, 72}, 5);
    }

    // ---- Cancellations ------------------------------------------------------------------

    void cancelItem()
    {
        MensagensRoteiro caixas;
        // The number's history has a closed note whose items do not count.
        item(nota(40, QStringLiteral("C"), 1, QStringLiteral("T")), 40, 1, 1, "1", "2.90");
        const int c40 = nota(40);
        item(c40, 40, 2, 1, "1", "2.90");
        item(c40, 40, 3, 2, "1", "4.50");
        GestaoComanda g = gestao();
        ComandaGestao c = g.AchaCartao(40);
        // The employee from Identifica, 9, is recorded on the cancelled item.
        QCOMPARE(g.CancelaItem(c.itens.first()), R::Feito);
        QCOMPARE(um(QStringLiteral("SELECT COD_FUN_CANC FROM CMD_ITEM WHERE AUTONUM = ?"), {c.itens.first().autonum})
                     .toInt(),
                 9);
        // The cancelled item is closed and no longer listed, leaving one.
        c = g.AchaCartao(40);
        QCOMPARE(c.itens.size(), 1);
        // With one live item left, the cancel is refused; the history note's item does not make it
        // two.
        QCOMPARE(g.CancelaItem(c.itens.first()), R::Recusado);
        QCOMPARE(caixas.textos(),
                 (QStringList{QStringLiteral("Item cancelado com sucesso!"), QStringLiteral("Item não pode ser cancelado")}));
        // Only one item stays open in the note: the cancelled one was closed too.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ? AND CHK_BAIXA = 'F'"), {c40}).toInt(),
                 1);
        digestosEmDia();
    }

    // F8 cancels the note of the comanda in the field, as the operator saw
    // it; one that changed since is shown again.
    void cancelComanda()
    {
        MensagensRoteiro caixas;
        const int a = nota(201);
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = ? WHERE DOCUMENTO = ?"), {a, a});
        const int b = nota(202, QStringLiteral("C"), 1, QStringLiteral("F"), a);
        // Cancelled through item(), so it is also closed; the UPDATE below has only this row to
        // touch, which gives it employee 5.
        item(a, 201, 1, 1, "1", "2.90", QStringLiteral("T")); // cancelled before by employee 5
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET COD_FUN_CANC = 5"));
        item(a, 201, 2, 1, "1", "2.90");
        item(b, 202, 1, 2, "1", "4.50");
        GestaoComanda g = gestao();
        // An empty ComandaGestao is refused before any question is asked.
        QCOMPARE(g.CancelaComanda(ComandaGestao{}, 202), R::Recusado);
        ComandaGestao c = g.AchaCartao(202);
        // Refused question: nothing.
        QCOMPARE(g.CancelaComanda(c, 202), R::Recusado);
        // Another station adds an item after the grid was shown.
        item(b, 202, 2, 3, "1", "7.00");
        // Two Yes answers are queued for the questions that follow.
        caixas.respostas = {true, true};
        // c no longer matches the database: after the confirmation the call reports Alterada,
        // shows TextoAlterada and cancels nothing.
        QCOMPARE(g.CancelaComanda(c, 202), R::Alterada);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE CHK_CANCELADO = 'T'")).toInt(), 1);
        // After a fresh look-up the cancel goes through.
        c = g.AchaCartao(202);
        QCOMPARE(g.CancelaComanda(c, 202), R::Feito);
        QCOMPARE(caixas.textos(),
                 (QStringList{QStringLiteral("Nenhuma comanda foi informada."), QStringLiteral("Atenção!\rConfirma o cancelamento ?"),
                              QStringLiteral("Atenção!\rConfirma o cancelamento ?"), GestaoComanda::TextoAlterada(),
                              QStringLiteral("Atenção!\rConfirma o cancelamento ?"),
                              QStringLiteral("Comanda cancelada com sucesso!")}));
        // The title of the first confirmation box.
        QCOMPARE(caixas.caixas.at(1).titulo, QStringLiteral("Cancelamento"));
        // Comanda 202's note only; 201 stays, its earlier cancellation keeps its employee.
        QCOMPARE(um(QStringLiteral("SELECT CHK_CANCELADO || CHK_BAIXA || COD_FUN_CANC FROM CMD_NOTA WHERE DOCUMENTO = ?"),
                    {b})
                     .toString(),
                 QStringLiteral("TT9"));
        // Both of 202's items, the late one included, are cancelled and closed by employee 9.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ? AND CHK_CANCELADO = 'T' "
                                   "AND CHK_BAIXA = 'T' AND COD_FUN_CANC = 9"),
                    {b})
                     .toInt(),
                 2);
        // 201's note, in the same group, stays open.
        QCOMPARE(um(QStringLiteral("SELECT CHK_BAIXA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {a}).toString(),
                 QStringLiteral("F"));
        // The item cancelled earlier keeps employee 5; it is not overwritten by 9.
        QCOMPARE(um(QStringLiteral("SELECT COD_FUN_CANC FROM CMD_ITEM WHERE DOCUMENTO = ? AND NUM_ITEM = 1"), {a}).toInt(),
                 5);
        digestosEmDia();
    }

    // ---- Service --------------------------------------------------------------------------

    void service_data()
    {
        QTest::addColumn<qint64>("taxa");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("acrescimo");
        // 10% of 2.90 is exactly 0.290.
        QTest::newRow("10% of 2,90") << qint64(10000) << "2.90" << "0.290";
        // 12.5% of 4.50 is 0.5625, stored to three places as 0.563.
        QTest::newRow("12,5%") << qint64(12500) << "4.50" << "0.563";
        // A rate of 0 falls back to 10%: 0.700 on 7.00.
        QTest::newRow("0 charges 10%") << qint64(0) << "7.00" << "0.700";
        // A negative rate also falls back to 10%: 0.005 on 0.05.
        QTest::newRow("negative charges 10%") << qint64(-5000) << "0.05" << "0.005";
    }
    void service()
    {
        QFETCH(qint64, taxa);
        QFETCH(QString, preco);
        QFETCH(QString, acrescimo);
        MensagensRoteiro caixas;
        // 201 and 202 form a group, each with one item at the same price; 203 stands apart with
        // the same item.
        const int a = nota(201);
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = ? WHERE DOCUMENTO = ?"), {a, a});
        const int b = nota(202, QStringLiteral("C"), 1, QStringLiteral("F"), a);
        item(a, 201, 1, 1, "1", qPrintable(preco));
        item(b, 202, 1, 1, "1", qPrintable(preco));
        const int outra = nota(203);
        item(outra, 203, 1, 1, "1", qPrintable(preco));
        GestaoComanda g = gestao(QStringLiteral("C"), taxa);
        ComandaGestao c = g.AchaCartao(201);
        // No answer is queued, so the question gets No.
        QCOMPARE(g.AdicionaServico(c.itens.first()), R::Recusado); // answered No
        caixas.respostas = {true};
        QCOMPARE(g.AdicionaServico(c.itens.first()), R::Feito);
        QCOMPARE(caixas.caixas.at(0).titulo, QStringLiteral("Informação"));
        QCOMPARE(caixas.caixas.at(0).texto, QStringLiteral("Atenção!\rDeseja realmente Adicionar o Serviço?"));
        const Valor esperado = *Valor::deTexto(acrescimo);
        // Both members of 201's group get the charge.
        for (int d : {a, b})
            QCOMPARE(Valor::deBanco(um(QStringLiteral("SELECT ACRESCIMO FROM CMD_ITEM WHERE DOCUMENTO = ?"), {d})),
                     esperado);
        // 203, outside the group, keeps the 0 it was stored with, which reads back equal to a
        // default Valor.
        QCOMPARE(Valor::deBanco(um(QStringLiteral("SELECT ACRESCIMO FROM CMD_ITEM WHERE DOCUMENTO = ?"), {outra})),
                 Valor());
        // The note alone when it is in no group.
        c = g.AchaCartao(203);
        caixas.respostas = {true};
        // Only 203's note is touched.
        QCOMPARE(g.AdicionaServico(c.itens.first()), R::Feito);
        QCOMPARE(Valor::deBanco(um(QStringLiteral("SELECT ACRESCIMO FROM CMD_ITEM WHERE DOCUMENTO = ?"), {outra})),
                 esperado);
        c = g.AchaCartao(202);
        // Removing from one member clears the whole group: of the three items, only 203's still
        // has a charge.
        QCOMPARE(g.RemoveServico(c.itens.first()), R::Feito);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE ACRESCIMO <> 0")).toInt(), 1);
    }

    // ---- Groups --------------------------------------------------------------------------------

    void groups()
    {
        MensagensRoteiro caixas;
        // Three open comandas in no group.
        const int a = nota(201);
        const int b = nota(202);
        const int d = nota(203);
        nota(204, QStringLiteral("C"), 1, QStringLiteral("F"), 0, 3); // delivery: never listed
        // A closed note, linked to the group by hand further down.
        const int fechada = nota(205, QStringLiteral("C"), 1, QStringLiteral("T"));
        GestaoComanda g = gestao();
        // Only open, non-delivery notes count: 201, 202 and 203.
        QCOMPARE(g.ComandasNaoAgrupadas().size(), 3);
        // A group code of 0 starts a new group, whose code is the DOCUMENTO of the first comanda,
        // b.
        const std::optional<int> codigo = g.Agrupa({202, b}, 0);
        QCOMPARE(codigo, std::optional<int>(b));
        // Passing b adds 201 to that group.
        QCOMPARE(g.Agrupa({201, a}, b), std::optional<int>(b));
        QCOMPARE(g.Agrupa({201, a}, b), std::optional<int>()); // already in it
        // Links the closed note 205 to the group directly.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = ? WHERE DOCUMENTO = ?"), {b, fechada});
        const QList<GrupoComandas> grupos = g.Grupos();
        QCOMPARE(grupos.size(), 1);
        // Only open members are listed; 205 is left out.
        QCOMPARE(grupos.first().comandas(QStringLiteral(", ")), QStringLiteral("201, 202, "));
        // 203 alone remains outside any group.
        QCOMPARE(g.ComandasNaoAgrupadas().size(), 1);
        QCOMPARE(g.ComandasNaoAgrupadas().first().documento, d);
        caixas.respostas = {true};
        // Desagrupa asks with the title "Confirmação"; the queued Yes lets it through.
        QCOMPARE(g.Desagrupa(b), R::Feito);
        QCOMPARE(caixas.caixas.last().titulo, QStringLiteral("Confirmação"));
        QCOMPARE(g.Grupos().size(), 0);
        // A closed note keeps its group.
        QCOMPARE(um(QStringLiteral("SELECT COD_VINCULO FROM CMD_NOTA WHERE DOCUMENTO = ?"), {fechada}).toInt(), b);
    }

    // ---- Many stations ------------------------------------------------------------------------

    // A moves everything of 40 to 41 over and over while B records on 40 and
    // C on 41.
    void raceTransferAllWhileRecording()
    {
        // Copied so each thread opens its own TDMTULMA from it; the stations share only the
        // database and the atomics.
        const ConnectionSettings settings = m_banco->db().settings();
        std::atomic<bool> fim{false};
        std::atomic<int> gravados{0}, falhas{0}, transferencias{0};
        // Builds an unstarted recording station for one number. numero and nome are copied into
        // the thread and the rest is referenced, so every thread is waited for before the function
        // returns.
        const auto grava = [&](int numero, const QString &nome) {
            return QThread::create([&, numero, nome] {
                try {
                    TDMTULMA dm(settings, nome);
                    dm.Conecta();
                    // A station's objects are made inside its thread and used only there.
                    LancamentoComanda lc(dm, QStringLiteral("C"), 1, 300, configPadrao(), {});
                    ConsultaProduto cp(dm, 1, configPadrao(), &QDateTime::currentDateTime, QLocale::c());
                    // A product that is not found throws Error, which is counted as a failure.
                    if (!cp.BuscaProduto(QStringLiteral("1")))
                        throw Error(QStringLiteral("produto"));
                    // 60 items each, and on until A has moved 40 at least twice (bounded).
                    for (int k = 0; k < 60 || (transferencias.load() < 2 && k < 5000); ++k) {
                        lc.InicializaComanda(QString::number(numero));
                        EntradaItem e;
                        e.quantidade = QStringLiteral("1");
                        // A gravado() that is false counts as a failure; the test wants none.
                        if (lc.InsereComanda(cp, e).gravado())
                            ++gravados;
                        else
                            ++falhas;
                        if (k % 10 == 9)
                            QThread::msleep(3); // see raceCancelWhileRecording
                    }
                } catch (const Error &) {
                    ++falhas;
                }
            });
        };
        // Station A looks up 40 and moves everything to 41 until told to stop; only Feito counts,
        // other results are tolerated, and an Error is a failure.
        QThread *a = QThread::create([&] {
            TDMTULMA dm(settings, QStringLiteral("estacao-a"));
            dm.Conecta();
            GestaoComanda g(dm, QStringLiteral("C"), 1, configPadrao());
            g.Identifica = [](const QString &) { return 9; };
            while (!fim) {
                try {
                    const ComandaGestao c = g.AchaCartao(40);
                    if (!c.itens.isEmpty() && g.TransfereTudo(c, 40, 41) == R::Feito)
                        ++transferencias;
                } catch (const Error &) {
                    ++falhas;
                }
            }
        });
        // Created now, started only once the box handler is in place.
        QList<QThread *> gravadores{grava(40, QStringLiteral("estacao-b")), grava(41, QStringLiteral("estacao-c"))};
        // Installed before any thread starts, so every box from the three stations lands here and
        // each question gets Yes.
        CaixasConcorrentes caixas;
        a->start();
        for (QThread *t : gravadores)
            t->start();
        // Recorders are joined first, so A runs for the whole recording; fim then stops it.
        for (QThread *t : gravadores) {
            t->wait();
            delete t;
        }
        fim = true;
        a->wait();
        delete a;
        QCOMPARE(falhas.load(), 0);
        // At least 60 for each of the two recorders.
        QVERIFY(gravados.load() >= 120);
        QVERIFY(transferencias.load() >= 2);
        // Nothing is cancelled here, so every recorded item must be live in an open note of 40 or
        // 41.
        invariantes({40, 41}, gravados.load());
    }

    // A cancels comanda 50 while B records on it: only what A saw is cancelled.
    void raceCancelWhileRecording()
    {
        const ConnectionSettings settings = m_banco->db().settings();
        std::atomic<bool> fim{false};
        std::atomic<int> gravados{0}, falhas{0}, cancelados{0}, vistosCancelados{0};
        // B records product 2 on 50 while A keeps cancelling 50.
        QThread *b = QThread::create([&] {
            TDMTULMA dm(settings, QStringLiteral("estacao-b"));
            dm.Conecta();
            LancamentoComanda lc(dm, QStringLiteral("C"), 1, 300, configPadrao(), {});
            ConsultaProduto cp(dm, 1, configPadrao(), &QDateTime::currentDateTime, QLocale::c());
            cp.BuscaProduto(QStringLiteral("2"));
            // At least 80 items, and on until A has cancelled twice: a fast server must not let
            // B finish before A saw two items (bounded, so a broken cancel fails instead of hanging).
            for (int k = 0; k < 80 || (cancelados.load() < 2 && k < 5000); ++k) {
                lc.InicializaComanda(QStringLiteral("50"));
                EntradaItem e;
                e.quantidade = QStringLiteral("1");
                if (lc.InsereComanda(cp, e).gravado())
                    ++gravados;
                else
                    ++falhas;
                // A cancel needs its read and its write without a new item between them: a
                // station that never pauses starves it (it is refused as changed, as it should).
                if (k % 10 == 9)
                    QThread::msleep(3);
            }
        });
        // Look-ups with fewer than two items are passed over; each Feito adds the number of items
        // A saw.
        QThread *a = QThread::create([&] {
            TDMTULMA dm(settings, QStringLiteral("estacao-a"));
            dm.Conecta();
            GestaoComanda g(dm, QStringLiteral("C"), 1, configPadrao());
            g.Identifica = [](const QString &) { return 9; };
            while (!fim) {
                try {
                    const ComandaGestao c = g.AchaCartao(50);
                    if (c.itens.size() < 2)
                        continue;
                    // The cancel is measured against c, the list A read.
                    if (g.CancelaComanda(c, 50) == R::Feito) {
                        ++cancelados;
                        vistosCancelados += int(c.itens.size());
                    }
                } catch (const Error &) {
                    ++falhas;
                }
            }
        });
        CaixasConcorrentes caixas;
        a->start();
        b->start();
        // A is stopped only after B has finished.
        b->wait();
        fim = true;
        a->wait();
        delete a;
        delete b;
        QCOMPARE(falhas.load(), 0);
        QVERIFY(gravados.load() >= 80);
        QVERIFY(cancelados.load() >= 2);
        // Every cancelled row was in a list A had read when its cancel went through; items added
        // after that read were never cancelled.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = 50 AND CHK_CANCELADO = 'T'")).toInt(),
                 vistosCancelados.load());
        // Cancelled rows and live ones together account for every recorded item.
        invariantes({50}, gravados.load());
    }

    // Two stations move everything between 60 and 61 in opposite directions.
    void raceOppositeTransfers()
    {
        // Ten items on each side, numbered 1 to 10.
        const int c60 = nota(60);
        const int c61 = nota(61);
        for (int i = 1; i <= 10; ++i) {
            item(c60, 60, i, 1, "1", "2.90");
            item(c61, 61, i, 2, "1", "4.50");
        }
        const ConnectionSettings settings = m_banco->db().settings();
        std::atomic<int> falhas{0}, feitas{0};
        // Thirty rounds per station: Feito is counted, Alterada is accepted because the other
        // station may change a comanda between look-up and move, and any other result or an Error
        // is a failure.
        const auto estacao = [&](int de, int para, const QString &nome) {
            return QThread::create([&, de, para, nome] {
                TDMTULMA dm(settings, nome);
                dm.Conecta();
                GestaoComanda g(dm, QStringLiteral("C"), 1, configPadrao());
                g.Identifica = [](const QString &) { return 9; };
                for (int k = 0; k < 30; ++k) {
                    try {
                        const ComandaGestao c = g.AchaCartao(de);
                        if (c.itens.isEmpty())
                            continue;
                        const R r = g.TransfereTudo(c, de, para);
                        if (r == R::Feito)
                            ++feitas;
                        else if (r != R::Alterada)
                            ++falhas;
                    } catch (const Error &) {
                        ++falhas;
                    }
                }
            });
        };
        CaixasConcorrentes caixas;
        QList<QThread *> ts{estacao(60, 61, QStringLiteral("ida")), estacao(61, 60, QStringLiteral("volta"))};
        for (QThread *t : ts)
            t->start();
        for (QThread *t : ts) {
            // QThread::wait with a timeout returns false when the thread is still running after
            // 120 s.
            QVERIFY(t->wait(120000)); // no deadlock
            delete t;
        }
        QCOMPARE(falhas.load(), 0);
        QVERIFY(feitas.load() > 0);
        // All twenty items are still live in open notes of 60 or 61, none lost or duplicated.
        invariantes({60, 61}, 20);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE CHK_BAIXA = 'F' AND NUM_COMANDA IN (60, 61)"))
                     .toInt(),
                 20);
    }
};

// Runs the tests under a QCoreApplication with no GUI; the .moc include supplies the Q_OBJECT code
// for the class declared in this .cpp.
QTEST_GUILESS_MAIN(TestGestaoComanda)
#include "tst_gestaocomanda.moc"
