#include "TempStation.h"

#include <QDir>
#include <QFile>

namespace quelvo::test {

TempStation::TempStation() : m_dir(QDir::tempPath() + QStringLiteral("/quelvo-station-XXXXXX")) {}

QString TempStation::file(const QString &name) const { return m_dir.filePath(name); }

void TempStation::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(f.fileName()));
    f.write(bytes);
}

QByteArray TempStation::read(const QString &name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace quelvo::test
