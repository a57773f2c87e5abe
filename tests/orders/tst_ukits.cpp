// Kits on the order screen (modes K and T), the kit replication window and
// the kit price maintenance window, offscreen, on the run's engine.
#include "Textos.h"
#include "BancoTeste.h"
#include "MensagensRoteiro.h"
#include "uAtendimento.h"
#include "uDMTULMA.h"
#include "uManutencaoPrecoKit.h"
#include "uReplicaKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quelvo;
using quelvo::test::textos;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;

namespace {


const QDateTime Agora(QDate(2026, 5, 10), QTime(12, 0));
// Settings written as Atendimento.ini into the station folder before any screen opens; the kit
// numbers checked below follow from SEQUENCIAL_KIT=2, so the first kit created is 2000001.
const QByteArray Ini = "[ATENDIMENTO]\r\nImprime=Nao\r\n[KIT]\r\nSEQUENCIAL_KIT=2\r\n";

} // namespace

// Qt Test runs the private slots in declaration order against one database made in initTestCase,
// and later slots rely on rows the earlier ones leave: kits 2000001 and 2000002 from novosKits,
// kit 2000050 and its new name from pesquisaEAbertura, and the copy 2000101 from janelaReplica.
// Running a slot alone or reordering them changes the expected lists.
class TestUKits : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    // Borrowed from m_banco; cleanupTestCase clears it before the database that owns it is
    // destroyed.
    TDMTULMA *m_dm = nullptr;

    // Opens the order screen in mode "K" on the run's database, station folder, fixed clock and
    // Brazilian locale. It returns null if the window is never exposed, so each caller does
    // QVERIFY on the result before touching any widget.
    std::unique_ptr<TfrmAtendimento> abre()
    {
        auto frm = std::make_unique<TfrmAtendimento>(*m_dm, QStringLiteral("K"), TConfigGeral{}, 1, 256,
                                                     m_banco->station().path(), [] { return Agora; },
                                                     QLocale(QLocale::Portuguese, QLocale::Brazil));
        frm->show();
        if (!QTest::qWaitForWindowExposed(frm.get()))
            return nullptr;
        return frm;
    }
    // Looks up a child by object name and stops the whole run with qFatal when none is found, so
    // callers can use the result without a null check.
    template<typename T>
    static T *w(QWidget *frm, const char *nome)
    {
        T *c = frm->findChild<T *>(QLatin1String(nome));
        if (!c)
            qFatal("no widget %s", nome);
        return c;
    }
    // Types the text as key presses into a cleared line edit and ends with Return, so the screen's
    // own key handling runs as it does for a user.
    static void digita(QWidget *frm, const char *campo, const QString &texto)
    {
        auto *e = w<QLineEdit>(frm, campo);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // A new kit by name and type (0 temporary, 1 permanent) with one item of
    // product 10 in the quantity given.
    static void novoKit(QWidget *frm, const QString &nome, int tipo, const QString &qtde)
    {
        // Each step must leave focus where the next key is sent; the checks stop the helper early
        // if the focus chain name, type, product, quantity breaks.
        digita(frm, "edNomeKit", nome);
        auto *cb = w<QComboBox>(frm, "cbTipoKit");
        QVERIFY(cb->hasFocus());
        // Index 0 is temporary and 1 permanent; Return on the combo accepts the choice.
        cb->setCurrentIndex(tipo);
        QTest::keyClick(cb, Qt::Key_Return);
        QVERIFY(w<QLineEdit>(frm, "edProduto")->hasFocus());
        digita(frm, "edProduto", QStringLiteral("10"));
        digita(frm, "edQuant", qtde);
    }
    // Returns the first column of the first row, or an invalid QVariant when there is no row, so
    // toInt() then gives 0 and toString() an empty string.
    QVariant um(const QString &sql, const QVariantList &binds = {})
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(sql, binds);
        return q.next() ? q.value(0) : QVariant();
    }
    // Reads column c of every row as display text in model order, so comparisons check row order
    // as well as content.
    static QStringList coluna(const QAbstractItemModel *m, int c)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }

