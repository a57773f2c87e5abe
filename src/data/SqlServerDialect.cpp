#include "Dialect.h"
#include "uDMTULMA.h"

#include <QSqlError>

namespace quelvo {

namespace {

QString quoted(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }
// A Unicode literal (names, messages).
QString nquoted(const QString &text) { return QLatin1Char('N') + quoted(text); }

// sp_getapplock answers a refusal (time-out, deadlock victim) with a negative
// return code, not an error: the batch raises it, so that no caller ever goes
// on without the lock it asked for. One variable serves every key of the
// batch: T-SQL refuses to declare it twice.
QString appLocks(const QStringList &keys, const char *owner)
{
    QString r = QStringLiteral("DECLARE @r int;");
    for (const QString &key : keys)
        r += QStringLiteral(" EXEC @r = sp_getapplock @Resource = %1, @LockMode = 'Exclusive', "
                            "@LockOwner = '%2'; IF @r < 0 THROW 50001, %3, 1;")
                 .arg(nquoted(QStringLiteral("quelvo:") + key), QLatin1String(owner),
                      nquoted(QStringLiteral("Outro terminal não liberou \"%1\".").arg(key)));
    return r;
}

// CREATE LOGIN / CREATE USER that takes "already exists" (a station starting
// at the same moment, or a principal this login may not see) as done.
QString creating(const QString &statement, int alreadyExists)
{
    return QStringLiteral("BEGIN TRY %1 END TRY BEGIN CATCH IF ERROR_NUMBER() <> %2 THROW; END CATCH")
        .arg(statement)
        .arg(alreadyExists);
}

QString semContagem(const QString &escritas)
{
    return QStringLiteral("SET NOCOUNT ON; %1; SET NOCOUNT OFF; ").arg(escritas);
}

// A statement that answers exactly one result and writes nothing: a single
// SELECT, neither into a variable nor into a table. Reads travel together;
// anything else goes alone, because a batch with bound values runs as a
// procedure call, which may neither open nor end the transaction it runs in,
// and because a write's row count would be a result of its own in the batch.
bool soUmaLeitura(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) && !sql.contains(QLatin1Char(';')) &&
           !sql.contains(QLatin1Char('@')) && !sql.contains(QLatin1String(" INTO "), Qt::CaseInsensitive);
}

class SqlServerDialect final : public Dialect
{
public:
    QString name() const override { return QStringLiteral("SQL Server"); }

    bool juntaComandos() const override { return true; }
    QList<qsizetype> lotes(const QList<Comando> &comandos) const override
    {
        QList<qsizetype> r;
        bool leitura = false; // whether the last run is of reads
        for (const Comando &k : comandos) {
            const bool esta = soUmaLeitura(k.sql);
            if (esta && leitura)
                ++r.last();
            else
                r << 1;
            leitura = esta;
        }
        return r;
    }
    // The reads of one run in one batch, their results read one after the
    // other: every result is read to its end, and the statement finished,
    // before the connection takes another.
    Lote executaJuntos(const QSqlDatabase &db, const QList<Comando> &comandos, QList<ResultadoSql> *resultados,
                       QString *mensagem) const override
    {
        if (comandos.size() < 2)
            return Lote::NaoSuportado;
        QStringList textos;
        Comando lote;
        for (const Comando &k : comandos) {
            textos << k.sql;
            lote.binds += k.binds;
        }
        lote.sql = textos.join(QStringLiteral("; "));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = executaQuery(q, lote);
        // A result without columns is not a read's: the driver moved on to a
        // statement that failed without ending the batch (it warns, and
        // answers success), or to a row count. Either way the rest would
        // not be the reads' rows.
        for (qsizetype i = 0; ok && q.isSelect();) {
            QSqlError erro;
            ResultadoSql r = ResultadoSql::lerResultado(q, &erro);
            if (erro.isValid())
                break;
            if (resultados)
                *resultados << std::move(r);
            if (++i == comandos.size()) {
                q.finish();
                return Lote::Executado;
            }
            ok = q.nextResult();
        }
        QString motivo = serverMessage(q.lastError());
        if (motivo.isEmpty())
            motivo = QStringLiteral("O servidor não respondeu todas as leituras enviadas juntas.");
        if (mensagem)
            *mensagem = motivo;
        q.finish();
        return Lote::Falhou;
    }

    QStringList sessionStatements() const override
    {
        // Day-first date texts, as the shop's other programs write them.
        return {QStringLiteral("SET DATEFORMAT dmy")};
    }
    // Logins cannot be created inside a user transaction: each statement
    // stands on its own, as the shop's other programs expect.
    QStringList beginUpgradeStep() const override { return {}; }

