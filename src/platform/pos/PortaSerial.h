#pragma once

#include "ImpressoraPos.h"

#include <QSerialPort>

namespace quelvo::pos {

// A printer on a serial line: 9600 baud, 8 data bits, no parity, 1 stop bit,
// no flow control (the settings receipt printers leave the factory with).
// `nome` is the configured name (for messages), `dispositivo` what the
// system opens: COM3 on Windows, /dev/ttyS2 or /dev/ttyUSB0 on Linux.
class PortaSerial final : public PortaPos
{
public:
    PortaSerial(QString nome, QString dispositivo);

    void abrir() override;
    void escrever(const QByteArray &bytes) override;
    void fechar() override;

private:
    QString motivo() const;

    QString m_nome;
    QString m_dispositivo;
    QSerialPort m_porta;
};

} // namespace quelvo::pos
