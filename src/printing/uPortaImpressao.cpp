#include "uPortaImpressao.h"

#include "CadastroImpressora.h"
#include "Error.h"
#include "Mensagens.h"
#include "ModeloLinhas.h"
#include "UFrmPadrao.h"
#include "uPesquisaImpressoras.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

TfrmPortaImpressao::TfrmPortaImpressao(TDMTULMA &dm, QWidget *parent) : JanelaRegistro(dm, parent)
{
    setObjectName(QStringLiteral("frmPortaImpressao"));
    setWindowTitle(QStringLiteral("Impressoras "));
    CdsPadrao().configurar(QStringLiteral("CMD_IMPRESSAO"), {QStringLiteral("COD_IMP")},
                           CadastroImpressora::selectRegistro(), {QVariant(QMetaType(QMetaType::Int))});
    DefineIdentidade(QStringLiteral("COD_IMP"));

    m_paginaTeste = NovoBotao("TBPaginaTeste", QStringLiteral("Página de teste"), QStringLiteral("Página de teste"));
    connect(m_paginaTeste, &QAction::triggered, this, &TfrmPortaImpressao::TBPaginaTesteClick);

    auto *form = new QFormLayout(PanelCentral());
    edDescricao = new QLineEdit(PanelCentral());
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    cbPorta = new QComboBox(PanelCentral());
    cbPorta->setObjectName(QStringLiteral("cbPorta"));
    cbPorta->setEditable(true);
    cbPorta->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Nome Impressora"), edDescricao);
    form->addRow(QStringLiteral("Porta para Impressão"), cbPorta);
    VinculaTexto(edDescricao, QStringLiteral("DESCRICAO"), true);
    VinculaTextoCombo(cbPorta, QStringLiteral("PORTA_IMPRESSAO"));

    m_grade = new ModeloLinhas(this);
    m_grade->definirColunas({{QStringLiteral("DESCRICAO"), QStringLiteral("Nome Impressora")},
                             {QStringLiteral("PORTA_IMPRESSAO"), QStringLiteral("Porta")}});
    DBGrid1 = GradeSomenteLeitura(m_grade, this);
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    LayoutCliente()->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid() && !Editando())
            CarregaImpressora(m_grade->valor(i.row(), QStringLiteral("COD_IMP")).toInt());
    });
    connect(&CdsPadrao(), &RegistroPadrao::estadoMudou, this, &TfrmPortaImpressao::trataPaginaTeste);
    connect(&CdsPadrao(), &RegistroPadrao::dadosMudaram, this, &TfrmPortaImpressao::trataPaginaTeste);

    // Nothing shown until a printer is chosen, saved or searched.
    CarregaRegistro({QVariant(QMetaType(QMetaType::Int))}); // and the grid
    resize(560, 440);
}

void TfrmPortaImpressao::abrir(QWidget *pai, TDMTULMA &dm, PaginaTeste paginaTeste)
{
    TfrmPortaImpressao frm(dm, pai);
    frm.ImprimePaginaTeste = std::move(paginaTeste);
    frm.exec();
}

void TfrmPortaImpressao::showEvent(QShowEvent *e)
{
    JanelaRegistro::showEvent(e);
    carregaPortas();
}

void TfrmPortaImpressao::carregaPortas()
{
    cbPorta->clear();
    cbPorta->addItems(QPrinterInfo::availablePrinterNames());
    MostraCampos(); // the list does not choose the port shown
}

void TfrmPortaImpressao::carregaGrade()
{
    QList<QVariantList> linhas;
    try {
        const QList<ImpressoraCadastrada> impressoras = CadastroImpressora::impressoras(DM());
        for (const ImpressoraCadastrada &i : impressoras)
            linhas << QVariantList{i.codigo, i.descricao, i.porta};
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    m_grade->definirLinhas({QStringLiteral("COD_IMP"), QStringLiteral("DESCRICAO"), QStringLiteral("PORTA_IMPRESSAO")},
                           linhas);
}

void TfrmPortaImpressao::trataPaginaTeste() { m_paginaTeste->setEnabled(RegistroMostrado()); }

void TfrmPortaImpressao::CarregaImpressora(int codigo) { CarregaRegistro({codigo}); }

void TfrmPortaImpressao::RegistroMudou() { carregaGrade(); }

void TfrmPortaImpressao::NovoPadrao() { edDescricao->setFocus(Qt::OtherFocusReason); }

bool TfrmPortaImpressao::ValidaSalvar()
{
    if (CdsPadrao().estado() != RegistroPadrao::Estado::Inserindo)
        return true;
    const QString falha = CadastroImpressora::validaNova(CdsPadrao().valor(QStringLiteral("DESCRICAO")).toString());
    if (falha.isEmpty())
        return true;
    Mensagem(falha);
    edDescricao->setFocus(Qt::OtherFocusReason);
    return false;
}

void TfrmPortaImpressao::TBVisulizarClick()
{
    if (Editando())
        return;
    TfrmPesquisaImpressoras pesquisa(DM(), this);
    pesquisa.exec();
    if (pesquisa.CodPesquisa() > 0)
        CarregaImpressora(pesquisa.CodPesquisa());
}

void TfrmPortaImpressao::TBPaginaTesteClick()
{
    if (!RegistroMostrado() || !ImprimePaginaTeste)
        return;
    ImprimePaginaTeste(CdsPadrao().valor(QStringLiteral("DESCRICAO")).toString(),
                       CdsPadrao().valor(QStringLiteral("PORTA_IMPRESSAO")).toString());
}

} // namespace quelvo
