#pragma once

#include "BloqueioComanda.h"
#include "UFrmPadrao.h"

class QDateEdit;
class QLineEdit;
class QMdiArea;
class QTableView;

namespace quelvo {

class ModeloLinhas;

// "Bloqueio de Comandas": blocks and frees comanda numbers of the store
// (BloqueioComanda). The main window opens it, after the supervisor's
// sign-in, as a modeless child:
//
//   TfrmBloqueioCartela::abrir(areaMdi(), *dm, CODLOJA);
class TfrmBloqueioCartela : public TFrmPadrao
{
    Q_OBJECT
public:
    TfrmBloqueioCartela(TDMTULMA &dm, int codLoja, QWidget *parent = nullptr);

    // A new window as a child of mdi, freed when it closes.
    static TfrmBloqueioCartela *abrir(QMdiArea *mdi, TDMTULMA &dm, int codLoja);

    QLineEdit *edComanda() const { return m_edComanda; }
    // The search window's choice: loads the store's block of that number.
    void escolhe(int comanda);

public slots:
    void TBNovoClick() override;
    void TBSalvarClick() override;
    void TBAlterarClick() override;
    void TBDeletarClick() override;
    void TBVisulizarClick() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void carregaLista();
    void carrega(int comanda);
    void mostraData();

    BloqueioComanda m_regras;
    QLineEdit *m_edComanda;
    QDateEdit *m_data;
    QTableView *m_grade;
    ModeloLinhas *m_lista;
};

} // namespace quelvo
