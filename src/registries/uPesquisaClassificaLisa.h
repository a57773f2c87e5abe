#pragma once

#include "JanelaPesquisaRegistro.h"

namespace quelvo {

// "Pesquisa Lista": the print lists by the beginning of their description;
// CodPesquisa() is the chosen COD_LISTA.
class TfrmPesquisaClassificaLista : public JanelaPesquisaRegistro
{
    Q_OBJECT
public:
    explicit TfrmPesquisaClassificaLista(TDMTULMA &dm, QWidget *parent = nullptr);
};

} // namespace quelvo
