/*
 * Qt Test suite that drives ImpressaoComanda against a test database and checks what reaches each
 * printer. A Loja fixture seeds printers, print lists, department links, products and attendants,
 * then each slot inserts a comanda with items, runs a print call, and checks the lines recorded by
 * TelaGravada, the bytes written to station files or to a test network printer, and the
 * STS_IMP_ITENS marks. One Loja, built in initTestCase, lives across all slots, so init clears
 * recorded jobs, turns queue mode off and restores the SALAO list before each slot. The
 * concurrency slots give each thread its own connection and release all threads together.
 */
#include "BancoTeste.h"
#include "Error.h"
#include "ImpressaoComanda.h"
#include "ImpressoraDeTeste.h"
#include "MensagensRoteiro.h"
#include "TelaGravada.h"
#include "TestDatabase.h"
#include "pos/ImpressoraPos.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::ImpressoraDeTeste;
using Comportamento = quelvo::test::ImpressoraDeTeste::Comportamento;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TelaGravada;

namespace {

// Fixed clock handed to every ImpressaoComanda and used as the document's date and time, so header
// lines such as "Data....: ... 12:30" compare exactly.
const QDateTime Agora(QDate(2026, 3, 1), QTime(12, 30, 45));
// Locale given to ImpressaoComanda; it is why expected quantities and prices use a decimal comma,
// e.g. "0,500".
const QLocale Brasil(QLocale::Portuguese, QLocale::Brazil);

// Reads the literal as UTF-8 so accented test text such as "AÇAÍ" arrives as the intended
// characters.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

// Builds a QStringList from UTF-8 literals; used for the installed-printer names and the expected
// printer lists in rotas_data.
QStringList lista(std::initializer_list<const char *> nomes)
{
    QStringList out;
    for (const char *n : nomes)
        out << QString::fromUtf8(n);
    return out;
}

// A null QVariant typed as QString, so binds send a typed NULL for text columns such as OBS,
// CHK_CANCELADO and STS_IMP_ITENS.
QVariant nulo()
{
    return QVariant(QMetaType::fromType<QString>());
}

// A shop with printers for the kitchen, the bar, the bakery and delivery,
// print lists, and the products and attendants the tickets print.
class Loja
{
public:
    // Builds the print module over the station folder, reports four installed printers, and
    // replaces page printing with a TelaGravada that writes each job into the shared registro. The
    // lambda captures a copy of the shared_ptr, so every job lands in the one registro the tests
    // inspect. registro is initialised before this body runs because it is declared before imp.
    Loja()
    {
        TConfigGeral geral;
        geral.posprinter_modelo = QStringLiteral("EPSON");
        geral.posprinter_avanco = 2;
        imp = std::make_unique<TDMImpressao>(geral, banco.station().path());
        imp->setImpressorasInstaladas([] { return lista({"COZINHA", "BAR", "PADARIA", "ENTREGA"}); });
        imp->setFabricaTela([r = registro](const QString &nome, const QString &pdf) {
            return std::make_unique<TelaGravada>(r, nome, pdf);
        });
        // Terminal 256 is the same code that estacao() creates and updates in CMD_TERMINAIS.
        config.NumeroTerminal = 256;
    }

    TDMTULMA &dm() { return banco.dm(); }

    void sql(const QString &s, const QVariantList &binds = {}) { dm().ExecutaSQL(s, binds); }
    // Returns the first column of the first row, or an invalid QVariant when the query yields no
    // rows.
    QVariant valor(const QString &s, const QVariantList &binds = {})
    {
        ResultadoSql q = dm().ExecutaSQL_2(s, binds);
        return q.next() ? q.value(0) : QVariant();
    }

    // Inserts a printer and returns its code as MAX(COD_IMP) right after the insert, which is the
    // new row as long as only this connection inserts printers.
    int impressora(const char *descricao, const char *porta)
    {
        sql(QStringLiteral("INSERT INTO CMD_IMPRESSAO (DESCRICAO, PORTA_IMPRESSAO) VALUES (?, ?)"), {t(descricao), t(porta)});
        return valor(QStringLiteral("SELECT MAX(COD_IMP) FROM CMD_IMPRESSAO")).toInt();
    }
    // Same pattern as impressora(): the new list's code is read back as MAX(COD_LISTA).
    int listaImpressao(const char *descricao)
    {
        sql(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO (DESCRICAO) VALUES (?)"), {t(descricao)});
        return valor(QStringLiteral("SELECT MAX(COD_LISTA) FROM CMD_LISTA_IMPRESSAO")).toInt();
    }
    // One routing rule: items of this department, and of this sub-department (a number, or a null
    // int for none), go to printer imp when list lista applies. rotas shows that a null link and a
    // sub-department of 0 count as the same.
    void link(int lista, int depart, const QVariant &sub, int imp)
    {
        sql(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO_ITEM (COD_LISTA, COD_DEPART, COD_SUBDEPART, COD_IMP) "
                           "VALUES (?, ?, ?, ?)"),
            {lista, depart, sub, imp});
    }
    // Product of store 1 with its sale unit; sub may be a null int, 0 or a number, which is what
    // the routing cases vary.
    void produto(int cod, const char *descricao, const char *unidade, int depart, const QVariant &sub)
    {
        sql(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, FLG_UNIDADE_VENDA, COD_DEPART, "
                           "COD_SUBDEPART) VALUES (?, 1, ?, ?, ?, ?)"),
            {cod, t(descricao), t(unidade), depart, sub});
    }
    // Keeps exactly one terminal-256 row and points its COD_IMPRESSAO at the given list. A null
    // int means a station without a list, which rotas expects to route through every list.
    void estacao(const QVariant &lista)
    {
        if (!valor(QStringLiteral("SELECT COUNT(*) FROM CMD_TERMINAIS WHERE COD_TERM = 256")).toInt())
            sql(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA) VALUES (256, 'BALCAO', 1)"));
        sql(QStringLiteral("UPDATE CMD_TERMINAIS SET COD_IMPRESSAO = ? WHERE COD_TERM = 256"), {lista});
    }

    // Inserts a CMD_NOTA and returns its generated DOCUMENTO with number, table and type. DATA is
    // Agora's day at midnight, HORA is Agora, MESA is a null int when absent, and client 12 with
    // the contact text shows up in receipts as "Cliente: 00012-...". outro lets a thread insert
    // over its own connection.
    DocumentoImpressao documento(int numero, std::optional<int> mesa = {}, const QString &tipo = QStringLiteral("C"),
                                 TDMTULMA *outro = nullptr)
    {
        TDMTULMA &d = outro ? *outro : dm();
        ResultadoSql q = d.ExecutaSQL_2(
            d.dialect().insertReturningIdentity(
                QStringLiteral("CMD_NOTA"),
                {QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                 QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CHK_BAIXA"), QStringLiteral("MESA"),
                 QStringLiteral("COD_CLI"), QStringLiteral("CONTATO")},
                QStringLiteral("DOCUMENTO")),
            {numero, tipo, 1, QDateTime(Agora.date(), QTime(0, 0)), Agora, QStringLiteral("F"),
             mesa ? QVariant(*mesa) : QVariant(QMetaType::fromType<int>()), 12,
             QStringLiteral("CONDOMINIO JARDIM DAS ACACIAS BLOCO B")});
        // Moves onto the single row returned by the insert, which holds the new identity.
        q.next();
        return DocumentoImpressao{q.value(0).toInt(), numero, mesa, tipo};
    }

