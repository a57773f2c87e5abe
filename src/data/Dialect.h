#pragma once

#include "ResultadoSql.h"
#include "Schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quelvo {

// What differs between the database engines the station runs on. Queries
// are written once in the common subset of SQL; whatever cannot be, asks the
// dialect. Each method that returns statements returns them one batch each,
// ready for TDMTULMA::ExecutaSQL.
class Dialect
{
public:
    // Chosen from the Qt driver name; an unknown driver throws quelvo::Error.
    static std::unique_ptr<Dialect> forDriver(const QString &qtDriver);
    virtual ~Dialect() = default;

    virtual QString name() const = 0;

    // Session set-up right after the connection opens.
    virtual QStringList sessionStatements() const { return {}; }
    virtual bool forwardOnly() const { return true; }
    // Opens one upgrade step: a transaction that rolls back whole (DDL
    // included) under a lock that serialises stations upgrading at once.
    // Empty where the engine cannot, and each statement then stands alone.
    virtual QStringList beginUpgradeStep() const = 0;
    virtual QString commit() const { return QStringLiteral("COMMIT"); }
    virtual QString rollback() const { return QStringLiteral("ROLLBACK"); }

    // Tables, columns, keys.
    virtual QString typeName(const Column &c) const = 0;
    QString columnDefinition(const Column &c) const;
    virtual QStringList createTable(const Table &t) const;
    virtual QString addColumn(const QString &table, const Column &c) const;
    virtual QString dropColumn(const QString &table, const QString &column) const;
    virtual QString createIndex(const Index &ix) const;
    // Whether partial indexes (Index::where) are made on this engine; where
    // not, the station goes without them.
    virtual bool partialIndexes() const { return true; }
    // After new indexes on a table: what the engine needs to choose among
    // them by what the table holds. SQLite keeps no statistics of its own:
    // without them it may take a new index on the store over the
    // document's index for a document's items (every item of the store
    // read for one comanda).
    virtual QStringList afterNewIndexes(const QString &) const { return {}; }
    virtual QStringList createUniqueKey(const QString &table, const UniqueKey &uk) const;
    virtual QStringList dropUniqueKey(const QString &table, const QString &name) const = 0;
    // Adds an identity primary key to an existing table and makes notNullColumn NOT NULL.
    virtual QStringList addIdentityKey(const Table &declared, const QString &column,
                                       const QString &notNullColumn) const = 0;
    // Foreign keys of an existing table. Where the engine cannot change them
    // in place (SQLite) both are empty: the table is rebuilt with its
    // declared keys instead (addIdentityKey). addForeignKey leaves the rows
    // already there unchecked: a shop's old rows never stop the upgrade.
    virtual QStringList dropForeignKey(const QString &table, const QString &name) const;
    virtual QStringList addForeignKey(const QString &table, const ForeignKey &fk) const;

    // What the database already has. Names compare without regard to case.
    virtual QString tablesQuery() const = 0;          // one column: table and view names
    virtual QString columnsQuery() const = 0;         // one bound value: table; one column: name
    virtual QString indexesQuery() const = 0;         // one bound value: table; one column: name
    // One bound value: table; a row per foreign key of the table (its name
    // where the engine names them).
    virtual QString foreignKeysQuery() const = 0;

    // Views and functions.
    virtual QStringList createView(const QString &name, const QString &select) const;
    virtual QStringList replaceView(const QString &name, const QString &select) const;
    virtual QString textOf(const QString &intExpr) const = 0;
    virtual QString padLeftZeros(const QString &textExpr, int width) const = 0;
    // UDF_SOMENTENUMEROS applied to a text built from an integer.
    virtual QString digitsOnly(const QString &textExpr, const QString &intExpr) const = 0;
    virtual QStringList createStatusFunction() const { return {}; }
    virtual QStringList createDigitsFunction() const { return {}; }

    // Logins and permissions. Engines without logins return no statements,
    // except denySelect, which still fails when the table is missing.
    virtual bool hasLogins() const { return false; }
    virtual QStringList ensureLogin(const QString &login, const QString &password) const;
    virtual QStringList ensureUser(const QString &login) const;
    virtual QStringList recreateUser(const QString &login) const;
    virtual QStringList addToDataReader(const QString &login) const;
    virtual QStringList denyViewDefinition(const QString &login) const;
    virtual QStringList grantSelectOnDatabase(const QString &login) const;
    virtual QStringList grantSelect(const QString &object, const QString &login) const;
    virtual QStringList grantFunction(const QString &function, const QString &login) const;
    virtual QStringList denySelect(const QString &table, const QString &login) const;
    // The statements, run only where the login already has a user in this
    // database (a role, on PostgreSQL).
    virtual QStringList whenUserExists(const QString &login, const QStringList &statements) const;
    // Whether a denial holds against any grant given after it (SQL Server's
    // DENY); where it does not, a revoke must follow the grant it limits.
    virtual bool denyHoldsAgainstGrant() const { return false; }
    // What a table just created needs so that the login cannot read it,
    // where a login may read every table, new ones included (SQL Server's
    // db_datareader). Empty elsewhere: a new table is nobody's to read.
    virtual QStringList denyOnCreate(const QString &, const QString &) const { return {}; }

