#pragma once

#include "JanelaRegistro.h"

class QComboBox;
class QLabel;
class QTableView;

namespace quelvo {

class ModeloLinhas;
class TComboTree;

// "Vincular Impressoras com Departamento": in which print list the items of
// a department or subdepartment print on which printer. The main window
// opens it modally:
//
//   TfrmVinculaImpressoraDptoSubDpto::abrir(this, *dm);
class TfrmVinculaImpressoraDptoSubDpto : public JanelaRegistro
{
    Q_OBJECT
public:
    explicit TfrmVinculaImpressoraDptoSubDpto(TDMTULMA &dm, QWidget *parent = nullptr);

    static void abrir(QWidget *pai, TDMTULMA &dm);

    // Shows the link of that ID (nothing when there is none).
    void CarregaVinculo(const QVariant &id);

public slots:
    void TBNovoClick() override;
    void TBDeletarClick() override;

protected:
    bool ValidaSalvar() override;
    void RegistroMudou() override;
    void showEvent(QShowEvent *e) override;

private:
    void carregaGrade();
    void carregaConsultas();
    void mostraVinculo();

    TComboTree *ComboTree1;
    QLabel *pnCombotree;
    QComboBox *DBLookupLista;
    QComboBox *DBLookupImpressora;
    QTableView *DBGrid1;
    ModeloLinhas *m_grade;
};

} // namespace quelvo
