#pragma once

#include "Dialect.h"
#include "ResultadoSql.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace quelvo::test {

// A SQL Server database that is not there. Handed to TDMTULMA::setSubstituto,
// it keeps every statement the station sends, answers the catalogue queries
// of the SQL Server dialect from the tables, columns, indexes and foreign
// keys it describes, follows the DDL it receives (a table created is there
// for the next catalogue query), and answers the other SELECTs it was told
// to with one made-up row whose columns are the ones the statement selects.
// Everything else answers no rows.
class BancoDescrito
{
public:
    struct Comando
    {
        QString sql;
        QVariantList binds;
        QString secao; // the section of the file it opens, if any
    };

    BancoDescrito();

    // A table (or view) of the described database.
    void tabela(const QString &nome, const QStringList &colunas, const QStringList &indices = {},
                const QStringList &chavesEstrangeiras = {});
    // Every table the station declares, with all its columns.
    void tabelasDeclaradas();
    void removeColuna(const QString &tabela, const QString &coluna);
    bool temTabela(const QString &nome) const;
    QStringList colunas(const QString &tabela) const;

    // A statement that contains trecho is answered with one made-up row.
    void umaLinha(const QString &trecho);
    // A statement that contains trecho is answered with these rows.
    void responde(const QString &trecho, const QStringList &colunas, const QList<QVariantList> &linhas);

    ResultadoSql operator()(const QString &sql, const QVariantList &binds);

    // The last n statements travelled as one batch (TDMTULMA's aoLote).
    void juntaUltimos(qsizetype n);

    // The next statement opens a section of the file.
    void secao(const QString &titulo) { m_secao = titulo; }
    const QList<Comando> &comandos() const { return m_comandos; }
    qsizetype quantos() const { return m_comandos.size(); }

    // The statements as a T-SQL script: one batch each, GO after each, the
    // bound values of a batch in a comment above it.
    static QString script(const QString &titulo, const QList<Comando> &comandos);
    static QString literal(const QVariant &v);

private:
    struct Tabela
    {
        QString nome;
        QStringList colunas;
        QStringList indices;
        QStringList chaves;
    };
    struct Resposta
    {
        QString trecho;
        bool automatica = false;
        QStringList colunas;
        QList<QVariantList> linhas;
    };

    Tabela *acha(const QString &nome);
    void segueDdl(const QString &sql);
    ResultadoSql linhaInventada(const QString &sql) const;

    std::unique_ptr<Dialect> m_dialeto;
    QList<Tabela> m_tabelas;
    QList<Resposta> m_respostas;
    QList<Comando> m_comandos;
    QString m_secao;
    int m_identidade = 100;
};

} // namespace quelvo::test
