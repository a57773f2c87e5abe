#include "ComandosModelo.h"

#include "Error.h"

namespace quelvo::pos {

namespace {

constexpr char ENQ = 0x05;
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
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

void exigirTamanhoQr(const QByteArray &dados)
{
    if (dados.size() > MaximoBytesQrCode)
        throw Error(QStringLiteral("O conteúdo do QR Code tem %1 bytes; o máximo é %2.")
                        .arg(dados.size())
                        .arg(MaximoBytesQrCode));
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
// that follow it (module width, error level as the letter L, M, Q or H).
QByteArray qrDaruma(const QByteArray &dados, int modulo, int nivelErro)
{
    exigirTamanhoQr(dados);
    static constexpr char niveis[] = {'L', 'M', 'Q', 'H'};
    const int n = int(dados.size()) + 2;
    QByteArray b = bytes({ESC, 0x81, n & 0xFF, n >> 8, modulo, niveis[nivelErro]});
    b += dados;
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
    .espacoEntreLinhas = bytes({ESC, '3'}),
    .negritoLiga = bytes({ESC, 'E', 1}),
    .negritoDesliga = bytes({ESC, 'E', 0}),
    .alinharCentro = bytes({ESC, 'a', 1}),
    .alinharEsquerda = bytes({ESC, 'a', 0}),
    .corteTotal = bytes({GS, 'V', 0}),
    .corteParcial = bytes({GS, 'V', 1}),
    .qrCode = qrEpson,
    .pedidoStatus = bytes({GS, 'r', 1}),
    .pedidoVida = bytes({DLE, EOT, 1}),
    .lerStatus = lerStatusEpson,
};

// Bematech ESC/Bema: code page through GS t (2 = 850), bold ESC E / ESC F,
// full cut ESC w, partial cut ESC m. Status by GS F8h 1, the extended status
// the maker has applications read after each block they print; its manual
// does not say whether the printer answers it in turn, so an answer only
// tells that the printer is there and reading. No separate real-time request.
const ComandosModelo bematech{
    .inicializar = bytes({ESC, '@'}),
    .paginaCodigo850 = bytes({GS, 't', 2}),
    .espacoEntreLinhas = bytes({ESC, '3'}),
    .negritoLiga = bytes({ESC, 'E'}),
    .negritoDesliga = bytes({ESC, 'F'}),
    .alinharCentro = bytes({ESC, 'a', 1}),
    .alinharEsquerda = bytes({ESC, 'a', 0}),
    .corteTotal = bytes({ESC, 'w'}),
    .corteParcial = bytes({ESC, 'm'}),
    .qrCode = qrBematech,
    .pedidoStatus = bytes({GS, 0xF8, '1'}),
    .pedidoVida = {},
    .lerStatus = lerStatusBematech,
};

// Daruma: its character table is code page 850 from power-on, so no table is
// selected; alignment ESC j n; the guillotine knows one cut, ESC m, used for
// both settings.
const ComandosModelo daruma{
    .inicializar = bytes({ESC, '@'}),
    .paginaCodigo850 = {},
    .espacoEntreLinhas = bytes({ESC, '3'}),
    .negritoLiga = bytes({ESC, 'E'}),
    .negritoDesliga = bytes({ESC, 'F'}),
    .alinharCentro = bytes({ESC, 'j', 1}),
    .alinharEsquerda = bytes({ESC, 'j', 0}),
    .corteTotal = bytes({ESC, 'm'}),
    .corteParcial = bytes({ESC, 'm'}),
    .qrCode = qrDaruma,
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
