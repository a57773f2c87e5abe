#pragma once

#include "ImpressoraPos.h"

#include <QTcpSocket>

namespace quelvo::pos {

// A network printer (raw port, usually 9100). The connection opens on
// abrir() and is opened again before a job when the printer has dropped it.
class PortaTcp final : public PortaPos
{
public:
    static constexpr int LimiteConexaoMs = 3000;
    static constexpr int LimiteEscritaMs = 10000;

    // `nome` is the whole configured name (TCP:host:port).
    explicit PortaTcp(QString nome);

    void abrir() override;
    void escrever(const QByteArray &bytes) override;
    void fechar() override;

    bool respondeStatus() const override { return true; }
    void descartarRecebidos() override;
    void enviarNaConexao(const QByteArray &bytes) override;
    QByteArray receber(int limiteMs) override;
    void abandonar() override;

private:
    QString motivo() const;
    void esperarEscrita();

    QString m_nome;
    QString m_host;
    quint16 m_porta = 0;
    QTcpSocket m_socket;
};

} // namespace quelvo::pos
