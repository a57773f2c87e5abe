/*
 * Builds the quotation report window on top of the base report window. It relabels the base code
 * range as the employee range, adds a customer range and a period that defaults to the last 30
 * days, and adds three option groups for grouping, listing and filtering. ToolButton2Click reads
 * every field into an Orcamentos::Filtro, queries through Orcamentos and passes the report and its
 * rows to Visualizar; an Error anywhere in that chain becomes a message box. Both "..." buttons
 * open one shared search panel, and m_pesquisaClientes, set when the panel opens, decides which
 * range its chosen code fills.
 */
#include "uRelOrcamento.h"

#include "Error.h"
#include "Mensagens.h"
#include "PainelPesquisa.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

TFrmRelOrcamento::TFrmRelOrcamento(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadrao(dm, codLoja, std::move(rsocial), parent)
{
    setObjectName(QStringLiteral("FrmRelOrcamento"));
    setWindowTitle(QStringLiteral(" "));
    ToolButton6->setVisible(false);
    // With false, showEvent leaves the first grouping in normal weight when the window opens; a
    // click still bolds the chosen one through RG_Negrito.
    OrdemEmNegritoAoAbrir = false;
    ToolButton3->setVisible(false);
    Separador3->setVisible(false);

    GroupBox4->setTitle(QStringLiteral(" Funcionário: "));
    // The base gave both edits 8 characters, digits only, and 99999999 as the upper bound; here
    // the upper bound becomes 9999 in a field of up to 20 characters.
    EdFinal->setMaxLength(20);
    EdFinal->setText(QStringLiteral("9999"));
    for (QLineEdit *e : {EdInicial, EdFinal})
        AceitaSomenteDigitos(e, false); // these take any character
    SpeedButton1 = new QPushButton(QStringLiteral("..."), GroupBox4);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    // The base lays GroupBox4 out as a grid with labels in row 0 and edits in row 1, so the button
    // lands in column 2 beside EdFinal.
    static_cast<QGridLayout *>(GroupBox4->layout())->addWidget(SpeedButton1, 1, 2);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmRelOrcamento::SpeedButton1Click);

    GroupBox2 = new QGroupBox(QStringLiteral(" Cliente "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2 = new QGridLayout(GroupBox2);
    EdCliIni = NovoEditCodigo(QStringLiteral("EdCliIni"), QStringLiteral("0"), 20, GroupBox2);
    edCliFin = NovoEditCodigo(QStringLiteral("edCliFin"), QStringLiteral("99999"), 20, GroupBox2);
    SpeedButton2 = new QPushButton(QStringLiteral("..."), GroupBox2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmRelOrcamento::SpeedButton2Click);
    g2->addWidget(new QLabel(QStringLiteral("Inicial"), GroupBox2), 0, 0);
    g2->addWidget(new QLabel(QStringLiteral("Final"), GroupBox2), 0, 1);
    g2->addWidget(EdCliIni, 1, 0);
    g2->addWidget(edCliFin, 1, 1);
    g2->addWidget(SpeedButton2, 1, 2);
    // The base body holds GroupBox4 at 0 and RGOrdem at 1. Inserting here gives GroupBox4,
    // GroupBox2, RGOrdem, and the period at 2 then gives GroupBox4, GroupBox2, GroupBox1, RGOrdem.
    Corpo()->insertWidget(1, GroupBox2);

    // Agora follows the settable clock. A clock reading of 31 March gives a default period of 1
    // March to 31 March.
    const QDate hoje = Agora().date();
    GroupBox1 = GrupoPeriodo(QStringLiteral("GroupBox1"), &edDataIni, &edDataFin, hoje.addDays(-30), hoje,
                             QStringLiteral("edDataIni"), QStringLiteral("edDataFin"));
    Corpo()->insertWidget(2, GroupBox1);

    RGOrdem->setTitle(QStringLiteral(" Agrupar: "));
    RGOrdem->setItems(
        {QStringLiteral("Por Comanda"), QStringLiteral("Por Funcionário"), QStringLiteral("Por Cliente")});
    Listar = new TRadioGroup(QStringLiteral(" &Listar: "), QStringLiteral("Listar"), this);
    Listar->setItems({QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    Filtrar = new TRadioGroup(QStringLiteral(" Filtrar: "), QStringLiteral("Filtrar"), this);
    Filtrar->setItems({QStringLiteral("Baixados/Abertos"), QStringLiteral("Apenas Abertos"),
                       QStringLiteral("Apenas Baixados"), QStringLiteral("Cancelados")});
    auto *opcoes = new QHBoxLayout;
    // RGOrdem leaves the vertical body so that it sits side by side with Listar and Filtrar in the
    // last row.
    Corpo()->removeWidget(RGOrdem);
    opcoes->addWidget(RGOrdem);
    opcoes->addWidget(Listar);
    opcoes->addWidget(Filtrar);
    Corpo()->addLayout(opcoes);

    pnPesquisa = new PainelPesquisa({{QStringLiteral("COD_FUNC"), QStringLiteral("Código")},
                                     {QStringLiteral("NOME"), QStringLiteral(" Nome do Funcionário")}},
                                    QStringLiteral("COD_FUNC"), this);
    pnPesquisa->setObjectName(QStringLiteral("pnPesquisa"));
    lbPesquisa = pnPesquisa->lbPesquisa;
    EditPesquisa = pnPesquisa->EditPesquisa;
    DBGrid = pnPesquisa->DBGrid;
    btSairPesquisaCliente = pnPesquisa->btSairPesquisaCliente;
    // The chosen code goes into both bounds of one range, so choosing 42 runs the report for
    // exactly 42..42.
    connect(pnPesquisa, &PainelPesquisa::escolhido, this, [this](const QString &codigo) {
        QLineEdit *ini = m_pesquisaClientes ? EdCliIni : EdInicial;
        QLineEdit *fin = m_pesquisaClientes ? edCliFin : EdFinal;
        ini->setText(codigo);
        fin->setText(codigo);
    });
}

// The order is EdInicial, EdFinal, EdCliIni, edCliFin, edDataIni, edDataFin. Enter inside a date
// box's inner editor counts as that box, and Enter in edDataFin runs the report. When neither the
// panel nor the order takes the key, false lets the key go on.
bool TFrmRelOrcamento::EnterEm(QWidget *controle)
{
    // The window itself does nothing with Enter.
    return pnPesquisa->Enter(controle) ||
           EnterNaOrdem(controle, {EdInicial, EdFinal, EdCliIni, edCliFin, edDataIni, edDataFin});
}

Orcamentos::Filtro TFrmRelOrcamento::Filtro() const
{
    Orcamentos::Filtro f;
    // checkedId gives -1 when no button is checked; qMax turns that into the first item.
    f.agrupar = Orcamentos::Agrupar(qMax(0, RGOrdem->ItemIndex()));
    f.listar = Orcamentos::Listar(qMax(0, Listar->ItemIndex()));
    f.filtrar = Orcamentos::Filtrar(qMax(0, Filtrar->ItemIndex()));
    // Fields are converted in this order, so the first non-integer one (empty text included)
    // throws and names its own text.
    f.funcIni = InteiroDoCampo(EdInicial);
    f.funcFin = InteiroDoCampo(EdFinal);
    f.cliIni = InteiroDoCampo(EdCliIni);
    f.cliFin = InteiroDoCampo(edCliFin);
    // The lower customer bound is kept both as an integer and as the raw text typed.
    f.textoCliIni = EdCliIni->text();
    f.dataIni = edDataIni->date();
    f.dataFin = edDataFin->date();
    return f;
}

void TFrmRelOrcamento::ToolButton2Click()
{
    // Filtro is called inside the try, so a bad code shows as an error message instead of escaping
    // the slot.
    try {
        const Orcamentos::Filtro f = Filtro();
        Orcamentos rel(DM(), Agora());
        const TabelaDados dados = rel.Consulta(f);
        Visualizar(rel.Relatorio(f), dados);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

void TFrmRelOrcamento::abrePesquisa(bool clientes)
{
    // The flag is set before the panel opens, because the escolhido handler reads it to pick the
    // range to fill.
    m_pesquisaClientes = clientes;
    pnPesquisa->move(20, 10);
    pnPesquisa->Abre(clientes ? QStringLiteral("Cliente") : QStringLiteral("Funcionário"),
                     [this, clientes](const QString &texto) {
                         // clientes is captured by value, so each search queries customers or
                         // employees as chosen when the panel opened.
                         return Orcamentos::Pesquisa(DM(), CODLOJA(), clientes, texto);
                     });
}

void TFrmRelOrcamento::EditPesquisaEnter()
{
    pnPesquisa->Pesquisa();
}

void TFrmRelOrcamento::DBGridDblClick()
{
    pnPesquisa->DBGridDblClick();
}

void TFrmRelOrcamento::btSairPesquisaClienteClick()
{
    // Closing the panel leaves both ranges and the flag as they are.
    pnPesquisa->hide();
}

} // namespace quelvo
