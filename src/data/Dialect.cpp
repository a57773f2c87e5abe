/*
 * Supplies the engine-independent defaults of Dialect. forDriver picks the concrete dialect from a
 * fixed table of Qt driver names, and executaQuery runs a Comando prepared or unprepared. The DDL
 * builders produce standard SQL text that subclasses may override; createTable calls
 * createUniqueKey, so an override of one affects the other. The login and permission methods give
 * no statements, except denySelect, which still touches the table. escapeLike prepares text for
 * the backslash escape that likeEscape names.
 */
#include "Dialect.h"

#include "Error.h"

namespace quelvo {

// Factories of the concrete dialects, declared here for the table in forDriver.
std::unique_ptr<Dialect> makeSqliteDialect();
std::unique_ptr<Dialect> makePostgresDialect();
std::unique_ptr<Dialect> makeSqlServerDialect();

// Binds are added in list order, matching the statement's '?' marks by position; a failed prepare
// answers false without executing anything.
bool Dialect::executaQuery(QSqlQuery &q, const Comando &k)
{
    if (k.binds.isEmpty())
        return q.exec(k.sql);
    if (!q.prepare(k.sql))
        return false;
    for (const QVariant &v : k.binds)
        q.addBindValue(v);
    return q.exec();
}

std::unique_ptr<Dialect> Dialect::forDriver(const QString &qtDriver)
{
    struct Entry
    {
        const char *driver;
        std::unique_ptr<Dialect> (*make)();
    };
    // Compared exactly, case included: "QODBC" gives the SQL Server dialect, and any other name,
    // such as "QMYSQL", throws.
    static constexpr Entry Known[] = {
        {"QSQLITE", makeSqliteDialect},
        {"QPSQL", makePostgresDialect},
        {"QODBC", makeSqlServerDialect},
    };
    for (const auto &e : Known)
        if (qtDriver == QLatin1String(e.driver))
            return e.make();
    throw Error(QStringLiteral("Banco de dados não suportado: driver \"%1\"").arg(qtDriver));
}

namespace {
// Both column lists are joined with commas in the given order: name FK_X, columns [A,B], table T
// and refs [C,D] give CONSTRAINT FK_X FOREIGN KEY (A,B) REFERENCES T (C,D).
QString foreignKeyClause(const ForeignKey &fk)
{
    return QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
        .arg(fk.name, fk.columns.join(QLatin1Char(',')), fk.refTable, fk.refColumns.join(QLatin1Char(',')));
}
} // namespace

// Name, type, then any DEFAULT text inserted verbatim, then NOT NULL; an Identity column never
// gets NOT NULL here, whatever notNull says.
QString Dialect::columnDefinition(const Column &c) const
{
    QString def = c.name + QLatin1Char(' ') + typeName(c);
    if (!c.defaultValue.isEmpty())
        def += QStringLiteral(" DEFAULT ") + c.defaultValue;
    if (c.notNull && c.type != ColumnType::Identity)
        def += QStringLiteral(" NOT NULL");
    return def;
}

// The primary and foreign keys go inside the CREATE TABLE, and unique keys follow as separate
// statements. The primary key is named PK_ plus the table: table LOJA with key [COD_LOJA] gives
// CONSTRAINT PK_LOJA PRIMARY KEY (COD_LOJA).
QStringList Dialect::createTable(const Table &t) const
{
    QStringList parts;
    for (const Column &c : t.columns)
        parts << columnDefinition(c);
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(t.name, t.primaryKey.join(QLatin1Char(',')));
    for (const ForeignKey &fk : t.foreignKeys)
        parts << foreignKeyClause(fk);
    QStringList out{QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, parts.join(QStringLiteral(", ")))};
    for (const UniqueKey &uk : t.uniqueKeys)
        out << createUniqueKey(t.name, uk);
    return out;
}

QString Dialect::addColumn(const QString &table, const Column &c) const
{
    return QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, columnDefinition(c));
}

QString Dialect::dropColumn(const QString &table, const QString &column) const
{
    return QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column);
}

QString Dialect::createIndex(const Index &ix) const
{
    QString sql = QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.name, ix.table, ix.columns.join(QLatin1Char(',')));
    if (!ix.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + ix.where;
    return sql;
}

QStringList Dialect::createUniqueKey(const QString &table, const UniqueKey &uk) const
{
    return {QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 UNIQUE (%3)")
                .arg(table, uk.name, uk.columns.join(QLatin1Char(',')))};
}

QStringList Dialect::dropForeignKey(const QString &table, const QString &name) const
{
    return {QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, name)};
}

QStringList Dialect::addForeignKey(const QString &table, const ForeignKey &fk) const
{
    return {QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, foreignKeyClause(fk))};
}

QStringList Dialect::createView(const QString &name, const QString &select) const
{
    return {QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select)};
}

QStringList Dialect::replaceView(const QString &name, const QString &select) const
{
    return {QStringLiteral("ALTER VIEW %1 AS %2").arg(name, select)};
}

// Defaults for engines without logins: each gives no statements.
QStringList Dialect::ensureLogin(const QString &, const QString &) const { return {}; }
QStringList Dialect::ensureUser(const QString &) const { return {}; }
QStringList Dialect::recreateUser(const QString &) const { return {}; }
QStringList Dialect::addToDataReader(const QString &) const { return {}; }
QStringList Dialect::denyViewDefinition(const QString &) const { return {}; }
QStringList Dialect::grantSelectOnDatabase(const QString &) const { return {}; }
QStringList Dialect::grantSelect(const QString &, const QString &) const { return {}; }
QStringList Dialect::grantFunction(const QString &, const QString &) const { return {}; }

// By default the statements are returned as given, so they run whether or not the user exists.
QStringList Dialect::whenUserExists(const QString &, const QStringList &statements) const { return statements; }

QStringList Dialect::denySelect(const QString &table, const QString &) const
{
    // No permissions to take away, but a missing table must still stop the upgrade.
    return {QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(table)};
}

// For example, firstRows("SELECT * FROM T", 5) gives "SELECT * FROM T LIMIT 5".
QString Dialect::firstRows(const QString &select, int n) const
{
    return select + QStringLiteral(" LIMIT %1").arg(n);
}

QString Dialect::foldCase(const QString &expr) const { return QStringLiteral("UPPER(%1)").arg(expr); }

// Puts a backslash before each backslash, %, _ and [, so 10%_a becomes 10\%\_a. The result must be
// used with likeEscape, so that the engine reads the backslash as the escape.
QString Dialect::escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        // '[' opens a character class on SQL Server.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace quelvo
