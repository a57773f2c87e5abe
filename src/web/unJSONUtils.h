#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace quelvo {

// Conversions between the values the maker's server sends or expects and the
// program's own. A member an object lacks is QJsonValue::Undefined ("none").

// Every double quote removed.
QString RemoveAspas(const QString &texto);

// The JSON text of a value (compact), as sent on the wire; empty for none.
QString TextoJSON(const QJsonValue &valor);

// The value's own text: the content of a string, the digits of a number,
// "true"/"false"; empty for none, null, the string "null", arrays and objects.
QString JSONToStr(const QJsonValue &valor);
// 0 for none, null and any text that is not a whole number.
int JSONToInt(const QJsonValue &valor);
// The number, whichever of "," and "." the text uses as decimal separator;
// 0 when it does not read.
double JSONToFloat(const QJsonValue &valor, const QLocale &locale = QLocale::system());
// "dd/mm/yyyy..." or "yyyy-mm-dd..."; an invalid date otherwise.
QDate JSONToDate(const QJsonValue &valor);
// As JSONToDate with the time from the 12th character on ("yyyy-mm-dd
// hh:mm:ss", "yyyy-mm-ddThh:mm:ss", "dd/mm/yyyy hh:mm:ss"); "hh:mm:ss" alone is
// a time of day on the day zero (30/12/1899). Invalid when nothing reads.
QDateTime JSONToDateTime(const QJsonValue &valor);
// By the kind of the field that receives it: whole numbers through JSONToInt,
// real numbers through JSONToFloat, QDate and QDateTime through the date
// readers, every other kind as text.
QVariant JSONToValor(QMetaType::Type tipo, const QJsonValue &valor);

// yyyy-mm-dd; "null" for an invalid (zero) date when nullSeZero.
QString DateToJSON(bool nullSeZero, const QDate &data);
// yyyy-mm-dd hh:mm:ss, the date alone at exactly midnight; "null" for an
// invalid moment when nullSeZero.
QString DateTimeToJSON(bool nullSeZero, const QDateTime &momento);

// Escapes a text for the server's string members: typographic quotes made
// plain, backslash, quotes and "%" escaped with a backslash, TAB/CR/LF as \t \r
// \n, NUL removed; with dobraBarras every backslash doubled once more; "null"
// for an empty text with nullSeVazio.
QString FormataStringJSON(const QString &texto, bool dobraBarras, bool nullSeVazio);

} // namespace quelvo
