#include "ComandosModelo.h"

#include "Error.h"

#include <algorithm>

namespace quelvo::pos {

namespace {

constexpr char ENQ = 0x05;
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char DC1 = 0x11;
constexpr char DC3 = 0x13;
constexpr quint8 XON = 0x11;
constexpr quint8 XOFF = 0x13;

QByteArray bytes(std::initializer_list<int> lista)
{
    QByteArray b;
    b.reserve(int(lista.size()));
    for (int v : lista)
        b.append(char(v));
    return b;
}

void exigirTamanhoQr(const QByteArray &dados, int maximo = MaximoBytesQrCode)
{
    if (dados.size() > maximo)
        throw Error(QStringLiteral("O conteúdo do QR Code tem %1 bytes; o máximo é %2.").arg(dados.size()).arg(maximo));
}

// ESC 3 n: n/180 inch (Epson's unit).
QByteArray espacoEpson(int pontos)
{
    return bytes({ESC, '3', std::clamp(pontos, 0, 255)});
}

// Bematech's own mode: ESC 3 n counts n/144 inch, 18 <= n <= 255.
QByteArray espacoBematech(int pontos)
{
    return bytes({ESC, '3', std::clamp((pontos * 144 + 90) / 180, 18, 255)});
}

// No Daruma reference found gives a line spacing command: the printer keeps
// its own.
QByteArray semEspaco(int)
{
    return {};
}

// Epson GS ( k, symbol type 49 (QR): model 2, module size, error level,
// store the data, print the stored symbol.
QByteArray qrEpson(const QByteArray &dados, int modulo, int nivelErro)
{
    exigirTamanhoQr(dados);
    const int armazenar = int(dados.size()) + 3;
    QByteArray b;
    b += bytes({GS, '(', 'k', 4, 0, '1', 'A', '2', 0});
    b += bytes({GS, '(', 'k', 3, 0, '1', 'C', modulo});
    b += bytes({GS, '(', 'k', 3, 0, '1', 'E', '0' + nivelErro});
    b += bytes({GS, '(', 'k', armazenar & 0xFF, armazenar >> 8, '1', 'P', '0'});
    b += dados;
    b += bytes({GS, '(', 'k', 3, 0, '1', 'Q', '0'});
    return b;
}

// Bematech GS k Q: error level, module size, version 0 (the printer picks the
// smallest that fits), encoding 1 (8-bit bytes), then a 16-bit length and the
// data.
QByteArray qrBematech(const QByteArray &dados, int modulo, int nivelErro)
{
    exigirTamanhoQr(dados);
    const int n = int(dados.size());
    QByteArray b = bytes({GS, 'k', 'Q', nivelErro, modulo, 0, 1, n & 0xFF, n >> 8});
    b += dados;
    return b;
}

// Daruma ESC 0x81: a 16-bit length that counts the data plus the two bytes
// that follow it (module width 4 to 7, error level 'M', 'Q' or 'H'; the
// printer has no level L, so L prints as M); the length is at most 402.
QByteArray qrDaruma(const QByteArray &dados, int modulo, int nivelErro)
{
    exigirTamanhoQr(dados, MaximoBytesQrCodeDaruma);
    static constexpr char niveis[] = {'M', 'M', 'Q', 'H'};
    const int n = int(dados.size()) + 2;
    QByteArray b = bytes({ESC, 0x81, n & 0xFF, n >> 8, std::clamp(modulo, 4, 7), niveis[nivelErro]});
    b += dados;
    return b;
}

// ESC/POS barcodes: GS h (height in dots, 1..255), GS w (narrow bar width,
// 2..6 dots), GS H (text: 0 none, 2 below), then GS k 4 (Code 39) with the
// data ended by NUL.
QByteArray code39EscPos(const QByteArray &dados, int altura, int largura, bool mostrarTexto)
{
    QByteArray b;
    b += bytes({GS, 'h', std::clamp(altura, 1, 255)});
    b += bytes({GS, 'w', std::clamp(largura, 2, 6)});
    b += bytes({GS, 'H', mostrarTexto ? 2 : 0});
    b += bytes({GS, 'k', 4});
    b += dados;
    b += char(0);
    return b;
}

// Bematech's own mode takes the same commands with narrower widths: GS w 2
// (normal), 3 (double), 4 (quadruple).
QByteArray code39Bematech(const QByteArray &dados, int altura, int largura, bool mostrarTexto)
{
    return code39EscPos(dados, altura, std::clamp(largura, 2, 4), mostrarTexto);
}

// Daruma ESC b: type 6 (Code 39), narrow bar width (2..5), height in dots
// (50..200), text below (1) or not (0), the data ended by NUL.
QByteArray code39Daruma(const QByteArray &dados, int altura, int largura, bool mostrarTexto)
{
    QByteArray b = bytes({ESC, 'b', 6, std::clamp(largura, 2, 5), std::clamp(altura, 50, 200), mostrarTexto ? 1 : 0});
    b += dados;
    b += char(0);
    return b;
}

// Epson ESC/POS: every status byte has fixed bits that tell whose it is.
// GS r answers 0xx0xxxx; DLE EOT 0xx1xx10 (bit 3: offline); an automatic
// status, when the printer has it on, is four bytes from a first 0xx1xx00,
// XOFF not counted; XON and XOFF themselves may come in between.
LeituraStatus lerStatusEpson(QByteArrayView recebidos)
{
    LeituraStatus s;
    int restoAutomatico = 0;
    for (const char c : recebidos) {
        const auto b = quint8(c);
        if (b == XON || b == XOFF)
            continue;
        if (restoAutomatico > 0) {
            --restoAutomatico;
        } else if ((b & 0x93) == 0x10) {
            restoAutomatico = 3;
        } else if ((b & 0x93) == 0x12) {
            ++s.sinaisDeVida;
            s.foraDeLinha = (b & 0x08) != 0;
        } else if ((b & 0x90) == 0x00) {
            s.resposta = QByteArray(1, c);
            return s;
        }
    }
    return s;
}

// Bematech GS F8h 1 (extended status): five bytes, 1xxxxx00, xxxx0xx1,
// 1xx1xx00, 1x01x0x1, 0xxxxxxx. Bytes before a group that fits are skipped.
LeituraStatus lerStatusBematech(QByteArrayView recebidos)
{
    static constexpr quint8 mascara[] = {0x83, 0x09, 0x93, 0xBB, 0x80};
    static constexpr quint8 valor[] = {0x80, 0x01, 0x90, 0x91, 0x00};
    LeituraStatus s;
    for (qsizetype i = 0; i + 5 <= recebidos.size(); ++i) {
        bool confere = true;
        for (int j = 0; j < 5 && confere; ++j)
            confere = (quint8(recebidos[i + j]) & mascara[j]) == valor[j];
        if (confere) {
            s.resposta = recebidos.sliced(i, 5).toByteArray();
            break;
        }
    }
    return s;
}

// Daruma ENQ: one byte, whatever it holds.
LeituraStatus lerStatusDaruma(QByteArrayView recebidos)
{
    LeituraStatus s;
    if (!recebidos.isEmpty())
        s.resposta = recebidos.first(1).toByteArray();
    return s;
}

// Epson ESC/POS. ESC t 2 selects code page 850. The cuts are GS V 0 (full)
// and GS V 1 (partial), which cut where the paper stands: the feed lines of
// the tag </corte> bring the last printed line past the blade first.
// GS r 1 (paper sensor status) waits its turn behind the job; DLE EOT 1
// (printer status) is answered the moment it arrives.
const ComandosModelo epson{
    .inicializar = bytes({ESC, '@'}),
    .paginaCodigo850 = bytes({ESC, 't', 2}),
    .espacoEntreLinhas = espacoEpson,
    .negritoLiga = bytes({ESC, 'E', 1}),
    .negritoDesliga = bytes({ESC, 'E', 0}),
    .alinharCentro = bytes({ESC, 'a', 1}),
    .alinharEsquerda = bytes({ESC, 'a', 0}),
    .corteTotal = bytes({GS, 'V', 0}),
    .corteParcial = bytes({GS, 'V', 1}),
    .qrCode = qrEpson,
    .code39 = code39EscPos,
    .pedidoStatus = bytes({GS, 'r', 1}),
    .pedidoVida = bytes({DLE, EOT, 1}),
    .lerStatus = lerStatusEpson,
};

// Bematech ESC/Bema (its own command mode): the character table through
// ESC t (2 = code page 850, also its default), line spacing ESC 3 in 1/144
// inch, bold ESC E / ESC F, full cut ESC w, partial cut ESC m. Status by GS F8h 1, the extended status
// the maker has applications read after each block they print; its manual
// does not say whether the printer answers it in turn, so an answer only
// tells that the printer is there and reading. No separate real-time request.
const ComandosModelo bematech{
    .inicializar = bytes({ESC, '@'}),
    .paginaCodigo850 = bytes({ESC, 't', 2}),
    .espacoEntreLinhas = espacoBematech,
    .negritoLiga = bytes({ESC, 'E'}),
    .negritoDesliga = bytes({ESC, 'F'}),
    .alinharCentro = bytes({ESC, 'a', 1}),
    .alinharEsquerda = bytes({ESC, 'a', 0}),
    .corteTotal = bytes({ESC, 'w'}),
    .corteParcial = bytes({ESC, 'm'}),
    .qrCode = qrBematech,
    .code39 = code39Bematech,
    .pedidoStatus = bytes({GS, 0xF8, '1'}),
    .pedidoVida = {},
    .lerStatus = lerStatusBematech,
};

// Daruma: its public reference (DR700) lists ISO 8859-1 as its only
// character table, so text goes in ISO 8859-1 and no table is selected;
// bold DC1 / DC3 (its "modo enfatizado"); no line spacing command; alignment
// ESC j n; the guillotine knows one cut, ESC m, used for both settings.
const ComandosModelo daruma{
    .inicializar = bytes({ESC, '@'}),
    .paginaCodigo850 = {},
    .textoLatin1 = true,
    .espacoEntreLinhas = semEspaco,
    .negritoLiga = bytes({DC1}),
    .negritoDesliga = bytes({DC3}),
    .alinharCentro = bytes({ESC, 'j', 1}),
    .alinharEsquerda = bytes({ESC, 'j', 0}),
    .corteTotal = bytes({ESC, 'm'}),
    .corteParcial = bytes({ESC, 'm'}),
    .qrCode = qrDaruma,
    .code39 = code39Daruma,
    .pedidoStatus = bytes({ENQ}),
    .pedidoVida = {},
    .lerStatus = lerStatusDaruma,
};

} // namespace

const ComandosModelo &comandosDoModelo(Modelo modelo)
{
    switch (modelo) {
    case Modelo::EscBematech:
        return bematech;
    case Modelo::EscDaruma:
        return daruma;
    case Modelo::EscGPrinter: // Gertec printers speak Epson ESC/POS
    case Modelo::EscPosEpson:
        break;
    }
    return epson;
}

} // namespace quelvo::pos
