#include "LinhaSerialDeTeste.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace quelvo::test {

LinhaSerialDeTeste::LinhaSerialDeTeste()
{
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty()) {
        m_erro = QStringLiteral(
            "socat não está instalado: rode scripts/test.sh, que instala o que os testes usam");
        return;
    }
    const QString ladoA = m_dir.filePath(QStringLiteral("ttyA"));
    const QString ladoB = m_dir.filePath(QStringLiteral("ttyB"));
    m_socat.setProcessChannelMode(QProcess::MergedChannels);
    m_socat.start(socat,
                  {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0,link=") + ladoA,
                   QStringLiteral("pty,raw,echo=0,link=") + ladoB});
    if (!m_socat.waitForStarted()) {
        m_erro = m_socat.errorString();
        return;
    }
    QElapsedTimer t;
    t.start();
    while (!(QFileInfo::exists(ladoA) && QFileInfo::exists(ladoB))) {
        if (t.elapsed() > 10000 || m_socat.state() == QProcess::NotRunning) {
            m_erro =
                QStringLiteral("socat não criou os terminais: ") + QString::fromLocal8Bit(m_socat.readAll());
            return;
        }
        QThread::msleep(20);
    }
    m_estacao = QFileInfo(ladoA).symLinkTarget();
    m_impressora = QFileInfo(ladoB).symLinkTarget();
}

LinhaSerialDeTeste::~LinhaSerialDeTeste()
{
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        if (!m_socat.waitForFinished(5000))
            m_socat.kill();
        m_socat.waitForFinished(2000);
    }
}

} // namespace quelvo::test
