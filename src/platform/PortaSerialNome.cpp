#include "PortaSerialNome.h"

namespace quelvo {

bool EhPortaCom(const QString &nome)
{
    return nome.startsWith(QLatin1String("COM")) && nome.size() <= 5;
}

QString DispositivoSerial(const QString &nome)
{
    if (nome.startsWith(QLatin1String("/dev/")))
        return nome;
    if (!EhPortaCom(nome) || nome.size() < 4 || !nome.at(3).isDigit())
        return {};
    bool ok = false;
    const int n = nome.mid(3).toInt(&ok);
    if (!ok || n < 1)
        return {};
#ifdef Q_OS_WIN
    return nome;
#else
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

} // namespace quelvo
