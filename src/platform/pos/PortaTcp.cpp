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
        return QStringLiteral("a impressora encerrou a conexão");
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
    if (m_socket.write(bytes) != bytes.size()) {
        const QString erro = motivo();
        m_socket.abort();
        throw Error(QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, erro));
    }
    while (m_socket.bytesToWrite() > 0) {
        if (!m_socket.waitForBytesWritten(LimiteEscritaMs)) {
            const QString erro = m_socket.error() == QAbstractSocket::SocketTimeoutError
                                     ? QStringLiteral("a impressora não recebeu os dados a tempo")
                                     : motivo();
            m_socket.abort();
            throw Error(QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, erro));
        }
    }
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
