#pragma once

#include "ModeloLinhas.h"
#include "PesquisaRegistros.h"
#include "UFrmPadrao.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace quelvo {

// The base search dialog: a search box and a read-only grid of the rows of
// one table of the current store. Subclasses choose the table and column,
// the grid's columns, what Enter in the box searches and what the choice of
// a row does:
//
//   Modelo()->definirColunas({{"COD_CARTELA", "Comanda"}, {"DATA", "Data Bloqueio"}});
//   void EditPesquisaEnter() override { Pesquisa("CART_BLOQUEIO", "COD_CARTELA", SomenteDigitos(...)); }
//   void DBGrid1Escolha(int linha) override { ... Modelo()->valor(linha, "COD_CARTELA") ...; close(); }
//
// Shown modally (exec) as a normal window centred on the screen.
class TFrmPesquisa : public TFrmPadrao
{
    Q_OBJECT
public:
    explicit TFrmPesquisa(TDMTULMA &dm, int codLoja, QWidget *parent = nullptr);

    // Every row of the store when the search box is empty; otherwise the
    // rows whose column begins with texto, and when there are none the
    // "Nenhum registro encontrado" box and the focus back in the box.
    // tabela and coluna: plain identifiers from code.
    void Pesquisa(const QString &tabela, const QString &coluna, const QString &texto);

    QLineEdit *EditPesquisa() const { return m_editPesquisa; }
    QTableView *DBGrid1() const { return m_grade; }
    ModeloLinhas *Modelo() const { return m_modelo; }
    // The grid's current row, -1 when none.
    int LinhaAtual() const;

protected:
    // Enter in the search box.
    virtual void EditPesquisaEnter() {}
    // Enter on a grid row or a double click on it.
    virtual void DBGrid1Escolha(int linha) { Q_UNUSED(linha); }

    int TopoAoAtivar() const override { return 180; }
    void showEvent(QShowEvent *e) override;

private:
    bool teclas(QWidget *alvo, class QKeyEvent *tecla);

    QLineEdit *m_editPesquisa;
    QTableView *m_grade;
    ModeloLinhas *m_modelo;
};

} // namespace quelvo
