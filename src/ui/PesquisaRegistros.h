#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace quelvo {

class ResultadoSql;
class TDMTULMA;

// Rows of one table as a search dialog lists them.
struct ResultadoPesquisa
{
    QStringList colunas; // as the database names them
    QList<QVariantList> linhas;

    // Every row of a query that has run, with its column names upper-cased.
    static ResultadoPesquisa ler(ResultadoSql &q);
};

// The generic search of the search dialogs: every row of one table, or the
// rows whose column begins with (or contains) a text. The table and column
// come from code and must be plain identifiers; the text and the store are
// bound values. Text rules as the product search: the text is upper-cased, the
// column's letters a-z are upper-cased, "%" and "_" are plain characters.
class PesquisaRegistros
{
public:
    struct Pedido
    {
        QString tabela;
        QString coluna;
        QString texto;
        bool filtrar = false;   // false: every row (of the store)
        bool contem = false;    // false: the column begins with the text
        std::optional<int> loja; // COD_LOJA filter
    };

    // Throws quelvo::Error with the database's message.
    static ResultadoPesquisa pesquisar(TDMTULMA &dm, const Pedido &pedido);

    // The box shown when a filtered search finds nothing.
    static QString textoNadaEncontrado(const QString &texto);
    // Letters, digits and '_', not starting with a digit.
    static bool identificadorSimples(const QString &nome);
};

} // namespace quelvo
