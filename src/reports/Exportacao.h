#pragma once

#include "TabelaDados.h"

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

namespace quelvo {

// The first day of the date's month as dd/mm/yyyy: 15/03/2024 gives 01/03/2024.
QString PrimeiroDiaMes(const QDate &data);
// The last day of the date's month as dd/mm/yyyy: any day of February 2024
// gives 29/02/2024.
QString UltimoDiaMes(const QDate &data);
// A day-first date text (dd/mm/yyyy) as a date; invalid when it is none.
QDate LeData(const QString &texto);

// The 26 letters in the order the report windows list them.
QStringList ABC();

// The ";" text of a table: every label, then every value of each row, each
// followed by ";", lines ended by CR LF, in Windows-1252 (a character that
// code page lacks becomes "?"). A value holding ";", a double quote or a line
// break is written between double quotes, its quotes doubled, so that the
// columns stay in place. False with errorString() set when the device
// refuses.
bool EscreveCSV(const TabelaDados &dados, QIODevice &saida, QString *erro = nullptr);

// The file name a CSV export writes: when the file's own name (not the
// folders before it) holds a ".", its part before the first "." + ".csv";
// otherwise the name unchanged.
QString NomeArquivoCSV(const QString &nome);

// Writes the table to NomeArquivoCSV(nome) and shows "Arquivo gerado com
// sucesso.\r" + that name (title "Information"). Throws quelvo::Error when
// the file cannot be written. Answers the file written.
QString ExportaCSV(const TabelaDados &dados, const QString &nome);

// Writes the table as a spreadsheet: labels in row 1, row 2 empty, the rows
// from row 3, every cell formatted as text ("@") holding the value's text,
// columns as wide as their content. False with the reason when the file
// cannot be written.
bool EscreveXlsx(const TabelaDados &dados, const QString &arquivo, QString *erro = nullptr);

// The spreadsheet export of the report windows: `titulo`.xlsx in `pasta`,
// then handed to `abrir` (the desktop's spreadsheet application); when
// nothing opens it, the box says where the file is. When the file cannot be
// written: "Versão do Ms-Excel Incompatível" and the question "Deseja gerar
// um arquivo compatível?", which on Yes writes the CSV `pasta`/`titulo`.
// Answers the file written, or empty.
QString ExportaExcel(const TabelaDados &dados, const QString &titulo, const QString &pasta,
                     const std::function<bool(const QString &arquivo)> &abrir);

} // namespace quelvo
