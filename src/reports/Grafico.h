#pragma once

#include "TabelaDados.h"
#include "Terminais.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quelvo {

// What a report window's chart draws: one category per bar group, the
// amounts as bars on the left axis and a count as a line on the right one.
struct DadosGrafico
{
    QString titulo;
    QStringList categorias;
    QString nomeValores; // the bars
    QList<double> valores;
    QString nomeContagem; // the line
    QList<double> contagem;
};

// The average-ticket result per day: amount sold and clients.
DadosGrafico GraficoTicketPorDia(const TabelaDados &ticket);
// The station result per station: amount and lines (items in the analytic
// form, comandas in the synthetic one).
DadosGrafico GraficoTerminais(const TabelaDados &linhas, bool analitico);

} // namespace quelvo
