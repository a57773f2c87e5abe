#pragma once

#include "KitProdutos.h"
#include "RelatorioBandas.h"
#include "TabelaDados.h"

#include <QLocale>
#include <QPagedPaintDevice>

#include <functional>
#include <memory>

namespace quelvo {

// Kit labels: the number, name, date, items and total of a kit with the
// Code 39 barcode of "C" + the number in six digits. Two layouts by
// [KIT] MODELO: "DARUMA" draws the label line by line on a character grid;
// any other model prints the report layout (ImprimeKitBematech).
class EtiquetasKit
{
public:
    // espera: the pause after each label, in seconds ([KIT]
    // Intervalo_impressao).
    using Espera = std::function<void(int segundos)>;
    using Dispositivo = std::function<std::unique_ptr<QPagedPaintDevice>()>;

    EtiquetasKit(TConfigAtendimento config, QLocale locale, Espera espera);

    // The barcode's text: "C" + the number, at least six digits.
    static QString TextoBarras(int numComanda);
    // The item's quantity as labels and tickets show it.
    QString TextoQuantidade(const Valor &q) const;
    // A description as the report label takes it: its first 50 characters
    // without accents, in lines of at most 32 characters broken at blanks.
    static QStringList LinhasDescricao(const QString &descricao);

    // One label on the device (a print job of its own), then the pause.
    // False when the device refused. Throws quelvo::Error "Problemas ao
    // realizar impressão " + why from the report layout.
    bool ImprimeKitDaruma(QPagedPaintDevice &dispositivo, const EtiquetaKit &kit);
    bool ImprimeKitBematech(QPagedPaintDevice &dispositivo, const EtiquetaKit &kit);
    // copias labels of the model configured, each on a new device.
    void Imprime(const Dispositivo &novoDispositivo, const EtiquetaKit &kit, int copias);

    // The report layout and its rows (one per item).
    RelatorioBandas LayoutBematech(const EtiquetaKit &kit) const;
    TabelaDados DadosBematech(const EtiquetaKit &kit) const;

private:
    TConfigAtendimento m_config;
    QLocale m_locale;
    Espera m_espera;
};

} // namespace quelvo
