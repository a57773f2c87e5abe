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
    if (!m_porta.open(QIODevice::ReadWrite))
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
    try {
        if (m_porta.write(bytes) != bytes.size())
            throw Error(motivo());
        esperarEscrita(limiteMs);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, e.message()));
    }
}

void PortaSerial::esperarEscrita(int limiteMs)
{
    while (m_porta.bytesToWrite() > 0) {
        if (!m_porta.waitForBytesWritten(limiteMs)) {
            const QString erro =
                m_porta.error() == QSerialPort::NoError || m_porta.error() == QSerialPort::TimeoutError
                    ? QStringLiteral("a impressora não recebeu os dados a tempo (%1)").arg(m_dispositivo)
                    : motivo();
            m_porta.clear(QSerialPort::Output);
            throw Error(erro);
        }
    }
}

void PortaSerial::descartarRecebidos()
{
    if (!m_porta.isOpen())
        return;
    m_porta.clear(QSerialPort::Input);
    m_porta.readAll();
}

void PortaSerial::enviarNaConexao(const QByteArray &bytes)
{
    if (!m_porta.isOpen())
        throw Error(QStringLiteral("a porta %1 foi fechada").arg(m_dispositivo));
    if (m_porta.write(bytes) != bytes.size())
        throw Error(motivo());
    esperarEscrita(5000 + int(bytes.size()) * 2);
}

QByteArray PortaSerial::receber(int limiteMs)
{
    if (!m_porta.isOpen())
        throw Error(QStringLiteral("a porta %1 foi fechada").arg(m_dispositivo));
    m_porta.clearError();
    if (m_porta.bytesAvailable() > 0 || m_porta.waitForReadyRead(limiteMs))
        return m_porta.readAll();
    // A line that is merely quiet times out; a device that went away does not.
    if (m_porta.error() != QSerialPort::NoError && m_porta.error() != QSerialPort::TimeoutError)
        throw Error(motivo());
    return {};
}

int PortaSerial::msNaLinha(qsizetype bytes) const
{
    // 10 bits a byte (start, 8 data, stop) at 9600 baud.
    return int(bytes * 10 * 1000 / 9600) + 1;
}

void PortaSerial::abandonar()
{
    if (m_porta.isOpen())
        m_porta.clear(QSerialPort::AllDirections);
}

void PortaSerial::fechar()
{
    if (m_porta.isOpen())
        m_porta.close();
}

} // namespace quelvo::pos
