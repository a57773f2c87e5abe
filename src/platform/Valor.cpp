#include "Valor.h"

#include <algorithm>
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
    // Up to the integer digits a decimal column holds: the thousandths of
    // such a value stay well inside 64 bits.
    qint64 inteiro = 0;
    int digitosInteiros = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digitosInteiros) {
        if (digitosInteiros == DigitosInteirosBanco)
            return std::nullopt;
        inteiro = inteiro * 10 + (t[i].unicode() - '0');
    }
    qint64 fracao = 0; // thousandths
    bool arredonda = false; // the fourth decimal rounds half away from zero
    int casas = 0;
    if (i < t.size() && (t[i] == separador || t[i] == QLatin1Char('.'))) {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++casas) {
            if (casas < 3)
                fracao = fracao * 10 + (t[i].unicode() - '0');
            else if (casas == 3)
                arredonda = t[i].unicode() >= '5';
        }
    }
    if (i != t.size() || digitosInteiros + casas == 0)
        return std::nullopt;
    for (int c = std::min(casas, 3); c < 3; ++c)
        fracao *= 10;
    const qint64 m = inteiro * 1000 + fracao + (arredonda ? 1 : 0);
    return Valor(negativo ? -m : m);
}

Valor Valor::deBanco(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // What SQLite keeps in a decimal column, and what the PostgreSQL
        // driver hands back for one: the nearest double of a value with at
        // most three decimals. Read through its decimal text, which gives
        // that value back exactly up to 15 significant digits (multiplying
        // by 1000 first would add an error of its own).
        if (const auto exato = deTexto(QString::number(v.toDouble(), 'f', 3)))
            return *exato;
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

namespace {

quint64 absoluto(qint64 m) { return m < 0 ? quint64(0) - quint64(m) : quint64(m); }

// The largest number of thousandths with `digitos` integer digits.
quint64 maiorMilesimos(int digitos)
{
    quint64 limite = 1000;
    for (int d = 0; d < std::clamp(digitos, 0, Valor::DigitosInteirosBanco); ++d)
        limite *= 10;
    return limite - 1;
}

} // namespace

bool Valor::cabeEm(int digitos) const { return absoluto(m_milesimos) <= maiorMilesimos(digitos); }

std::optional<Valor> Valor::vezesAte(const Valor &outro, int digitos) const
{
    // |a| × |b| / 1000 rounded half up, as (a / 1000) × b plus the rounded
    // (a % 1000) × b / 1000, each part checked against the limit before it
    // is added.
    const quint64 limite = maiorMilesimos(digitos);
    const quint64 a = absoluto(m_milesimos);
    const quint64 b = absoluto(outro.m_milesimos);
    const quint64 q = a / 1000;
    const quint64 r = a % 1000;
    if (b != 0 && q > limite / b)
        return std::nullopt;
    const quint64 inteira = q * b;
    const quint64 resto = r * (b / 1000) + (r * (b % 1000) + 500) / 1000;
    if (resto > limite - inteira)
        return std::nullopt;
    const qint64 m = qint64(inteira + resto);
    return Valor((m_milesimos < 0) != (outro.m_milesimos < 0) ? -m : m);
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
