#pragma once

#include "Orcamentos.h"
#include "PainelPesquisa.h"
#include "uRelPadrao.h"

class QTableView;
class QPushButton;

namespace quelvo {


// "Relatório de Orçamentos": sellers, customers, period, grouping, form and
// state; a search panel fills the seller or customer range from a name.
class TFrmRelOrcamento : public TFrmRelPadrao
{
    Q_OBJECT
public:
    TFrmRelOrcamento(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    QPushButton *SpeedButton1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *EdCliIni = nullptr;
    QLineEdit *edCliFin = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QDateEdit *edDataIni = nullptr;
    QDateEdit *edDataFin = nullptr;
    TRadioGroup *Listar = nullptr;
    TRadioGroup *Filtrar = nullptr;
    PainelPesquisa *pnPesquisa = nullptr;
    QLabel *lbPesquisa = nullptr;
    QLineEdit *EditPesquisa = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *btSairPesquisaCliente = nullptr;

    // The filter as the fields hold it; a code that is not an integer
    // throws quelvo::Error.
    Orcamentos::Filtro Filtro() const;

public slots:
    void ToolButton2Click() override;
    void SpeedButton1Click() { abrePesquisa(false); }
    void SpeedButton2Click() { abrePesquisa(true); }
    void EditPesquisaEnter();
    void DBGridDblClick();
    void btSairPesquisaClienteClick();

protected:
    bool EnterEm(QWidget *controle) override;

private:
    void abrePesquisa(bool clientes);

    bool m_pesquisaClientes = false;
};

} // namespace quelvo
