#include "uVinculaImpressoraDptoSubDpto.h"

#include "CadastroImpressora.h"
#include "ComboTree.h"
#include "Error.h"
#include "Mensagens.h"
#include "ModeloLinhas.h"
#include "UFrmPadrao.h"
#include "VinculoImpressoras.h"
#include "uDMTULMA.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

namespace {
const QString Id = QStringLiteral("ID");
const QString Lista = QStringLiteral("COD_LISTA");
const QString Depart = QStringLiteral("COD_DEPART");
const QString SubDepart = QStringLiteral("COD_SUBDEPART");
const QString Impressora = QStringLiteral("COD_IMP");
} // namespace

TfrmVinculaImpressoraDptoSubDpto::TfrmVinculaImpressoraDptoSubDpto(TDMTULMA &dm, QWidget *parent)
    : JanelaRegistro(dm, parent)
{
    setObjectName(QStringLiteral("frmVinculaImpressoraDptoSubDpto"));
    setWindowTitle(QStringLiteral("Vincular Impressoras com Departamento"));
    CdsPadrao().configurar(QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM"), {Id}, VinculoImpressoras::selectRegistro(),
                           {QVariant(QMetaType(QMetaType::Int))});
    DefineIdentidade(Id);
    Acao(Botao::Visulizar)->setVisible(false);

    auto *painel = new QVBoxLayout(PanelCentral());
    auto *grupo = new QGroupBox(PanelCentral());
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    painel->addWidget(grupo);
    auto *grade = new QGridLayout(grupo);

    ComboTree1 = new TComboTree(grupo);
    ComboTree1->setObjectName(QStringLiteral("ComboTree1"));
    // Over the tree while not editing: the tree can only be used while editing.
    pnCombotree = new QLabel(grupo);
    pnCombotree->setObjectName(QStringLiteral("pnCombotree"));
    pnCombotree->setFrameShape(QFrame::StyledPanel);
    auto *lbDepart = new QLabel(QStringLiteral("Departa&mento"), grupo);
    lbDepart->setBuddy(ComboTree1);
    DBLookupLista = new QComboBox(grupo);
    DBLookupLista->setObjectName(QStringLiteral("DBLookupLista"));
    auto *lbLista = new QLabel(QStringLiteral("Lista"), grupo);
    lbLista->setBuddy(DBLookupLista);
    DBLookupImpressora = new QComboBox(grupo);
    DBLookupImpressora->setObjectName(QStringLiteral("DBLookupImpressora"));
    auto *lbImpressora = new QLabel(QStringLiteral("Impressora"), grupo);
    lbImpressora->setBuddy(DBLookupImpressora);
    grade->addWidget(lbDepart, 0, 0);
    grade->addWidget(ComboTree1, 0, 1);
    grade->addWidget(pnCombotree, 0, 1);
    grade->addWidget(lbLista, 1, 0);
    grade->addWidget(DBLookupLista, 1, 1);
    grade->addWidget(lbImpressora, 2, 0);
    grade->addWidget(DBLookupImpressora, 2, 1);
    grade->setColumnStretch(1, 1);
    setTabOrder(ComboTree1, DBLookupLista);
    setTabOrder(DBLookupLista, DBLookupImpressora);

    VinculaLista(DBLookupLista, Lista);
    VinculaLista(DBLookupImpressora, Impressora);
    connect(ComboTree1, &TComboTree::selecionado, this, [this](int depart, int subdepart) {
        DefineCampo(Depart, depart);
        DefineCampo(SubDepart, subdepart);
    });
    connect(&CdsPadrao(), &RegistroPadrao::dadosMudaram, this, &TfrmVinculaImpressoraDptoSubDpto::mostraVinculo);
    connect(&CdsPadrao(), &RegistroPadrao::estadoMudou, this, &TfrmVinculaImpressoraDptoSubDpto::mostraVinculo);

    m_grade = new ModeloLinhas(this);
    m_grade->definirColunas({{QStringLiteral("LISTA"), QStringLiteral("Lista")},
                             {QStringLiteral("IMPRESSORA"), QStringLiteral("Impressora")},
                             {QStringLiteral("DEPARTAMENTO"), QStringLiteral("Departamento")},
                             {QStringLiteral("SUBDEPARTAMENTO"), QStringLiteral("SubDepartamento")}});
    DBGrid1 = GradeSomenteLeitura(m_grade, this);
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    LayoutCliente()->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid() && !Editando())
            CarregaVinculo(m_grade->valor(i.row(), Id));
    });
    mostraVinculo();
    resize(640, 460);
}

