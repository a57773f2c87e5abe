#include "QrCodeImagem.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace quelvo::pos {

bool dadosQrCodeEmUtf8(const QString &texto)
{
    return std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() > 0xFF; });
}

QByteArray dadosQrCode(const QString &texto)
{
    return dadosQrCodeEmUtf8(texto) ? texto.toUtf8() : texto.toLatin1();
}

QImage imagemQrCode(const QString &texto, int modulo)
{
    const QByteArray dados = dadosQrCode(texto);
    if (dados.isEmpty())
        return {};
    struct Liberar
    {
        void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
    };
    const std::unique_ptr<zint_symbol, Liberar> simbolo(ZBarcode_Create());
    if (!simbolo)
        return {};
    simbolo->symbology = BARCODE_QRCODE;
    simbolo->input_mode = DATA_MODE;
    if (dadosQrCodeEmUtf8(texto))
        simbolo->eci = 26;
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(dados.constData()),
                        int(dados.size())) >= ZINT_ERROR)
        return {};

    // The module grid: one bit per module, eight modules a byte, lowest bit
    // first.
    const auto escuro = [&](int linha, int coluna) {
        return (simbolo->encoded_data[linha][coluna >> 3] >> (coluna & 7)) & 1;
    };
    const int largura = simbolo->width;
    const int altura = simbolo->rows;
    const int m = std::max(modulo, 1);
    constexpr int zonaQuieta = 4;
    QImage imagem((largura + 2 * zonaQuieta) * m, (altura + 2 * zonaQuieta) * m, QImage::Format_Mono);
    imagem.setColor(0, qRgb(255, 255, 255));
    imagem.setColor(1, qRgb(0, 0, 0));
    imagem.fill(0);
    for (int y = 0; y < altura; ++y) {
        for (int x = 0; x < largura; ++x) {
            if (!escuro(y, x))
                continue;
            for (int dy = 0; dy < m; ++dy)
                for (int dx = 0; dx < m; ++dx)
                    imagem.setPixel((x + zonaQuieta) * m + dx, (y + zonaQuieta) * m + dy, 1);
        }
    }
    return imagem;
}

} // namespace quelvo::pos
