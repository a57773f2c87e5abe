#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <optional>

namespace quelvo {

// Money and quantities with three decimals, held exactly as a whole number of
// thousandths. No value the station stores comes from binary floating point.
class Valor
{
public:
    constexpr Valor() = default;
    static constexpr Valor milesimos(qint64 m) { return Valor(m); }
    static constexpr Valor inteiro(qint64 unidades) { return Valor(unidades * 1000); }

    // "12.5", "-0,125": digits with one decimal separator ('.' or the one
    // given), at most 3 decimals kept (rounded half away from zero). Empty
    // when the text is not a number or has more integer digits than the
    // decimal columns hold (DigitosInteirosBanco).
    static std::optional<Valor> deTexto(QStringView texto, QChar separador = QLatin1Char('.'));
    // A value read from the database (decimal text, integer or the double a
    // SQLite column or the PostgreSQL driver hands back); null gives 0.
    static Valor deBanco(const QVariant &v);

    constexpr qint64 emMilesimos() const { return m_milesimos; }
    // For binding: the exact decimal text "123.456", which every engine
    // takes into a decimal column without passing through a double.
    QVariant paraBanco() const { return QVariant(texto(3, QLatin1Char('.'))); }

    // quantity × price, rounded half away from zero to 3 decimals:
    // 0.35 × 4.45 = 1.558; 0.5 × 39.90 = 19.95; 3 × 4.333 = 12.999.
    Valor vezes(const Valor &outro) const;
    // This value's percent, rounded the same way.
    Valor percentual(const Valor &porcento) const;

    // The decimal columns of money and quantities, DECIMAL(18,3), hold 15
    // digits before the decimal point.
    static constexpr int DigitosInteirosBanco = 15;
    // At most `digitos` digits before the decimal point (0 to 15): the value
    // fits a decimal column of scale 3 and that many integer digits.
    bool cabeEm(int digitos = DigitosInteirosBanco) const;
    // vezes(), or nothing when the product has more than `digitos` integer
    // digits; it never leaves 64 bits, however large the two values.
    std::optional<Valor> vezesAte(const Valor &outro, int digitos = DigitosInteirosBanco) const;

    constexpr Valor operator+(Valor o) const { return Valor(m_milesimos + o.m_milesimos); }
    constexpr Valor operator-(Valor o) const { return Valor(m_milesimos - o.m_milesimos); }
    constexpr Valor operator-() const { return Valor(-m_milesimos); }
    Valor &operator+=(Valor o)
    {
        m_milesimos += o.m_milesimos;
        return *this;
    }
    constexpr auto operator<=>(const Valor &) const = default;

    // With the given number of decimals (0 to 3), rounded half away from
    // zero, no thousands separator: texto(2, ',') gives "1234,56".
    QString texto(int casas, QChar separador) const;

private:
    constexpr explicit Valor(qint64 m) : m_milesimos(m) {}
    qint64 m_milesimos = 0;
};

} // namespace quelvo
