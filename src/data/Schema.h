#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quelvo {

// The tables the station reads and writes, declared once and rendered by
// each Dialect. Types follow the shared database's own.
enum class ColumnType
{
    Int,
    SmallInt,
    Identity, // int, numbered by the database
    VarChar,  // size 0 = unbounded (varchar(max))
    Char,
    Decimal, // size = precision, scale
    Float,
    DateTime,
    Date,
    Time,
    Blob,
};

struct Column
{
    QString name;
    ColumnType type = ColumnType::Int;
    int size = 0;
    int scale = 0;
    bool notNull = false;
    QString defaultValue; // SQL literal, e.g. 'T'

    Column &required()
    {
        notNull = true;
        return *this;
    }
    Column &defaultsTo(const QString &literal)
    {
        defaultValue = literal;
        return *this;
    }
};

namespace col {
inline Column Int(const char *n) { return {QLatin1String(n), ColumnType::Int}; }
inline Column SmallInt(const char *n) { return {QLatin1String(n), ColumnType::SmallInt}; }
inline Column Identity(const char *n) { return {QLatin1String(n), ColumnType::Identity, 0, 0, true}; }
inline Column VarChar(const char *n, int size) { return {QLatin1String(n), ColumnType::VarChar, size}; }
inline Column Text(const char *n) { return {QLatin1String(n), ColumnType::VarChar, 0}; }
inline Column Char(const char *n, int size = 1) { return {QLatin1String(n), ColumnType::Char, size}; }
inline Column Flag(const char *n, const char *def)
{
    return Column{QLatin1String(n), ColumnType::VarChar, 1}.defaultsTo(QStringLiteral("'%1'").arg(QLatin1String(def)));
}
inline Column Decimal(const char *n, int precision = 18, int scale = 3)
{
    return {QLatin1String(n), ColumnType::Decimal, precision, scale};
}
inline Column Float(const char *n) { return {QLatin1String(n), ColumnType::Float}; }
inline Column DateTime(const char *n) { return {QLatin1String(n), ColumnType::DateTime}; }
inline Column Date(const char *n) { return {QLatin1String(n), ColumnType::Date}; }
inline Column Time(const char *n) { return {QLatin1String(n), ColumnType::Time}; }
inline Column Blob(const char *n) { return {QLatin1String(n), ColumnType::Blob}; }
} // namespace col

struct ForeignKey
{
    QString name;
    QStringList columns;
    QString refTable;
    QStringList refColumns;
};

struct UniqueKey
{
    QString name;
    QStringList columns;
};

struct Table
{
    enum class Owner { Station, Cashier };

    QString name;
    Owner owner = Owner::Station;
    QList<Column> columns;
    QStringList primaryKey;
    QList<UniqueKey> uniqueKeys;
    QList<ForeignKey> foreignKeys;

    const Column *column(const QString &name) const;
};

struct Index
{
    QString name;
    QString table;
    QStringList columns;
    // A partial index: only the rows that meet this condition (empty: all).
    QString where = {};
};

// An index that serves contains-matching (LIKE '%text%') over some text
// columns of a table, which a B-tree index cannot. Each engine builds it its
// own way (Dialect::createSearchIndex); where it cannot, queries run the same
// LIKE conditions on a plain scan.
struct SearchIndex
{
    QString name;       // the index, or the table that holds it
    QString table;
    QStringList key;     // the table's key columns
    QStringList columns; // the text columns searched
    // The rows a search shows (a condition over the alias P) and their order.
    QString shown = {};
    QStringList order = {};
};

namespace schema {

// Every table the station touches, in creation order (referenced tables first).
const QList<Table> &tables();
const Table &table(const QString &name);
// Indexes the order path and the reports rely on; created when missing on any
// database, including one another program created.
const QList<Index> &indexes();
// The product search over description, barcode, package barcode and supplier
// reference of PRODUTO.
const SearchIndex &productSearch();
// The same columns' pieces of 1 and 2 characters, for the texts too short
// for the contains-index (Dialect::createShortSearchIndex).
const SearchIndex &productShortSearch();

// What a declared column holds, for checks made before writing so that every
// engine gives the same answer. tamanho: the characters of a text column (0
// when unbounded); digitosInteiros: the digits before the decimal point of a
// decimal column (precision - scale; 15 for DECIMAL(18,3)). Both answer 0
// for other columns and for tables or columns not declared here.
int tamanho(const QString &tabela, const QString &coluna);
int digitosInteiros(const QString &tabela, const QString &coluna);
// "O campo DESCRICAO aceita no máximo 50 caracteres." when the text is longer
// than the column holds; empty when it fits.
QString excedeTamanho(const QString &tabela, const QString &coluna, const QString &texto);

} // namespace schema

} // namespace quelvo
