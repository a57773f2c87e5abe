// The report windows, headless: keys, defaults, messages, and what reaches
// the preview (captured as the PDF's text).
#include "LojaRelatorios.h"
#include "MensagensRoteiro.h"
#include "uImprimeDav.h"
#include "uRelCancelamentos.h"
#include "uRelComandasAbertas.h"
#include "uRelOrcamento.h"
#include "uRelPadraoNovo.h"
#include "uRelRastreamentoComanda.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace quelvo;
using quelvo::test::LojaRelatorios;
using quelvo::test::MensagensRoteiro;

namespace {

// A report of the new window kind on the fixture's products.
class RelProdutos : public TFrmRelPadraoNovo
{
public:
    using TFrmRelPadraoNovo::TFrmRelPadraoNovo;
    // Empty until Executa runs; afterwards it holds the last search result, and the test reads it
    // to find a column's index by name.
    std::optional<TabelaDados> dados;

protected:
    // Searches PRODUTO for COD_PROD codes 1 through 99, ordered by COD_PROD. An empty optional
    // stops here. Otherwise the pressed button chooses the output: "Gerar Excel" writes
    // Produtos.xlsx, and "Executar" fills the grid. Any other button only runs the search.
    void Executa(Botao b) override
    {
        dados = Rel().PesquisaPadrao(QStringLiteral("PRODUTO"), QStringLiteral("COD_PROD"), 1, 99,
                                     QStringLiteral("COD_PROD"));
        // Hidden before the early return, so the waiting panel is gone even when the search yields
        // nothing.
        EscondeAguarde();
        if (!dados)
            return;
        if (b == Botao::Excel)
            GerarExcel(&*dados, QStringLiteral("Produtos"));
        else if (b == Botao::Executar)
            MostraNaGrade(*dados);
    }
};

// Waits until the window is exposed, because focus and visibility checks before that would fail. A
// QVERIFY failure here returns from this helper only, and the test goes on.
void mostra(QWidget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // QUELVO_PNG_JANELAS=folder keeps a picture of each window (the README's).
    if (const QString pasta = qEnvironmentVariable("QUELVO_PNG_JANELAS"); !pasta.isEmpty())
        w.grab().save(
            QDir(pasta).filePath(QStringLiteral("janela-") + w.objectName() + QStringLiteral(".png")));
}

} // namespace

// Each test gets a fresh store from init and drops it in cleanup. Every report sent to the preview
// adds its text to previas, so tests count previews and search their text.
class TstURelatorios : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test. The preview callback reads it when it runs, so previews only work
    // while a test's store exists.
    std::unique_ptr<LojaRelatorios> loja;
    QStringList previas; // the text of each report sent to the preview

