#include "uClassificaLista.h"

#include "uPesquisaClassificaLisa.h"

namespace quelvo {

TfrmClassificaLista::TfrmClassificaLista(TDMTULMA &dm, QWidget *parent)
    : JanelaRegistroTexto(dm,
                          {QStringLiteral("CMD_LISTA_IMPRESSAO"), QStringLiteral("COD_LISTA"),
                           QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"),
                           QStringLiteral("Descrição inválida!")},
                          parent)
{
    setObjectName(QStringLiteral("frmClassificaLista"));
    setWindowTitle(QStringLiteral("Cadastrar Lista"));
    resize(460, 200);
}

void TfrmClassificaLista::abrir(QWidget *pai, TDMTULMA &dm)
{
    TfrmClassificaLista frm(dm, pai);
    frm.exec();
}

int TfrmClassificaLista::Pesquisa()
{
    TfrmPesquisaClassificaLista pesquisa(DM(), this);
    pesquisa.exec();
    return pesquisa.CodPesquisa();
}

} // namespace quelvo
