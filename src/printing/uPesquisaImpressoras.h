#pragma once

#include "JanelaPesquisaRegistro.h"

namespace quelvo {

// "Impressoras": the printers by the beginning of their name; CodPesquisa()
// is the chosen COD_IMP.
class TfrmPesquisaImpressoras : public JanelaPesquisaRegistro
{
    Q_OBJECT
public:
    explicit TfrmPesquisaImpressoras(TDMTULMA &dm, QWidget *parent = nullptr);
};

} // namespace quelvo
