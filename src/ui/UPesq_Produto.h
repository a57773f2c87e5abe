#pragma once

#include "ModeloLinhas.h"
#include "PesquisaProduto.h"

#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace quelvo {

class TDMTULMA;

// The product search of the order screen: a borderless window in which the
// attendant types part of a product's code, name, barcode or supplier
// reference; the grid follows the keys (keys typed while a search still runs
// are searched together, once). Enter or a double click on a row
// chooses it (CodProd) and closes; Esc or "Sair" closes without a choice.
//
//   TFrmPesquisaProd pesquisa(dm, this);
//   pesquisa.exec();
//   if (!pesquisa.CodProd().isEmpty()) ...
class TFrmPesquisaProd : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPesquisaProd(TDMTULMA &dm, QWidget *owner = nullptr, QDate hoje = QDate::currentDate());

    // The chosen product's code; empty when nothing was chosen.
    QString CodProd() const { return m_codProd; }
    // The typed text, upper-cased.
    QString TextoPesquisa() const { return m_texto; }
    const QList<ProdutoPesquisado> &Linhas() const { return m_linhas; }
    // Whether typed keys wait for their search.
    bool PesquisaPendente() const;
    QTableView *DBGrid1() const { return m_grade; }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    bool tecla(class QKeyEvent *tecla);
    void pesquisar();
    void pesquisaEmSeguida(); // once the keys already typed are taken
    void escolher(int linha);

    PesquisaProduto m_pesquisa;
    QString m_texto;
    QString m_codProd;
    QList<ProdutoPesquisado> m_linhas;

    QFrame *m_topo;
    QTableView *m_grade;
    ModeloLinhas *m_modelo;
    QLabel *m_status;
    QPushButton *m_sair;
    QTimer *m_pendente;
    QPoint m_arrasto;
    bool m_arrastando = false;
};

} // namespace quelvo
