#pragma once

#include "ProtocoloBalanca.h"
#include "Valor.h"

#include <QSerialPort>
#include <QString>

namespace quelvo::balanca {

struct ConfiguracaoBalanca
{
    ModeloBalanca modelo = ModeloBalanca::Toledo;
    // COMn (on Linux /dev/ttyS(n-1)) or a device path (/dev/ttyUSB0), as the
    // receipt-printer ports.
    QString porta = QStringLiteral("COM1");
    qint32 velocidade = 9600;
};

// A weighing scale on a serial line. The port is open only between ativar()
// and desativar(): the station opens it around each reading, so that a scale
// unplugged and plugged again, or a port another program held, works on the
// next reading. Every call blocks for at most its time limit.
class Balanca
{
public:
    void configurar(const ConfiguracaoBalanca &config); // deactivates first
    const ConfiguracaoBalanca &configuracao() const { return m_config; }

    // Opens and sets up the port (speed, and the model's data bits, parity
    // and stop bits; no flow control). Throws quelvo::Error: "Não foi
    // possível abrir a porta da balança <porta>: " + why.
    void ativar();
    void desativar();
    bool ativa() const { return m_porta.isOpen(); }

    // Shows the price per kilogram on the scale, for the models that take it
    // (nothing is sent otherwise, nor for a price the frame cannot carry).
    // No answer is read. Throws quelvo::Error when the bytes cannot be
    // written within limiteMs or the driver is not active.
    void enviarPreco(Valor precoKg, int limiteMs = LimitePrecoMs);
    // Asks for the weight and reads the answer for at most limiteMs. Silence,
    // garbage, a short frame, an unstable, negative or overloaded scale are
    // readings without a stable weight, never errors. Throws quelvo::Error
    // when the port fails or the driver is not active.
    LeituraPeso lerPeso(int limiteMs = LimitePesoMs);

    static constexpr int LimitePrecoMs = 1000;
    static constexpr int LimitePesoMs = 3000;

private:
    void escrever(const QByteArray &bytes, int limiteMs);
    [[noreturn]] void falha(const QString &oQue);

    ConfiguracaoBalanca m_config;
    QSerialPort m_porta;
};

} // namespace quelvo::balanca
