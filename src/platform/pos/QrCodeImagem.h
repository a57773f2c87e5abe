#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quelvo::pos {

// The bytes a QR code holds for a text: ISO 8859-1, which readers assume for
// a QR code that says nothing else, when every character has a place there;
// UTF-8 otherwise. Receipt printers and the image below get the same bytes.
QByteArray dadosQrCode(const QString &texto);
bool dadosQrCodeEmUtf8(const QString &texto);

// The QR code of `texto` as a black-on-white image with the quiet zone of
// four modules around it; each module is `modulo` pixels square (at least 1).
// A UTF-8 symbol carries the UTF-8 marker (ECI 26) for the readers. A null
// image when the text is empty or does not fit a QR code.
QImage imagemQrCode(const QString &texto, int modulo);

} // namespace quelvo::pos
