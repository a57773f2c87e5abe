#pragma once

#include "JanelaRegistroTexto.h"

namespace quelvo {

// "Cadastrar Lista": the print lists that group the department links. The
// main window opens it modally:
//
//   TfrmClassificaLista::abrir(this, *dm);
class TfrmClassificaLista : public JanelaRegistroTexto
{
    Q_OBJECT
public:
    explicit TfrmClassificaLista(TDMTULMA &dm, QWidget *parent = nullptr);

    static void abrir(QWidget *pai, TDMTULMA &dm);

    // Shows the list of that code (nothing for 0 or a code not found).
    void CarregaLista(int codigo) { Carrega(codigo); }

protected:
    int Pesquisa() override;
};

} // namespace quelvo
