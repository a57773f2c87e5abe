#pragma once

#include "ImpressoraPos.h"

#include <QByteArray>

namespace quelvo::pos {

// The byte sequences of one printer protocol. Everything that differs between
// models lives in this table; the tag translation only asks it for bytes.
struct ComandosModelo
{
    QByteArray inicializar;
    QByteArray paginaCodigo850;   // empty when the printer starts in 850
    QByteArray espacoEntreLinhas; // followed by one byte: the spacing in dots
    QByteArray negritoLiga;
    QByteArray negritoDesliga;
    QByteArray alinharCentro;
    QByteArray alinharEsquerda;
    QByteArray corteTotal;
    QByteArray corteParcial;

    // The whole QR code command: `dados` as stored, the module size in dots
    // (1..16) and the error level 0 = L .. 3 = H. Throws quelvo::Error when
    // the data does not fit the protocol.
    QByteArray (*qrCode)(const QByteArray &dados, int modulo, int nivelErro);
};

const ComandosModelo &comandosDoModelo(Modelo modelo);

// Largest QR payload, in bytes, a symbol of version 40 holds at the lowest
// error level; larger payloads are refused before they reach the printer.
inline constexpr int MaximoBytesQrCode = 2953;

} // namespace quelvo::pos
