#pragma once

#include "Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>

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
    virtual QStringList createUniqueKey(const QString &table, const UniqueKey &uk) const;
    virtual QStringList dropUniqueKey(const QString &table, const QString &name) const = 0;
    // Adds an identity primary key to an existing table and makes notNullColumn NOT NULL.
    virtual QStringList addIdentityKey(const Table &declared, const QString &column,
                                       const QString &notNullColumn) const = 0;

    // What the database already has. Names compare without regard to case.
    virtual QString tablesQuery() const = 0;          // one column: table and view names
    virtual QString columnsQuery() const = 0;         // one bound value: table; one column: name
    virtual QString indexesQuery() const = 0;         // one bound value: table; one column: name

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

    // "SELECT ..." limited to its first n rows.
    virtual QString firstRows(const QString &select, int n) const;
};

} // namespace quelvo
