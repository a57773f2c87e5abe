#include "Atualizador.h"

#include <QFile>
#include <QProcess>

namespace quelvo {

QString NomeAtualizadorPadrao()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Renovex.exe");
#else
    return QStringLiteral("Renovex");
#endif
}

bool IniciaAtualizador(const QString &programa, const QString &pasta)
{
    return QProcess::startDetached(programa, {}, pasta);
}

bool TornaExecutavel(const QString &programa)
{
#ifdef Q_OS_WIN
    Q_UNUSED(programa);
    return true;
#else
    QFile f(programa);
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
#endif
}

} // namespace quelvo
