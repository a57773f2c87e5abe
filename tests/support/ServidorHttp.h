#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace quelvo::test {

// A small HTTP/1.1 server on 127.0.0.1 for the web side's tests. Each path has
// a scripted answer, faults included; every request received is recorded.
// Every answer closes its connection.
class ServidorHttp : public QObject
{
    Q_OBJECT

public:
    enum class Modo
    {
        Normal,   // status, headers, the whole body
        Silencio, // reads the request and never answers
        Fecha,    // closes the connection without a byte
        Lixo,     // writes bytes that are no HTTP, then closes
        Truncado, // announces the body's length, sends half of it, closes
        Cortado,  // chunked, without a length: one chunk, then closes before the end
    };

    struct Resposta
    {
        int status = 200;
        QByteArray corpo;
        QByteArray tipo = "application/json; charset=utf-8";
        Modo modo = Modo::Normal;
        bool semTamanho = false; // no Content-Length: the end of the body is the close
    };

    struct Pedido
    {
        QByteArray metodo;
        QByteArray caminho; // as on the request line
        QHash<QByteArray, QByteArray> cabecalhos; // names in lower case
        QByteArray corpo;
    };

    ServidorHttp();
    ~ServidorHttp() override;

    // "http://127.0.0.1:port", without a final "/".
    QString url() const;
    // The answer for a path (as on the request line); other paths get 404.
    void responde(const QByteArray &caminho, const Resposta &r) { m_rotas.insert(caminho, r); }
    static Resposta json(const QByteArray &corpo, int status = 200) { return Resposta{status, corpo}; }
    static Resposta modo(Modo m) { return Resposta{200, QByteArrayLiteral("{}"), "application/json", m}; }

    QList<Pedido> pedidos;
    qsizetype contagem(const QByteArray &caminho) const;

private:
    void novaConexao();
    void leitura(QTcpSocket *s);
    void atende(QTcpSocket *s, const Pedido &p);

    QTcpServer m_servidor;
    QHash<QByteArray, Resposta> m_rotas;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace quelvo::test
