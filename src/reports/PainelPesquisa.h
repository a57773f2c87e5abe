#pragma once

#include "ModeloLinhas.h"
#include "TabelaDados.h"

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quelvo {

// The search panel of the report windows: a label, an edit that turns
// letters into capitals, a read-only grid and "Sair". Enter in the edit
// runs the search; a double click on a row gives its code and hides the
// panel.
class PainelPesquisa : public QFrame
{
    Q_OBJECT
public:
    using Busca = std::function<TabelaDados(const QString &texto)>;

    PainelPesquisa(const QList<ModeloLinhas::Coluna> &colunas, QString colunaCodigo, QWidget *parent);

    // Shows the panel for a search, the edit and the grid emptied.
    void Abre(const QString &rotulo, Busca busca);
    // Enter in the edit; false when nothing was found.
    bool Pesquisa();
    // Enter in the panel: a search from the edit, the choice of the grid's
    // row. False when the control is not the panel's.
    bool Enter(QWidget *controle);
    ModeloLinhas *Modelo() const { return m_modelo; }

    QLabel *lbPesquisa = nullptr;
    QLineEdit *EditPesquisa = nullptr;
    QTableView *DBGrid = nullptr;
    QPushButton *btSairPesquisaCliente = nullptr;

signals:
    void escolhido(const QString &codigo);

public slots:
    void DBGridDblClick();

private:
    ModeloLinhas *m_modelo;
    QString m_colunaCodigo;
    Busca m_busca;
};

} // namespace quelvo
