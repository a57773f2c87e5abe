#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace quelvo::test {

// A weighing scale at the far end of a pseudo-terminal. The station opens
// porta() as it opens /dev/ttyUSB0; the scale records every byte it is sent
// and answers each weight request (ENQ, EOT, or a line "S1x" CR) with
// `resposta`, or stays silent when that is empty. The line settings the
// station had set when the request arrived are kept with it.
class BalancaSimulada
{
public:
    BalancaSimulada();
    ~BalancaSimulada();
    BalancaSimulada(const BalancaSimulada &) = delete;
    BalancaSimulada &operator=(const BalancaSimulada &) = delete;

    // Empty when the line is up.
    QString erro() const { return m_erro; }
    // The station's end, as /dev/pts/N.
    QString porta() const { return m_porta; }

    // The answer to every request from now on; empty: silence. With
    // `emPedacos` it goes out in single bytes, a little apart, as a slow
    // scale sends it.
    void responde(const QByteArray &resposta, bool emPedacos = false);
    // One answer per request, in order; the last one repeats.
    void respondeEmSequencia(const QList<QByteArray> &respostas);

    struct Linha
    {
        int velocidade = 0;
        int bitsDados = 0;
        char paridade = 'N'; // N, E, O
        int bitsParada = 0;
        bool operator==(const Linha &) const = default;
    };

    // Everything the station sent, and the requests answered so far.
    QByteArray recebidos() const;
    int pedidos() const;
    // The line as the station had set it at the last request.
    Linha linha() const;
    void limpar();

private:
    void rodar();
    void atender(const QByteArray &novos);
    Linha leLinha() const;

    int m_mestre = -1;
    int m_escravo = -1; // held open, so the line outlives the station's opens
    QString m_porta;
    QString m_erro;

    mutable std::mutex m_mutex;
    QList<QByteArray> m_respostas;
    bool m_emPedacos = false;
    QByteArray m_recebidos;
    QByteArray m_linhaAtual; // the text of a Magellan request being read
    int m_pedidos = 0;
    Linha m_linha;

    std::atomic<bool> m_parar{false};
    std::thread m_thread;
};

} // namespace quelvo::test
