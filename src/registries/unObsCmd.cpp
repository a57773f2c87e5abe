#include "unObsCmd.h"

#include "uPesquisaObs.h"

namespace quelvo {

TfrmCadObservacao::TfrmCadObservacao(TDMTULMA &dm, QWidget *parent)
    : JanelaRegistroTexto(dm,
                          {QStringLiteral("CMD_OBS"), QStringLiteral("COD_OBS"), QStringLiteral("OBSERVACAO"),
                           QStringLiteral("Observação"), QStringLiteral("Observação inválida!")},
                          parent)
{
    setObjectName(QStringLiteral("frmCadObservacao"));
    setWindowTitle(QStringLiteral("Cadastro de Observação"));
    resize(560, 200);
}

void TfrmCadObservacao::abrir(QWidget *pai, TDMTULMA &dm)
{
    TfrmCadObservacao frm(dm, pai);
    frm.exec();
}

int TfrmCadObservacao::Pesquisa()
{
    TfrmPesqCmdObs pesquisa(DM(), this);
    pesquisa.exec();
    return pesquisa.CodPesquisa();
}

} // namespace quelvo
