#include "ServidorHttp.h"

#include <QTcpSocket>

namespace quelvo::test {

ServidorHttp::ServidorHttp()
{
    connect(&m_servidor, &QTcpServer::newConnection, this, &ServidorHttp::novaConexao);
    if (!m_servidor.listen(QHostAddress::LocalHost, 0))
        qFatal("ServidorHttp: %s", qPrintable(m_servidor.errorString()));
}

ServidorHttp::~ServidorHttp() = default;

QString ServidorHttp::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort());
}

qsizetype ServidorHttp::contagem(const QByteArray &caminho) const
{
    return std::count_if(pedidos.cbegin(), pedidos.cend(), [&](const Pedido &p) { return p.caminho == caminho; });
}

void ServidorHttp::novaConexao()
{
    while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { leitura(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_buffers.remove(s);
            s->deleteLater();
        });
    }
}

void ServidorHttp::leitura(QTcpSocket *s)
{
    QByteArray &buf = m_buffers[s];
    buf += s->readAll();
    const qsizetype fimCabecalho = buf.indexOf("\r\n\r\n");
    if (fimCabecalho < 0)
        return;
    Pedido p;
    const QList<QByteArray> linhas = buf.left(fimCabecalho).split('\n');
    const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
    p.metodo = primeira.value(0);
    p.caminho = primeira.value(1);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype dp = linhas.at(i).indexOf(':');
        if (dp > 0)
            p.cabecalhos.insert(linhas.at(i).left(dp).trimmed().toLower(), linhas.at(i).mid(dp + 1).trimmed());
    }
    const qsizetype tamanho = p.cabecalhos.value("content-length", "0").toLongLong();
    if (buf.size() < fimCabecalho + 4 + tamanho)
        return;
    p.corpo = buf.mid(fimCabecalho + 4, tamanho);
    buf.clear();
    pedidos << p;
    atende(s, p);
}

void ServidorHttp::atende(QTcpSocket *s, const Pedido &p)
{
    const Resposta r = m_rotas.value(p.caminho, Resposta{404, QByteArrayLiteral("Not Found"), "text/plain"});
    switch (r.modo) {
    case Modo::Silencio:
        return;
    case Modo::Fecha:
        s->abort();
        return;
    case Modo::Lixo:
        s->write(QByteArrayLiteral("\x01\x02 isto nao e HTTP \xff\xfe\r\n\r\n{\"VERSAO_APP\":\"99999\"}"));
        s->disconnectFromHost();
        return;
    default:
        break;
    }
    QByteArray cab = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status < 400 ? " OK" : " Erro") + "\r\n";
    cab += "Content-Type: " + r.tipo + "\r\nConnection: close\r\n";
    if (r.modo == Modo::Cortado) {
        cab += "Transfer-Encoding: chunked\r\n\r\n";
        const QByteArray metade = r.corpo.left(r.corpo.size() / 2);
        s->write(cab + QByteArray::number(metade.size(), 16) + "\r\n" + metade + "\r\n");
        s->disconnectFromHost();
        return;
    }
    if (!r.semTamanho)
        cab += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
    cab += "\r\n";
    s->write(cab);
    s->write(r.modo == Modo::Truncado ? r.corpo.left(r.corpo.size() / 2) : r.corpo);
    s->disconnectFromHost();
}

} // namespace quelvo::test