    // "SELECT ..." limited to its first n rows.
    virtual QString firstRows(const QString &select, int n) const;

    // Text searches. foldCase gives a column as text with the letters a-z
    // upper-cased and every other character as stored, so that "expr LIKE
    // pattern" with an upper-cased pattern compares the same way on every
    // engine (accented letters compare as stored everywhere).
    virtual QString foldCase(const QString &expr) const;
    // The escape character of every LIKE pattern built by escapeLike.
    static QString likeEscape() { return QStringLiteral(" ESCAPE '\\'"); }
    // The text with the characters LIKE would read as wildcards escaped.
    static QString escapeLike(const QString &text);
    // On a connection where aoConectar installed it: an expression with one
    // bound value, the upper-cased text, true where one of the columns holds
    // it as "foldCase(column) LIKE '%text%'" (wildcards escaped) holds,
    // and null or false where no column does, as those LIKEs joined by OR.
    // One call per row instead of one per column, for the engines that test
    // row by row. Empty where the engine has none.
    virtual QString contemTexto(const QStringList & /*colunas*/) const { return {}; }

    // Contains-matching index (schema::productSearch). searchIndexSupport
    // installs what the engine needs for it; those statements may fail where
    // the engine lacks it or the login may not install it, and the upgrade
    // then goes on without the index. createSearchIndex builds and fills it
    // (empty where the engine has none); searchIndexPresent is a query with
    // one value, 1 when the index is complete.
    virtual QStringList searchIndexSupport() const { return {}; }
    virtual QStringList createSearchIndex(const SearchIndex &) const { return {}; }
    virtual QString searchIndexPresent(const SearchIndex &) const { return {}; }
    // Where the index is a table of its own: a FROM item with one bound
    // value, searchMatch(text), whose rows stand for the table's rows whose
    // columns may contain the text, and the expressions that give the key
    // columns of such a row under an alias. It finds nothing for texts
    // shorter than searchMinimumLength. Empty where the LIKE conditions reach
    // the index themselves. The rows are a superset: the LIKE conditions on
    // the table decide.
    virtual QString searchSource(const SearchIndex &) const { return {}; }
    virtual QStringList searchKey(const SearchIndex &, const QString &) const { return {}; }
    virtual QString searchMatch(const QString &text) const { return text; }
    // A cheaper, looser match for estimating how many rows may hold the text.
    virtual QString searchMatchLoose(const QString &text) const { return searchMatch(text); }
    virtual int searchMinimumLength() const { return 3; }
    // How many rows in description order a search walks for a text the
    // contains-index serves before it reads every candidate instead. A
    // server walks dearer than it reads candidates; an engine inside the
    // program walks an index cheaply, and reading thousands of candidates
    // costs it more than a long walk.
    virtual int searchWalkLimit() const { return 10000; }

    // The short-text index (schema::productShortSearch): which rows hold a
    // text of 1 or 2 characters (searchMinimumLength - 1 at most), folded as
    // foldCase folds. Like the contains-index it is optional and made by the
    // upgrade (shortSearchSupport may fail: the searches then walk).
    // shortSearchSource(ix, limit) is a FROM item with one bound value,
    // shortSearchMatch(text), whose rows (at most limit of them) stand for
    // the table's rows whose columns may hold the text; shortSearchKey gives
    // their key columns under an alias. The LIKE conditions decide.
    virtual QStringList shortSearchSupport() const { return {}; }
    virtual QStringList createShortSearchIndex(const SearchIndex &) const { return {}; }
    virtual QString shortSearchIndexPresent(const SearchIndex &) const { return {}; }
    virtual QString shortSearchSource(const SearchIndex &, int) const { return {}; }
    virtual QStringList shortSearchKey(const SearchIndex &, const QString &) const { return {}; }
    virtual QString shortSearchMatch(const QString &text) const { return text; }
    // Where the engine has it: a FROM item like shortSearchSource's whose
    // rows are the key of the first `limit` rows holding the piece among
    // those the search shows (SearchIndex::shown), in the search's order
    // (SearchIndex::order). The server sorts the candidates itself, without
    // sending them, when they lie far into that order.
    virtual QString shortSearchFirstSource(const SearchIndex &, int) const { return {}; }

    virtual QString savepoint(const QString &name) const { return QStringLiteral("SAVEPOINT ") + name; }
    virtual QString rollbackToSavepoint(const QString &name) const
    {
        return QStringLiteral("ROLLBACK TO SAVEPOINT ") + name;
    }
    // Empty where the engine has no release (SQL Server): the data module
    // then sends nothing.
    virtual QString releaseSavepoint(const QString &name) const { return QStringLiteral("RELEASE SAVEPOINT ") + name; }

