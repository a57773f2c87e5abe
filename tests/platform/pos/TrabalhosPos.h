#pragma once

#include "ImpressoraPos.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quelvo::test {

// The receipt the golden files hold: accents, bold, centre, a product name
// from the database that looks like a tag, a QR code, the feed lines and the
// cut the print service appends.
inline QString cupomExemplo()
{
    using quelvo::pos::escapar;
    const QStringList linhas{
        QStringLiteral("</ce><n>PADARIA SÃO JOÃO</n>"),
        QStringLiteral("Conferência da comanda 12"),
        QStringLiteral("</ae>Pão de queijo          2 x 4,50"),
        escapar(QStringLiteral("Açaí & maçã <n> ÇÃÕÉÍÓÚ")),
        QString(),
        QStringLiteral("</ce><qrcode>https://exemplo.com.br/c?id=12&n=1</qrcode>"),
        QStringLiteral("</ae>Total: R$ 9,00"),
        QString(),
        QString(),
        QStringLiteral("</corte>"),
    };
    return linhas.join(QStringLiteral("\r\n"));
}

struct Golden
{
    const char *arquivo;
    quelvo::pos::Modelo modelo;
    quelvo::pos::TipoCorte corte;
};

inline QList<Golden> goldens()
{
    using quelvo::pos::Modelo;
    using quelvo::pos::TipoCorte;
    return {
        {"epson_parcial.bin", Modelo::EscPosEpson, TipoCorte::Parcial},
        {"epson_total.bin", Modelo::EscPosEpson, TipoCorte::Total},
        {"bematech_parcial.bin", Modelo::EscBematech, TipoCorte::Parcial},
        {"bematech_total.bin", Modelo::EscBematech, TipoCorte::Total},
        {"daruma_parcial.bin", Modelo::EscDaruma, TipoCorte::Parcial},
        {"gertec_parcial.bin", Modelo::EscGPrinter, TipoCorte::Parcial},
    };
}

// The settings the print service uses (40 columns, 5 lines between receipts,
// spacing 20, QR module 4, level L).
inline quelvo::pos::ConfiguracaoPos configuracaoExemplo(quelvo::pos::Modelo modelo,
                                                        quelvo::pos::TipoCorte corte)
{
    quelvo::pos::ConfiguracaoPos c;
    c.modelo = modelo;
    c.corte = corte;
    return c;
}

} // namespace quelvo::test
