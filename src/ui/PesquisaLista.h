#pragma once

#include "PesquisaRegistros.h"

#include <QString>

namespace quelvo {

class TDMTULMA;

// The listing of the registries' search windows: every row of one table, or
// the rows whose column, upper-cased, begins with the text typed. Unlike the
// store searches there is no COD_LOJA filter. The table, the column and the
// order come from code (plain identifiers); the text is a bound value in
// which "%", "_" and "'" are plain characters.
class PesquisaLista
{
public:
    struct Pedido
    {
        QString tabela;
        QString campo;
        QString texto;      // empty: every row
        QStringList ordem;  // ORDER BY columns, none for the table's order
    };

    // Throws quelvo::Error with the database's message.
    static ResultadoPesquisa pesquisar(TDMTULMA &dm, const Pedido &pedido);
};

} // namespace quelvo
