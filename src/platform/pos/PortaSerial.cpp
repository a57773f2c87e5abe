#include "PortaSerial.h"

#include "Error.h"

namespace quelvo::pos {

PortaSerial::PortaSerial(QString nome, QString dispositivo)
    : m_nome(std::move(nome)), m_dispositivo(std::move(dispositivo))
{
}

QString PortaSerial::motivo() const
{
    switch (m_porta.error()) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("dispositivo %1 não encontrado").arg(m_dispositivo);
    case QSerialPort::PermissionError:
        return QStringLiteral("acesso negado a %1 (ou a porta está em uso)").arg(m_dispositivo);
    case QSerialPort::TimeoutError:
        return QStringLiteral("a impressora não recebeu os dados a tempo (%1)").arg(m_dispositivo);
    default:
        return QStringLiteral("%1: %2").arg(m_dispositivo, m_porta.errorString());
    }
}

void PortaSerial::abrir()
{
    if (m_porta.isOpen())
        return;
    if (m_dispositivo.isEmpty())
        throw Error(
            QStringLiteral("Não foi possível abrir a porta %1: nome de porta serial inválido").arg(m_nome));
    m_porta.setPortName(m_dispositivo);
    if (!m_porta.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(m_nome, motivo()));
    const bool ok = m_porta.setBaudRate(QSerialPort::Baud9600) && m_porta.setDataBits(QSerialPort::Data8) &&
                    m_porta.setParity(QSerialPort::NoParity) && m_porta.setStopBits(QSerialPort::OneStop) &&
                    m_porta.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        const QString erro = motivo();
        m_porta.close();
        throw Error(QStringLiteral("Não foi possível configurar a porta %1: %2").arg(m_nome, erro));
    }
}

void PortaSerial::escrever(const QByteArray &bytes)
{
    abrir();
    // 9600 baud moves about one byte a millisecond; give the printer that
    // and a few seconds on top before calling it dead.
    const int limiteMs = 5000 + int(bytes.size()) * 2;
    if (m_porta.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, motivo()));
    while (m_porta.bytesToWrite() > 0) {
        if (!m_porta.waitForBytesWritten(limiteMs)) {
            const QString erro =
                m_porta.error() == QSerialPort::NoError
                    ? QStringLiteral("a impressora não recebeu os dados a tempo (%1)").arg(m_dispositivo)
                    : motivo();
            m_porta.clear(QSerialPort::Output);
            throw Error(QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, erro));
        }
    }
}

void PortaSerial::fechar()
{
    if (m_porta.isOpen())
        m_porta.close();
}

} // namespace quelvo::pos
