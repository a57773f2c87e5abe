#pragma once

#include "ImpressoraPos.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

namespace quelvo::test {

// A receipt printer at the far end of a real byte stream: a TCP listener on
// 127.0.0.1 or one end of a serial line. It runs on a thread of its own, so
// that the driver can wait for its answers; it keeps every byte it reads and
// answers the status requests as the printers of its model do. It knows the
// request bytes from the makers' manuals, apart from the driver's tables.
class ImpressoraDeTeste
{
public:
    enum class Comportamento
    {
        Responde,       // reads everything, answers each status request
        Recusa,         // TCP: nobody listens on the port
        AceitaEFecha,   // TCP: accepts a connection and closes it at once
        NuncaLe,        // accepts and never reads
        LeSemResponder, // reads everything, answers nothing
        // Epson: answers the real-time request at once and the status only
        // after atrasoMs, as an impact printer busy with a long ticket.
        Devagar,
        // Epson: answers the real-time request "offline", never the status.
        ForaDeLinha,
        // TCP: sends a stray status byte as soon as a connection opens (a
        // late answer, an automatic status); then reads without answering.
        LixoSemResponder,
    };

    static std::unique_ptr<ImpressoraDeTeste>
    tcp(Comportamento c, quelvo::pos::Modelo modelo = quelvo::pos::Modelo::EscPosEpson);
    // `dispositivo`: the printer's end of a serial line (/dev/pts/N).
    static std::unique_ptr<ImpressoraDeTeste>
    serial(const QString &dispositivo, Comportamento c,
           quelvo::pos::Modelo modelo = quelvo::pos::Modelo::EscPosEpson);
    ~ImpressoraDeTeste();
    ImpressoraDeTeste(const ImpressoraDeTeste &) = delete;
    ImpressoraDeTeste &operator=(const ImpressoraDeTeste &) = delete;

    // Empty when the printer is up; otherwise why it is not.
    QString erro() const;
    // TCP:127.0.0.1:<port> (TCP only).
    QString porta() const;
    // The printer is mended or breaks: open connections are dropped (it was
    // restarted) and new ones get the new behaviour. Returns once the
    // printer's thread has taken it up.
    void setComportamento(Comportamento c);
    // Every byte read, since start or since the last setComportamento.
    QByteArray recebido() const;
    // Status requests answered.
    int respostas() const;
    // Connections open at the printer's end (a serial line counts as one).
    int conexoes() const { return m_conexoes; }
    // Serial: sends a stray status byte now, as a late answer would come.
    void enviarLixo() { m_lixoPedido = true; }
    // True once the stray byte went out (LixoSemResponder on TCP, enviarLixo
    // on a serial line).
    bool lixoEnviado() const { return m_lixoEnviado; }

    int atrasoMs = 4500;

private:
    ImpressoraDeTeste(Comportamento c, quelvo::pos::Modelo modelo);
    void rodarTcp();
    void rodarSerial(const QString &dispositivo);
    struct Conexao;
    void atender(Conexao &c);

    quelvo::pos::Modelo m_modelo;
    mutable QMutex m_trava;
    Comportamento m_comportamento;
    int m_geracao = 0;
    QByteArray m_recebido;
    int m_respostas = 0;
    QString m_erro;
    quint16 m_numeroPorta = 0;
    std::atomic<bool> m_pronta{false};
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_lixoEnviado{false};
    std::atomic<bool> m_lixoPedido{false};
    std::atomic<int> m_conexoes{0};
    std::atomic<int> m_geracaoAplicada{0}; // the last m_geracao the thread has taken up
    std::unique_ptr<QThread> m_thread;
};

} // namespace quelvo::test
