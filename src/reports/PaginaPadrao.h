#pragma once

#include "RelatorioBandas.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace quelvo {

// The maker's web address in the report footers.
inline const QString EnderecoWebFabricante = QStringLiteral("www.zelto.com.br");

// A column caption of the standard page, placed in mm from the left margin.
struct Legenda
{
    double x;
    double largura;
    QString texto;
    Qt::Alignment alinhamento = Qt::AlignLeft;
};

// The standard report page every report starts from.
//
// Header: the store's name (Arial 8, centred across the page) on top, the
// title below it (Arial 10 bold, centred), "Pag." and the page number at the
// right (Arial 10), a rule; optionally a line under the title (a period, a
// filter); then the column captions between two rules.
//
// Footer: a rule; the print date and time "dd/mm/yy hh:nn" at the left
// (Arial 8, centred in its box), the maker's web address in the middle
// (Arial 8, blue, underlined; left out where a report prints none) and the
// family mark "Zelto" at the right (Arial 8 bold).
struct PaginaPadrao
{
    TextoDe empresa; // the store-name label, worked out for every page
    QString titulo;
    QList<TextoDe> linhasTitulo; // lines under the title (a period, a filter)
    QString rotuloPagina = QStringLiteral("Pag.");
    QList<Legenda> legendas;
    QFont fonteLegendas = fonteArial(8, true);
    QDateTime impressoEm;
    bool enderecoWeb = true;

    // Puts the header and footer bands into the report.
    void aplicar(RelatorioBandas &relatorio) const;
};

// The print date and time of the footers: "dd/mm/yy hh:nn".
QString TextoImpressoEm(const QDateTime &quando);

} // namespace quelvo
