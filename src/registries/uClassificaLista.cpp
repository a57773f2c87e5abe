#include "uClassificaLista.h"

#include "CadastroLista.h"
#include "Mensagens.h"
#include "TecladoRegistro.h"
#include "uPesquisaClassificaLisa.h"

#include <QFormLayout>
#include <QLineEdit>

namespace quelvo {

TfrmClassificaLista::TfrmClassificaLista(TDMTULMA &dm, QWidget *parent) : JanelaRegistro(dm, parent)
{
    setObjectName(QStringLiteral("frmClassificaLista"));
    setWindowTitle(QStringLiteral("Cadastrar Lista"));
    CdsPadrao().configurar(QStringLiteral("CMD_LISTA_IMPRESSAO"), {QStringLiteral("COD_LISTA")},
                           CadastroLista::selectRegistro(), {QVariant(QMetaType(QMetaType::Int))});
    DefineIdentidade(QStringLiteral("COD_LISTA"));
    Teclado()->definirEnterMoveFoco(false);

    auto *form = new QFormLayout(PanelCentral());
    edDescricao = new QLineEdit(PanelCentral());
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    form->addRow(QStringLiteral("Descrição"), edDescricao);
    VinculaTexto(edDescricao, QStringLiteral("DESCRICAO"), true);
    resize(460, 200);
}

void TfrmClassificaLista::abrir(QWidget *pai, TDMTULMA &dm)
{
    TfrmClassificaLista frm(dm, pai);
    frm.exec();
}

void TfrmClassificaLista::showEvent(QShowEvent *e)
{
    JanelaRegistro::showEvent(e);
    if (!CdsPadrao().aberto())
        CarregaRegistro({QVariant(QMetaType(QMetaType::Int))});
}

void TfrmClassificaLista::CarregaLista(int codigo) { CarregaRegistro({codigo}); }

void TfrmClassificaLista::NovoPadrao() { edDescricao->setFocus(Qt::OtherFocusReason); }

bool TfrmClassificaLista::ValidaSalvar()
{
    if (CdsPadrao().estado() != RegistroPadrao::Estado::Inserindo)
        return true;
    const QString falha = CadastroLista::validaNova(CdsPadrao().valor(QStringLiteral("DESCRICAO")).toString());
    if (falha.isEmpty())
        return true;
    Mensagem(falha);
    edDescricao->setFocus(Qt::OtherFocusReason);
    return false;
}

void TfrmClassificaLista::TBVisulizarClick()
{
    if (Editando())
        return;
    TfrmPesquisaClassificaLista pesquisa(DM(), this);
    pesquisa.exec();
    CarregaLista(pesquisa.CodPesquisa());
}

} // namespace quelvo
