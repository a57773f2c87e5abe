#pragma once

#include "uRelPadrao.h"

namespace quelvo {

// "Relatório de Cancelamentos ": cancelled comandas or items in a period
// and a range of comanda numbers.
class TFrmRelCancelamentos : public TFrmRelPadrao
{
    Q_OBJECT
public:
    TFrmRelCancelamentos(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QDateEdit *Inicial = nullptr;
    QDateEdit *Final = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *edCmdIni = nullptr;
    QLineEdit *edCmdFim = nullptr;

public slots:
    void ToolButton2Click() override;

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace quelvo
