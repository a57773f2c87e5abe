#pragma once

#include "uPesquisa.h"

namespace quelvo {

// "Pesquisa de Funcionários": the store's employees by the beginning of
// the name; iCodigo receives the chosen code (0 when none is chosen).
class TfrmPesquisaFunc : public TFrmPesquisa
{
    Q_OBJECT
public:
    TfrmPesquisaFunc(TDMTULMA &dm, int codLoja, QWidget *parent = nullptr);

    int iCodigo = 0;

    // Opens the search modally and gives the chosen code as text ("0"
    // when the search closes without a choice).
    static QString Escolhe(TDMTULMA &dm, int codLoja, QWidget *parent);

protected:
    void showEvent(QShowEvent *e) override;
    void EditPesquisaEnter() override;
    void DBGrid1Escolha(int linha) override;
};

} // namespace quelvo
