#include "Code39Imagem.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace quelvo::pos {

bool textoCode39Valido(const QString &texto)
{
    static const QString simbolos = QStringLiteral(" -.$/+%");
    return !texto.isEmpty() && std::all_of(texto.cbegin(), texto.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || simbolos.contains(c);
    });
}

QImage imagemCode39(const QString &texto, int modulo, int altura)
{
    if (!textoCode39Valido(texto))
        return {};
    struct Liberar
    {
        void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
    };
    const std::unique_ptr<zint_symbol, Liberar> simbolo(ZBarcode_Create());
    if (!simbolo)
        return {};
    simbolo->symbology = BARCODE_CODE39;
    const QByteArray dados = texto.toLatin1();
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(dados.constData()),
                        int(dados.size())) >= ZINT_ERROR)
        return {};

    // One row of modules, eight to a byte, lowest bit first.
    const auto escuro = [&](int coluna) { return (simbolo->encoded_data[0][coluna >> 3] >> (coluna & 7)) & 1; };
    const int m = std::max(modulo, 1);
    const int h = std::max(altura, 1);
    constexpr int zonaQuieta = 10;
    const int largura = simbolo->width;
    QImage imagem((largura + 2 * zonaQuieta) * m, h, QImage::Format_Mono);
    imagem.setColor(0, qRgb(255, 255, 255));
    imagem.setColor(1, qRgb(0, 0, 0));
    imagem.fill(0);
    for (int x = 0; x < largura; ++x) {
        if (!escuro(x))
            continue;
        for (int y = 0; y < h; ++y)
            for (int dx = 0; dx < m; ++dx)
                imagem.setPixel((x + zonaQuieta) * m + dx, y, 1);
    }
    return imagem;
}

} // namespace quelvo::pos
