#pragma once

#include "Valor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSerialPort>
#include <QString>

#include <optional>

namespace quelvo::balanca {

// The scale protocols the station speaks.
enum class ModeloBalanca { Toledo, Filizola, Urano, Magellan };

// "TOLEDO", "FILIZOLA", "URANO", "MAGELLAN" in any letter case; empty for
// any other name.
std::optional<ModeloBalanca> modeloBalancaDoNome(const QString &nome);

// What one reading gave. Only Estavel carries a weight; a stable zero is
// Estavel with a weight of 0.
enum class SituacaoPeso {
    Estavel,
    Instavel,
    Negativo,
    Sobrecarga,
    SemResposta, // nothing came within the time limit
    Invalida,    // bytes came, but no frame of the protocol (or a malformed one)
};

struct LeituraPeso
{
    SituacaoPeso situacao = SituacaoPeso::SemResposta;
    Valor peso; // kilograms; 0 unless Estavel
    QByteArray recebido;

    // The weight the screen uses: 0 when no stable weight came.
    Valor pesoEstavel() const { return situacao == SituacaoPeso::Estavel ? peso : Valor(); }
};

// The bytes and the line of one protocol. Everything that differs between
// models lives in this table; the port only asks it for bytes.
struct ProtocoloBalanca
{
    QSerialPort::DataBits bitsDados = QSerialPort::Data8;
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    QSerialPort::StopBits bitsParada = QSerialPort::OneStop;

    // Sent to ask for the weight.
    QByteArray pedidoPeso;
    // The frame that shows a price per kilogram on the scale; null when the
    // scale takes none. Empty when the price does not fit the frame.
    QByteArray (*quadroPreco)(Valor precoKg) = nullptr;
    // What the bytes received so far hold: nothing while the answer is not
    // whole yet; otherwise the reading (without `recebido`). Bytes before a
    // frame are skipped.
    std::optional<LeituraPeso> (*lerResposta)(QByteArrayView recebidos) = nullptr;
};

const ProtocoloBalanca &protocoloBalanca(ModeloBalanca modelo);

} // namespace quelvo::balanca
