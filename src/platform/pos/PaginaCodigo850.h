#pragma once

#include <QByteArray>
#include <QString>

namespace quelvo::pos {

// Text in code page 850, the table receipt printers in Brazil print with.
// A character the table does not hold becomes "?"; so does every control
// character, so that text can never carry a printer command.
QByteArray paraPagina850(const QString &texto);

// The character of one byte of code page 850.
QChar daPagina850(unsigned char byte);

} // namespace quelvo::pos
