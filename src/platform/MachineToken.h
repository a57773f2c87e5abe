#pragma once

#include <QString>

namespace quelvo {

// A stable text that names this machine, at most 20 characters (it is stored
// in CMD_TERMINAIS.TOKEN, varchar(20)). Derived from the operating system's
// machine identity; empty when the system offers none.
QString machineToken();

// The derivation itself, for tests: the same machine id always gives the
// same token, and different ids give different tokens.
QString machineTokenFrom(const QByteArray &machineId);

} // namespace quelvo
