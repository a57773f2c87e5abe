#include "uPesquisaTerminal.h"

namespace quelvo {

TfrmPesquisaTerminal::TfrmPesquisaTerminal(TDMTULMA &dm, QWidget *parent)
    : JanelaPesquisaRegistro(dm,
                             {QStringLiteral("CMD_TERMINAIS"), QStringLiteral("DESCRICAO"), QStringLiteral("COD_TERM"),
                              {QStringLiteral("COD_TERM")}},
                             parent)
{
    setObjectName(QStringLiteral("frmPesquisaTerminal"));
    setWindowTitle(QStringLiteral("Pesquisa Terminal"));
    Modelo()->definirColunas({{QStringLiteral("COD_TERM"), QStringLiteral("CÓDIGO")},
                              {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}});
}

} // namespace quelvo
