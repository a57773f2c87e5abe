#include "Dialect.h"

namespace quelvo {

namespace {

QString quoted(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

class SqlServerDialect final : public Dialect
{
public:
    QString name() const override { return QStringLiteral("SQL Server"); }

    QStringList sessionStatements() const override
    {
        // Day-first date texts, as the shop's other programs write them.
        return {QStringLiteral("SET DATEFORMAT dmy")};
    }
    // Logins cannot be created inside a user transaction: each statement
    // stands on its own, as the shop's other programs expect.
    QStringList beginUpgradeStep() const override { return {}; }

    QStringList beginSerialized(const QString &key) const override
    {
        return {QStringLiteral("BEGIN TRANSACTION"),
                QStringLiteral("EXEC sp_getapplock @Resource = %1, @LockMode = 'Exclusive', @LockOwner = 'Transaction'")
                    .arg(quoted(QStringLiteral("quelvo:") + key))};
    }
    QStringList lockSession(const QString &key) const override
    {
        return {QStringLiteral("EXEC sp_getapplock @Resource = %1, @LockMode = 'Exclusive', @LockOwner = 'Session'")
                    .arg(quoted(QStringLiteral("quelvo:") + key))};
    }
    QStringList unlockSession(const QString &key) const override
    {
        return {QStringLiteral("EXEC sp_releaseapplock @Resource = %1, @LockOwner = 'Session'")
                    .arg(quoted(QStringLiteral("quelvo:") + key))};
    }
    QString commit() const override { return QStringLiteral("COMMIT TRANSACTION"); }
    QString rollback() const override { return QStringLiteral("ROLLBACK TRANSACTION"); }

    // SCOPE_IDENTITY rather than OUTPUT: OUTPUT without INTO fails on a table
    // the cashier system may have put triggers on.
    QString insertReturningIdentity(const QString &table, const QStringList &columns,
                                    const QString &) const override
    {
        return QStringLiteral("SET NOCOUNT ON; INSERT INTO %1 (%2) VALUES (%3); SELECT CAST(SCOPE_IDENTITY() AS int)")
            .arg(table, columns.join(QStringLiteral(", ")),
                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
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

    QStringList dropUniqueKey(const QString &table, const QString &name) const override
    {
        return {QStringLiteral("IF EXISTS (SELECT 1 FROM sys.key_constraints WHERE name = %1) "
                               "ALTER TABLE %2 DROP CONSTRAINT %3")
                    .arg(quoted(name), table, name),
                QStringLiteral("IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = %1 AND object_id = OBJECT_ID(%2)) "
                               "DROP INDEX %3 ON %4")
                    .arg(quoted(name), quoted(table), name, table)};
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

    QStringList createView(const QString &name, const QString &select) const override
    {
        // CREATE VIEW must open its own batch.
        return {QStringLiteral("IF OBJECT_ID(%1, 'V') IS NOT NULL DROP VIEW %2").arg(quoted(name), name),
                QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select)};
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
                               "WHERE NUM_COMANDA = @NUM_COMANDA AND ISNULL(CHK_BAIXA, 'F') = 'F' "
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
    QStringList ensureLogin(const QString &login, const QString &password) const override
    {
        return {QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.server_principals WHERE name = %1) "
                               "CREATE LOGIN %2 WITH PASSWORD = %3, CHECK_POLICY = OFF")
                    .arg(quoted(login), login, quoted(password))};
    }
    QStringList ensureUser(const QString &login) const override
    {
        return {QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.database_principals WHERE name = %1) "
                               "CREATE USER %2 FOR LOGIN %2")
                    .arg(quoted(login), login)};
    }
    QStringList recreateUser(const QString &login) const override
    {
        return {QStringLiteral("IF EXISTS (SELECT 1 FROM sys.database_principals WHERE name = %1) DROP USER %2")
                    .arg(quoted(login), login),
                QStringLiteral("CREATE USER %1 FOR LOGIN %1").arg(login)};
    }
    QStringList addToDataReader(const QString &login) const override
    {
        return {QStringLiteral("EXEC sp_addrolemember 'db_datareader', %1").arg(quoted(login))};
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
        return {QStringLiteral("DENY SELECT ON %1 TO %2").arg(table, login)};
    }

    QString firstRows(const QString &select, int n) const override
    {
        QString s = select.trimmed();
        return QStringLiteral("SELECT TOP %1 ").arg(n) + s.mid(6).trimmed(); // after "SELECT"
    }
};

} // namespace

std::unique_ptr<Dialect> makeSqlServerDialect() { return std::make_unique<SqlServerDialect>(); }

} // namespace quelvo
