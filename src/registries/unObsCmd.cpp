#include "unObsCmd.h"

#include "Mensagens.h"
#include "TecladoRegistro.h"
#include "uPesquisaObs.h"

#include <QFormLayout>
#include <QLineEdit>

namespace quelvo {

namespace {
QVariant semCodigo() { return QVariant(QMetaType(QMetaType::Int)); }
} // namespace

TfrmCadObservacao::TfrmCadObservacao(TDMTULMA &dm, QWidget *parent) : JanelaRegistro(dm, parent)
{
    setObjectName(QStringLiteral("frmCadObservacao"));
    setWindowTitle(QStringLiteral("Cadastro de Observação"));
    CdsPadrao().configurar(QStringLiteral("CMD_OBS"), {QStringLiteral("COD_OBS")},
                           QStringLiteral("SELECT * FROM CMD_OBS WHERE COD_OBS = ?"), {semCodigo()});
    DefineIdentidade(QStringLiteral("COD_OBS"));
    Teclado()->definirEnterMoveFoco(false);

    auto *form = new QFormLayout(PanelCentral());
    edDescricao = new QLineEdit(PanelCentral());
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    form->addRow(QStringLiteral("Observação"), edDescricao);
    VinculaTexto(edDescricao, QStringLiteral("OBSERVACAO"), true);
    resize(560, 200);
}

void TfrmCadObservacao::abrir(QWidget *pai, TDMTULMA &dm)
{
    TfrmCadObservacao frm(dm, pai);
    frm.exec();
}

void TfrmCadObservacao::showEvent(QShowEvent *e)
{
    JanelaRegistro::showEvent(e);
    if (!CdsPadrao().aberto())
        CarregaRegistro({semCodigo()});
}

void TfrmCadObservacao::CarregaObservacao(int codigo) { CarregaRegistro({codigo}); }

void TfrmCadObservacao::NovoPadrao() { edDescricao->setFocus(Qt::OtherFocusReason); }

// Only a new observation needs a text; an existing one may be cleared.
bool TfrmCadObservacao::ValidaSalvar()
{
    if (CdsPadrao().estado() != RegistroPadrao::Estado::Inserindo ||
        !CdsPadrao().valor(QStringLiteral("OBSERVACAO")).toString().trimmed().isEmpty())
        return true;
    Mensagem(QStringLiteral("Observação inválida!"));
    edDescricao->setFocus(Qt::OtherFocusReason);
    return false;
}

void TfrmCadObservacao::TBVisulizarClick()
{
    if (Editando())
        return;
    TfrmPesqCmdObs pesquisa(DM(), this);
    pesquisa.exec();
    CarregaObservacao(pesquisa.CodPesquisa());
}

} // namespace quelvo
