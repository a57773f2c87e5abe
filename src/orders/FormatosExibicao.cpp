#include "FormatosExibicao.h"

namespace quelvo::formatos {

namespace {

const QString kData = QStringLiteral("dd/MM/yyyy");
const QString kHora = QStringLiteral("HH:mm:ss");

// Bytes 0x80 to 0x9F of Windows-1252 and the characters they stand for.
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the control characters of the
// same number, as Windows itself converts them.
constexpr char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char byteWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == c)
            return char(0x80 + i);
    return '?';
}

std::optional<QDateTime> lerDataHora(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    default: break;
    }
    const QString t = v.toString().trimmed();
    QDateTime dh = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dh.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        dh = QDateTime(d, QTime(0, 0));
    }
    return dh;
}

std::optional<Valor> lerDecimal(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Valor::deBanco(v);
    default: return Valor::deTexto(v.toString());
    }
}

} // namespace

TipoExibicao tipoExibicao(ColumnType tipo)
{
    switch (tipo) {
    case ColumnType::Int:
    case ColumnType::SmallInt:
    case ColumnType::Identity: return TipoExibicao::Inteiro;
    case ColumnType::Decimal:
    case ColumnType::Float: return TipoExibicao::Decimal;
    case ColumnType::DateTime: return TipoExibicao::DataHora;
    case ColumnType::Date: return TipoExibicao::Data;
    case ColumnType::Time: return TipoExibicao::Hora;
    case ColumnType::VarChar:
    case ColumnType::Char:
    case ColumnType::Blob: return TipoExibicao::Texto;
    }
    return TipoExibicao::Texto;
}

QString textoInteiro(qint64 n) { return QString::number(n); }

QString textoDecimal(const Valor &v)
{
    QString t = v.texto(3, QLatin1Char(','));
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

QString textoData(const QDate &d) { return d.toString(kData); }

QString textoDataHora(const QDateTime &dh)
{
    const QString data = textoData(dh.date());
    return dh.time() == QTime(0, 0) ? data : data + QLatin1Char(' ') + textoHora(dh.time());
}

QString textoHora(const QTime &h) { return h.toString(kHora); }

QString textoExibicao(const QVariant &valor, TipoExibicao tipo)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (tipo) {
    case TipoExibicao::Texto: break;
    case TipoExibicao::Inteiro: {
        bool ok = false;
        const qint64 n = valor.typeId() == QMetaType::QString ? valor.toString().trimmed().toLongLong(&ok)
                                                               : valor.toLongLong(&ok);
        if (ok)
            return textoInteiro(n);
        break;
    }
    case TipoExibicao::Decimal:
        if (const auto v = lerDecimal(valor))
            return textoDecimal(*v);
        break;
    case TipoExibicao::Data:
        if (const auto dh = lerDataHora(valor))
            return textoData(dh->date());
        break;
    case TipoExibicao::DataHora:
        if (const auto dh = lerDataHora(valor))
            return textoDataHora(*dh);
        break;
    case TipoExibicao::Hora:
        if (valor.typeId() == QMetaType::QTime)
            return textoHora(valor.toTime());
        if (const QTime h = QTime::fromString(valor.toString().trimmed(), Qt::ISODateWithMs); h.isValid())
            return textoHora(h);
        if (const auto dh = lerDataHora(valor))
            return textoHora(dh->time());
        break;
    }
    return valor.toString();
}

QByteArray windows1252(QStringView texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (char32_t c : texto.toUcs4())
        out.append(byteWindows1252(c));
    return out;
}

} // namespace quelvo::formatos
