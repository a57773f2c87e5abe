#pragma once

#include "ImpressoraPos.h"

#include <QSerialPort>

namespace quelvo::pos {

// A printer on a serial line: 9600 baud, 8 data bits, no parity, 1 stop bit,
// no flow control (the settings receipt printers leave the factory with).
// Opened for reading too: the printer answers the status request on it.
// `nome` is the configured name (for messages), `dispositivo` what the
// system opens: COM3 on Windows, /dev/ttyS2 or /dev/ttyUSB0 on Linux.
class PortaSerial final : public PortaPos
{
public:
    PortaSerial(QString nome, QString dispositivo);

    void abrir() override;
    void escrever(const QByteArray &bytes) override;
    void fechar() override;

    bool respondeStatus() const override { return true; }
    void descartarRecebidos() override;
    void enviarNaConexao(const QByteArray &bytes) override;
    QByteArray receber(int limiteMs) override;
    int msNaLinha(qsizetype bytes) const override;
    void abandonar() override;

private:
    QString motivo() const;
    void esperarEscrita(int limiteMs);

    QString m_nome;
    QString m_dispositivo;
    QSerialPort m_porta;
};

} // namespace quelvo::pos
