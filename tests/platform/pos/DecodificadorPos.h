#pragma once

#include "ImpressoraPos.h"

#include <QByteArray>
#include <QString>

namespace quelvo::test {

// Turns the bytes of a job back into readable text: text in code page 850
// (ISO 8859-1 for Daruma) decoded, LF as a line break, each command as a bracketed name ("[BOLD ON]",
// "[CUT PARTIAL]", "[QR DATA https://...]"). Knows the commands of each
// model independently of the driver's own tables; any byte sequence it does
// not know is an error.
struct Decodificado
{
    QString texto;
    QString erro; // empty when every byte was understood
};

Decodificado decodificarPos(const QByteArray &bytes, quelvo::pos::Modelo modelo);

} // namespace quelvo::test
