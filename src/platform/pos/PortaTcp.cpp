#include "PortaTcp.h"

#include "Error.h"

namespace quelvo::pos {

PortaTcp::PortaTcp(QString nome) : m_nome(std::move(nome))
{
    // TCP:host:port; the port after the last colon, so that TCP:[::1]:9100 works.
    const QString endereco = m_nome.mid(4);
    const qsizetype doisPontos = endereco.lastIndexOf(u':');
    if (doisPontos <= 0)
        return;
    QString host = endereco.left(doisPontos);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint porta = endereco.mid(doisPontos + 1).toUInt(&ok);
    if (ok && porta > 0 && porta <= 65535 && !host.isEmpty()) {
        m_host = host;
        m_porta = quint16(porta);
    }
}

QString PortaTcp::motivo() const
{
    switch (m_socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("conexão recusada por %1:%2").arg(m_host).arg(m_porta);
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("endereço %1 não encontrado").arg(m_host);
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("%1:%2 não respondeu a tempo").arg(m_host).arg(m_porta);
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("a impressora fechou a conexão");
    default:
        return m_socket.errorString();
    }
}

void PortaTcp::abrir()
{
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        return;
    if (m_porta == 0)
        throw Error(QStringLiteral("Não foi possível abrir a porta %1: use TCP:endereço:porta").arg(m_nome));
    m_socket.abort();
    m_socket.connectToHost(m_host, m_porta);
    if (!m_socket.waitForConnected(LimiteConexaoMs)) {
        const QString erro = motivo();
        m_socket.abort();
        throw Error(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(m_nome, erro));
    }
}

void PortaTcp::escrever(const QByteArray &bytes)
{
    // Printers drop idle connections. The kernel would take the first write
    // after that and lose it, so look for the close (and throw away any
    // status bytes the printer sent) before writing.
    if (m_socket.state() == QAbstractSocket::ConnectedState) {
        m_socket.waitForReadyRead(0);
        m_socket.readAll();
    }
    abrir();
    try {
        if (m_socket.write(bytes) != bytes.size())
            throw Error(motivo());
        esperarEscrita();
    } catch (const Error &e) {
        m_socket.abort();
        throw Error(QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, e.message()));
    }
}

void PortaTcp::esperarEscrita()
{
    while (m_socket.bytesToWrite() > 0) {
        if (!m_socket.waitForBytesWritten(LimiteEscritaMs))
            throw Error(m_socket.error() == QAbstractSocket::SocketTimeoutError
                            ? QStringLiteral("a impressora não recebeu os dados a tempo")
                            : motivo());
    }
}

void PortaTcp::descartarRecebidos()
{
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.waitForReadyRead(0);
    m_socket.readAll();
}

void PortaTcp::enviarNaConexao(const QByteArray &bytes)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        throw Error(QStringLiteral("a impressora fechou a conexão"));
    if (m_socket.write(bytes) != bytes.size())
        throw Error(motivo());
    esperarEscrita();
}

QByteArray PortaTcp::receber(int limiteMs)
{
    if (m_socket.bytesAvailable() > 0)
        return m_socket.readAll();
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        throw Error(QStringLiteral("a impressora fechou a conexão"));
    if (m_socket.waitForReadyRead(limiteMs) || m_socket.bytesAvailable() > 0)
        return m_socket.readAll();
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        throw Error(m_socket.error() == QAbstractSocket::RemoteHostClosedError ||
                            m_socket.error() == QAbstractSocket::SocketTimeoutError
                        ? QStringLiteral("a impressora fechou a conexão")
                        : motivo());
    return {};
}

void PortaTcp::abandonar()
{
    m_socket.abort();
}

void PortaTcp::fechar()
{
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return;
    m_socket.disconnectFromHost();
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.waitForDisconnected(LimiteConexaoMs);
}

} // namespace quelvo::pos
