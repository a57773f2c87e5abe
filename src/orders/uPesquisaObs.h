#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;

namespace quelvo {

class ModeloLinhas;
class TDMTULMA;

// "Observação": the list of ready-made observations (CMD_OBS). Shown
// modally; CodPesquisa is the COD_OBS chosen by a double click or Enter on
// the grid, 0 when the window closed without a choice.
//
//   TfrmPesqCmdObs frm(dm, this);
//   frm.exec();
//   if (frm.CodPesquisa() > 0) use(frm.CodPesquisa());
class TfrmPesqCmdObs : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int CodPesquisa READ CodPesquisa)

public:
    explicit TfrmPesqCmdObs(TDMTULMA &dm, QWidget *parent = nullptr);

    int CodPesquisa() const { return m_codPesquisa; }

    // Fills the grid from Tabela, the rows whose Campo begins with
    // EdPesquisa (every row when it is empty); the "Nenhum registro
    // encontrado" box when a search finds nothing.
    void PesquisaLista(const QString &Tabela, const QString &Campo, const QString &EdPesquisa);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void DBGrid1DblClick();

    TDMTULMA &m_dm;
    int m_codPesquisa = 0;
    bool m_listado = false;
    QLineEdit *m_editPesquisa;
    QTableView *m_grade;
    ModeloLinhas *m_modelo;
};

} // namespace quelvo
