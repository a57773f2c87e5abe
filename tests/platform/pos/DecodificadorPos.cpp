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

// One parameter byte that must lie in [minimo, maximo].
Leitor comByteEntre(const char *nome, int minimo, int maximo)
{
    return [n = QString::fromLatin1(nome), minimo, maximo](QByteArrayView resto) -> std::optional<Lido> {
        if (resto.isEmpty() || quint8(resto[0]) < minimo || quint8(resto[0]) > maximo)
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

// Daruma ESC 0x81: 16-bit length (data + 2, at most 402), module 4..7,
// level letter M, Q or H, data.
std::optional<Lido> lerQrDaruma(QByteArrayView r)
{
    if (r.size() < 4)
        return std::nullopt;
    const int n = u16(r, 0);
    const qsizetype nivelPos = QByteArrayView("LMQH").indexOf(r[3]);
    if (n < 2 || n > 402 || r.size() < 2 + n || nivelPos < 1 || r[2] < 4 || r[2] > 7)
        return std::nullopt;
    return Lido{QStringLiteral("[QR LEVEL %1][QR MODULE %2][QR DATA %3][QR PRINT]")
                    .arg(nivel(int(nivelPos)))
                    .arg(quint8(r[2]))
                    .arg(QString::fromUtf8(r.sliced(4, n - 2))),
                2 + n};
}

// The characters Code 39 carries, written out apart from the driver.
bool dadosCode39(QByteArrayView d)
{
    if (d.isEmpty())
        return false;
    for (const char c : d)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || QByteArrayView(" -.$/+%").contains(c)))
            return false;
    return true;
}

// GS k 4 (Code 39): the data up to NUL.
std::optional<Lido> lerCode39EscPos(QByteArrayView r)
{
    const qsizetype fim = r.indexOf('\0');
    if (fim < 0 || !dadosCode39(r.first(fim)))
        return std::nullopt;
    return Lido{QStringLiteral("[CODE39 %1]").arg(QString::fromLatin1(r.first(fim))), fim + 1};
}

// Daruma ESC b: type 6 (Code 39), width 2..5, height 50..200, text 0/1, the
// data up to NUL.
std::optional<Lido> lerCode39Daruma(QByteArrayView r)
{
    if (r.size() < 5 || r[0] != 6 || r[1] < 2 || r[1] > 5 || quint8(r[2]) < 50 || quint8(r[2]) > 200 ||
        (r[3] != 0 && r[3] != 1))
        return std::nullopt;
    const QByteArrayView dados = r.sliced(4);
    const qsizetype fim = dados.indexOf('\0');
    if (fim < 0 || !dadosCode39(dados.first(fim)))
        return std::nullopt;
    return Lido{QStringLiteral("[BARCODE WIDTH %1][BARCODE HEIGHT %2][BARCODE TEXT %3][CODE39 %4]")
                    .arg(int(r[1]))
                    .arg(quint8(r[2]))
                    .arg(r[3] ? 2 : 0)
                    .arg(QString::fromLatin1(dados.first(fim))),
                4 + fim + 1};
}

QList<Comando> comandos(Modelo modelo)
{
    constexpr int ENQ = 0x05, DLE = 0x10, EOT = 0x04, DC1 = 0x11, DC3 = 0x13, ESC = 0x1B, GS = 0x1D;
    switch (modelo) {
    case Modelo::EscBematech:
        return {
            {b({ESC, '@'}), fixo("[INIT]")},          {b({ESC, 't', 2}), fixo("[CP850]")},
            {b({ESC, '3'}), comByteEntre("LINE SPACING", 18, 255)}, {b({ESC, 'E'}), fixo("[BOLD ON]")},
            {b({ESC, 'F'}), fixo("[BOLD OFF]")},      {b({ESC, 'a', 1}), fixo("[CENTER]")},
            {b({ESC, 'a', 0}), fixo("[LEFT]")},       {b({ESC, 'w'}), fixo("[CUT FULL]")},
            {b({ESC, 'm'}), fixo("[CUT PARTIAL]")},   {b({GS, 'k', 'Q'}), lerQrBematech},
            {b({GS, 0xF8, '1'}), fixo("[STATUS]")},   {b({GS, 'h'}), comByteEntre("BARCODE HEIGHT", 1, 255)},
            {b({GS, 'w'}), comByteEntre("BARCODE WIDTH", 2, 4)}, {b({GS, 'H'}), comByteEntre("BARCODE TEXT", 0, 3)},
            {b({GS, 'k', 4}), lerCode39EscPos},
        };
    case Modelo::EscDaruma:
        return {
            {b({ESC, '@'}), fixo("[INIT]")},
            {b({DC1}), fixo("[BOLD ON]")},        {b({DC3}), fixo("[BOLD OFF]")},
            {b({ESC, 'j', 1}), fixo("[CENTER]")}, {b({ESC, 'j', 0}), fixo("[LEFT]")},
            {b({ESC, 'm'}), fixo("[CUT]")},       {b({ESC, 0x81}), lerQrDaruma},
            {b({ENQ}), fixo("[STATUS]")},         {b({ESC, 'b'}), lerCode39Daruma},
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
        {b({GS, 'h'}), comByteEntre("BARCODE HEIGHT", 1, 255)}, {b({GS, 'w'}), comByteEntre("BARCODE WIDTH", 2, 6)},
        {b({GS, 'H'}), comByteEntre("BARCODE TEXT", 0, 3)},     {b({GS, 'k', 4}), lerCode39EscPos},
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
        } else if (c >= 0x80 && modelo != Modelo::EscDaruma) {
            d.texto += metade850.at(c - 0x80);
            ++i;
        } else if (c >= 0xA0) {
            // Daruma: ISO 8859-1, whose 0x80-0x9F are controls.
            d.texto += QChar(char16_t(c));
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
