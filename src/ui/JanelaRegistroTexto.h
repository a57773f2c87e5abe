#pragma once

#include "JanelaRegistro.h"

class QLineEdit;

namespace quelvo {

// A registry of one text per row, numbered by the database (print lists,
// ready-made observations): the edit panel holds the text alone (upper
// case), Enter stays in it, and a new row needs a text that is not blank
// (an existing one may be cleared). Subclasses give the search.
class JanelaRegistroTexto : public JanelaRegistro
{
    Q_OBJECT
public:
    struct Tabela
    {
        QString nome;     // the table
        QString codigo;   // its identity column
        QString texto;    // the text column
        QString rotulo;   // the text's caption
        QString invalido; // the message for a blank new text
    };

    JanelaRegistroTexto(TDMTULMA &dm, const Tabela &tabela, QWidget *parent = nullptr);

    // Shows the row of that code (nothing for 0 or a code not found).
    void Carrega(int codigo);

public slots:
    void TBVisulizarClick() override;

protected:
    // The window's search, modal: the code chosen, 0 for none.
    virtual int Pesquisa() = 0;

    bool ValidaSalvar() override;
    void NovoPadrao() override;
    void showEvent(QShowEvent *e) override;

private:
    Tabela m_tabela;
    QLineEdit *edDescricao;
};

} // namespace quelvo
