/*
 * Turns query results into a table whose columns each carry a name, a label and a display format,
 * and renders any value as text in one of those formats. de reads the record's field names as
 * columns and then walks the result to its end, one QVariantList per row; adicionarColuna appends
 * a computed column afterwards. Lookups by name go through coluna, which ignores case, or
 * colunaExistente, which throws Error for an absent name, so the by-name accessors fail loudly
 * instead of returning a null. texto joins a row's value with its column's format through
 * formatar.
 */
#include "TabelaDados.h"

#include "Error.h"
#include "ResultadoSql.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>

namespace quelvo {

namespace {

// Dates come at midnight, a bare time on a fixed base day, a date-time as it is; text is tried as
// ISO with milliseconds, as plain ISO, then with its space turned into 'T'. An invalid QDateTime
// comes back when nothing parses.
QDateTime dataHora(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(s, Qt::ISODate);
    if (!d.isValid()) {
        QString t = s;
        t.replace(QLatin1Char(' '), QLatin1Char('T'));
        d = QDateTime::fromString(t, Qt::ISODateWithMs);
    }
    return d;
}

} // namespace

QString formatar(const QVariant &valor, Formato formato, int zeros)
{
    // Null is handled before any format, so a missing value prints as empty, not as 0 or as a
    // date.
    if (valor.isNull())
        return {};
    switch (formato) {
    case Formato::Auto: {
        const int tipo = valor.metaType().id();
        if (tipo == QMetaType::QDateTime || tipo == QMetaType::QDate) {
            const QDateTime d = dataHora(valor);
            // Auto shows a midnight date-time as the date alone; any other time adds hh:mm:ss.
            return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                           : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        }
        // Floating values under Auto take three decimals and the comma, through Valor.
        if (tipo == QMetaType::Double || tipo == QMetaType::Float)
            return Valor::deBanco(valor).texto(3, QLatin1Char(','));
        return valor.toString();
    }
    case Formato::Texto:
        return valor.toString();
    case Formato::Inteiro: {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        // A value that does not convert to an integer falls back to Valor's thousandths divided by
        // 1000.
        const QString t =
            ok ? QString::number(n) : QString::number(Valor::deBanco(valor).emMilesimos() / 1000);
        // rightJustified pads but does not cut: 42 with zeros 5 gives "00042", and 1234567 stays
        // whole.
        return zeros > 0 ? t.rightJustified(zeros, QLatin1Char('0')) : t;
    }
    case Formato::Decimal2:
        return Valor::deBanco(valor).texto(2, QLatin1Char(','));
    case Formato::Decimal3:
        return Valor::deBanco(valor).texto(3, QLatin1Char(','));
    case Formato::Milhar3: {
        QString t = Valor::deBanco(valor).texto(3, QLatin1Char(','));
        const int inicio = t.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Dots go in every three digits back from the comma, stopping short of the sign:
        // "-1234567,500" has its comma at 8, so dots land at 5 and then 2, giving
        // "-1.234.567,500". Text without a comma gets no dots.
        for (int i = int(t.indexOf(QLatin1Char(','))) - 3; i > inicio; i -= 3)
            t.insert(i, QLatin1Char('.'));
        return t;
    }
    case Formato::Data:
        return dataHora(valor).toString(QStringLiteral("dd/MM/yyyy"));
    case Formato::Hora: {
        const QDateTime d = dataHora(valor);
        if (d.isValid())
            return d.toString(QStringLiteral("hh:mm:ss"));
        // With no parsable time, the first eight characters of the text are shown.
        return valor.toString().left(8); // a time already as text
    }
    case Formato::DataHora:
        return dataHora(valor).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return valor.toString();
}

// Labels start as copies of the names and formats as Auto; adicionarColuna appends to all three
// lists so they stay the same length.
TabelaDados::TabelaDados(QStringList colunas)
    : m_colunas(std::move(colunas)), m_rotulos(m_colunas), m_formatos(m_colunas.size(), Formato::Auto)
{
}

TabelaDados TabelaDados::de(ResultadoSql &resultado)
{
    // The record is read before next(), so an empty result still yields its columns with no rows.
    const QSqlRecord r = resultado.record();
    QStringList nomes;
    for (int i = 0; i < r.count(); ++i)
        nomes << r.fieldName(i);
    TabelaDados t(nomes);
    while (resultado.next()) {
        QVariantList linha;
        linha.reserve(r.count());
        for (int i = 0; i < r.count(); ++i)
            linha << resultado.value(i);
        t.adicionar(std::move(linha));
    }
    return t;
}

void TabelaDados::adicionarColuna(const QString &nome,
                                  const std::function<QVariant(const TabelaDados &, int linha)> &valor,
                                  Formato formato)
{
    // Every new value is computed before any row grows, so the callback reads rows that still have
    // only the existing columns.
    QList<QVariant> novos;
    novos.reserve(m_linhas.size());
    for (int i = 0; i < m_linhas.size(); ++i)
        novos << valor(*this, i);
    m_colunas << nome;
    m_rotulos << nome;
    m_formatos << formato;
    for (int i = 0; i < m_linhas.size(); ++i)
        m_linhas[i] << novos.at(i);
}

int TabelaDados::coluna(const QString &nome) const
{
    // With duplicate names, the first match wins.
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TabelaDados::colunaExistente(const QString &nome) const
{
    const int c = coluna(nome);
    if (c < 0)
        throw Error(QStringLiteral("Campo não encontrado: %1").arg(nome));
    return c;
}

void TabelaDados::definir(const QString &nome, const QString &rotulo, Formato formato)
{
    const int c = colunaExistente(nome);
    m_rotulos[c] = rotulo;
    m_formatos[c] = formato;
}

void TabelaDados::definirFormato(const QString &nome, Formato formato)
{
    m_formatos[colunaExistente(nome)] = formato;
}

void TabelaDados::definirFormatos(std::initializer_list<std::pair<const char *, Formato>> formatos)
{
    for (const auto &[nome, formato] : formatos)
        definirFormato(QLatin1String(nome), formato);
}

QString TabelaDados::rotulo(int coluna) const
{
    // value() gives an empty label, and formato gives Auto, for a column index out of range.
    return m_rotulos.value(coluna);
}

Formato TabelaDados::formato(int coluna) const
{
    return m_formatos.value(coluna, Formato::Auto);
}

QVariant TabelaDados::valor(int linha, const QString &coluna) const
{
    return m_linhas.at(linha).value(colunaExistente(coluna));
}

QString TabelaDados::texto(int linha, int coluna) const
{
    return formatar(valor(linha, coluna), formato(coluna));
}

QString TabelaDados::texto(int linha, const QString &coluna) const
{
    return texto(linha, colunaExistente(coluna));
}

} // namespace quelvo