private slots:
    void initTestCase()
    {
        // Pins "now" to 15/03/2026 10:00, so date defaults are fixed. For example, the month
        // period is 01/03 to 31/03, and a 30-day span starts on 13/02.
        TFrmRelPadrao::DefinirRelogio([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
        // The preview is rendered to previa.pdf in the store's folder, and only its text is kept.
        // This captures this and uses loja at call time.
        DefinirSaidaRelatorio([this](const RelatorioBandas &r, const TabelaDados &d) {
            previas << test::textoPdf(r, d, QDir(loja->pasta()).filePath(QStringLiteral("previa.pdf")));
        });
    }
    void init()
    {
        loja = std::make_unique<LojaRelatorios>();
        // Set after the store exists, since the folder comes from it.
        DefinirPastaRelatorios(loja->pasta());
        previas.clear();
    }
    void cleanup() { loja.reset(); }

    // Enter moves to the next field instead of running; code edits take
    // digits and Backspace only; the chosen ordering is bold.
    void teclasDaJanelaBase()
    {
        TFrmRelPadrao frm(loja->dm(), 1, QStringLiteral("LOJA"));
        mostra(frm);
        frm.EdInicial->setFocus();
        frm.EdInicial->selectAll();
        // From "1a-2 b3" only the digits stay, so the field reads 123.
        QTest::keyClicks(frm.EdInicial, QStringLiteral("1a-2 b3"));
        QCOMPARE(frm.EdInicial->text(), QStringLiteral("123"));
        QTest::keyClick(frm.EdInicial, Qt::Key_Backspace);
        QCOMPARE(frm.EdInicial->text(), QStringLiteral("12"));
        // Return moves focus on and does not run the report.
        QTest::keyClick(frm.EdInicial, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), frm.EdFinal);
        // The keypad Enter behaves the same way on the last field: focus leaves it, and nothing
        // runs.
        QTest::keyClick(frm.EdFinal, Qt::Key_Enter);
        QVERIFY(QApplication::focusWidget() != frm.EdFinal);
        QVERIFY(frm.RGOrdem->botao(0)->font().bold());
        // The system's name shows where the search menu does not.
        QVERIFY(frm.ToolButton6->isVisible() && !frm.pnSis->isVisible());
        // Clicking another ordering moves the bold to it, so exactly the chosen button is bold.
        frm.RGOrdem->botao(1)->click();
        QVERIFY(frm.RGOrdem->botao(1)->font().bold());
        QVERIFY(!frm.RGOrdem->botao(0)->font().bold());
        QVERIFY(frm.isVisible());
        // Escape closes the window, which leaves it hidden.
        QTest::keyClick(frm.EdFinal, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
    }

    // The period defaults to the month; "Executar" fills the grid, "Gerar
    // Excel" writes the spreadsheet; no rows, no spreadsheet.
    void janelaNova()
    {
        RelProdutos frm(loja->dm(), 1, QStringLiteral("LOJA"));
        // Defaults come from the fixed clock: the first and last day of March 2026.
        QCOMPARE(frm.edDataIni->text(), QStringLiteral("01/03/2026"));
        QCOMPARE(frm.edDataFin->text(), QStringLiteral("31/03/2026"));
        QVERIFY(!frm.pnAguarde->isVisible());
        // From the keyboard alone: Tab reaches the bar's buttons, Enter presses.
        mostra(frm);
        // The window opens with focus on a field, not on a toolbar button.
        QVERIFY(QApplication::focusWidget() && !qobject_cast<QToolButton *>(QApplication::focusWidget()));
        // The tool button that shows TBExecutar on the bar, so keys can be sent to it.
        QWidget *executar = frm.ToolBar2->widgetForAction(frm.TBExecutar);
        frm.edDataIni->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), frm.edDataFin);
        // Capped at 20 Tabs, so a button that is never reached fails the compare below instead of
        // looping.
        for (int i = 0; i < 20 && QApplication::focusWidget() != executar; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), executar);
        // Return on the focused button runs Executa with Botao::Executar, which fills the grid
        // with the fixture's 4 products.
        QTest::keyClick(executar, Qt::Key_Return);
        QCOMPARE(frm.cxGrid1->model()->rowCount(), 4);
        // The column is looked up by name through dados, so the check does not depend on column
        // order.
        QCOMPARE(
            frm.cxGrid1->model()->index(0, frm.dados->coluna(QStringLiteral("DESCRICAO"))).data().toString(),
            QStringLiteral("ÁGUA MINERAL"));
        QString aberto;
        // Replaces the program that opens the spreadsheet: it records the path and reports
        // success, so nothing external starts.
        TFrmRelPadraoNovo::DefinirAbridor([&](const QString &a) {
            aberto = a;
            return true;
        });
        // Runs Executa with Botao::Excel, which writes Produtos.xlsx in the reports folder and
        // passes that path to the opener.
        frm.TBExcel->trigger();
        QCOMPARE(aberto, QDir(loja->pasta()).filePath(QStringLiteral("Produtos.xlsx")));
        QVERIFY(QFile::exists(aberto));

        // Cleared, so the checks below can tell whether the opener is called again.
        aberto.clear();
        // One column, A, and no rows.
        TabelaDados vazia({QStringLiteral("A")});
        // An empty table and a null pointer both stop before writing. No Vazio.xlsx appears, and
        // the opener is not called.
        frm.GerarExcel(&vazia, QStringLiteral("Vazio"));
        frm.GerarExcel(nullptr, QStringLiteral("Vazio"));
        QVERIFY(aberto.isEmpty());
        QVERIFY(!QFile::exists(QDir(loja->pasta()).filePath(QStringLiteral("Vazio.xlsx"))));
    }

    void rastreamento()
    {
        TfrmRastreamentoComanda frm(loja->dm(), 1, QStringLiteral("PADARIA SÃO JOÃO"));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Rastreamento de Comanda"));
        // The date defaults to today on the fixed clock.
        QCOMPARE(frm.Inicial->date(), QDate(2026, 3, 15));
        mostra(frm);
        MensagensRoteiro caixas;
        // With no comanda typed, one error box appears and focus returns to the comanda field.
        frm.ToolButton2Click();
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{{Mensagens::Tipo::Erro, TituloPadrao,
                                                                 QStringLiteral("Comanda não informada!")}}));
        QCOMPARE(QApplication::focusWidget(), frm.EdInicial);
        caixas.limpar();
        // Pasted "12a": the digits count.
        frm.EdInicial->setText(QStringLiteral("12a"));
        frm.Inicial->setDate(QDate(2026, 3, 1));
        frm.ToolButton2Click();
        QCOMPARE(caixas.textos(), QStringList());
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas.first().contains(QStringLiteral("Período: 01/03/2026 a 15/03/2026")));
        QVERIFY(previas.first().contains(QStringLiteral("Comanda 12")));
        // Comanda 25 has no records: one message appears, and no second preview is made.
        frm.EdInicial->setText(QStringLiteral("25"));
        frm.ToolButton2Click();
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Nenhum Registro foi encontrado.")});
        QCOMPARE(previas.size(), 1);
    }

    void cancelamentos()
    {
        TFrmRelCancelamentos frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        // The upper comanda bound starts at 18 with this fixture's comandas. The test below covers
        // the case with none.
        QCOMPARE(frm.edCmdFim->text(), QStringLiteral("18"));
        QCOMPARE(frm.Inicial->text(), QStringLiteral("01/03/2026"));
        QCOMPARE(frm.Final->text(), QStringLiteral("31/03/2026"));
        QVERIFY(frm.GroupBox4->isHidden());
        mostra(frm);
        QCOMPARE(QApplication::focusWidget(), frm.Inicial);
        MensagensRoteiro caixas;
        // Picks the second ordering before the run; the preview must still show the title, company
        // and period header.
        frm.RGOrdem->botao(1)->click();
        frm.ToolButton2Click();
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas.first().contains(QStringLiteral("Relatório de Itens Cancelados")));
        QVERIFY(previas.first().contains(QStringLiteral("PADARIA SÃO JOÃO LTDA")));
        QVERIFY(previas.first().contains(QStringLiteral("Período: 01/03/2026 a 31/03/2026 Comanda: 1 a 18")));
        // Range 19 to 20 finds nothing; then an empty lower bound is rejected. Each run adds its
        // own message, in that order, and focus lands on the bad field.
        frm.edCmdIni->setText(QStringLiteral("19"));
        frm.edCmdFim->setText(QStringLiteral("20"));
        frm.ToolButton2Click();
        frm.edCmdIni->clear();
        frm.ToolButton2Click();
        QCOMPARE(caixas.textos(), (QStringList{QStringLiteral("Nenhum registro foi encontrado!"),
                                               QStringLiteral("Documento inválido!")}));
        QCOMPARE(QApplication::focusWidget(), frm.edCmdIni);
    }

    // With no comanda at all the upper bound stays as it starts.
    void cancelamentosSemComandas()
    {
        // Both comanda tables are emptied before the window is built, since the default is
        // computed in the constructor.
        loja->sql(QStringLiteral("DELETE FROM CMD_ITEM"));
        loja->sql(QStringLiteral("DELETE FROM CMD_NOTA"));
        TFrmRelCancelamentos frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        // With no comandas, the bound keeps its starting value of 99999999.
        QCOMPARE(frm.edCmdFim->text(), QStringLiteral("99999999"));
    }

    // Enter in the first number goes to the second; Enter there previews.
    void comandasAbertas()
    {
        TFrmRelComandasAbertas frm(loja->dm(), 1, QStringLiteral("PADARIA"), nullptr);
        mostra(frm);
        QVERIFY(frm.ToolButton1->isVisible());
        frm.EdInicial->setFocus();
        QTest::keyClick(frm.EdInicial, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), frm.EdFinal);
        // Return on the last number previews with the default range.
        QTest::keyClick(frm.EdFinal, Qt::Key_Return);
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas.first().contains(QStringLiteral("Número da Comanda")));
        MensagensRoteiro caixas;
        // Starting at 500 finds no comanda. Clearing the upper bound then gives "not informed",
        // with focus moved to that field.
        frm.EdInicial->setText(QStringLiteral("500"));
        frm.ToolButton2Click();
        frm.EdFinal->clear();
        frm.ToolButton2Click();
        QCOMPARE(caixas.textos(), (QStringList{QStringLiteral("Nenhuma comanda foi encontrada!"),
                                               QStringLiteral("Comanda não informada!")}));
        QCOMPARE(QApplication::focusWidget(), frm.EdFinal);
    }

    // The search panel fills the seller range; Enter runs along the fields
    // and the last one previews.
    void orcamento()
    {
        TFrmRelOrcamento frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        // The period runs 30 days back from the fixed today: 13/02 through 15/03.
        QCOMPARE(frm.edDataIni->date(), QDate(2026, 2, 13));
        QCOMPARE(frm.edDataFin->date(), QDate(2026, 3, 15));
        mostra(frm);
        // Unlike the base window, no ordering starts bold here.
        QVERIFY(!frm.RGOrdem->botao(0)->font().bold());
        // Opens the employee search panel inside the window.
        frm.SpeedButton1->click();
        QVERIFY(frm.pnPesquisa->isVisible());
        QCOMPARE(frm.lbPesquisa->text(), QStringLiteral("Funcionário"));
        QTest::keyClicks(frm.EditPesquisa, QStringLiteral("br"));
        // Typed letters appear in upper case.
        QCOMPARE(frm.EditPesquisa->text(), QStringLiteral("BR"));
        // Return filters the list: "BR" gives one employee, and an empty filter lists all 3.
        QTest::keyClick(frm.EditPesquisa, Qt::Key_Return);
        QCOMPARE(frm.DBGrid->model()->rowCount(), 1);
        frm.EditPesquisa->clear();
        QTest::keyClick(frm.EditPesquisa, Qt::Key_Return);
        QCOMPARE(frm.DBGrid->model()->rowCount(), 3);
        // Picking row 1 puts its code, 2, in both bounds and closes the panel.
        frm.DBGrid->setCurrentIndex(frm.DBGrid->model()->index(1, 0));
        frm.DBGridDblClick();
        QCOMPARE(frm.EdInicial->text(), QStringLiteral("2"));
        QCOMPARE(frm.EdFinal->text(), QStringLiteral("2"));
        QVERIFY(!frm.pnPesquisa->isVisible());

        // Widens the bounds and moves the start to 01/03 before the Enter walk.
        frm.EdInicial->setText(QStringLiteral("1"));
        frm.EdFinal->setText(QStringLiteral("9999"));
        frm.edDataIni->setDate(QDate(2026, 3, 1));
        frm.EdInicial->setFocus();
        for (QWidget *proximo : {static_cast<QWidget *>(frm.EdFinal), static_cast<QWidget *>(frm.EdCliIni),
                                 static_cast<QWidget *>(frm.edCliFin), static_cast<QWidget *>(frm.edDataIni),
                                 static_cast<QWidget *>(frm.edDataFin)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // A date edit may give focus to an inner child, so being an ancestor of the focused
            // widget counts as arriving.
            QVERIFY(proximo == QApplication::focusWidget() ||
                    proximo->isAncestorOf(QApplication::focusWidget()));
        }
        // Nothing is previewed until Return on the last date field.
        QVERIFY(previas.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas.first().contains(QStringLiteral("Tipo: Analítico")));

        MensagensRoteiro caixas;
        frm.EdCliIni->setText(QStringLiteral("x1"));
        frm.ToolButton2Click();
        // The bound is parsed as an integer, and its conversion message quotes the raw text.
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("'x1' não é um valor inteiro válido")});
    }

    // The quote print window: Enter in the number prints.
    void imprimeDav()
    {
        TfrmImprimeDav frm(loja->dm(), 1, false);
        mostra(frm);
        QCOMPARE(frm.windowTitle(), QStringLiteral("Imprime Dav"));
        QCOMPARE(QApplication::focusWidget(), frm.edInicial);
        // Return in the number field prints at once. The printout shows the number padded with
        // zeros to ten digits.
        QTest::keyClicks(frm.edInicial, QStringLiteral("100001"));
        QTest::keyClick(frm.edInicial, Qt::Key_Return);
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas.first().contains(QStringLiteral("NÃO É DOCUMENTO FISCAL")));
        QVERIFY(previas.first().contains(QStringLiteral("0000100001")));
        // The order screen's path, without the window: a comanda prints nothing.
        TfrmImprimeDav::imprimir(loja->dm(), 1, false, 12);
        QCOMPARE(previas.size(), 1);
    }
};

QTEST_MAIN(TstURelatorios)
#include "tst_urelatorios.moc"
