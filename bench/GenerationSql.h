#pragma once

#include "ConnectionSettings.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace quelvo::bench {

// The few pieces of the generation SQL that differ between engines. The rest
// of every generating statement is integer arithmetic written once, kept
// below 2^63 at every step so that both engines compute the same values.
class GenerationSql
{
public:
    // Throws quelvo::Error for an engine the generator does not fill.
    static std::unique_ptr<GenerationSql> forEngine(ConnectionSettings::Engine engine);
    virtual ~GenerationSql() = default;

    // A common table expression "name(column)" holding the 64-bit integers
    // first..last, to follow "WITH RECURSIVE".
    virtual QString series(const QString &name, const QString &column, qint64 first, qint64 last) const = 0;
    // A decimal value given in integer thousandths (exact, 3 decimals).
    virtual QString fromThousandths(const QString &intExpr) const = 0;
    // A date-and-time: day number dayExpr after firstDay (yyyy-MM-dd) at
    // secondsExpr seconds after midnight, stored as the program stores one.
    virtual QString timestamp(const QString &firstDay, const QString &dayExpr,
                              const QString &secondsExpr) const = 0;
    // Text of an integer expression.
    virtual QString text(const QString &intExpr) const = 0;
    // Ends a subquery whose columns must be computed once per row: without
    // it the engine may copy their expressions into every outer use.
    virtual QString computeOnce() const = 0;

    // Session settings for loading in bulk, and what undoes them.
    virtual QStringList beginBulkLoad() const = 0;
    virtual QStringList endBulkLoad() const = 0;
    // Makes the identity column continue after the explicit values loaded.
    virtual QStringList continueIdentity(const QString &table, const QString &column) const = 0;
    // Run outside any transaction once everything is loaded.
    virtual QStringList afterLoad() const = 0;
};

} // namespace quelvo::bench
