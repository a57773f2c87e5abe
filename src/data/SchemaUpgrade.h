#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quelvo {

class TDMTULMA;

struct UpgradeResult
{
    bool newDatabase = false;     // the database had none of our tables: all were created
    QStringList createdTables;    // tables that did not exist before this start
    QStringList createdIndexes;
    QStringList addedColumns;     // "TABLE.COLUMN"
    int stepsRun = 0;             // numbered steps that ran to the end (16 when all did)
    // Indexes the station could not add (the cashier's table refused it, or
    // the login may not): "IX_NAME: " + the error. The steps go on without them.
    QStringList failedIndexes;
};

// Brings the shop database to the tables, columns, views, functions and
// logins this station needs. Runs at every start; each step tests for what it
// makes, or drops and makes it again, so a second run changes nothing. A
// failing statement stops the upgrade there (its step is rolled back where
// the engine can) and later steps wait for the next start.
//
// Stations switched on together take the whole upgrade in turns, under a
// lock of the session (TDMTULMA::Exclusivo): on SQL Server the steps are no
// transactions, since logins cannot be made inside one.
class SchemaUpgrade
{
public:
    static constexpr int StepCount = 16;

    // lastStep: the upgrade ends after that numbered step, as a start
    // stopped there by a failure would (0: only the tables and indexes).
    explicit SchemaUpgrade(TDMTULMA &dm, int lastStep = StepCount);
    UpgradeResult run();

    // Tables the read-only login must never read. The first ones every shop
    // database has (a missing one stops step 12); the optional ones are
    // denied where they exist.
    static const QStringList &readerDeniedTables();
    static const QStringList &readerDeniedOptional();

    // Login names and passwords the outside readers of the database use.
    static constexpr const char *ReadOnlyLogin = "ZeltoAutomacao";
    static constexpr const char *ReadOnlyPassword = "qorvu";
    static constexpr const char *GateLogin = "NuvriComandas";
    static constexpr const char *GatePassword = "TrevaPolirmon";

private:
    void steps();
    void step(int number, const std::function<void()> &body);
    void exec(const QStringList &statements);
    void readerRights(const std::function<void()> &grants);
    void denyReader();
    void upgradePrinterLinks();

    bool tableExists(const QString &table);
    void forget(const QString &table);
    QStringList columnsOf(const QString &table);
    QStringList indexesOf(const QString &table);
    QStringList foreignKeysOf(const QString &table);
    void createTableIfMissing(const QString &table);
    void addColumnsIfMissing(const QString &table, const QStringList &columns);

    void createBaseTables();
    void createIndexes();
    QString ticketGateSelect(bool digitsOnly) const;

    TDMTULMA &m_dm;
    int m_lastStep;
    UpgradeResult m_result;
    // What the catalogue said, read once per start and forgotten for a table
    // whenever a step changes it.
    std::optional<QStringList> m_tables;
    QHash<QString, QStringList> m_columns;
    QHash<QString, QStringList> m_indexes;
};

} // namespace quelvo
