#pragma once

#include "JanelaRegistro.h"

class QLineEdit;

namespace quelvo {

// "Cadastro de Observação": the ready-made observations (CMD_OBS) the order
// screen offers for its items. The main window opens it modally:
//
//   TfrmCadObservacao::abrir(this, *dm);
//
// Unlike the other registries, Enter does not move to the next control.
class TfrmCadObservacao : public JanelaRegistro
{
    Q_OBJECT
public:
    explicit TfrmCadObservacao(TDMTULMA &dm, QWidget *parent = nullptr);

    static void abrir(QWidget *pai, TDMTULMA &dm);

    // Shows the observation of that code (nothing for 0 or a code not found).
    void CarregaObservacao(int codigo);

public slots:
    void TBVisulizarClick() override;

protected:
    bool ValidaSalvar() override;
    void NovoPadrao() override;
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *edDescricao;
};

} // namespace quelvo
