#pragma once

#include "Schema.h"
#include "Valor.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>

#include <optional>

// The display texts of stored values, written down once. The record digests
// (Autentica.h) are computed over these texts, and the programs outside this
// system that check the digests must produce the very same ones:
//
//   integer   decimal digits, '-' when negative, no grouping        "15", "-3"
//   decimal   comma as separator, at most 3 decimals, no trailing
//             zeros and no comma when nothing follows it;
//             no grouping                                            "1,558", "19,95", "3", "-0,5"
//   date      dd/mm/yyyy                                             "05/03/2026"
//   date and  dd/mm/yyyy, then " hh:mm:ss" (24 hours) only when the
//   time      time of day is not exactly 00:00:00.000; milliseconds
//             are never shown                                        "05/03/2026", "05/03/2026 18:00:07"
//   time      hh:mm:ss                                               "18:00:07"
//   text      as stored, blanks included
//   null      the empty text
//
// Dates and times are the wall-clock values as stored, with no time-zone
// conversion. Texts become bytes in the Windows-1252 code page, one byte per
// character; a character the code page lacks becomes '?'.
namespace quelvo::formatos {

enum class TipoExibicao
{
    Texto,
    Inteiro,
    Decimal,
    Data,
    DataHora,
    Hora,
};

// How a column of the given declared type is shown.
TipoExibicao tipoExibicao(ColumnType tipo);

QString textoInteiro(qint64 n);
QString textoDecimal(const Valor &v);
QString textoData(const QDate &d);
QString textoDataHora(const QDateTime &dh);
QString textoHora(const QTime &h);

// The display text of a value as the database hands it back: SQLite gives
// dates as ISO text and decimals as integer, double or text; PostgreSQL
// gives dates as QDateTime and decimals as text. A value that does not read
// as its type is shown as stored. Null gives the empty text.
QString textoExibicao(const QVariant &valor, TipoExibicao tipo);

// The text in the Windows-1252 code page.
QByteArray windows1252(QStringView texto);

} // namespace quelvo::formatos