    // Opens a transaction that stations wanting the same keys take in turns
    // (numbering by "largest + 1"); it ends with commit() or rollback(). The
    // keys come sorted and distinct, locked in that order. The first
    // statement opens the transaction; the engine's statements that follow
    // take the locks.
    virtual QStringList beginSerialized(const QStringList &keys) const = 0;
    // A lock on key held by the session, outside any transaction, until
    // unlockSession (or until the connection ends): for work that stations
    // must take in turns but that runs longer than a transaction should, such
    // as a ticket on its way to a printer. Empty where the engine has no such
    // lock: the data module then locks a file beside the database.
    virtual QStringList lockSession(const QString &) const { return {}; }
    virtual QStringList unlockSession(const QString &) const { return {}; }

    // Sends statements that bind no value in one round trip, in order, their
    // results discarded; stops at the first that fails (mensagem: the
    // server's words). NaoSuportado where the engine takes one statement at
    // a time: the caller sends them one by one.
    enum class Lote { NaoSuportado, Executado, Falhou };
    virtual Lote executaLote(const QSqlDatabase &, const QStringList &, QString *) const { return Lote::NaoSuportado; }

    // One statement and the values it binds.
    struct Comando
    {
        QString sql;
        QVariantList binds;
    };
    // Runs k on q through Qt's driver: prepared with its values, or
    // unprepared when it binds none (PostgreSQL cannot prepare DDL). False
    // when it failed (q.lastError() says why).
    static bool executaQuery(QSqlQuery &q, const Comando &k);
    // Runs the statements in order, each with its own bound values, in one
    // round trip, and answers the rows of each, read to the end; stops at
    // the first that fails (mensagem: the server's words), the rest are not
    // run. NaoSuportado where the engine's driver sends one statement at a
    // time on its own: the data module then does.
    virtual Lote executaJuntos(const QSqlDatabase &, const QList<Comando> &, QList<ResultadoSql> *, QString *) const
    {
        return Lote::NaoSuportado;
    }

    // Whether executaJuntos takes statements together: a write inside a
    // transaction may then wait to travel with the next statement.
    virtual bool juntaComandos() const { return false; }
    // Where the engine takes only some statements together: how statements
    // given together travel, as the sizes of consecutive runs of them, each
    // run in one round trip (executaJuntos gets each run on its own, and a
    // run of one may be answered NaoSuportado: the data module sends it).
    virtual QList<qsizetype> lotes(const QList<Comando> &comandos) const { return {comandos.size()}; }

    // While set, executaJuntos has the server keep each statement that binds
    // values parsed and planned on this connection, and sends only the values
    // when the same statement comes again: for statements that run over and
    // over and find their rows by key. Where the engine does not, nothing.
    virtual void guardaPlanos(bool) const {}
    // Before the data module closes the connection: whatever the dialect
    // keeps on it is let go.
    virtual void antesDeFechar(const QSqlDatabase &) const {}
    // Once the data module opened the connection: what the dialect installs
    // on it. Whether contemTexto may be used on it.
    virtual bool aoConectar(const QSqlDatabase &) const { return false; }
    // Whether the last failure was a kept plan the server no longer takes
    // (another station's upgrade changed a table under it): the plans are
    // made afresh, and a transaction that failed so can run again. Asking
    // clears it.
    virtual bool planoVencido() const { return false; }

    // What the driver itself knows of the connection after a statement failed.
    enum class EstadoConexao { Viva, Perdida, Desconhecida };
    virtual EstadoConexao estadoConexao(const QSqlDatabase &) const { return EstadoConexao::Desconhecida; }
    // Whether a statement of the connection has a result not yet read to its
    // end (SQL Server through FreeTDS refuses the next statement then). False
    // where the driver cannot tell.
    virtual bool resultadoAberto(const QSqlDatabase &) const { return false; }

    // One statement, where the engine takes it: the write (an UPDATE with its
    // "?"), then "INSERT INTO table (columns) VALUES (?, ...)", then a SELECT
    // of the inserted row. antes goes in front of that SELECT, whose FROM
    // names the row as linha. Binds: the write's, then the insert's. nullopt
    // where each goes on its own.
    struct EscritaEInsercao
    {
        QString antes;
        QString linha;
    };
    virtual std::optional<EscritaEInsercao> escreveEInsere(const QString & /*escrita*/, const QString & /*table*/,
                                                           const QStringList & /*columns*/,
                                                           const QString & /*identity*/) const
    {
        return std::nullopt;
    }

    // "INSERT INTO table (columns) VALUES (?, ...)".
    static QString insertValues(const QString &table, const QStringList &columns)
    {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")),
                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }
    // insertValues that answers one row with one value: the identity the row
    // received (identity is its column).
    virtual QString insertReturningIdentity(const QString &table, const QStringList &columns,
                                            const QString &identity) const = 0;
};

} // namespace quelvo
