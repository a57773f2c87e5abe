#pragma once

#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

namespace quelvo::test {

// What most database tests start from: a station folder, a new database on
// the run's engine, and the data module on it after one start.
class BancoTeste
{
public:
    BancoTeste() : m_db(m_station.path()), m_dm(m_db.settings()) { m_dm.DataModuleCreate(); }

    TempStation &station() { return m_station; }
    TestDatabase &db() { return m_db; }
    TDMTULMA &dm() { return m_dm; }

private:
    TempStation m_station;
    TestDatabase m_db;
    TDMTULMA m_dm;
};

} // namespace quelvo::test
