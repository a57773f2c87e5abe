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

private:
    QString motivo() const;

    QString m_nome;
    QString m_host;
    quint16 m_porta = 0;
    QTcpSocket m_socket;
};

} // namespace quelvo::pos
