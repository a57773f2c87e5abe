#pragma once

#include <QString>
#include <QStringView>

namespace quelvo {

// CPF and CNPJ check digits. Punctuation (".", "/", "-" and blanks) is
// ignored; any other character that is not a digit, or a letter where the
// CNPJ allows one, makes the number invalid. Numbers made of one repeated
// character are refused.
//
// CPF: 11 digits, the last two check digits.
// CNPJ: 14 characters; the first 12 digits or letters A-Z (the alphanumeric
// CNPJ issued since July 2026; lower case is read as upper case), the last
// two check digits. Each character is worth its character code minus 48
// ('0' = 0, 'A' = 17), with the weights 5,4,3,2,9,8,7,6,5,4,3,2 for the
// first check digit and 6,5,4,3,2,9,8,7,6,5,4,3,2 for the second.
enum class TipoDocumento
{
    Invalido,
    Cpf,
    Cnpj,
};

// The digits and letters of a number, letters upper-cased; empty when it
// holds any character besides those and punctuation.
QString DocumentoSemPontuacao(QStringView numero);

bool CpfValido(QStringView numero);
bool CnpjValido(QStringView numero);
// Cpf or Cnpj when the number is a valid one of them, by its length.
TipoDocumento ValidaDocumento(QStringView numero);

} // namespace quelvo
