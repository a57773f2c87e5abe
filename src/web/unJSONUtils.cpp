#include "unJSONUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quelvo {

namespace {

// The value's JSON text without quotes, or empty for none and null.
QString textoSemAspas(const QJsonValue &valor)
{
    if (valor.isUndefined())
        return {};
    const QString texto = RemoveAspas(TextoJSON(valor));
    return texto == QLatin1String("null") ? QString() : texto;
}

QTime leHora(const QString &texto)
{
    for (const char *formato : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm"}) {
        const QTime t = QTime::fromString(texto, QLatin1String(formato));
        if (t.isValid())
            return t;
    }
    return {};
}

const QDate DiaZero(1899, 12, 30);

} // namespace

QString RemoveAspas(const QString &texto)
{
    return QString(texto).remove(u'"');
}

QString TextoJSON(const QJsonValue &valor)
{
    if (valor.isUndefined())
        return {};
    if (valor.isArray())
        return QString::fromUtf8(QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact));
    if (valor.isObject())
        return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
    // A scalar: its text inside a one-element array, without the brackets.
    const QByteArray a = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

QString JSONToStr(const QJsonValue &valor)
{
    if (textoSemAspas(valor).isEmpty())
        return {};
    switch (valor.type()) {
    case QJsonValue::String:
        return valor.toString();
    case QJsonValue::Double:
        return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

int JSONToInt(const QJsonValue &valor)
{
    bool ok = false;
    const int n = textoSemAspas(valor).toInt(&ok);
    return ok ? n : 0;
}

double JSONToFloat(const QJsonValue &valor, const QLocale &locale)
{
    QString texto = textoSemAspas(valor);
    if (texto.isEmpty())
        return 0;
    const QString separador = locale.decimalPoint();
    if (separador == QLatin1String(",") && texto.contains(u'.'))
        texto.replace(u'.', u',');
    else if (separador == QLatin1String(".") && texto.contains(u','))
        texto.replace(u',', u'.');
    bool ok = false;
    const double d = locale.toDouble(texto, &ok);
    return ok ? d : 0;
}

QDate JSONToDate(const QJsonValue &valor)
{
    const QString t = textoSemAspas(valor);
    if (t.size() >= 10 && t.at(2) == u'/')
        return QDate(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.mid(0, 2).toInt());
    if (t.size() >= 10 && t.at(4) == u'-')
        return QDate(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
    return {};
}

QDateTime JSONToDateTime(const QJsonValue &valor)
{
    const QString t = textoSemAspas(valor);
    if (t.size() >= 3 && t.at(2) == u':') {
        const QTime hora = leHora(t);
        return hora.isValid() ? QDateTime(DiaZero, hora) : QDateTime();
    }
    const QDate data = JSONToDate(valor);
    if (!data.isValid())
        return {};
    const QString resto = t.mid(11);
    if (resto.isEmpty())
        return QDateTime(data, QTime(0, 0));
    const QTime hora = leHora(resto);
    return hora.isValid() ? QDateTime(data, hora) : QDateTime();
}

QVariant JSONToValor(QMetaType::Type tipo, const QJsonValue &valor)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        return JSONToInt(valor);
    case QMetaType::Double:
    case QMetaType::Float:
        return JSONToFloat(valor);
    case QMetaType::QDate:
        return JSONToDate(valor);
    case QMetaType::QDateTime:
        return JSONToDateTime(valor);
    default:
        return JSONToStr(valor);
    }
}

QString DateToJSON(bool nullSeZero, const QDate &data)
{
    if (nullSeZero && !data.isValid())
        return QStringLiteral("null");
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateTimeToJSON(bool nullSeZero, const QDateTime &momento)
{
    if (nullSeZero && !momento.isValid())
        return QStringLiteral("null");
    const QString dia = DateToJSON(false, momento.date());
    if (momento.time() == QTime(0, 0))
        return dia;
    return dia + u' ' + momento.time().toString(QStringLiteral("hh:mm:ss"));
}

QString FormataStringJSON(const QString &texto, bool dobraBarras, bool nullSeVazio)
{
    if (nullSeVazio && texto.isEmpty())
        return QStringLiteral("null");
    QString r = texto;
    r.replace(QChar(0x2019), u'\'').replace(QChar(0x2018), u'\'');
    r.replace(QChar(0x201C), u'"').replace(QChar(0x201D), u'"');
    r.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    r.replace(QStringLiteral("'"), QStringLiteral("\\'"));
    r.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    r.replace(QStringLiteral("%"), QStringLiteral("\\%"));
    r.replace(QStringLiteral("\t"), QStringLiteral("\\t"));
    r.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    r.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    r.remove(QChar(0));
    if (dobraBarras)
        r.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return r;
}

} // namespace quelvo