    // Defaults: quantity 1, price 1, no attendant, null obs, cancel and printed flags, time 12:00.
    // Quantity and price are text parsed by Valor::deTexto.
    struct Item
    {
        int codProd = 0;
        QString qtde = QStringLiteral("1");
        QVariant codVend = QVariant(QMetaType::fromType<int>());
        QVariant obs = nulo();
        QVariant cancelado = nulo();
        QVariant impresso = nulo();
        QTime hora = QTime(12, 0);
        QString preco = QStringLiteral("1");
    };
    // Inserts a CMD_ITEM with the next NUM_ITEM, a total of quantity times price (0.5 × 1 gives
    // 0.5) and a time on Agora's date, and returns the AUTONUM that status() looks up. The Valor
    // dereferences assume the text parses.
    qint64 item(const DocumentoImpressao &doc, const Item &i, TDMTULMA *outro = nullptr)
    {
        TDMTULMA &d = outro ? *outro : dm();
        const Valor qtde = *Valor::deTexto(i.qtde);
        const Valor preco = *Valor::deTexto(i.preco);
        ResultadoSql q = d.ExecutaSQL_2(
            d.dialect().insertReturningIdentity(
                QStringLiteral("CMD_ITEM"),
                {QStringLiteral("DOCUMENTO"), QStringLiteral("NUM_COMANDA"), QStringLiteral("NUM_ITEM"),
                 QStringLiteral("COD_LOJA"), QStringLiteral("COD_PROD"), QStringLiteral("VLR_QTDE"),
                 QStringLiteral("VLR_PRECO"), QStringLiteral("VLR_TOTAL"), QStringLiteral("HORA"),
                 QStringLiteral("COD_VEND"), QStringLiteral("OBS"), QStringLiteral("CHK_CANCELADO"),
                 QStringLiteral("STS_IMP_ITENS"), QStringLiteral("CHK_BAIXA")},
                QStringLiteral("AUTONUM")),
            {doc.documento, doc.numComanda, ++m_numItem, 1, i.codProd, qtde.paraBanco(), preco.paraBanco(),
             qtde.vezes(preco).paraBanco(), QDateTime(Agora.date(), i.hora), i.codVend, i.obs, i.cancelado, i.impresso,
             QStringLiteral("F")});
        q.next();
        return q.value(0).toLongLong();
    }
    // A NULL STS_IMP_ITENS comes back as an empty string, which the tests compare with QString()
    // to mean not printed.
    QString status(qint64 autonum)
    {
        return valor(QStringLiteral("SELECT STS_IMP_ITENS FROM CMD_ITEM WHERE AUTONUM = ?"), {autonum}).toString();
    }

    // Each call builds a fresh ImpressaoComanda over the main connection, the shared print module,
    // the current config and the fixed clock, so config changes made in a test take effect.
    ImpressaoComanda impressao() { return ImpressaoComanda(dm(), *imp, config, Brasil, [] { return Agora; }); }

    // Declared first, so it is built before imp reads its station path and destroyed after imp.
    BancoTeste banco;
    std::shared_ptr<TelaGravada::Registro> registro = std::make_shared<TelaGravada::Registro>();
    std::unique_ptr<TDMImpressao> imp;
    TConfigAtendimento config;

private:
    // Item counter shared by every document of this shop; it only grows.
    int m_numItem = 0;
};

// Drops the trailing lines made of three spaces so expected lists hold only the ticket content;
// ticketDaCozinha checks separately that there are 13 of them.
QStringList semAvanco(QStringList linhas)
{
    while (!linhas.isEmpty() && linhas.last() == QLatin1String("   "))
        linhas.removeLast();
    return linhas;
}

// Counts occurrences by searching again from i + 1, so overlapping matches count too. The tests
// use it to prove that each unique mark was printed exactly once.
int ocorrencias(const QByteArray &bytes, const QByteArray &texto)
{
    int n = 0;
    for (qsizetype i = bytes.indexOf(texto); i >= 0; i = bytes.indexOf(texto, i + 1))
        ++n;
    return n;
}

} // namespace

class TestImpressaoComanda : public QObject
{
    Q_OBJECT

    std::unique_ptr<Loja> m_loja;
    // Maps list names to their codes; "none" maps to a null int for a station without a list.
    QMap<QString, QVariant> m_listas;
    // Each slot takes ++m_numero so comanda numbers do not repeat across slots; only
    // ticketDaCozinha and recibosDeOrcamento use fixed numbers.
    int m_numero = 100;

    Loja &loja() { return *m_loja; }

    // The cafeteria's printer on the network for one test: a listener on
    // 127.0.0.1 that answers the status requests and keeps every byte.
    std::unique_ptr<ImpressoraDeTeste> cafeteriaDeRede()
    {
        // The CAFETERIA port is rewired only when the listener started; callers check erro()
        // themselves and restore the file port with cafeteriaEmArquivo.
        auto impressora = ImpressoraDeTeste::tcp(ImpressoraDeTeste::Comportamento::Responde);
        if (impressora->erro().isEmpty())
            loja().sql(QStringLiteral("UPDATE CMD_IMPRESSAO SET PORTA_IMPRESSAO = ? WHERE DESCRICAO = 'CAFETERIA'"),
                       {impressora->porta()});
        return impressora;
    }
    // Puts CAFETERIA back on its file port; scope guards call it so later slots find the file
    // route again.
    void cafeteriaEmArquivo()
    {
        loja().sql(QStringLiteral("UPDATE CMD_IMPRESSAO SET PORTA_IMPRESSAO = 'FILE:cafeteria.prn' "
                                  "WHERE DESCRICAO = 'CAFETERIA'"));
    }

