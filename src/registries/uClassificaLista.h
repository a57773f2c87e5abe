#pragma once

#include "JanelaRegistro.h"

class QLineEdit;

namespace quelvo {

// "Cadastrar Lista": the print lists that group the department links. The
// main window opens it modally:
//
//   TfrmClassificaLista::abrir(this, *dm);
class TfrmClassificaLista : public JanelaRegistro
{
    Q_OBJECT
public:
    explicit TfrmClassificaLista(TDMTULMA &dm, QWidget *parent = nullptr);

    static void abrir(QWidget *pai, TDMTULMA &dm);

    // Shows the list of that code (nothing for 0 or a code not found).
    void CarregaLista(int codigo);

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
