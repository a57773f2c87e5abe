/*
 * Extends the base report window with a current-month period, a read-only result grid over a
 * ModeloLinhas, the "Executar" and "Gerar Excel" buttons and a hidden "Aguarde..." panel. Each of
 * the three run buttons shows the panel and calls the virtual Executa with its Botao, and the
 * report hides the panel through EscondeAguarde. MostraNaGrade copies a TabelaDados into a model
 * as text. GerarExcel exports the rows through ExportaExcel with a process-wide opener that
 * DefinirAbridor replaces.
 */
#include "uRelPadraoNovo.h"

#include "Error.h"
#include "Exportacao.h"
#include "ModeloLinhas.h"

#include <QAction>
#include <QDateEdit>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace quelvo {

namespace {
std::function<bool(const QString &)> &abridor()
{
    // The default opener hands the file to the desktop's application and returns whether that
    // succeeded.
    static std::function<bool(const QString &)> a = [](const QString &arquivo) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
    };
    return a;
}
} // namespace

void TFrmRelPadraoNovo::DefinirAbridor(std::function<bool(const QString &)> abrir)
{
    abridor() = std::move(abrir);
}

TFrmRelPadraoNovo::TFrmRelPadraoNovo(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadrao(dm, codLoja, std::move(rsocial), parent), m_modelo(new ModeloLinhas(this))
{
    setObjectName(QStringLiteral("FrmRelPadraoNovo"));
    resize(636, 411);
    // An empty list removes every ordering button; the box keeps its title, and its ItemIndex is
    // -1.
    RGOrdem->setItems({}, 1);
    // Through NovoBotao both buttons follow "Visualizar" in this order.
    TBExecutar = NovoBotao(QStringLiteral("TBExecutar"), QStringLiteral("Executar"));
    TBExcel = NovoBotao(QStringLiteral("TBExcel"), QStringLiteral("Gerar Excel"));
    connect(TBExecutar, &QAction::triggered, this, &TFrmRelPadraoNovo::TBExecutarClick);
    connect(TBExcel, &QAction::triggered, this, &TFrmRelPadraoNovo::TBExcelClick);

    const QDate hoje = Agora().date();
    // The default period runs from the first to the last day of the month Agora falls in. A day in
    // a 30-day month gives day 1 to day 30.
    GroupBox1 =
        GrupoPeriodo(QStringLiteral("GroupBox1"), &edDataIni, &edDataFin, LeData(PrimeiroDiaMes(hoje)),
                     LeData(UltimoDiaMes(hoje)), QStringLiteral("edDataIni"), QStringLiteral("edDataFin"));
    // Index 0 puts the period above the code range, then the ordering box and the grid below.
    Corpo()->insertWidget(0, GroupBox1);

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_modelo);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->verticalHeader()->hide();
    // The arrows move along the rows; Tab leaves the grid (and Ctrl+Tab
    // reaches the window's tabs) instead of walking its cells.
    cxGrid1->setTabKeyNavigation(false);
    // Stretch 1 lets the grid take the remaining height.
    Corpo()->addWidget(cxGrid1, 1);
    // Tab and Enter take the filters in the order they show: the period
    // above, then the code range.
    setTabOrder(edDataFin, EdInicial);
    setTabOrder(EdInicial, EdFinal);

    pnAguarde = new QLabel(QStringLiteral("Aguarde..."), this);
    pnAguarde->setObjectName(QStringLiteral("pnAguarde"));
    pnAguarde->setAlignment(Qt::AlignCenter);
    pnAguarde->setFixedSize(303, 37);
    pnAguarde->setStyleSheet(QStringLiteral("color: white; background: rgb(69, 146, 231);"));
    pnAguarde->hide();
}

void TFrmRelPadraoNovo::MostraAguarde()
{
    // The panel is centred in the window; at 636 by 411 it sits at 166, 187. repaint paints it at
    // once, because Executa runs before control returns to the event loop.
    pnAguarde->move((width() - pnAguarde->width()) / 2, (height() - pnAguarde->height()) / 2);
    pnAguarde->show();
    pnAguarde->raise();
    pnAguarde->repaint();
}

void TFrmRelPadraoNovo::EscondeAguarde()
{
    pnAguarde->hide();
    cxGrid1->raise();
}

QWidget *TFrmRelPadraoNovo::BotaoExecutar() const
{
    // This is the tool button the bar made for the action, or null if the action is not on the
    // bar.
    return ToolBar2->widgetForAction(TBExecutar);
}

bool TFrmRelPadraoNovo::EnterEm(QWidget *controle)
{
    // Enter on the last filter goes on to "Executar", where Enter runs.
    if (controle == EdFinal) {
        // Enter on the focused button is then turned into a click by the base eventFilter.
        BotaoExecutar()->setFocus(Qt::TabFocusReason);
        return true;
    }
    return TFrmRelPadrao::EnterEm(controle);
}

void TFrmRelPadraoNovo::ToolButton2Click()
{
    MostraAguarde();
    Executa(Botao::Visualizar);
}

void TFrmRelPadraoNovo::TBExecutarClick()
{
    MostraAguarde();
    Executa(Botao::Executar);
}

void TFrmRelPadraoNovo::TBExcelClick()
{
    MostraAguarde();
    Executa(Botao::Excel);
}

void TFrmRelPadraoNovo::GerarExcel(const TabelaDados *dados, const QString &Titulo)
{
    // A null or empty table writes no file and raises nothing.
    if (!dados || dados->vazia())
        return;
    try {
        ExportaExcel(*dados, Titulo, PastaRelatorios(), abridor());
    } catch (const Error &e) {
        // Only Error is caught and reworded; other exceptions pass through unchanged.
        throw Error(QStringLiteral("Erro ao gerar excel ") + e.message());
    }
}

void TFrmRelPadraoNovo::MostraNaGrade(const TabelaDados &dados)
{
    // The window's own model is filled first, so the resize measures the new texts.
    MostraNaGrade(dados, *m_modelo);
    // Captions and values whole, names on one line.
    cxGrid1->resizeColumnsToContents();
}

void TFrmRelPadraoNovo::MostraNaGrade(const TabelaDados &dados, ModeloLinhas &modelo)
{
    QList<ModeloLinhas::Coluna> colunas;
    // Each column keeps its name and its label from the table.
    for (int c = 0; c < dados.quantidadeColunas(); ++c)
        colunas << ModeloLinhas::Coluna{dados.colunas().at(c), dados.rotulo(c)};
    QList<QVariantList> linhas;
    linhas.reserve(dados.quantidadeLinhas());
    for (int l = 0; l < dados.quantidadeLinhas(); ++l) {
        QVariantList v;
        for (int c = 0; c < dados.quantidadeColunas(); ++c)
            v << dados.texto(l, c);
        linhas << v;
    }
    // Columns are set before rows, and the rows go in with the same column names.
    modelo.definirColunas(colunas);
    modelo.definirLinhas(dados.colunas(), linhas);
}

} // namespace quelvo