    // n stations at once, each with a connection and a print service of its
    // own, released together; the errors they met.
    QStringList emParalelo(int n, const std::function<void(TDMTULMA &, ImpressaoComanda &, int)> &corpo)
    {
        Loja &l = loja();
        // Counts the stations that have finished setup; each spins until all n are ready, so the
        // bodies start as close together as possible.
        std::atomic<int> prontas{0};
        QStringList erros;
        QMutex trava;
        std::vector<std::unique_ptr<QThread>> estacoes;
        for (int e = 0; e < n; ++e) {
            estacoes.emplace_back(QThread::create([&, e] {
                try {
                    // Every thread opens its own connection with a distinct name, since a Qt
                    // database connection belongs to the thread that opened it.
                    TDMTULMA dm(l.banco.db().settings(), QStringLiteral("paralela%1").arg(e));
                    dm.Conecta();
                    TConfigGeral geral;
                    geral.posprinter_modelo = QStringLiteral("EPSON");
                    TDMImpressao imp(geral, l.banco.station().path());
                    // No installed printers here, so these stations only reach network and file
                    // ports.
                    imp.setImpressorasInstaladas([] { return QStringList(); });
                    ImpressaoComanda ic(dm, imp, l.config, Brasil, [] { return Agora; });
                    ++prontas;
                    while (prontas < n)
                        QThread::yieldCurrentThread();
                    corpo(dm, ic, e);
                    // Closes this station's POS printer before its objects go out of scope.
                    imp.ACBrPosPrinter1.desativar();
                } catch (const Error &err) {
                    QMutexLocker g(&trava);
                    erros << err.message();
                }
            }));
            estacoes.back()->start();
        }
        // Waits up to 300000 ms for each station; a station that does not finish in time is
        // reported as an error instead of hanging the run.
        for (auto &t : estacoes)
            if (!t->wait(300000))
                erros << QStringLiteral("a station did not finish");
        return erros;
    }

private slots:
    // Six printers: four whose ports are the installed names, which reach TelaGravada, and two
    // file ports. Three lists, with delivery in lower case. Department 1 goes to COZINHA on SALAO
    // and to BAR on BALCAO, department 2 (sub 0) to BAR, department 3 only with sub 5 to PADARIA,
    // department 4 to ENTREGA through delivery, and departments 6 and 7 to the two file printers.
    void initTestCase()
    {
        m_loja = std::make_unique<Loja>();
        Loja &l = loja();
        const int cozinha = l.impressora("COZINHA", "COZINHA");
        const int bar = l.impressora("BAR", "BAR");
        const int padaria = l.impressora("PADARIA", "PADARIA");
        const int entrega = l.impressora("ENTREGA", "ENTREGA");
        const int arquivo = l.impressora("CAFETERIA", "FILE:cafeteria.prn");
        const int chope = l.impressora("CHOPERIA", "FILE:choperia.prn");
        const int salao = l.listaImpressao("SALAO");
        const int balcao = l.listaImpressao("BALCAO");
        const int delivery = l.listaImpressao("delivery");
        m_listas = {{QStringLiteral("none"), QVariant(QMetaType::fromType<int>())},
                    {QStringLiteral("SALAO"), salao},
                    {QStringLiteral("BALCAO"), balcao},
                    {QStringLiteral("delivery"), delivery}};
        const QVariant semSub(QMetaType::fromType<int>());
        l.link(salao, 1, semSub, cozinha);
        l.link(balcao, 1, semSub, bar);
        l.link(salao, 2, 0, bar);
        l.link(salao, 3, 5, padaria);
        l.link(delivery, 4, 0, entrega);
        l.link(salao, 6, 0, arquivo);
        l.link(salao, 7, 0, chope);
        l.produto(10, "X-BURGUER", "UN", 1, semSub);
        l.produto(11, "AÇAÍ COM GRANOLA", "KG", 1, 0);
        l.produto(12, "PASTEL", "UN", 1, 7);
        l.produto(20, "SUCO DE LARANJA", "UN", 2, semSub);
        l.produto(30, "PAO FRANCES", "KG", 3, 5);
        l.produto(31, "BOLO", "UN", 3, semSub);
        l.produto(40, "PIZZA ENTREGA", "UN", 4, 0);
        // The angle-bracket text lets impressoraArquivo show that database text is escaped instead
        // of being read as printer tags.
        l.produto(60, "CAFE <n>EXPRESSO</n>", "UN", 6, 0);
        l.produto(70, "CERVEJA", "UN", 7, 0);
        // No printer: a department without links, and one linked to a
        // printer registered without a name.
        l.produto(50, "REFRIGERANTE LATA", "UN", 5, 0);
        // The printer has an empty port, so department 8 has a link but no usable printer.
        l.link(salao, 8, 0, l.impressora("SEM NOME", ""));
        l.produto(51, "AGUA MINERAL", "UN", 8, 0);
        // Attendant 8's name is long; ticketDaCozinha expects its group line cut to 29 characters.
        l.sql(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES (7, 1, 'MARIA'), "
                             "(8, 1, ?)"),
              {t("JOSÉ DA SILVA SAURO PEREIRA DOS SANTOS X")});
        l.estacao(salao);
    }
    void cleanupTestCase() { m_loja.reset(); }
    void init()
    {
        // Resets the state shared between slots: recorded jobs, queue mode and the station's list.
        loja().registro->jobs.clear();
        loja().config.ImpNuvriPrinter = false;
        loja().estacao(m_listas.value(QStringLiteral("SALAO")));
    }

    // Which printers an item reaches: department and sub-department links
    // (empty as 0), the station's list or every list, never a delivery list,
    // and only live items not yet printed.
    void rotas_data()
    {
        // Each row sets the station's list, one product and its flags; impressoras is the sorted
        // list of printers expected to get a ticket.
        QTest::addColumn<QString>("listaEstacao");
        QTest::addColumn<int>("produto");
        QTest::addColumn<QString>("cancelado");
        QTest::addColumn<QString>("impresso");
        QTest::addColumn<QStringList>("impressoras");
        QTest::newRow("department link, station list") << t("SALAO") << 10 << t("") << t("") << lista({"COZINHA"});
        // With no station list, product 10 follows both department-1 links, one in SALAO and one
        // in BALCAO.
        QTest::newRow("every list without a station list") << t("none") << 10 << t("") << t("") << lista({"BAR", "COZINHA"});
        QTest::newRow("the other list only") << t("BALCAO") << 10 << t("") << t("") << lista({"BAR"});
        QTest::newRow("sub-department 0 meets an empty link") << t("SALAO") << 11 << t("") << t("") << lista({"COZINHA"});
        QTest::newRow("empty sub-department meets a link of 0") << t("SALAO") << 20 << t("") << t("") << lista({"BAR"});
        QTest::newRow("sub-department without a link") << t("SALAO") << 12 << t("") << t("") << lista({});
        QTest::newRow("sub-department link") << t("SALAO") << 30 << t("") << t("") << lista({"PADARIA"});
        QTest::newRow("department alone is not a sub-department link") << t("SALAO") << 31 << t("") << t("") << lista({});
        QTest::newRow("list not the station's") << t("BALCAO") << 20 << t("") << t("") << lista({});
        QTest::newRow("delivery list, any case") << t("none") << 40 << t("") << t("") << lista({});
        QTest::newRow("delivery as the station's list") << t("delivery") << 40 << t("") << t("") << lista({});
        QTest::newRow("cancelled") << t("SALAO") << 10 << t("T") << t("") << lista({});
        QTest::newRow("not cancelled") << t("SALAO") << 10 << t("F") << t("F") << lista({"COZINHA"});
        QTest::newRow("printed") << t("SALAO") << 10 << t("") << t("T") << lista({});
    }
    void rotas()
    {
        QFETCH(QString, listaEstacao);
        QFETCH(int, produto);
        QFETCH(QString, cancelado);
        QFETCH(QString, impresso);
        QFETCH(QStringList, impressoras);
        Loja &l = loja();
        // A list name missing from m_listas gives an invalid QVariant, but every row uses a known
        // key.
        l.estacao(m_listas.value(listaEstacao));
        const DocumentoImpressao doc = l.documento(++m_numero);
        Loja::Item i;
        i.codProd = produto;
        // An empty cell means a NULL column, so the rows can tell NULL apart from 'F'.
        i.cancelado = cancelado.isEmpty() ? nulo() : QVariant(cancelado);
        i.impresso = impresso.isEmpty() ? nulo() : QVariant(impresso);
        const qint64 autonum = l.item(doc, i);

        const ResultadoImpressao r = l.impressao().ImprimeQuelvo(doc);
        QStringList recebidas;
        for (const auto &job : std::as_const(l.registro->jobs)) {
            recebidas << job.impressora;
            // Each ticket must carry the item's line exactly once, with the code padded to four
            // digits: product 10 gives "0010-".
            QCOMPARE(job.linhas().filter(QStringLiteral("%1-").arg(produto, 4, 10, QLatin1Char('0'))).size(), 1);
        }
        recebidas.sort();
        QCOMPARE(recebidas, impressoras);
        // One ticket per printer that received the item.
        QCOMPARE(r.tickets, impressoras.size());
        // Printed items are marked; an item nobody printed stays as it was.
        QCOMPARE(l.status(autonum), impressoras.isEmpty() ? impresso : QStringLiteral("T"));
    }

    void ticketDaCozinha()
    {
        Loja &l = loja();
        // Comanda 42 on table 7: the header shows "Cartao..: 0042" and "Mesa....: 0007".
        const DocumentoImpressao doc = l.documento(42, 7);
        Loja::Item maria{10, QStringLiteral("2"), 7};
        maria.hora = QTime(12, 5);
        Loja::Item semAtendente{11, QStringLiteral("0.5")};
        semAtendente.obs = t("SEM AÇÚCAR");
        semAtendente.hora = QTime(12, 6);
        Loja::Item jose{10, QStringLiteral("1"), 8};
        jose.hora = QTime(12, 7);
        // Three live items: attendant 7, none (with an accented obs), attendant 8. The cancelled
        // item added next must not appear on the ticket.
        const QList<qint64> itens{l.item(doc, maria), l.item(doc, semAtendente), l.item(doc, jose)};
        Loja::Item cancelado{10, QStringLiteral("3"), 7};
        cancelado.cancelado = QStringLiteral("T");
        l.item(doc, cancelado);

        ImpressaoComanda ic = l.impressao();
        const ResultadoImpressao r = ic.ImprimeQuelvo(doc);
        QCOMPARE(r.tickets, 1);
        QCOMPARE(l.registro->jobs.size(), 1);
        const auto &job = l.registro->jobs.first();
        QCOMPARE(job.impressora, QStringLiteral("COZINHA"));
        const QString grupoJose = QStringLiteral(" FUNC:0008-JOSE DA SILVA SAUR");
        // The attendant-8 group line is cut to 29 characters, counting the leading space.
        QCOMPARE(grupoJose.size(), 29);
        const QStringList esperado{
            QString(40, QLatin1Char('=')),
            QStringLiteral(" Cartao..: 0042 Data....: 01/03/2026 12:30"),
            QStringLiteral(" Mesa....: 0007"),
            QString(40, QLatin1Char('-')),
            QStringLiteral(" Produto"),
            QString(40, QLatin1Char('-')),
            QString(), // items without attendant first, without a group line
            QStringLiteral("0011-ACAI COM GRANOLA"),
            QStringLiteral("QTDE: 0,500"),
            QStringLiteral("HORA:12:06"),
            QStringLiteral("OBS: SEM ACUCAR"),
            QString(),
            QString(),
            QStringLiteral(" FUNC:0007-MARIA"),
            QStringLiteral("0010-X-BURGUER"),
            QStringLiteral("QTDE: 2"),
            QStringLiteral("HORA:12:05"),
            QString(),
            grupoJose,
            QStringLiteral("0010-X-BURGUER"),
            QStringLiteral("QTDE: 1"),
            QStringLiteral("HORA:12:07"),
            QString(),
            QString(40, QLatin1Char('=')),
        };
        QCOMPARE(semAvanco(job.linhas()), esperado);
        // The thirteen extra lines are the trailing three-space lines that semAvanco removed.
        QCOMPARE(job.linhas().size(), esperado.size() + 13);
        QVERIFY(job.terminado);
        // Only the three live items are reported as printed; the cancelled one is not.
        QCOMPARE(r.impressos.size(), 3);
        for (qint64 a : itens)
            QCOMPARE(l.status(a), QStringLiteral("T"));

        // Leaving the comanda again prints nothing.
        l.registro->jobs.clear();
        // Every item is now marked, so the same object finds nothing to print.
        QCOMPARE(ic.ImprimeQuelvo(doc).tickets, 0);
        QVERIFY(l.registro->jobs.isEmpty());
    }

    void textos_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("saida");
        QTest::newRow("acai") << t("AÇAÍ COM GRANOLA") << t("ACAI COM GRANOLA");
        // Both lower and upper case of each accented vowel and ç lose their accent.
        QTest::newRow("every accent") << t("áàâãä éèêë íìîï óòôõö úùûü ç ÁÀÂÃÄ ÉÈÊË ÍÌÎÏ ÓÒÔÕÖ ÚÙÛÜ Ç")
                                      << t("aaaaa eeee iiii ooooo uuuu c AAAAA EEEE IIII OOOOO UUUU C");
        // Characters outside that set, and markup, pass through unchanged.
        QTest::newRow("others stay") << t("ñ ß € 1/2 <n>") << t("ñ ß € 1/2 <n>");
    }
    void textos()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, saida);
        QCOMPARE(ImpressaoComanda::RemoveAcentos(entrada), saida);
    }

    void quantidade_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("whole") << t("2") << t("2");
        // Whole quantities print without decimals and fractions with three decimals and a comma:
        // 0.5 gives "0,500". 1000 shows that no thousands separator is added.
        QTest::newRow("half") << t("0.5") << t("0,500");
        QTest::newRow("thousand") << t("1000") << t("1000");
        QTest::newRow("weighed") << t("1.234") << t("1,234");
    }
    void quantidade()
    {
        QFETCH(QString, valor);
        QFETCH(QString, texto);
        QCOMPARE(loja().impressao().TextoQuantidade(*Valor::deTexto(valor)), texto);
    }

    // An ESC/POS port prints the ticket's bytes; texts from the database
    // are never read as tags.
    void impressoraArquivo()
    {
        Loja &l = loja();
        const DocumentoImpressao doc = l.documento(++m_numero, 3);
        // Product 60 routes to CAFETERIA, which initTestCase put on a file port.
        const qint64 a = l.item(doc, {60});
        l.impressao().ImprimeQuelvo(doc);
        // The configuration is read before desativar so the expected bytes can be translated with
        // the same settings.
        const pos::ConfiguracaoPos c = l.imp->ACBrPosPrinter1.configuracao();
        l.imp->ACBrPosPrinter1.desativar();
        QCOMPARE(c.porta, QStringLiteral("FILE:cafeteria.prn"));
        const QStringList esperado{
            QString(40, QLatin1Char('=')),
            QStringLiteral(" Cartao..: %1 Data....: 01/03/2026 12:30").arg(m_numero, 4, 10, QLatin1Char('0')),
            QStringLiteral(" Mesa....: 0003"),
            QString(40, QLatin1Char('-')),
            QStringLiteral(" Produto"),
            QString(40, QLatin1Char('-')),
            QString(),
            QStringLiteral("0060-CAFE &lt;n&gt;EXPRESSO&lt;/n&gt;"),
            QStringLiteral("QTDE: 1"),
            QStringLiteral("HORA:12:00"),
            QString(),
            QString(40, QLatin1Char('=')),
            QString(),
            QString(),
            QStringLiteral("</corte>"),
        };
        const QByteArray bytes = l.banco.station().read(QStringLiteral("cafeteria.prn"));
        QCOMPARE(bytes, pos::traduzir(esperado.join(QStringLiteral("\r\n")), c));
        // The literal text reaching the file confirms the brackets were printed as characters.
        QVERIFY(bytes.contains("0060-CAFE <n>EXPRESSO</n>"));
        QCOMPARE(l.status(a), QStringLiteral("T"));
        // Printing through the POS printer also writes its log file into the station folder.
        QVERIFY(!l.banco.station().read(QStringLiteral("ACBrPosLog.txt")).isEmpty());
    }

    // When one printer fails its items stay unprinted while the other
    // printer's ticket prints and is marked; once it is mended the missing
    // ticket prints, and every ticket has printed exactly once. A file port in
    // a missing folder, and network printers that refuse the connection,
    // close it at once or never read: none of them answered the status
    // request, so none had the ticket.
    void impressoraComFalha_data()
    {
        QTest::addColumn<bool>("rede");
        QTest::addColumn<Comportamento>("defeito");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("motivo");
        // Expected start of the error box text: an open failure for the missing folder and a
        // refused connection, a print failure for the other two cases.
        const QString configurar =
            t("Problemas ao realizar impressão Erro ao configurar ACBrPos: Não foi possível "
              "abrir a porta ");
        const QString imprimir =
            t("Problemas ao realizar impressão Erro ao imprimir ACBrPos: Não foi possível ");
        QTest::newRow("file") << false << Comportamento::Responde
                              << configurar + t("FILE:nao-existe/choperia.prn: ") << QString();
        QTest::newRow("refuses") << true << Comportamento::Recusa << configurar + t("TCP:127.0.0.1:")
                                 << t("conexão recusada por 127.0.0.1");
        QTest::newRow("accepts and closes")
            << true << Comportamento::AceitaEFecha << imprimir << t("a impressora fechou a conexão");
        QTest::newRow("accepts, never reads")
            << true << Comportamento::NuncaLe << imprimir + t("confirmar a impressão na porta TCP:127.0.0.1:")
            << t("a impressora não respondeu em 3 s");
    }
    // CAFETERIA works and CHOPERIA fails, so one call both prints and fails. The retry must send
    // only the CHOPERIA ticket, and both printers must show this comanda exactly once.
    void impressoraComFalha()
    {
        QFETCH(bool, rede);
        QFETCH(Comportamento, defeito);
        QFETCH(QString, inicio);
        QFETCH(QString, motivo);
        Loja &l = loja();
        MensagensRoteiro roteiro;
        std::unique_ptr<ImpressoraDeTeste> choperiaDeRede;
        QString porta = QStringLiteral("FILE:nao-existe/choperia.prn");
        if (rede) {
            choperiaDeRede = ImpressoraDeTeste::tcp(defeito);
            QVERIFY2(choperiaDeRede->erro().isEmpty(), qPrintable(choperiaDeRede->erro()));
            porta = choperiaDeRede->porta();
        }
        // The CHOPERIA port points at the missing folder or at the listener with the chosen
        // defect.
        l.sql(QStringLiteral("UPDATE CMD_IMPRESSAO SET PORTA_IMPRESSAO = ? WHERE DESCRICAO = 'CHOPERIA'"), {porta});
        const DocumentoImpressao doc = l.documento(++m_numero);
        const qint64 cafe = l.item(doc, {60});
        const qint64 chope = l.item(doc, {70});
        // Marker of this comanda's ticket: comanda 101 gives " Cartao..: 0101".
        const QByteArray marca = QStringLiteral(" Cartao..: %1").arg(m_numero, 4, 10, QLatin1Char('0')).toLatin1();
        // Bytes already in the file from earlier slots; only what comes after them is counted.
        const QByteArray cafeteriaAntes = l.banco.station().read(QStringLiteral("cafeteria.prn"));
        ImpressaoComanda ic = l.impressao();

        // The call with a warning returns false on failure and shows exactly one error box, caught
        // by MensagensRoteiro, instead of throwing.
        QVERIFY(!ic.ImprimeQuelvoComAviso(doc));
        QCOMPARE(roteiro.caixas.size(), 1);
        QCOMPARE(roteiro.caixas.first().tipo, Mensagens::Tipo::Erro);
        const QString aviso = roteiro.caixas.first().texto;
        QVERIFY2(aviso.startsWith(inicio) && aviso.contains(porta) &&
                     (motivo.isEmpty() ? aviso.size() > inicio.size()
                                       : aviso.contains(QStringLiteral(": ") + motivo)),
                 qPrintable(aviso));
        QCOMPARE(l.status(cafe), QStringLiteral("T"));
        // The failed printer's item stays NULL, so a later call picks it up again.
        QCOMPARE(l.status(chope), QString());

        // Mended: the printer restarted and answers, or the folder is right.
        if (rede) {
            choperiaDeRede->setComportamento(Comportamento::Responde);
        } else {
            porta = QStringLiteral("FILE:choperia.prn");
            l.sql(QStringLiteral("UPDATE CMD_IMPRESSAO SET PORTA_IMPRESSAO = ? WHERE DESCRICAO = 'CHOPERIA'"),
                  {porta});
        }
        const QByteArray choperiaAntes = l.banco.station().read(QStringLiteral("choperia.prn"));
        // Only the missing CHOPERIA ticket prints, and a second call finds nothing left.
        QCOMPARE(ic.ImprimeQuelvo(doc).tickets, 1);
        QCOMPARE(ic.ImprimeQuelvo(doc).tickets, 0);
        l.imp->ACBrPosPrinter1.desativar();
        QCOMPARE(l.status(cafe), QStringLiteral("T"));
        QCOMPARE(l.status(chope), QStringLiteral("T"));
        QCOMPARE(ocorrencias(l.banco.station().read(QStringLiteral("cafeteria.prn")).mid(cafeteriaAntes.size()), marca),
                 1);
        const QByteArray choperia =
            rede ? choperiaDeRede->recebido()
                 : l.banco.station().read(QStringLiteral("choperia.prn")).mid(choperiaAntes.size());
        QCOMPARE(ocorrencias(choperia, marca), 1);
        if (rede)
            QCOMPARE(choperiaDeRede->respostas(), 1);
        // Puts CHOPERIA back on its file port for later slots.
        l.sql(QStringLiteral("UPDATE CMD_IMPRESSAO SET PORTA_IMPRESSAO = 'FILE:choperia.prn' "
                             "WHERE DESCRICAO = 'CHOPERIA'"));
    }

    // Items no printer takes (a soft drink from the fridge) are marked
    // with the document's ticket once it printed. While the only printer
    // fails nothing of the document reached a printer and nothing is marked;
    // the call that prints marks them. An item another station records
    // while the ticket prints was not read and waits for the next call.
    void itensSemImpressora_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::newRow("printer works") << false;
        QTest::newRow("printer fails") << true;
    }
    void itensSemImpressora()
    {
        QFETCH(bool, falha);
        Loja &l = loja();
        TDMTULMA estacaoB(l.banco.db().settings(), QStringLiteral("estacaoB"));
        estacaoB.Conecta();
        // The failing case uses the missing-folder port; the guard below restores the working port
        // on every exit.
        const QString porta = falha ? QStringLiteral("FILE:nao-existe/choperia.prn") : QStringLiteral("FILE:choperia.prn");
        l.sql(QStringLiteral("UPDATE CMD_IMPRESSAO SET PORTA_IMPRESSAO = ? WHERE DESCRICAO = 'CHOPERIA'"), {porta});
        const auto volta = qScopeGuard([&l] {
            l.sql(QStringLiteral("UPDATE CMD_IMPRESSAO SET PORTA_IMPRESSAO = 'FILE:choperia.prn' "
                                 "WHERE DESCRICAO = 'CHOPERIA'"));
        });
        const DocumentoImpressao doc = l.documento(++m_numero);
        const qint64 chope = l.item(doc, {70});
        const qint64 refrigerante = l.item(doc, {50});
        const qint64 agua = l.item(doc, {51});
        Loja::Item cancelado{50};
        cancelado.cancelado = QStringLiteral("T");
        // Product 50 has no link and 51 links only to a printer with an empty port; the cancelled
        // copy must stay unmarked in both cases.
        const qint64 refrigeranteCancelado = l.item(doc, cancelado);
        // The other station records an unrouted item each time a ticket is
        // about to print.
        QList<qint64> deB;
        ImpressaoComanda ic = l.impressao();
        // The hook runs before each ticket prints and records an unrouted item over station B's
        // connection, after this call has already read the items.
        ic.AntesDeImprimir = [&](const QString &) { deB << l.item(doc, {50, QStringLiteral("2")}, &estacaoB); };

        // An empty string stands for the NULL status of an item never marked.
        const QString naoImpresso;
        if (falha) {
            MensagensRoteiro roteiro;
            // No ticket printed, so even the unrouted items stay unmarked, along with B's first
            // item.
            QVERIFY(!ic.ImprimeQuelvoComAviso(doc));
            QCOMPARE(roteiro.caixas.size(), 1);
            QCOMPARE(deB.size(), 1);
            for (qint64 a : {chope, refrigerante, agua, deB.first()})
                QCOMPARE(l.status(a), naoImpresso);
            l.sql(QStringLiteral("UPDATE CMD_IMPRESSAO SET PORTA_IMPRESSAO = 'FILE:choperia.prn' "
                                 "WHERE DESCRICAO = 'CHOPERIA'"));
        }
        const qsizetype antes = l.banco.station().read(QStringLiteral("choperia.prn")).size();
        const ResultadoImpressao r = ic.ImprimeQuelvo(doc);
        l.imp->ACBrPosPrinter1.desativar();
        QCOMPARE(r.tickets, 1);
        // Only the routed item is on the ticket.
        const QByteArray ticket = l.banco.station().read(QStringLiteral("choperia.prn")).mid(antes);
        QVERIFY(ticket.contains("0070-CERVEJA"));
        QVERIFY(!ticket.contains("REFRIGERANTE") && !ticket.contains("AGUA"));
        QList<qint64> marcados{chope, refrigerante, agua};
        if (falha)
            marcados << deB.first(); // recorded before this call
        for (qint64 a : std::as_const(marcados)) {
            QCOMPARE(l.status(a), QStringLiteral("T"));
            QVERIFY(r.impressos.contains(a));
        }
        QCOMPARE(l.status(refrigeranteCancelado), naoImpresso);
        // Recorded while this call printed: not read, so not marked.
        QCOMPARE(l.status(deB.last()), naoImpresso);
        QCOMPARE(r.impressos.size(), marcados.size());

        // Nothing left for a printer: the next call prints nothing and marks
        // nothing, the late item included.
        QCOMPARE(ic.ImprimeQuelvo(doc).tickets, 0);
        QCOMPARE(l.status(deB.last()), naoImpresso);
    }

    // A page printer that refuses the job is an error like any other.
    void impressoraDoSistemaRecusa()
    {
        Loja &l = loja();
        const DocumentoImpressao doc = l.documento(++m_numero);
        const qint64 a = l.item(doc, {10});
        // Makes TelaGravada fail when the job starts; the error is expected to reach the caller as
        // an Error with the usual prefix.
        l.registro->falhaAoIniciar = QStringLiteral("Nenhuma impressora instalada.");
        try {
            l.impressao().ImprimeQuelvo(doc);
            // Cleared on both paths so later slots start their jobs normally.
            l.registro->falhaAoIniciar.clear();
            QFAIL("no error");
        } catch (const Error &e) {
            l.registro->falhaAoIniciar.clear();
            QCOMPARE(e.message(), QStringLiteral("Problemas ao realizar impressão Nenhuma impressora instalada."));
        }
        // A failed start leaves the item unmarked.
        QCOMPARE(l.status(a), QString());
    }

    // Another station adds an item while the tickets print: it was not on
    // any ticket, so it stays unprinted and prints the next time.
    void outraEstacaoDuranteAImpressao()
    {
        Loja &l = loja();
        TDMTULMA estacaoB(l.banco.db().settings(), QStringLiteral("estacaoB"));
        estacaoB.Conecta();
        const DocumentoImpressao doc = l.documento(++m_numero);
        const qint64 primeiro = l.item(doc, {10});
        qint64 doB = 0;
        ImpressaoComanda ic = l.impressao();
        // The doB guard adds only one item, even if more than one ticket prints.
        ic.AntesDeImprimir = [&](const QString &) {
            if (!doB)
                doB = l.item(doc, {10, QStringLiteral("4")}, &estacaoB);
        };
        // Only the item read before printing is reported, although B's item is already in the
        // table.
        QCOMPARE(ic.ImprimeQuelvo(doc).impressos, QList<qint64>{primeiro});
        QVERIFY(doB);
        QCOMPARE(l.status(primeiro), QStringLiteral("T"));
        QCOMPARE(l.status(doB), QString());

        l.registro->jobs.clear();
        QCOMPARE(ic.ImprimeQuelvo(doc).impressos, QList<qint64>{doB});
        QCOMPARE(l.registro->jobs.size(), 1);
        // The second ticket carries only B's item, with quantity 4.
        QCOMPARE(l.registro->jobs.first().linhas().filter(QStringLiteral("QTDE: ")), QStringList{QStringLiteral("QTDE: 4")});
        QCOMPARE(l.status(doB), QStringLiteral("T"));
    }

    // Queue route: one pending row per document for the outside print
    // service; nothing printed, nothing marked.
    void fila()
    {
        Loja &l = loja();
        // Queue mode: instead of printing, the call writes rows to IMP_CONTROLE.
        l.config.ImpNuvriPrinter = true;
        const QString linhaFila = QStringLiteral(
            "SELECT COUNT(*), MAX(FLG_IMPRESSAO), MAX(IMPRESSORA), MAX(COD_LISTA) FROM IMP_CONTROLE "
            "WHERE ID_TABELA = 3 AND TIPO_IMPRESSAO = 'COZINHA' AND DOCUMENTO = ?");

        l.estacao(m_listas.value(QStringLiteral("none")));
        const DocumentoImpressao doc = l.documento(++m_numero);
        const qint64 a = l.item(doc, {10}); // COZINHA, and BAR through the other list
        // With no station list product 10 reaches two printers, so two queue entries are counted,
        // yet they share one row per document.
        QCOMPARE(l.impressao().ImprimeQuelvo(doc).filas, 2);
        // DOCUMENTO is bound as text, matching how this table is queried here.
        ResultadoSql q = l.dm().ExecutaSQL_2(linhaFila, {QString::number(doc.documento)});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("P"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("COZINHA")); // the last printer of the list
        QVERIFY(q.value(3).isNull());
        QVERIFY(l.registro->jobs.isEmpty());
        QCOMPARE(l.status(a), QString());

        // The outside service printed it; new items queue it again.
        l.sql(QStringLiteral("UPDATE IMP_CONTROLE SET FLG_IMPRESSAO = 'S' WHERE DOCUMENTO = ?"), {QString::number(doc.documento)});
        l.estacao(m_listas.value(QStringLiteral("SALAO")));
        l.impressao().ImprimeQuelvo(doc);
        // Queuing the same document again updates its existing row back to 'P' with the SALAO list
        // code instead of adding a second row.
        q = l.dm().ExecutaSQL_2(linhaFila, {QString::number(doc.documento)});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("P"));
        QCOMPARE(q.value(3).toInt(), m_listas.value(QStringLiteral("SALAO")).toInt());
    }

    // Two stations queue the same documents at the same moment: each
    // document keeps one row and neither station fails on its unique key.
    void filaDuasEstacoesAoMesmoTempo()
    {
        Loja &l = loja();
        l.config.ImpNuvriPrinter = true;
        QList<DocumentoImpressao> docs;
        // 60 documents with one item each widen the window in which the two stations collide.
        for (int i = 0; i < 60; ++i) {
            docs << l.documento(++m_numero);
            l.item(docs.last(), {10});
        }
        std::atomic<int> prontas{0};
        QStringList erros;
        QMutex trava;
        const auto estacao = [&](const QString &nome) {
            return QThread::create([&, nome] {
                try {
                    TDMTULMA dm(l.banco.db().settings(), nome);
                    dm.Conecta();
                    // Both threads share the main print module but each has its own connection.
                    ImpressaoComanda ic(dm, *l.imp, l.config, Brasil, [] { return Agora; });
                    ++prontas;
                    // Both stations spin until both are ready, then walk the same documents in the
                    // same order.
                    while (prontas < 2)
                        QThread::yieldCurrentThread();
                    for (const DocumentoImpressao &d : std::as_const(docs))
                        ic.ImprimeQuelvo(d);
                } catch (const Error &e) {
                    QMutexLocker g(&trava);
                    erros << e.message();
                }
            });
        };
        std::unique_ptr<QThread> a(estacao(QStringLiteral("filaA")));
        std::unique_ptr<QThread> b(estacao(QStringLiteral("filaB")));
        a->start();
        b->start();
        // Each station has 120000 ms to finish; a station that does not finish fails the slot.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QCOMPARE(erros, QStringList());
        for (const DocumentoImpressao &d : std::as_const(docs))
            QCOMPARE(l.valor(QStringLiteral("SELECT COUNT(*) FROM IMP_CONTROLE WHERE DOCUMENTO = ?"),
                             {QString::number(d.documento)})
                         .toInt(),
                     1);
    }

    // Stations printing the same document at the same instant: every item
    // reaches the network printer exactly once and is marked, in every trial.
    void duasEstacoesImprimemOMesmoDocumento()
    {
        Loja &l = loja();
        // CAFETERIA goes to a network listener so both stations' bytes end up in one recorded
        // stream.
        const auto impressora = cafeteriaDeRede();
        QVERIFY2(impressora->erro().isEmpty(), qPrintable(impressora->erro()));
        const auto volta = qScopeGuard([this] { cafeteriaEmArquivo(); });
        QList<QByteArray> marcas;
        QList<DocumentoImpressao> docs;
        for (int tentativa = 0; tentativa < 20; ++tentativa) {
            docs << l.documento(++m_numero);
            for (int i = 0; i < 3; ++i) {
                // Each item gets a unique mark built from a running count, "OBS: I00000X" to "OBS:
                // I00059X". The obs stored is the mark without its "OBS: " prefix, so the printed
                // obs line recreates it.
                marcas << QStringLiteral("OBS: I%1X").arg(marcas.size(), 5, 10, QLatin1Char('0')).toLatin1();
                Loja::Item item{60};
                item.obs = QString::fromLatin1(marcas.last().mid(5));
                l.item(docs.last(), item);
            }
        }
        QStringList erros;
        for (const DocumentoImpressao &doc : std::as_const(docs))
            erros << emParalelo(2, [&](TDMTULMA &, ImpressaoComanda &ic, int) { ic.ImprimeQuelvo(doc); });
        QCOMPARE(erros, QStringList());
        const QByteArray impresso = impressora->recebido();
        for (const QByteArray &m : std::as_const(marcas))
            QVERIFY2(ocorrencias(impresso, m) == 1, m.constData());
        // All 60 items of the 20 documents must end up marked, no more and no fewer.
        QCOMPARE(l.valor(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO BETWEEN ? AND ? "
                                        "AND STS_IMP_ITENS = 'T'"),
                         {docs.first().documento, docs.last().documento})
                     .toInt(),
                 int(marcas.size()));
    }

    // One station adds 200 items while two others print the comanda over
    // and over: at the end every item has printed exactly once.
    void imprimeEnquantoOutraEstacaoGrava()
    {
        Loja &l = loja();
        const auto impressora = cafeteriaDeRede();
        QVERIFY2(impressora->erro().isEmpty(), qPrintable(impressora->erro()));
        const auto volta = qScopeGuard([this] { cafeteriaEmArquivo(); });
        const DocumentoImpressao doc = l.documento(++m_numero);
        constexpr int total = 200;
        std::atomic<bool> gravando{true};
        // Station 0 records 200 items over its own connection while stations 1 and 2 print the
        // comanda over and over until it stops.
        const QStringList erros = emParalelo(3, [&](TDMTULMA &dm, ImpressaoComanda &ic, int estacao) {
            if (estacao == 0) {
                for (int i = 0; i < total; ++i) {
                    Loja::Item item{60};
                    item.obs = QStringLiteral("G%1X").arg(i, 5, 10, QLatin1Char('0'));
                    l.item(doc, item, &dm);
                }
                gravando = false;
            } else {
                while (gravando)
                    ic.ImprimeQuelvo(doc);
            }
        });
        QCOMPARE(erros, QStringList());
        // A last print on the main connection picks up items recorded after the printing stations'
        // final pass.
        l.impressao().ImprimeQuelvo(doc);
        // Closes the POS printer before reading what the listener received.
        l.imp->ACBrPosPrinter1.desativar();
        const QByteArray impresso = impressora->recebido();
        for (int i = 0; i < total; ++i) {
            const QByteArray m = QStringLiteral("OBS: G%1X").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
            QVERIFY2(ocorrencias(impresso, m) == 1, m.constData());
        }
        QCOMPARE(l.valor(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ? AND STS_IMP_ITENS = 'T'"),
                         {doc.documento})
                     .toInt(),
                 total);
    }

    // The two quote receipts print on the first registered printer.
    void recibosDeOrcamento()
    {
        // Its own shop with no printer registered, so the first two calls have nowhere to print.
        Loja l; // a shop of its own: no printer registered yet
        MensagensRoteiro roteiro;
        l.config.ImpFonteNome = QStringLiteral("Courier New");
        l.config.ImpFonteTamanho = 10;
        l.config.ImpFonteNegrito = true;
        l.sql(QStringLiteral("UPDATE LOJA SET NOME_REDUZIDO = 'PADARIA MODELO', TELEFONE = '1133334444' WHERE COD_LOJA = 1"));
        l.produto(80, "BOLO DE CENOURA COM CHOCOLATE", "UN", 9, 0);
        l.produto(81, "PÃO FRANCÊS", "KG", 9, 0);
        const DocumentoImpressao doc = l.documento(900001, {}, QStringLiteral("D"));
        Loja::Item bolo{80, QStringLiteral("1")};
        bolo.preco = QStringLiteral("12345.67");
        bolo.hora = QTime(12, 1);
        bolo.obs = QStringLiteral("FATIADO");
        QList<qint64> itens{l.item(doc, bolo)};
        for (int i = 0; i < 5; ++i) {
            Loja::Item pao{81, QStringLiteral("0.5")};
            pao.hora = QTime(12, 2 + i);
            itens << l.item(doc, pao);
        }
        Loja::Item cancelado{81, QStringLiteral("9")};
        cancelado.cancelado = QStringLiteral("T");
        l.item(doc, cancelado);
        ImpressaoComanda ic = l.impressao();

        // With no printer both calls return false, each showing a box; the first box is an
        // information message.
        QVERIFY(!ic.ImprimeOrcamentoColunas(doc));
        QVERIFY(!ic.ImprimeLancamento(doc));
        QCOMPARE(roteiro.caixas.size(), 2);
        QCOMPARE(roteiro.caixas.at(0), (MensagensRoteiro::Caixa{Mensagens::Tipo::Informacao, TituloPadrao,
                                                                  QStringLiteral("Impressora não configurada.")}));
        // A printer whose port is an installed name, so the receipts go to TelaGravada.
        l.impressora("BALCAO", "COZINHA");

        QVERIFY(ic.ImprimeOrcamentoColunas(doc));
        const QString eq(40, QLatin1Char('=')), tr(40, QLatin1Char('-'));
        // Columns of 40 characters: 0.5 kg × 1,00 = 0,50.
        const QString pao = QStringLiteral("PÃO FRANCÊS         0,500   1,00    0,50");
        QCOMPARE(pao.size(), 40);
        const QStringList aviso{QStringLiteral("NAO E DOCUMENTO FISCAL;"),
                                QStringLiteral("NAO E VALIDO COMO RECIBO DE MERCADORIA;"),
                                QStringLiteral("NAO COMPROVA PAGAMENTO;")};
        QStringList colunas{eq};
        // Shop name and phone, number, and a customer line cut at 40 characters.
        colunas << aviso << eq << QStringLiteral("PADARIA MODELO             1133334444    ")
                << QStringLiteral("Num.: 900001                  Data: 01/03/2026      ")
                << QStringLiteral("Cliente: 00012-CONDOMINIO JARDIM DAS ACA") << tr
                << QStringLiteral("Produtos            Qtde   Unit   Total  ") << tr
                // Too wide for its columns: the line grows, no digit is lost.
                << QStringLiteral("BOLO DE CENOURA C   1,000 12345,67 12345,67") << pao << pao << pao << pao
                << QStringLiteral("        *NAO E DOCUMENTO FISCAL*") << pao << tr
                << QStringLiteral("Total: 12348,17").rightJustified(40) << eq << aviso << eq;
        QCOMPARE(l.registro->jobs.size(), 1);
        QCOMPARE(semAvanco(l.registro->jobs.first().linhas()), colunas);
        // Family, size and bold come from the config set above.
        const QFont f = l.registro->jobs.first().fonte;
        QCOMPARE(f.families().value(0), QStringLiteral("Courier New"));
        QCOMPARE(f.pointSize(), 10);
        QVERIFY(f.bold());

        QVERIFY(ic.ImprimeLancamento(doc));
        // The launch receipt keeps the accents, puts the time before each item, and prints the obs
        // after a blank line.
        QStringList lancamento{eq,
                               t("NÃO É DOCUMENTO FISCAL;"),
                               t("NÃO É VÁLIDO COMO RECIBO DE MERCADORIA;"),
                               t("NÃO COMPROVA PAGAMENTO;"),
                               eq,
                               t("Lançamento: 900001"),
                               t("Data: 01/03/2026 12:30"),
                               t("Cliente: 00012-CONDOMINIO JARDIM DAS ACA"),
                               tr,
                               t("Produtos:"),
                               tr,
                               t("HORA:12:01"),
                               t("0080-BOLO DE CENOURA COM CHOCOLATE"),
                               t("QTDE: 1"),
                               QString(),
                               t("OBS: FATIADO")};
        for (int i = 0; i < 5; ++i)
            lancamento << QStringLiteral("HORA:12:0%1").arg(2 + i) << t("0081-PAO FRANCES") << t("QTDE: 0,500") << QString();
        lancamento << eq;
        QCOMPARE(l.registro->jobs.size(), 2);
        QCOMPARE(semAvanco(l.registro->jobs.at(1).linhas()), lancamento);
        // Receipts never mark items printed.
        for (qint64 a : itens)
            QCOMPARE(l.status(a), QString());
    }
};

QTEST_MAIN(TestImpressaoComanda)
#include "tst_impressaocomanda.moc"
