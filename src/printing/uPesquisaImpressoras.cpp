#include "uPesquisaImpressoras.h"

namespace quelvo {

TfrmPesquisaImpressoras::TfrmPesquisaImpressoras(TDMTULMA &dm, QWidget *parent)
    : JanelaPesquisaRegistro(dm, {QStringLiteral("CMD_IMPRESSAO"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("COD_IMP"), {}},
                             parent)
{
    setObjectName(QStringLiteral("frmPesquisaImpressoras"));
    setWindowTitle(QStringLiteral("Impressoras"));
    Modelo()->definirColunas({{QStringLiteral("COD_IMP"), QStringLiteral("COD_IMP")},
                              {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")},
                              {QStringLiteral("PORTA_IMPRESSAO"), QStringLiteral("PORTA_IMPRESSAO")}});
}

} // namespace quelvo
