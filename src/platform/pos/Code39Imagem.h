#pragma once

#include <QImage>
#include <QString>

namespace quelvo::pos {

// Whether Code 39 can carry the text: digits, upper-case letters, space and
// "-", ".", "$", "/", "+", "%"; not empty.
bool textoCode39Valido(const QString &texto);

// The Code 39 symbol of `texto` (start and stop characters added, no check
// character) as a black-on-white image, bars only: `modulo` pixels to a
// narrow element (at least 1), `altura` pixels high, ten narrow elements of
// white on either side. Label layouts draw it stretched into their
// rectangle. A null image when the text cannot be encoded.
QImage imagemCode39(const QString &texto, int modulo = 2, int altura = 71);

} // namespace quelvo::pos
