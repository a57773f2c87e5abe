#include "Valor.h"

#include <cmath>

namespace quelvo {

namespace {

// n / d rounded half away from zero.
qint64 divideArredondando(qint64 n, qint64 d)
{
    const qint64 metade = d / 2;
    return n >= 0 ? (n + metade) / d : (n - metade) / d;
}

// a × b / d rounded half away from zero, without the product of a and b
// leaving 64 bits: a = (a / d) × d + a % d, and only the second part rounds.
qint64 multiplicaDivide(qint64 a, qint64 b, qint64 d)
{
    return (a / d) * b + divideArredondando((a % d) * b, d);
}

} // namespace

std::optional<Valor> Valor::deTexto(QStringView texto, QChar separador)
{
    const QStringView t = texto.trimmed();
    qsizetype i = 0;
    const bool negativo = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (!t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')))
        ++i;
    qint64 inteiro = 0;
    int digitosInteiros = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digitosInteiros) {
        if (digitosInteiros == 14)
            return std::nullopt;
        inteiro = inteiro * 10 + (t[i].unicode() - '0');
    }
    qint64 fracao = 0; // in ten-thousandths, one digit more for the rounding
    int casas = 0;
    if (i < t.size() && (t[i] == separador || t[i] == QLatin1Char('.'))) {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++casas)
            if (casas < 4)
                fracao = fracao * 10 + (t[i].unicode() - '0');
    }
    if (i != t.size() || digitosInteiros + casas == 0)
        return std::nullopt;
    for (int c = std::min(casas, 4); c < 4; ++c)
        fracao *= 10;
    qint64 m = inteiro * 10000 + fracao;
    if (negativo)
        m = -m;
    return Valor(divideArredondando(m, 10));
}

Valor Valor::deBanco(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // What SQLite keeps in a decimal column: the nearest double of a
        // value with at most three decimals.
        return Valor(std::llround(v.toDouble() * 1000.0));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Valor(v.toLongLong() * 1000);
    default:
        return deTexto(v.toString()).value_or(Valor());
    }
}

Valor Valor::vezes(const Valor &outro) const
{
    return Valor(multiplicaDivide(m_milesimos, outro.m_milesimos, 1000));
}

Valor Valor::percentual(const Valor &porcento) const
{
    return Valor(multiplicaDivide(m_milesimos, porcento.m_milesimos, 100000));
}

QString Valor::texto(int casas, QChar separador) const
{
    casas = std::clamp(casas, 0, 3);
    qint64 escala = 1;
    for (int c = casas; c < 3; ++c)
        escala *= 10;
    const qint64 arredondado = divideArredondando(m_milesimos, escala); // in units of 10^-casas
    const qint64 absoluto = arredondado < 0 ? -arredondado : arredondado;
    qint64 divisor = 1;
    for (int c = 0; c < casas; ++c)
        divisor *= 10;
    QString s = QString::number(absoluto / divisor);
    if (casas > 0)
        s += separador + QStringLiteral("%1").arg(absoluto % divisor, casas, 10, QLatin1Char('0'));
    return arredondado < 0 ? QLatin1Char('-') + s : s;
}

} // namespace quelvo
