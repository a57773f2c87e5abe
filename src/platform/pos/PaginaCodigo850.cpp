#include "PaginaCodigo850.h"

#include <QHash>

namespace quelvo::pos {

namespace {

// Bytes 0x80 to 0xFF of code page 850.
constexpr char16_t metadeSuperior[128] = {
    u'Ç',      u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É',      u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'ø', u'£', u'Ø', u'×', u'ƒ',
    u'á',      u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'®', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░',      u'▒', u'▓', u'│', u'┤', u'Á', u'Â', u'À', u'©', u'╣', u'║', u'╗', u'╝', u'¢', u'¥', u'┐',
    u'└',      u'┴', u'┬', u'├', u'─', u'┼', u'ã', u'Ã', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'¤',
    u'ð',      u'Ð', u'Ê', u'Ë', u'È', u'ı', u'Í', u'Î', u'Ï', u'┘', u'┌', u'█', u'▄', u'¦', u'Ì', u'▀',
    u'Ó',      u'ß', u'Ô', u'Ò', u'õ', u'Õ', u'µ', u'þ', u'Þ', u'Ú', u'Û', u'Ù', u'ý', u'Ý', u'¯', u'´',
    u'\u00AD', u'±', u'‗', u'¾', u'¶', u'§', u'÷', u'¸', u'°', u'¨', u'·', u'¹', u'³', u'²', u'■', u'\u00A0',
};

const QHash<char16_t, char> &tabela()
{
    static const QHash<char16_t, char> t = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < 128; ++i)
            h.insert(metadeSuperior[i], char(0x80 + i));
        return h;
    }();
    return t;
}

} // namespace

namespace {

template<typename Byte>
QByteArray codificar(const QString &texto, Byte byte)
{
    // Composed form first, so that "a" + combining tilde prints as one "ã".
    const QString composto = texto.normalized(QString::NormalizationForm_C);
    QByteArray saida;
    saida.reserve(composto.size());
    for (qsizetype i = 0; i < composto.size(); ++i) {
        const char16_t u = composto.at(i).unicode();
        if (u >= 0x20 && u < 0x7F) {
            saida.append(char(u));
        } else if (u == u'\t') {
            saida.append(' ');
        } else {
            // A character outside the basic plane is one "?", not two.
            if (QChar::isHighSurrogate(u) && i + 1 < composto.size() && composto.at(i + 1).isLowSurrogate())
                ++i;
            saida.append(byte(u));
        }
    }
    return saida;
}

} // namespace

QByteArray paraPagina850(const QString &texto)
{
    return codificar(texto, [](char16_t u) { return tabela().value(u, '?'); });
}

QByteArray paraLatin1(const QString &texto)
{
    return codificar(texto, [](char16_t u) { return u >= 0xA0 && u <= 0xFF ? char(u) : '?'; });
}

QChar daPagina850(unsigned char byte)
{
    return byte < 0x80 ? QChar(char16_t(byte)) : QChar(metadeSuperior[byte - 0x80]);
}

} // namespace quelvo::pos
