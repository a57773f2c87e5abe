#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlError;
class QSqlQuery;

namespace quelvo {

// The rows a statement answered, read to the end before the data module
// hands them over: the statement is finished by then, so the connection is
// free for the next one whatever the caller does with the rows. Reads like a
// forward-only QSqlQuery: next() before the first row, value() by position
// or by column name, record() with the current row's values.
class ResultadoSql
{
public:
    ResultadoSql() = default;
    // Reads every row of an executed query, then finishes it; an error met
    // while reading goes to erro.
    static ResultadoSql lerTudo(QSqlQuery &q, QSqlError *erro);
    // The same without finishing it: the statement's further results (a
    // batch of several statements) are still there to read.
    static ResultadoSql lerResultado(QSqlQuery &q, QSqlError *erro);
    // Rows made by hand (a recorded or simulated connection).
    ResultadoSql(const QStringList &colunas, QList<QVariantList> linhas, int linhasAfetadas = -1);
    // Rows a driver read itself, with the columns' names and types.
    ResultadoSql(QSqlRecord colunas, QList<QVariantList> linhas, int linhasAfetadas);

    bool next();
    bool isValid() const { return m_atual >= 0 && m_atual < m_linhas.size(); }
    QVariant value(int coluna) const;
    QVariant value(const QString &coluna) const;
    // The columns, with the current row's values when there is one.
    QSqlRecord record() const;
    int size() const { return int(m_linhas.size()); }
    int numRowsAffected() const { return m_linhasAfetadas; }
    // Kept for the readers that finished a query by hand: nothing is open.
    void finish() {}

private:
    QSqlRecord m_colunas;
    QList<QVariantList> m_linhas;
    qsizetype m_atual = -1;
    int m_linhasAfetadas = -1;
};

} // namespace quelvo
