#include "ValidadorDocumento.h"

namespace quelvo {

namespace {

bool digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool letra(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
int valor(QChar c) { return c.unicode() - '0'; }

// sum % 11 below 2 gives 0, otherwise 11 minus it.
int digitoVerificador(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool repetido(const QString &s) { return s.count(s.front()) == s.size(); }

} // namespace

QString DocumentoSemPontuacao(QStringView numero)
{
    QString out;
    out.reserve(numero.size());
    for (QChar c : numero) {
        if (c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c.isSpace())
            continue;
        const QChar u = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
        if (!digito(u) && !letra(u))
            return {};
        out += u;
    }
    return out;
}

bool CpfValido(QStringView numero)
{
    const QString s = DocumentoSemPontuacao(numero);
    if (s.size() != 11 || repetido(s))
        return false;
    for (QChar c : s)
        if (!digito(c))
            return false;
    for (int dv = 9; dv <= 10; ++dv) {
        int soma = 0;
        for (int i = 0; i < dv; ++i)
            soma += valor(s[i]) * (dv + 1 - i);
        if (digitoVerificador(soma) != valor(s[dv]))
            return false;
    }
    return true;
}

bool CnpjValido(QStringView numero)
{
    const QString s = DocumentoSemPontuacao(numero);
    if (s.size() != 14 || repetido(s) || !digito(s[12]) || !digito(s[13]))
        return false;
    for (int dv = 12; dv <= 13; ++dv) {
        int soma = 0;
        // Weights run from dv - 7 down to 2, then from 9 down to 2.
        for (int i = 0; i < dv; ++i) {
            const int distancia = dv - 1 - i; // 0 for the character just before the check digit
            soma += valor(s[i]) * (2 + distancia % 8);
        }
        if (digitoVerificador(soma) != valor(s[dv]))
            return false;
    }
    return true;
}

TipoDocumento ValidaDocumento(QStringView numero)
{
    if (CpfValido(numero))
        return TipoDocumento::Cpf;
    if (CnpjValido(numero))
        return TipoDocumento::Cnpj;
    return TipoDocumento::Invalido;
}

} // namespace quelvo
