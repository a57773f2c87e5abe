#pragma once

#include "JanelaPesquisaRegistro.h"

namespace quelvo {

// "Pesquisa Terminal": the stations by the beginning of their description,
// in code order; CodPesquisa() is the chosen COD_TERM.
class TfrmPesquisaTerminal : public JanelaPesquisaRegistro
{
    Q_OBJECT
public:
    explicit TfrmPesquisaTerminal(TDMTULMA &dm, QWidget *parent = nullptr);
};

} // namespace quelvo