    // One batch without bound values opens the transaction and takes the
    // locks: one round trip. A batch with bound values travels as a procedure
    // call, which may not leave a transaction open behind it.
    QStringList beginSerialized(const QStringList &keys) const override
    {
        if (keys.isEmpty())
            return {QStringLiteral("BEGIN TRANSACTION")};
        return {QStringLiteral("BEGIN TRANSACTION; ") + appLocks(keys, "Transaction")};
    }
    QStringList lockSession(const QString &key) const override { return {appLocks({key}, "Session")}; }
    QStringList unlockSession(const QString &key) const override
    {
        return {QStringLiteral("EXEC sp_releaseapplock @Resource = %1, @LockOwner = 'Session'")
                    .arg(nquoted(QStringLiteral("quelvo:") + key))};
    }
    // T-SQL names a savepoint with SAVE TRANSACTION and has no release: the
    // savepoint ends with its transaction.
    QString savepoint(const QString &name) const override { return QStringLiteral("SAVE TRANSACTION ") + name; }
    QString rollbackToSavepoint(const QString &name) const override
    {
        return QStringLiteral("ROLLBACK TRANSACTION ") + name;
    }
    QString releaseSavepoint(const QString &) const override { return {}; }
    QString commit() const override { return QStringLiteral("COMMIT TRANSACTION"); }
    QString rollback() const override { return QStringLiteral("ROLLBACK TRANSACTION"); }

    // SCOPE_IDENTITY rather than OUTPUT: OUTPUT without INTO fails on a table
    // the cashier system may have put triggers on. The writes before the
    // SELECT answer no row count, so that the SELECT's rows are the
    // statement's first result; the counts are back on before it, for the
    // session's next statements read theirs.
    QString insertReturningIdentity(const QString &table, const QStringList &columns,
                                    const QString &) const override
    {
        return semContagem(insertValues(table, columns)) + QStringLiteral("SELECT CAST(SCOPE_IDENTITY() AS int)");
    }
    std::optional<EscritaEInsercao> escreveEInsere(const QString &escrita, const QString &table,
                                                   const QStringList &columns, const QString &identity) const override
    {
        return EscritaEInsercao{semContagem(escrita + QStringLiteral("; ") + insertValues(table, columns)),
                                QStringLiteral("(SELECT * FROM %1 WHERE %2 = CAST(SCOPE_IDENTITY() AS int))")
                                    .arg(table, identity)};
    }

    QString typeName(const Column &c) const override
    {
        switch (c.type) {
        case ColumnType::Int: return QStringLiteral("int");
        case ColumnType::SmallInt: return QStringLiteral("smallint");
        case ColumnType::Identity: return QStringLiteral("int IDENTITY(1,1) NOT NULL");
        case ColumnType::VarChar: return c.size ? QStringLiteral("varchar(%1)").arg(c.size) : QStringLiteral("varchar(max)");
        case ColumnType::Char: return QStringLiteral("char(%1)").arg(c.size);
        case ColumnType::Decimal:
            return c.scale ? QStringLiteral("decimal(%1,%2)").arg(c.size).arg(c.scale)
                           : QStringLiteral("numeric(%1,0)").arg(c.size);
        case ColumnType::Float: return QStringLiteral("float");
        case ColumnType::DateTime: return QStringLiteral("datetime");
        case ColumnType::Date: return QStringLiteral("date");
        case ColumnType::Time: return QStringLiteral("time(7)");
        case ColumnType::Blob: return QStringLiteral("varbinary(max)");
        }
        return {};
    }

    // A nullable column added with a default stays NULL on the rows already
    // there unless WITH VALUES says otherwise (the other engines fill them):
    // the printers of a shop would read as inactive.
    QString addColumn(const QString &table, const Column &c) const override
    {
        QString out = Dialect::addColumn(table, c);
        if (!c.defaultValue.isEmpty() && !c.notNull)
            out += QStringLiteral(" WITH VALUES");
        return out;
    }
    // A default constraint on the column blocks its drop: it goes first.
    QString dropColumn(const QString &table, const QString &column) const override
    {
        return QStringLiteral("DECLARE @df sysname = (SELECT name FROM sys.default_constraints "
                              "WHERE parent_object_id = OBJECT_ID(%1) "
                              "AND parent_column_id = COLUMNPROPERTY(OBJECT_ID(%1), %2, 'ColumnId')); "
                              "IF @df IS NOT NULL EXEC (N'ALTER TABLE %3 DROP CONSTRAINT ' + QUOTENAME(@df)); "
                              "ALTER TABLE %3 DROP COLUMN %4")
            .arg(nquoted(table), nquoted(column), table, column);
    }

