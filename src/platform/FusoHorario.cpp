#include "FusoHorario.h"

#include <QFileInfo>
#include <QtGlobal>

namespace quelvo {

void FixaFusoHorarioDoSistema()
{
#if defined(Q_OS_UNIX)
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace quelvo
