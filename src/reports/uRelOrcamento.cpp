#include "uRelOrcamento.h"

#include "Error.h"
#include "Mensagens.h"
#include "ModeloLinhas.h"
#include "UFrmPadrao.h"

#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

namespace {

QLineEdit *novoEdit(const QString &nome, const QString &texto, int maximo, QWidget *pai)
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(nome);
    e->setMaxLength(maximo);
    return e;
}

qint64 inteiro(const QLineEdit *e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(e->text()));
    return n;
}

} // namespace

TFrmRelOrcamento::TFrmRelOrcamento(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadrao(dm, codLoja, std::move(rsocial), parent), m_pesquisa(new ModeloLinhas(this))
{
    setObjectName(QStringLiteral("FrmRelOrcamento"));
    setWindowTitle(QStringLiteral(" "));
    ToolButton6->setVisible(false);
    ToolButton3->setVisible(false);
    Separador3->setVisible(false);

    GroupBox4->setTitle(QStringLiteral(" Funcionário: "));
    EdFinal->setMaxLength(20);
    EdFinal->setText(QStringLiteral("9999"));
    for (QLineEdit *e : {EdInicial, EdFinal})
        AceitaSomenteDigitos(e, false); // these take any character
    SpeedButton1 = new QPushButton(QStringLiteral("..."), GroupBox4);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    static_cast<QGridLayout *>(GroupBox4->layout())->addWidget(SpeedButton1, 1, 2);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmRelOrcamento::SpeedButton1Click);

    GroupBox2 = new QGroupBox(QStringLiteral(" Cliente "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2 = new QGridLayout(GroupBox2);
    EdCliIni = novoEdit(QStringLiteral("EdCliIni"), QStringLiteral("0"), 20, GroupBox2);
    edCliFin = novoEdit(QStringLiteral("edCliFin"), QStringLiteral("99999"), 20, GroupBox2);
    SpeedButton2 = new QPushButton(QStringLiteral("..."), GroupBox2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmRelOrcamento::SpeedButton2Click);
    g2->addWidget(new QLabel(QStringLiteral("Inicial"), GroupBox2), 0, 0);
    g2->addWidget(new QLabel(QStringLiteral("Final"), GroupBox2), 0, 1);
    g2->addWidget(EdCliIni, 1, 0);
    g2->addWidget(edCliFin, 1, 1);
    g2->addWidget(SpeedButton2, 1, 2);
    Corpo()->insertWidget(1, GroupBox2);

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
    Corpo()->removeWidget(RGOrdem);
    opcoes->addWidget(RGOrdem);
    opcoes->addWidget(Listar);
    opcoes->addWidget(Filtrar);
    Corpo()->addLayout(opcoes);

    pnPesquisa = new QFrame(this);
    pnPesquisa->setObjectName(QStringLiteral("pnPesquisa"));
    pnPesquisa->setFrameShape(QFrame::StyledPanel);
    pnPesquisa->setAutoFillBackground(true);
    auto *p = new QGridLayout(pnPesquisa);
    lbPesquisa = new QLabel(pnPesquisa);
    lbPesquisa->setObjectName(QStringLiteral("lbPesquisa"));
    EditPesquisa = new QLineEdit(pnPesquisa);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    connect(EditPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int cursor = EditPesquisa->cursorPosition();
        const QString m = t.toUpper();
        if (m != t) {
            EditPesquisa->setText(m);
            EditPesquisa->setCursorPosition(cursor);
        }
    });
    m_pesquisa->definirColunas({{QStringLiteral("COD_FUNC"), QStringLiteral("Código")},
                                {QStringLiteral("NOME"), QStringLiteral(" Nome do Funcionário")}});
    DBGrid = GradeSomenteLeitura(m_pesquisa, pnPesquisa);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    connect(DBGrid, &QTableView::doubleClicked, this, &TFrmRelOrcamento::DBGridDblClick);
    btSairPesquisaCliente = new QPushButton(QStringLiteral("Sair"), pnPesquisa);
    btSairPesquisaCliente->setObjectName(QStringLiteral("btSairPesquisaCliente"));
    btSairPesquisaCliente->setToolTip(QStringLiteral("Sair"));
    connect(btSairPesquisaCliente, &QPushButton::clicked, this,
            &TFrmRelOrcamento::btSairPesquisaClienteClick);
    p->addWidget(lbPesquisa, 0, 0);
    p->addWidget(EditPesquisa, 0, 1);
    p->addWidget(btSairPesquisaCliente, 0, 2);
    p->addWidget(DBGrid, 1, 0, 1, 3);
    pnPesquisa->resize(420, 260);
    pnPesquisa->hide();
}

void TFrmRelOrcamento::showEvent(QShowEvent *e)
{
    TFrmRelPadrao::showEvent(e);
    QFont f = RGOrdem->botao(0)->font();
    f.setBold(false);
    RGOrdem->botao(0)->setFont(f);
}

bool TFrmRelOrcamento::EnterEm(QWidget *controle)
{
    const QList<QWidget *> ordem{EdInicial, EdFinal, EdCliIni, edCliFin, edDataIni, edDataFin};
    if (controle == EditPesquisa) {
        EditPesquisaEnter();
        return true;
    }
    for (int i = 0; i < ordem.size(); ++i) {
        if (controle != ordem.at(i) && !ordem.at(i)->isAncestorOf(controle))
            continue;
        if (i + 1 < ordem.size())
            ordem.at(i + 1)->setFocus();
        else
            ToolButton2Click();
        return true;
    }
    return false; // the window itself does nothing with Enter
}

Orcamentos::Filtro TFrmRelOrcamento::Filtro() const
{
    Orcamentos::Filtro f;
    f.agrupar = Orcamentos::Agrupar(qMax(0, RGOrdem->ItemIndex()));
    f.listar = Orcamentos::Listar(qMax(0, Listar->ItemIndex()));
    f.filtrar = Orcamentos::Filtrar(qMax(0, Filtrar->ItemIndex()));
    f.funcIni = inteiro(EdInicial);
    f.funcFin = inteiro(EdFinal);
    f.cliIni = inteiro(EdCliIni);
    f.cliFin = inteiro(edCliFin);
    f.textoCliIni = EdCliIni->text();
    f.dataIni = edDataIni->date();
    f.dataFin = edDataFin->date();
    return f;
}

void TFrmRelOrcamento::ToolButton2Click()
{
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
    m_pesquisaClientes = clientes;
    pnPesquisa->move(20, 10);
    lbPesquisa->setText(clientes ? QStringLiteral("Cliente") : QStringLiteral("Funcionário"));
    m_pesquisa->limpar();
    EditPesquisa->clear();
    pnPesquisa->show();
    pnPesquisa->raise();
    EditPesquisa->setFocus();
}

void TFrmRelOrcamento::EditPesquisaEnter()
{
    try {
        const TabelaDados t = Orcamentos::Pesquisa(DM(), CODLOJA(), m_pesquisaClientes, EditPesquisa->text());
        QList<QVariantList> linhas;
        for (int i = 0; i < t.quantidadeLinhas(); ++i)
            linhas << t.linha(i);
        m_pesquisa->definirLinhas(t.colunas(), linhas);
        if (!linhas.isEmpty())
            EntraNaGrade(DBGrid);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

void TFrmRelOrcamento::DBGridDblClick()
{
    const QModelIndex atual = DBGrid->currentIndex();
    if (!atual.isValid())
        return;
    const QString codigo = m_pesquisa->valor(atual.row(), QStringLiteral("COD_FUNC")).toString();
    if (m_pesquisaClientes) {
        EdCliIni->setText(codigo);
        edCliFin->setText(codigo);
    } else {
        EdInicial->setText(codigo);
        EdFinal->setText(codigo);
    }
    pnPesquisa->hide();
}

void TFrmRelOrcamento::btSairPesquisaClienteClick()
{
    pnPesquisa->hide();
}

} // namespace quelvo