private slots:
    // Creates the database once for all slots and adds two active products in store 1: 10 at 20
    // and 11 at 8.5. The expected kit values and price differences later on are built from these
    // prices.
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_banco->station().write(QStringLiteral("Atendimento.ini"), Ini);
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, "
                                        "FLG_UNIDADE_VENDA, FLG_TIPO_PRODUTO, VLR_PRECO, COD_DEPART) VALUES "
                                        "(10, 1, 'ARROZ 5KG', 'T', 'UN', 'V', 20, 1), "
                                        "(11, 1, 'FEIJAO', 'T', 'UN', 'V', 8.5, 1)"));
    }
    // The borrowed pointer is dropped first, then the database is destroyed.
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    // New permanent and temporary kits, their numbers, the open list; the
    // name is required; a new document of the list opens with its type.
    void novosKits()
    {
        // Records the message boxes shown while it is in scope; textos() is compared against the
        // expected texts, and limpar() empties the record between steps.
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        QCOMPARE(w<QGroupBox>(frm.get(), "pnComandasAbertas")->title(), QStringLiteral("Kits em Aberto"));
        QCOMPARE(w<QLabel>(frm.get(), "Painel4")->text(), QStringLiteral("[F8 Pesquisar Kit]"));
        // The alert timer is already running at open, with an interval of 800 ms; alertaDePreco
        // depends on its ticks.
        QVERIFY(w<QTimer>(frm.get(), "tmAlertaKit")->isActive());
        QCOMPARE(w<QTimer>(frm.get(), "tmAlertaKit")->interval(), 800);
        QVERIFY(w<QLineEdit>(frm.get(), "edNomeKit")->hasFocus());

        // No name: refused.
        QTest::keyClick(w<QComboBox>(frm.get(), "cbTipoKit"), Qt::Key_Return);
        // Return on the type combo with an empty name gives exactly this one message.
        QCOMPARE(caixas.textos(), textos({"Informe o nome do Kit"}));
        caixas.limpar();
        // Letters do not choose a type.
        auto *cb = w<QComboBox>(frm.get(), "cbTipoKit");
        cb->setFocus();
        QTest::keyClicks(cb, QStringLiteral("P"));
        // Index 0 stays selected, which novoKit treats as temporary.
        QCOMPARE(cb->currentIndex(), 0);

        novoKit(frm.get(), QStringLiteral("cesta natal"), 1, QStringLiteral("2"));
        QCOMPARE(caixas.textos(), QStringList());
        // Type 1 puts the form in mode K and stores document type K, with the name in upper case.
        QCOMPARE(frm->StipoForm(), QStringLiteral("K"));
        // The first number of block 2, wider than six digits.
        QCOMPARE(w<QLabel>(frm.get(), "lblNumeroKit")->text(), QStringLiteral("2000001"));
        ResultadoSql n = m_dm->ExecutaSQL_2(QStringLiteral("SELECT FLG_TIPO_DOC, CONTATO FROM CMD_NOTA "
                                                           "WHERE NUM_COMANDA = 2000001"));
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toString(), QStringLiteral("K"));
        QCOMPARE(n.value(1).toString(), QStringLiteral("CESTA NATAL"));

        // Esc leaves the kit for the next; a temporary one.
        QTest::keyClick(w<QLineEdit>(frm.get(), "edProduto"), Qt::Key_Escape);
        QVERIFY(w<QLineEdit>(frm.get(), "edNomeKit")->hasFocus());
        QCOMPARE(w<QLineEdit>(frm.get(), "edNomeKit")->text(), QString());
        // After Esc the number label goes back to its six-zero placeholder until the next kit is
        // numbered.
        QCOMPARE(w<QLabel>(frm.get(), "lblNumeroKit")->text(), QStringLiteral("000000"));
        novoKit(frm.get(), QStringLiteral("CESTA PASCOA"), 0, QStringLiteral("1"));
        // Type 0 switches the form to mode T, and the second kit takes the next number, 2000002.
        QCOMPARE(frm->StipoForm(), QStringLiteral("T"));
        QCOMPARE(um(QStringLiteral("SELECT FLG_TIPO_DOC FROM CMD_NOTA WHERE NUM_COMANDA = 2000002")).toString(),
                 QStringLiteral("T"));

        // Both kits in the open list, with name, value and type.
        const QAbstractItemModel *abertas = w<QTableView>(frm.get(), "dbgComandasAbertas")->model();
        // Newest kit first. The values come from product 10 at 20: 1 × 20 = 20,00 for the
        // temporary kit and 2 × 20 = 40,00 for the permanent one.
        QCOMPARE(coluna(abertas, 1), (textos({"2000002", "2000001"})));
        QCOMPARE(coluna(abertas, 2), (textos({"CESTA PASCOA", "CESTA NATAL"})));
        QCOMPARE(coluna(abertas, 4), (textos({"20,00", "40,00"})));
        QCOMPARE(coluna(abertas, 5), (textos({"T", "P"})));

        // Picking the permanent kit from the list: its type and letter.
        QTest::keyClick(w<QLineEdit>(frm.get(), "edProduto"), Qt::Key_Escape);
        auto *grade = w<QTableView>(frm.get(), "dbgComandasAbertas");
        // Row 1 is CESTA NATAL because the list is newest first; clicking its number cell opens
        // that kit.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(abertas->index(1, 1)).center());
        QCOMPARE(frm->StipoForm(), QStringLiteral("K"));
        QCOMPARE(w<QComboBox>(frm.get(), "cbTipoKit")->currentText(), QStringLiteral("Permanente"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edNomeKit")->text(), QStringLiteral("CESTA NATAL"));
        // The single item that novoKit entered for this kit.
        QCOMPARE(w<QTableView>(frm.get(), "dbgEmbalagens")->model()->rowCount(), 1);
        QCOMPARE(caixas.textos(), QStringList());
    }

    // The search by each kind, opening the kit chosen (also one without
    // items, which the open list does not show), renaming, a sold kit.
    void pesquisaEAbertura()
    {
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        // A kit without items, and a sold one.
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA, "
                                        "CHK_BAIXA, CONTATO) VALUES (2000050, 'K', 1, ?, ?, 'F', 'CESTA VAZIA'), "
                                        "(2000051, 'K', 1, ?, ?, 'T', 'CESTA VENDIDA')"),
                         {Agora, Agora, Agora, Agora});
        // F8 from the name field shows the search panel and puts focus on its value field.
        QTest::keyClick(w<QLineEdit>(frm.get(), "edNomeKit"), Qt::Key_F8);
        auto *painel = w<QWidget>(frm.get(), "pnLocalizaKit");
        QVERIFY(painel->isVisible());
        auto *valor = w<QLineEdit>(frm.get(), "edLocalizaKit");
        QVERIFY(valor->hasFocus());
        const QAbstractItemModel *kits = w<QTableView>(frm.get(), "dbgKits")->model();

        struct Caso
        {
            const char *radio;
            const char *valor;
            QStringList primeira; // first column of the results
        };
        // Searching by name lists the four kits whose name contains the text, by number, including
        // the kit without items and the sold kit. Searching by description or by product code
        // fills the first column with kit names instead.
        const Caso casos[] = {
            {"rbKitNome", "cesta", textos({"2000001", "2000002", "2000050", "2000051"})},
            {"rbKitDescricao", "arroz", textos({"CESTA NATAL"})}, // the temporary kit is not listed
            {"rbKitCodigo", "10", textos({"CESTA NATAL", "CESTA PASCOA"})},
        };
        for (const Caso &c : casos) {
            w<QRadioButton>(frm.get(), c.radio)->setChecked(true);
            // Checking a radio gives focus back to the value field, so the typed value goes there.
            QVERIFY(valor->hasFocus());
            QTest::keyClicks(valor, QLatin1String(c.valor));
            QTest::keyClick(valor, Qt::Key_Return);
            QCOMPARE(coluna(kits, 0), c.primeira);
        }
        // After the code search the item grid shows one row for the selected result.
        QCOMPARE(kits->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição Produto"));
        QCOMPARE(w<QTableView>(frm.get(), "dbgItensKit")->model()->rowCount(), 1);
        QCOMPARE(caixas.textos(), QStringList());

        // Nothing found.
        w<QRadioButton>(frm.get(), "rbKitNome")->setChecked(true);
        QTest::keyClicks(valor, QStringLiteral("ZZZ"));
        QTest::keyClick(valor, Qt::Key_Return);
        // The exact text the screen shows when a search returns no rows.
        QCOMPARE(caixas.textos(), textos({"Nehum registro encontrado!"}));
        caixas.limpar();

        // The kit without items opens by its own number.
        valor->clear();
        QTest::keyClicks(valor, QStringLiteral("VAZIA"));
        QTest::keyClick(valor, Qt::Key_Return);
        auto *gradeKits = w<QTableView>(frm.get(), "dbgKits");
        // When a search has results, focus moves to the results grid, where Return opens the
        // selected kit and hides the panel.
        QVERIFY(gradeKits->hasFocus());
        QTest::keyClick(gradeKits, Qt::Key_Return);
        QVERIFY(!painel->isVisible());
        QCOMPARE(w<QLineEdit>(frm.get(), "edNomeKit")->text(), QStringLiteral("CESTA VAZIA"));
        QCOMPARE(w<QLabel>(frm.get(), "lblNumeroKit")->text(), QStringLiteral("2000050"));
        // The opened kit becomes the screen's current document, so the next item joins it instead
        // of creating a kit.
        QCOMPARE(frm->Lancamento().numero(), 2000050);
        QVERIFY(frm->DocumentoAberto() > 0);
        // An item goes on that kit, not on a new one.
        digita(frm.get(), "edProduto", QStringLiteral("11"));
        digita(frm.get(), "edQuant", QStringLiteral("3"));
        // Still one header row and now one item for 2000050.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA = 2000050")).toInt(), 1);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = 2000050")).toInt(), 1);

        // Rename.
        QTest::mouseClick(w<QPushButton>(frm.get(), "btRenomeiaKit"), Qt::LeftButton);
        auto *renomeia = w<QLineEdit>(frm.get(), "edtRenomeiaKit");
        QVERIFY(renomeia->hasFocus());
        QCOMPARE(renomeia->text(), QStringLiteral("CESTA VAZIA"));
        renomeia->clear();
        QTest::keyClicks(renomeia, QStringLiteral("cesta cheia"));
        QTest::mouseClick(w<QPushButton>(frm.get(), "btGravarRenomeia"), Qt::LeftButton);
        QCOMPARE(um(QStringLiteral("SELECT CONTATO FROM CMD_NOTA WHERE NUM_COMANDA = 2000050")).toString(),
                 QStringLiteral("CESTA CHEIA"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edNomeKit")->text(), QStringLiteral("CESTA CHEIA"));
        QVERIFY(!w<QWidget>(frm.get(), "pnRenomeiaKit")->isVisible());

        // A sold kit is not opened.
        QTest::keyClick(w<QLineEdit>(frm.get(), "edNomeKit"), Qt::Key_F8);
        valor->clear();
        QTest::keyClicks(valor, QStringLiteral("VENDIDA"));
        QTest::keyClick(valor, Qt::Key_Return);
        // CESTA VENDIDA has CHK_BAIXA 'T', so Return shows a message and the current document
        // stays 2000050.
        QTest::keyClick(gradeKits, Qt::Key_Return);
        QCOMPARE(caixas.textos(), textos({"Kit já baixado!"}));
        QCOMPARE(frm->Lancamento().numero(), 2000050);
        caixas.limpar();

        // F5 without results; then with one, the replication window's hook.
        QTest::keyClick(w<QLineEdit>(frm.get(), "edNomeKit"), Qt::Key_F8);
        w<QRadioButton>(frm.get(), "rbKitCodigo")->setChecked(true);
        // F5 with no results shows a message instead of calling the replication hook.
        QTest::keyClick(valor, Qt::Key_F5);
        QCOMPARE(caixas.textos(), textos({"Nenhum Kit foi selecionado!"}));
        QStringList pedidos;
        // The replication hook is replaced so the test records the selected result's number, name
        // and type text instead of opening a window.
        frm->ReplicaKit = [&pedidos](TfrmAtendimento &, const KitEncontrado &k) {
            pedidos << QStringLiteral("%1 %2 %3").arg(k.numComanda).arg(k.contato, k.tipoKit());
        };
        // Product 11 is only in kit 2000050, so F5 on the grid passes that kit, and focus goes
        // back to the value field afterwards.
        QTest::keyClicks(valor, QStringLiteral("11"));
        QTest::keyClick(valor, Qt::Key_Return);
        QTest::keyClick(gradeKits, Qt::Key_F5);
        QCOMPARE(pedidos, textos({"2000050 CESTA CHEIA Permanente"}));
        QVERIFY(valor->hasFocus());
    }

    // F6: copies asked, a number that is not one refused, 0 prints nothing.
    void copiasDeEtiqueta()
    {
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        QList<int> impressas;
        // The print hook is replaced to record each copy count it is asked to print.
        frm->ImprimeKit = [&impressas](TfrmAtendimento &, int copias) { impressas << copias; };
        // Answers for the copy prompts, used in order. Four F6 presses give: 3 prints three
        // copies; x shows an error; 0 prints nothing; the fourth prompt has no queued answer and
        // also prints nothing. Only one print is recorded.
        caixas.entradas = textos({"3", "x", "0"});
        auto *nome = w<QLineEdit>(frm.get(), "edNomeKit");
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(nome, Qt::Key_F6);
        QCOMPARE(impressas, QList<int>{3});
        QCOMPARE(caixas.textos(), (textos({"Informe o número de cópias:  ", "Informe o número de cópias:  ",
                                               "Número de copias inválido!", "Informe o número de cópias:  ",
                                               "Informe o número de cópias:  "})));
        // Every prompt is shown under this title; the first box recorded is checked.
        QCOMPARE(caixas.caixas.first().titulo, QStringLiteral("Impressão de Kit"));
    }

    // The red image follows the prices, tick by tick.
    void alertaDePreco()
    {
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        auto *img = w<QPushButton>(frm.get(), "imgProdutosReajustados");
        // Called directly so the first check does not wait for a timer tick; while the product
        // prices match the kit items, the image stays hidden.
        frm->AlertaPcoDifKit();
        QVERIFY(!img->isVisible());
        // Raising product 10 to 21 makes kit items stored at 20 differ; QTRY_VERIFY waits for a
        // timer tick to show the image.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO = 21 WHERE COD_PROD = 10"));
        QTRY_VERIFY(img->isVisible());
        int abertas = 0;
        // The maintenance hook is replaced by a counter, so clicking the image is expected to call
        // it once.
        frm->ManutencaoPrecoKit = [&abertas](TfrmAtendimento &) { ++abertas; };
        QTest::mouseClick(img, Qt::LeftButton);
        QCOMPARE(abertas, 1);
        // Setting the price back to 20 hides the image again, so later slots start with no price
        // difference.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO = 20 WHERE COD_PROD = 10"));
        QTRY_VERIFY(!img->isVisible());
    }

    void janelaReplica()
    {
        MensagensRoteiro caixas;
        // The kit product helper for store 1 with the fixed clock, passed to the replication
        // window.
        KitProdutos kits(*m_dm, 1, [] { return Agora; });
        const int doc = um(QStringLiteral("SELECT DOCUMENTO FROM CMD_NOTA WHERE NUM_COMANDA = 2000001")).toInt();
        // Each call of the number provider returns the current value and then adds one, so the
        // window's first number is 2000100.
        int proximo = 2000100;
        // Opens the replication window on kit 2000001 as novosKits left it: name, number, type,
        // value 40,00 and its document.
        TfrmReplicaKit janela(*m_dm, 1, kits, [&proximo] { return proximo++; }, QStringLiteral("CESTA NATAL"),
                              QStringLiteral("2000001"), QStringLiteral("Permanente"), QStringLiteral("40,00"),
                              QString::number(doc), QLocale(QLocale::Portuguese, QLocale::Brazil));
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QCOMPARE(w<QLabel>(&janela, "lblNumeroKit")->text(), QStringLiteral("2000100"));
        QCOMPARE(w<QLabel>(&janela, "lblValorNovoKit")->text(), QStringLiteral("40,00"));
        auto *nome = w<QLineEdit>(&janela, "edNomeKit");
        QCOMPARE(nome->text(), QStringLiteral("CESTA NATAL"));
        // Leaving the name asks for a fresh number.
        w<QComboBox>(&janela, "cbTipoKit")->setFocus();
        // Leaving the name field asks the provider for a new number, so 2000100 is replaced by
        // 2000101, and the save uses that number.
        QCOMPARE(w<QLabel>(&janela, "lblNumeroKit")->text(), QStringLiteral("2000101"));
        // A name made only of spaces is refused and nothing is saved.
        nome->setText(QStringLiteral("   "));
        janela.btSalvarClick();
        QCOMPARE(caixas.textos(), textos({"Nome inválido!"}));
        caixas.limpar();
        nome->setText(QStringLiteral("CESTA NATAL 2"));
        janela.btSalvarClick();
        // After a successful save gerado() is true. The copy keeps product 10 at 20, which
        // janelaManutencao then expects to find.
        QCOMPARE(caixas.textos(), textos({"Kit 2000101, gerado com sucesso! "}));
        QVERIFY(janela.gerado());
        QCOMPARE(um(QStringLiteral("SELECT CONTATO FROM CMD_NOTA WHERE NUM_COMANDA = 2000101")).toString(),
                 QStringLiteral("CESTA NATAL 2"));
    }

    void janelaManutencao()
    {
        MensagensRoteiro caixas;
        TfrmManutencaoPrecoKit janela(*m_dm, 1, QLocale(QLocale::Portuguese, QLocale::Brazil), nullptr,
                                      [] { return Agora; });
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        // Product 10 was set back to 20 in alertaDePreco, so there is no difference and updating
        // finds nothing.
        janela.AtualizarKits();
        QCOMPARE(caixas.textos(), textos({"Nehum regitro foi encontrado!"}));
        caixas.limpar();
        // At 22 the permanent kits' items stored at 20 show a difference: column 4 holds the old
        // price and column 5 the new one.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO = 22 WHERE COD_PROD = 10"));
        janela.Pesquisa();
        const QAbstractItemModel *m = w<QTableView>(&janela, "dbgPrecos")->model();
        // Permanent kits with ARROZ: the first two and the copy; not the temporary one.
        QCOMPARE(coluna(m, 0), (textos({"2000001", "2000101"})));
        QCOMPARE(coluna(m, 4), (textos({"20,00", "20,00"})));
        QCOMPARE(coluna(m, 5), (textos({"22,00", "22,00"})));
        // The first answer is no, so nothing changes and kit 2000001 keeps its item price of 20.
        caixas.respostas = {false};
        janela.AtualizarKits();
        QCOMPARE(um(QStringLiteral("SELECT VLR_PRECO FROM CMD_ITEM WHERE NUM_COMANDA = 2000001")).toDouble(), 20.0);
        caixas.respostas = {true};
        // The second answer is yes: the grid empties and the total becomes 2 × 22 = 44. Temporary
        // kit 2000002 was not listed, so it keeps 20.
        janela.AtualizarKits();
        QCOMPARE(caixas.textos(), (textos({"Deseja atualizar agora?", "Deseja atualizar agora?",
                                               "Registro(s) atualizado(s) com sucesso!"})));
        QCOMPARE(caixas.caixas.first().titulo, QStringLiteral("Atualização de produtos em kit"));
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(um(QStringLiteral("SELECT VLR_TOTAL FROM CMD_ITEM WHERE NUM_COMANDA = 2000001")).toDouble(), 44.0);
        QCOMPARE(um(QStringLiteral("SELECT VLR_PRECO FROM CMD_ITEM WHERE NUM_COMANDA = 2000002")).toDouble(), 20.0);
        caixas.limpar();
        janela.Pesquisa();
        // Searching again finds no difference left.
        QCOMPARE(caixas.textos(), textos({"Não existem produtos com diferença de preço. "}));
    }
};

// Creates the application object and runs the slots in order; the moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestUKits)
#include "tst_ukits.moc"
