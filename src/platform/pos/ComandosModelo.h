#pragma once

#include "ImpressoraPos.h"

#include <QByteArray>
#include <QByteArrayView>

namespace quelvo::pos {

// What the bytes a printer sent back after a status request hold, read from
// their start.
struct LeituraStatus
{
    QByteArray resposta;      // the answer to pedidoStatus; empty until it is whole
    int sinaisDeVida = 0;     // answers to pedidoVida
    bool foraDeLinha = false; // the last of them says the printer has stopped
};

// The byte sequences of one printer protocol. Everything that differs between
// models lives in this table; the tag translation only asks it for bytes.
struct ComandosModelo
{
    QByteArray inicializar;
    QByteArray paginaCodigo850; // empty when the printer starts in its table
    // Text in ISO 8859-1 instead of code page 850.
    bool textoLatin1 = false;
    // The line spacing command for a spacing given in the Epson unit
    // (1/180 inch); empty when the model gets none.
    QByteArray (*espacoEntreLinhas)(int pontos);
    QByteArray negritoLiga;
    QByteArray negritoDesliga;
    QByteArray alinharCentro;
    QByteArray alinharEsquerda;
    QByteArray corteTotal;
    QByteArray corteParcial;

    // The whole QR code command: `dados` as stored, the module size in dots
    // (1..16, narrowed to the model's range) and the error level 0 = L .. 3 =
    // H (the nearest the model has). Throws quelvo::Error when the data does
    // not fit the protocol.
    QByteArray (*qrCode)(const QByteArray &dados, int modulo, int nivelErro);
    // The whole Code 39 command: `dados` checked already, the bar height
    // and narrow bar width in dots, the text below the bars or not.
    QByteArray (*code39)(const QByteArray &dados, int altura, int largura, bool mostrarTexto);

    // Whether the printer took a job. pedidoStatus goes after the job's
    // bytes; the printer answers it in turn, once what came before it has
    // been processed. pedidoVida (empty when the model has none) is answered
    // at once even with data still waiting in the printer: it tells a printer
    // busy with a long job from a dead one. lerStatus finds both answers
    // among whatever else the printer sends.
    QByteArray pedidoStatus;
    QByteArray pedidoVida;
    LeituraStatus (*lerStatus)(QByteArrayView recebidos);
};

const ComandosModelo &comandosDoModelo(Modelo modelo);

// Largest QR payload, in bytes, a symbol of version 40 holds at the lowest
// error level; larger payloads are refused before they reach the printer.
inline constexpr int MaximoBytesQrCode = 2953;
// Daruma counts the data and two parameter bytes in at most 402.
inline constexpr int MaximoBytesQrCodeDaruma = 400;

} // namespace quelvo::pos
