#pragma once

#include "ModeloLinhas.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTableView;

namespace quelvo {

class TDMTULMA;
class TecladoRegistro;

// The search window of the small registries: a search box over one column
// of one table and a read-only grid of the rows found. Enter in the box
// lists the rows whose column begins with the text (everything when the box
// is empty); Down moves to the grid; a double click (or Enter) on a row
// chooses its code and closes; Esc closes without a choice.
//
//   TfrmPesquisaTerminal p(dm, this);
//   p.exec();
//   if (p.CodPesquisa() > 0) ...
class JanelaPesquisaRegistro : public QDialog
{
    Q_OBJECT
public:
    struct Definicao
    {
        QString tabela;     // searched table
        QString campo;      // searched column
        QString codigo;     // column whose value is chosen
        QStringList ordem;  // ORDER BY columns of both listings
    };

    JanelaPesquisaRegistro(TDMTULMA &dm, const Definicao &definicao, QWidget *parent = nullptr);

    // The chosen code; 0 when nothing was chosen.
    int CodPesquisa() const { return Codigo; }

    QLineEdit *EditPesquisa() const { return m_editPesquisa; }
    QTableView *DBGrid() const { return m_grade; }
    ModeloLinhas *Modelo() const { return m_modelo; }

    // Lists Tabela (every row when EdPesquisa is empty, else the rows whose
    // Campo begins with it); when a search finds nothing, says so and puts
    // the focus back in the search box.
    void PesquisaLista(const QString &Tabela, const QString &Campo, const QString &EdPesquisa);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool teclas(QWidget *alvo, class QKeyEvent *tecla);
    void escolhe();

    TDMTULMA &m_dm;
    Definicao m_def;
    int Codigo = 0;
    QLineEdit *m_editPesquisa;
    QTableView *m_grade;
    ModeloLinhas *m_modelo;
    TecladoRegistro *m_teclado;
    bool m_mostrado = false;
};

} // namespace quelvo
