#include "uPesquisaClassificaLisa.h"

namespace quelvo {

TfrmPesquisaClassificaLista::TfrmPesquisaClassificaLista(TDMTULMA &dm, QWidget *parent)
    : JanelaPesquisaRegistro(dm, {QStringLiteral("CMD_LISTA_IMPRESSAO"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("COD_LISTA"), {}},
                             parent)
{
    setObjectName(QStringLiteral("frmPesquisaClassificaLista"));
    setWindowTitle(QStringLiteral("Pesquisa Lista"));
    Modelo()->definirColunas({{QStringLiteral("COD_LISTA"), QStringLiteral("CÓDIGO")},
                              {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}});
}

} // namespace quelvo
