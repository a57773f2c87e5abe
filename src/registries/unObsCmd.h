#pragma once

#include "JanelaRegistroTexto.h"

namespace quelvo {

// "Cadastro de Observação": the ready-made observations (CMD_OBS) the order
// screen offers for its items, searched through the order screen's own list
// of them. The main window opens it modally:
//
//   TfrmCadObservacao::abrir(this, *dm);
class TfrmCadObservacao : public JanelaRegistroTexto
{
    Q_OBJECT
public:
    explicit TfrmCadObservacao(TDMTULMA &dm, QWidget *parent = nullptr);

    static void abrir(QWidget *pai, TDMTULMA &dm);

    // Shows the observation of that code (nothing for 0 or a code not found).
    void CarregaObservacao(int codigo) { Carrega(codigo); }

protected:
    int Pesquisa() override;
};

} // namespace quelvo
