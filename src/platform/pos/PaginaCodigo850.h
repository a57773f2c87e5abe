#pragma once

#include <QByteArray>
#include <QString>

namespace quelvo::pos {

// Text in code page 850, the table receipt printers in Brazil print with.
// A character the table does not hold becomes "?"; so does every control
// character, so that text can never carry a printer command.
QByteArray paraPagina850(const QString &texto);

// Text in ISO 8859-1 (for printers whose only table it is), with the same
// rules: "?" for a character it does not hold and for control characters,
// the C1 controls 0x80-0x9F included.
QByteArray paraLatin1(const QString &texto);

// The character of one byte of code page 850.
QChar daPagina850(unsigned char byte);

} // namespace quelvo::pos
