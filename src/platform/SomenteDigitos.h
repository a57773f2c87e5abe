#pragma once

#include <QString>

namespace quelvo {

// The characters "0" to "9" of a text, in their order. Every number typed in
// a box (comanda, kit, code) passes through here first.
inline QString SomenteDigitos(const QString &texto)
{
    QString digitos;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

} // namespace quelvo