    QStringList dropUniqueKey(const QString &table, const QString &name) const override
    {
        // A key made as a constraint, or as a unique index.
        return {QStringLiteral("IF EXISTS (SELECT 1 FROM sys.key_constraints WHERE name = %1 "
                               "AND parent_object_id = OBJECT_ID(%2)) ALTER TABLE %3 DROP CONSTRAINT %4")
                    .arg(nquoted(name), nquoted(table), table, name),
                QStringLiteral("IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = %1 AND object_id = OBJECT_ID(%2)) "
                               "DROP INDEX %3 ON %4")
                    .arg(nquoted(name), nquoted(table), name, table)};
    }
    // WITH NOCHECK: the rows already there are not checked against it.
    QStringList addForeignKey(const QString &table, const ForeignKey &fk) const override
    {
        return {QStringLiteral("ALTER TABLE %1 WITH NOCHECK ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
                    .arg(table, fk.name, fk.columns.join(QLatin1Char(',')), fk.refTable,
                         fk.refColumns.join(QLatin1Char(',')))};
    }

    QStringList addIdentityKey(const Table &declared, const QString &column, const QString &notNullColumn) const override
    {
        return {QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 int NOT NULL").arg(declared.name, notNullColumn),
                QStringLiteral("ALTER TABLE %1 ADD %2 int IDENTITY(1,1) NOT NULL CONSTRAINT PK_%1 PRIMARY KEY")
                    .arg(declared.name, column)};
    }

    QString tablesQuery() const override
    {
        return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES");
    }
    QString columnsQuery() const override
    {
        return QStringLiteral("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ?");
    }
    QString indexesQuery() const override
    {
        return QStringLiteral("SELECT name FROM sys.indexes WHERE object_id = OBJECT_ID(?) AND name IS NOT NULL");
    }
    QString foreignKeysQuery() const override
    {
        return QStringLiteral("SELECT name FROM sys.foreign_keys WHERE parent_object_id = OBJECT_ID(?)");
    }

    QStringList createView(const QString &name, const QString &select) const override
    {
        // CREATE VIEW must open its own batch. Views live in dbo, where
        // their grants are given, whatever the station login's own schema.
        return {QStringLiteral("IF OBJECT_ID(N'dbo.%1', N'V') IS NOT NULL DROP VIEW dbo.%1").arg(name),
                QStringLiteral("CREATE VIEW dbo.%1 AS %2").arg(name, select)};
    }
    // Keeps the view's grants.
    QStringList replaceView(const QString &name, const QString &select) const override
    {
        return {QStringLiteral("ALTER VIEW dbo.%1 AS %2").arg(name, select)};
    }

    QString textOf(const QString &intExpr) const override { return QStringLiteral("CAST(%1 AS varchar(20))").arg(intExpr); }
    QString padLeftZeros(const QString &t, int width) const override
    {
        return QStringLiteral("CASE WHEN LEN(%1) < %2 THEN RIGHT('%3' + %1, %2) ELSE %1 END")
            .arg(t)
            .arg(width)
            .arg(QString(width, QLatin1Char('0')));
    }
    QString digitsOnly(const QString &textExpr, const QString &) const override
    {
        return QStringLiteral("dbo.UDF_SOMENTENUMEROS(%1)").arg(textExpr);
    }

    QStringList createStatusFunction() const override
    {
        return {QStringLiteral("IF OBJECT_ID('dbo.UDF_STS_COMANDA') IS NOT NULL DROP FUNCTION dbo.UDF_STS_COMANDA"),
                QStringLiteral("CREATE FUNCTION dbo.UDF_STS_COMANDA (@NUM_COMANDA varchar(100)) RETURNS TABLE AS RETURN ("
                               "SELECT TOP 1 NUM_COMANDA, CONVERT(varchar(10), DATA, 103) AS DATA, "
                               "CONVERT(varchar(8), HORA, 108) AS HORA, 'C' AS STS FROM CMD_NOTA "
                               "WHERE NUM_COMANDA = TRY_CAST(LTRIM(RTRIM(@NUM_COMANDA)) AS int) AND ISNULL(CHK_BAIXA, 'F') = 'F' "
                               "AND ISNULL(CHK_CANCELADO, 'F') = 'F')")};
    }
    QStringList createDigitsFunction() const override
    {
        return {QStringLiteral("IF OBJECT_ID('dbo.UDF_SOMENTENUMEROS') IS NOT NULL DROP FUNCTION dbo.UDF_SOMENTENUMEROS"),
                QStringLiteral("CREATE FUNCTION dbo.UDF_SOMENTENUMEROS (@TEXTO varchar(max)) RETURNS varchar(max) AS BEGIN "
                               "DECLARE @I int = PATINDEX('%[^0-9]%', @TEXTO); "
                               "WHILE @I > 0 BEGIN SET @TEXTO = STUFF(@TEXTO, @I, 1, ''); "
                               "SET @I = PATINDEX('%[^0-9]%', @TEXTO) END; "
                               "IF @TEXTO <> '' SET @TEXTO = CAST(CAST(@TEXTO AS bigint) AS varchar(max)); "
                               "RETURN @TEXTO END")};
    }

    bool hasLogins() const override { return true; }
    // A filtered index makes the server refuse every write to its table from
    // a session with other SET options (QUOTED_IDENTIFIER, ANSI_NULLS...),
    // and the cashier program writes the same tables with its own. The
    // server's statistics keep a histogram per column, so its plans do not
    // need the partial index in the first place.
    bool partialIndexes() const override { return false; }
    // sys.server_principals shows a login without server-wide rights only
    // its own login: SUSER_SID finds any login by name. A login another
    // station creates at the same moment (error 15025) is there all the same.
    QStringList ensureLogin(const QString &login, const QString &password) const override
    {
        return {QStringLiteral("IF SUSER_SID(%1) IS NULL BEGIN %2 END")
                    .arg(nquoted(login),
                         creating(QStringLiteral("CREATE LOGIN %1 WITH PASSWORD = %2, CHECK_POLICY = OFF")
                                      .arg(login, nquoted(password)),
                                  15025))};
    }
    QStringList ensureUser(const QString &login) const override
    {
        return {QStringLiteral("IF DATABASE_PRINCIPAL_ID(%1) IS NULL BEGIN %2 END")
                    .arg(nquoted(login), creating(QStringLiteral("CREATE USER %1 FOR LOGIN %1").arg(login), 15023))};
    }
    QStringList recreateUser(const QString &login) const override
    {
        return {QStringLiteral("IF DATABASE_PRINCIPAL_ID(%1) IS NOT NULL DROP USER %2").arg(nquoted(login), login),
                creating(QStringLiteral("CREATE USER %1 FOR LOGIN %1").arg(login), 15023)};
    }
    QStringList addToDataReader(const QString &login) const override
    {
        return {QStringLiteral("ALTER ROLE db_datareader ADD MEMBER %1").arg(login)};
    }
    QStringList denyViewDefinition(const QString &login) const override
    {
        return {QStringLiteral("DENY VIEW DEFINITION TO %1").arg(login)};
    }
    QStringList grantSelectOnDatabase(const QString &login) const override
    {
        return {QStringLiteral("GRANT SELECT TO %1").arg(login)};
    }
    QStringList grantSelect(const QString &object, const QString &login) const override
    {
        return {QStringLiteral("GRANT SELECT ON dbo.%1 TO %2").arg(object, login)};
    }
    QStringList grantFunction(const QString &function, const QString &login) const override
    {
        return grantSelect(function, login);
    }
    QStringList denySelect(const QString &table, const QString &login) const override
    {
        return {QStringLiteral("DENY SELECT ON dbo.%1 TO %2").arg(table, login)};
    }
    QStringList whenUserExists(const QString &login, const QStringList &statements) const override
    {
        QStringList out;
        for (const QString &s : statements)
            out << QStringLiteral("IF DATABASE_PRINCIPAL_ID(%1) IS NOT NULL %2").arg(nquoted(login), s);
        return out;
    }
    bool denyHoldsAgainstGrant() const override { return true; }
    // db_datareader reads every table, the ones made after it too.
    QStringList denyOnCreate(const QString &table, const QString &login) const override
    {
        return whenUserExists(login, denySelect(table, login));
    }

    QString firstRows(const QString &select, int n) const override
    {
        // TOP follows DISTINCT: "SELECT DISTINCT TOP n ...".
        const QString rest = select.trimmed().mid(6).trimmed(); // after "SELECT"
        const QString distinct = QStringLiteral("DISTINCT");
        if (rest.startsWith(distinct, Qt::CaseInsensitive) && rest.size() > distinct.size() &&
            rest.at(distinct.size()).isSpace())
            return QStringLiteral("SELECT DISTINCT TOP %1 ").arg(n) + rest.mid(distinct.size()).trimmed();
        return QStringLiteral("SELECT TOP %1 ").arg(n) + rest;
    }
};

} // namespace

std::unique_ptr<Dialect> makeSqlServerDialect() { return std::make_unique<SqlServerDialect>(); }

} // namespace quelvo
