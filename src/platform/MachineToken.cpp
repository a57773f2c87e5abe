#include "MachineToken.h"

#include <QCryptographicHash>
#include <QSysInfo>

namespace quelvo {

QString machineTokenFrom(const QByteArray &machineId)
{
    const QByteArray id = machineId.trimmed();
    if (id.isEmpty())
        return {};
    // Hashed, so the raw machine id never lands in a shared database.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayLiteral("quelvo-station:") + id, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(20)).toUpper();
}

QString machineToken()
{
    // /etc/machine-id on Linux, MachineGuid on Windows, IOPlatformUUID on macOS.
    return machineTokenFrom(QSysInfo::machineUniqueId());
}

} // namespace quelvo
