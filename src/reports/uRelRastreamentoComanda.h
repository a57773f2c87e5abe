#pragma once

#include "uRelPadrao.h"

namespace quelvo {

// "Rastreamento de Comanda": one comanda number and a period.
class TfrmRastreamentoComanda : public TFrmRelPadrao
{
    Q_OBJECT
public:
    TfrmRastreamentoComanda(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QDateEdit *Inicial = nullptr;
    QDateEdit *Final = nullptr;

public slots:
    void ToolButton2Click() override;
};

} // namespace quelvo
