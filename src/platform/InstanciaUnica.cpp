#include "InstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace quelvo {

namespace {
constexpr int EsperaMs = 2000;
const QByteArray Pedido = QByteArrayLiteral("MOSTRAR\n");
} // namespace

QString InstanciaUnica::nomePadrao()
{
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("USERNAME");
    const QByteArray h = QCryptographicHash::hash(usuario.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("quelvo-") + QString::fromLatin1(h);
}

InstanciaUnica::InstanciaUnica(QString nome, QObject *parent)
    : QObject(parent), m_nome(nome.isEmpty() ? nomePadrao() : std::move(nome))
{
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::outraEmExecucao()
{
    // Two processes starting at the same moment take turns here, so exactly
    // one of them ends up listening.
    QLockFile trava(QDir::temp().filePath(m_nome + QStringLiteral(".lock")));
    trava.setStaleLockTime(10000);
    trava.tryLock(EsperaMs * 2);

    QLocalSocket socket;
    socket.connectToServer(m_nome);
    if (socket.waitForConnected(EsperaMs)) {
        socket.write(Pedido);
        socket.waitForBytesWritten(EsperaMs);
        socket.disconnectFromServer();
        return true;
    }

    // Nobody answers: a socket left by a process that died is removed.
    QLocalServer::removeServer(m_nome);
    m_servidor = std::make_unique<QLocalServer>();
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_servidor->listen(m_nome))
        return false; // cannot guard: run rather than refuse to start
    connect(m_servidor.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *c = m_servidor->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                if (c->readAll().contains(Pedido.trimmed()))
                    emit mostrarSolicitado();
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    return false;
}

} // namespace quelvo