void TfrmVinculaImpressoraDptoSubDpto::abrir(QWidget *pai, TDMTULMA &dm)
{
    TfrmVinculaImpressoraDptoSubDpto frm(dm, pai);
    frm.exec();
}

void TfrmVinculaImpressoraDptoSubDpto::showEvent(QShowEvent *e)
{
    JanelaRegistro::showEvent(e);
    if (CdsPadrao().aberto())
        return;
    carregaConsultas();
    CarregaRegistro({QVariant(QMetaType(QMetaType::Int))}); // and the grid
}

void TfrmVinculaImpressoraDptoSubDpto::carregaConsultas()
{
    try {
        ComboTree1->definirArvore(VinculoImpressoras::departamentos(DM()));
        DBLookupLista->clear();
        ResultadoSql q = DM().ExecutaSQL_2(
            QStringLiteral("SELECT COD_LISTA, DESCRICAO FROM CMD_LISTA_IMPRESSAO ORDER BY COD_LISTA"));
        while (q.next())
            DBLookupLista->addItem(q.value(1).toString(), q.value(0).toInt());
        DBLookupImpressora->clear();
        const QList<ImpressoraCadastrada> impressoras = CadastroImpressora::impressoras(DM());
        for (const ImpressoraCadastrada &i : impressoras)
            DBLookupImpressora->addItem(i.descricao, i.codigo);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    MostraCampos();
}

void TfrmVinculaImpressoraDptoSubDpto::carregaGrade()
{
    VinculoImpressoras::Linhas l;
    try {
        l = VinculoImpressoras::grade(DM());
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    m_grade->definirLinhas(l.colunas, l.linhas);
    // The grid follows the link shown.
    const QVariant id = CdsPadrao().valor(Id);
    for (int i = 0; !id.isNull() && i < m_grade->quantidade(); ++i)
        if (m_grade->valor(i, Id).toInt() == id.toInt())
            DBGrid1->setCurrentIndex(m_grade->index(i, 0));
}

void TfrmVinculaImpressoraDptoSubDpto::mostraVinculo()
{
    ComboTree1->definirValor(CdsPadrao().valor(Depart), CdsPadrao().valor(SubDepart));
    pnCombotree->setText(ComboTree1->texto());
    const bool editando = Editando();
    pnCombotree->setVisible(!editando);
    ComboTree1->setVisible(editando);
    DBGrid1->setEnabled(!editando);
}

void TfrmVinculaImpressoraDptoSubDpto::CarregaVinculo(const QVariant &id) { CarregaRegistro({id}); }

void TfrmVinculaImpressoraDptoSubDpto::RegistroMudou() { carregaGrade(); }

void TfrmVinculaImpressoraDptoSubDpto::TBNovoClick()
{
    JanelaRegistro::TBNovoClick();
    if (Editando())
        ComboTree1->setFocus(Qt::OtherFocusReason);
}

bool TfrmVinculaImpressoraDptoSubDpto::ValidaSalvar()
{
    const RegistroPadrao &r = CdsPadrao();
    const bool inserindo = r.estado() == RegistroPadrao::Estado::Inserindo;
    // An edit that changed nothing has nothing to check: "Nenhum registro alterado!".
    if (!inserindo && !r.modificado())
        return true;
    const Vinculo v{r.valor(Id), r.valor(Lista), r.valor(Depart), r.valor(SubDepart), r.valor(Impressora)};
    VinculoImpressoras::Falha falha;
    try {
        falha = inserindo ? VinculoImpressoras::validaNovo(DM(), v) : VinculoImpressoras::validaAlterado(DM(), v);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
    if (falha == VinculoImpressoras::Falha::Nenhuma)
        return true;
    Mensagem(VinculoImpressoras::texto(falha));
    switch (falha) {
    case VinculoImpressoras::Falha::Lista: DBLookupLista->setFocus(Qt::OtherFocusReason); break;
    case VinculoImpressoras::Falha::Departamento: ComboTree1->setFocus(Qt::OtherFocusReason); break;
    case VinculoImpressoras::Falha::Impressora: DBLookupImpressora->setFocus(Qt::OtherFocusReason); break;
    default: break;
    }
    return false;
}

void TfrmVinculaImpressoraDptoSubDpto::TBDeletarClick()
{
    if (!RegistroMostrado())
        return;
    const QVariant id = CdsPadrao().valor(Id);
    try {
        VinculoImpressoras::exclui(DM(), id);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    Mensagem(TextoExclusao());
    CarregaVinculo(id);
}

} // namespace quelvo
