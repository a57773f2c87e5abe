#include "DecodificadorPos.h"

#include <QByteArrayView>
#include <QList>

#include <functional>
#include <optional>

namespace quelvo::test {

namespace {

using quelvo::pos::Modelo;

// What a command read: its name and how many bytes after the prefix it took;
// nothing when the bytes after the prefix are malformed.
struct Lido
{
    QString nome;
    qsizetype consumidos = 0;
};
using Leitor = std::function<std::optional<Lido>(QByteArrayView resto)>;

struct Comando
{
    QByteArray prefixo;
    Leitor ler;
};

QByteArray b(std::initializer_list<int> v)
{
    QByteArray r;
    for (int x : v)
        r.append(char(x));
    return r;
}

Leitor fixo(const char *nome)
{
    return [n = QString::fromLatin1(nome)](QByteArrayView) { return std::optional<Lido>(Lido{n, 0}); };
}

// One parameter byte shown as a number.
Leitor comByte(const char *nome)
{
    return [n = QString::fromLatin1(nome)](QByteArrayView resto) -> std::optional<Lido> {
        if (resto.isEmpty())
            return std::nullopt;
        return Lido{QStringLiteral("[%1 %2]").arg(n).arg(quint8(resto[0])), 1};
    };
}

int u16(QByteArrayView v, qsizetype i)
{
    return quint8(v[i]) | (quint8(v[i + 1]) << 8);
}

QString nivel(int n)
{
    static const char *const nomes[] = {"L", "M", "Q", "H"};
    return n >= 0 && n < 4 ? QString::fromLatin1(nomes[n]) : QStringLiteral("?%1").arg(n);
}

// GS ( k pL pH cn fn ...: only the QR functions the receipts use.
std::optional<Lido> lerGsParenK(QByteArrayView r)
{
    if (r.size() < 4)
        return std::nullopt;
    const int tamanho = u16(r, 0);
    if (r.size() < 2 + tamanho || quint8(r[2]) != '1')
        return std::nullopt;
    const char fn = r[3];
    const QByteArrayView p = r.sliced(4, tamanho - 2);
    QString nome;
    if (fn == 'A' && p == QByteArrayView("2\0", 2))
        nome = QStringLiteral("[QR MODEL 2]");
    else if (fn == 'C' && p.size() == 1)
        nome = QStringLiteral("[QR MODULE %1]").arg(quint8(p[0]));
    else if (fn == 'E' && p.size() == 1 && p[0] >= '0' && p[0] <= '3')
        nome = QStringLiteral("[QR LEVEL %1]").arg(nivel(p[0] - '0'));
    else if (fn == 'P' && p.size() >= 1 && p[0] == '0')
        nome = QStringLiteral("[QR DATA %1]").arg(QString::fromUtf8(p.sliced(1)));
    else if (fn == 'Q' && p == QByteArrayView("0"))
        nome = QStringLiteral("[QR PRINT]");
    else
        return std::nullopt;
    return Lido{nome, 2 + tamanho};
}

// Bematech GS k Q: level, module, version, encoding, 16-bit length, data.
std::optional<Lido> lerQrBematech(QByteArrayView r)
{
    if (r.size() < 6)
        return std::nullopt;
    const int n = u16(r, 4);
    if (r.size() < 6 + n || quint8(r[2]) != 0 || quint8(r[3]) != 1)
        return std::nullopt;
    return Lido{QStringLiteral("[QR LEVEL %1][QR MODULE %2][QR DATA %3][QR PRINT]")
                    .arg(nivel(quint8(r[0])))
                    .arg(quint8(r[1]))
                    .arg(QString::fromUtf8(r.sliced(6, n))),
                6 + n};
}

// Daruma ESC 0x81: 16-bit length (data + 2), module, level letter, data.
std::optional<Lido> lerQrDaruma(QByteArrayView r)
{
    if (r.size() < 4)
        return std::nullopt;
    const int n = u16(r, 0);
    const qsizetype nivelPos = QByteArrayView("LMQH").indexOf(r[3]);
    if (n < 2 || r.size() < 2 + n || nivelPos < 0)
        return std::nullopt;
    return Lido{QStringLiteral("[QR LEVEL %1][QR MODULE %2][QR DATA %3][QR PRINT]")
                    .arg(nivel(int(nivelPos)))
                    .arg(quint8(r[2]))
                    .arg(QString::fromUtf8(r.sliced(4, n - 2))),
                2 + n};
}

QList<Comando> comandos(Modelo modelo)
{
    constexpr int ENQ = 0x05, DLE = 0x10, EOT = 0x04, ESC = 0x1B, GS = 0x1D;
    switch (modelo) {
    case Modelo::EscBematech:
        return {
            {b({ESC, '@'}), fixo("[INIT]")},          {b({GS, 't', 2}), fixo("[CP850]")},
            {b({ESC, '3'}), comByte("LINE SPACING")}, {b({ESC, 'E'}), fixo("[BOLD ON]")},
            {b({ESC, 'F'}), fixo("[BOLD OFF]")},      {b({ESC, 'a', 1}), fixo("[CENTER]")},
            {b({ESC, 'a', 0}), fixo("[LEFT]")},       {b({ESC, 'w'}), fixo("[CUT FULL]")},
            {b({ESC, 'm'}), fixo("[CUT PARTIAL]")},   {b({GS, 'k', 'Q'}), lerQrBematech},
            {b({GS, 0xF8, '1'}), fixo("[STATUS]")},
        };
    case Modelo::EscDaruma:
        return {
            {b({ESC, '@'}), fixo("[INIT]")},      {b({ESC, '3'}), comByte("LINE SPACING")},
            {b({ESC, 'E'}), fixo("[BOLD ON]")},   {b({ESC, 'F'}), fixo("[BOLD OFF]")},
            {b({ESC, 'j', 1}), fixo("[CENTER]")}, {b({ESC, 'j', 0}), fixo("[LEFT]")},
            {b({ESC, 'm'}), fixo("[CUT]")},       {b({ESC, 0x81}), lerQrDaruma},
            {b({ENQ}), fixo("[STATUS]")},
        };
    case Modelo::EscPosEpson:
    case Modelo::EscGPrinter:
        break;
    }
    // GS r: status answered in turn; DLE EOT: real-time status.
    return {
        {b({ESC, '@'}), fixo("[INIT]")},          {b({ESC, 't', 2}), fixo("[CP850]")},
        {b({ESC, '3'}), comByte("LINE SPACING")}, {b({ESC, 'E', 1}), fixo("[BOLD ON]")},
        {b({ESC, 'E', 0}), fixo("[BOLD OFF]")},   {b({ESC, 'a', 1}), fixo("[CENTER]")},
        {b({ESC, 'a', 0}), fixo("[LEFT]")},       {b({GS, 'V', 0}), fixo("[CUT FULL]")},
        {b({GS, 'V', 1}), fixo("[CUT PARTIAL]")}, {b({GS, '(', 'k'}), lerGsParenK},
        {b({GS, 'r'}), comByte("STATUS")},        {b({DLE, EOT}), comByte("REAL-TIME STATUS")},
    };
}

// The characters of code page 850 from 0x80 up, written out here apart from
// the driver's table.
const QString metade850 =
    QStringLiteral("ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"
                   "└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0");

} // namespace

Decodificado decodificarPos(const QByteArray &bytes, Modelo modelo)
{
    Q_ASSERT(metade850.size() == 128);
    const QList<Comando> tabela = comandos(modelo);
    Decodificado d;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto c = quint8(bytes[i]);
        if (c == '\n') {
            d.texto += u'\n';
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            d.texto += QChar(char16_t(c));
            ++i;
        } else if (c >= 0x80) {
            d.texto += metade850.at(c - 0x80);
            ++i;
        } else {
            bool achou = false;
            const QByteArrayView resto = QByteArrayView(bytes).sliced(i);
            for (const Comando &cmd : tabela) {
                if (!resto.startsWith(cmd.prefixo))
                    continue;
                const std::optional<Lido> lido = cmd.ler(resto.sliced(cmd.prefixo.size()));
                if (!lido)
                    break;
                d.texto += lido->nome;
                i += cmd.prefixo.size() + lido->consumidos;
                achou = true;
                break;
            }
            if (!achou) {
                d.erro = QStringLiteral("sequência desconhecida no byte %1: %2")
                             .arg(i)
                             .arg(QString::fromLatin1(bytes.mid(i, 8).toHex(' ')));
                return d;
            }
        }
    }
    return d;
}

} // namespace quelvo::test
