#include "Dialect.h"

namespace quelvo {

namespace {

class SqliteDialect final : public Dialect
{
public:
    QString name() const override { return QStringLiteral("SQLite"); }

    QStringList sessionStatements() const override
    {
        return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL")};
    }
    bool forwardOnly() const override { return true; }
    // IMMEDIATE takes the write lock at once: a second station starting at the
    // same moment waits (busy timeout) instead of racing the same DDL.
    QStringList beginUpgradeStep() const override { return {QStringLiteral("BEGIN IMMEDIATE")}; }

    QString typeName(const Column &c) const override
    {
        switch (c.type) {
        case ColumnType::Int: return QStringLiteral("INTEGER");
        case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
        case ColumnType::Identity: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::VarChar:
            return c.size ? QStringLiteral("VARCHAR(%1)").arg(c.size) : QStringLiteral("TEXT");
        case ColumnType::Char: return QStringLiteral("CHAR(%1)").arg(c.size);
        case ColumnType::Decimal: return QStringLiteral("DECIMAL(%1,%2)").arg(c.size).arg(c.scale);
        case ColumnType::Float: return QStringLiteral("FLOAT");
        case ColumnType::DateTime: return QStringLiteral("DATETIME");
        case ColumnType::Date: return QStringLiteral("DATE");
        case ColumnType::Time: return QStringLiteral("TIME");
        case ColumnType::Blob: return QStringLiteral("BLOB");
        }
        return {};
    }

    QStringList createTable(const Table &t) const override
    {
        // The identity column carries its own PRIMARY KEY clause here.
        Table copy = t;
        for (const Column &c : t.columns)
            if (c.type == ColumnType::Identity && t.primaryKey == QStringList{c.name})
                copy.primaryKey.clear();
        return Dialect::createTable(copy);
    }

    QStringList createUniqueKey(const QString &table, const UniqueKey &uk) const override
    {
        return {QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                    .arg(uk.name, table, uk.columns.join(QLatin1Char(',')))};
    }
    QStringList dropUniqueKey(const QString &, const QString &name) const override
    {
        return {QStringLiteral("DROP INDEX IF EXISTS %1").arg(name)};
    }

    QStringList addIdentityKey(const Table &declared, const QString &, const QString &) const override
    {
        // SQLite cannot add a key column in place: the table is rebuilt from
        // its declaration and the rows copied over (the caller runs this inside
        // one transaction).
        QStringList cols;
        QString old = declared.name + QStringLiteral("_ANTIGA");
        QStringList out{QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(declared.name, old)};
        Table bare = declared;
        bare.uniqueKeys.clear();
        out << createTable(bare);
        for (const Column &c : declared.columns)
            if (c.type != ColumnType::Identity)
                cols << c.name;
        // Only columns the old table had: the caller adds missing ones first.
        out << QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(declared.name, cols.join(QLatin1Char(',')), old);
        out << QStringLiteral("DROP TABLE %1").arg(old);
        for (const UniqueKey &uk : declared.uniqueKeys)
            out << createUniqueKey(declared.name, uk);
        return out;
    }

    QString tablesQuery() const override
    {
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')");
    }
    QString columnsQuery() const override { return QStringLiteral("SELECT name FROM pragma_table_info(?)"); }
    QString indexesQuery() const override { return QStringLiteral("SELECT name FROM pragma_index_list(?)"); }

    QStringList createView(const QString &name, const QString &select) const override
    {
        return {QStringLiteral("DROP VIEW IF EXISTS %1").arg(name),
                QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select)};
    }
    QStringList replaceView(const QString &name, const QString &select) const override
    {
        return createView(name, select);
    }

    QString textOf(const QString &intExpr) const override { return QStringLiteral("CAST(%1 AS TEXT)").arg(intExpr); }
    QString padLeftZeros(const QString &t, int width) const override
    {
        return QStringLiteral("CASE WHEN LENGTH(%1) < %2 THEN SUBSTR('%3' || %1, -%2, %2) ELSE %1 END")
            .arg(t)
            .arg(width)
            .arg(QString(width, QLatin1Char('0')));
    }
    // No functions of our own, so a plain sqlite3 reader can read the view:
    // the digits of a number without leading zeros are its absolute value.
    QString digitsOnly(const QString &, const QString &intExpr) const override
    {
        return QStringLiteral("CAST(ABS(%1) AS TEXT)").arg(intExpr);
    }
};

} // namespace

std::unique_ptr<Dialect> makeSqliteDialect() { return std::make_unique<SqliteDialect>(); }

} // namespace quelvo
