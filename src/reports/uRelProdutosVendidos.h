#pragma once

#include "ProdutosVendidos.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace quelvo {

class TDMImpressao;
class TDMTULMA;
class TRadioGroup;

// "Relatório de Produtos Vendidos": period, daily time window, seller
// range, what to sum and the printer; "Imprimir" prints the conference.
class TFrmRelProdutosVendidos : public QDialog
{
    Q_OBJECT
public:
    TFrmRelProdutosVendidos(TDMTULMA &dm, int codLoja, TDMImpressao &impressao, QWidget *parent = nullptr);

    QDateEdit *edDataIni = nullptr;
    QTimeEdit *cxTimeEdit1 = nullptr;
    QDateEdit *edDataFin = nullptr;
    QTimeEdit *cxTimeEdit2 = nullptr;
    QLineEdit *EdInicial = nullptr;
    QLineEdit *EdFinal = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    TRadioGroup *Listar = nullptr;
    QComboBox *cbImpressora = nullptr;
    QPushButton *btImprimir = nullptr;

    // The filter as the fields hold it; a seller code that is not an
    // integer throws quelvo::Error.
    ProdutosVendidos::Filtro Filtro() const;

public slots:
    void SpeedButton1Click();
    void btImprimirClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    TDMTULMA &m_dm;
    int m_codLoja;
    TDMImpressao &m_impressao;
};

} // namespace quelvo
