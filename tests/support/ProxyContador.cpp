#include "ProxyContador.h"

#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace quelvo::test {

namespace {

// One station connection and its server side; lives in the relay's thread.
class Par : public QObject
{
public:
    Par(QTcpSocket *estacao, const QString &host, int porta, std::atomic<int> *idas)
        : m_estacao(estacao), m_servidor(new QTcpSocket(this)), m_idas(idas)
    {
        m_estacao->setParent(this);
        connect(m_estacao, &QTcpSocket::readyRead, this, [this] {
            const QByteArray dados = m_estacao->readAll();
            if (m_servidorFalou) {
                ++*m_idas;
                m_servidorFalou = false;
            }
            if (m_servidor->state() == QAbstractSocket::ConnectedState)
                m_servidor->write(dados);
            else
                m_pendente += dados;
        });
        connect(m_servidor, &QTcpSocket::connected, this, [this] {
            m_servidor->write(m_pendente);
            m_pendente.clear();
        });
        connect(m_servidor, &QTcpSocket::readyRead, this, [this] {
            m_servidorFalou = true;
            m_estacao->write(m_servidor->readAll());
        });
        connect(m_estacao, &QTcpSocket::disconnected, this, [this] {
            m_servidor->disconnectFromHost();
            deleteLater();
        });
        connect(m_servidor, &QTcpSocket::disconnected, this, [this] { m_estacao->disconnectFromHost(); });
        m_servidor->connectToHost(host, quint16(porta));
    }

private:
    QTcpSocket *m_estacao;
    QTcpSocket *m_servidor;
    std::atomic<int> *m_idas;
    QByteArray m_pendente;
    bool m_servidorFalou = true; // the first message is a round trip of its own
};

} // namespace

ProxyContador::ProxyContador(const QString &host, int porta) : m_thread(std::make_unique<QThread>())
{
    QSemaphore pronto;
    auto *servidor = new QTcpServer;
    servidor->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::started, servidor, [&, servidor] {
        servidor->listen(QHostAddress::LocalHost, 0);
        m_porta = servidor->serverPort();
        QObject::connect(servidor, &QTcpServer::newConnection, servidor, [this, servidor, host, porta] {
            while (QTcpSocket *s = servidor->nextPendingConnection())
                (new Par(s, host, porta, &m_idas))->setParent(servidor);
        });
        pronto.release();
    });
    QObject::connect(m_thread.get(), &QThread::finished, servidor, &QObject::deleteLater);
    m_thread->start();
    pronto.acquire();
}

ProxyContador::~ProxyContador()
{
    m_thread->quit();
    m_thread->wait();
}

} // namespace quelvo::test
