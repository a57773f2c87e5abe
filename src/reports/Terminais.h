#pragma once

#include "Orcamentos.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace quelvo {

class TDMTULMA;

// The station report: the items each station registered on comandas in a
// period, for a range of sellers and of stations, by the comanda's state;
// every item grouped by date and station (analytic) or one line per
// comanda and station (synthetic).
class Terminais
{
public:
    enum class Listar
    {
        Analitico,
        Sintetico
    };
    enum class Ordem
    {
        Hora,
        Comanda
    };
    using Filtrar = Orcamentos::Filtrar;
    struct Filtro
    {
        Listar listar = Listar::Analitico;
        Ordem ordem = Ordem::Hora;
        Filtrar filtrar = Filtrar::BaixadosAbertos;
        qint64 funcIni = 1;
        qint64 funcFin = 9999;
        qint64 termIni = 0;
        qint64 termFin = 99999;
        // The station lower bound as typed: exactly "0" takes the items
        // without a station too.
        QString textoTermIni = QStringLiteral("0");
        QDate dataIni;
        QDate dataFin;
    };

    Terminais(TDMTULMA &dm, QDateTime impressoEm);

    TabelaDados Consulta(const Filtro &f) const;
    RelatorioBandas Relatorio(const Filtro &f) const;

    // Per station, in the order of the rows: its code and name, the lines
    // and the amount; what the window's chart draws.
    struct PorTerminal
    {
        QString terminal;
        qint64 registros = 0;
        Valor total;
    };
    static QList<PorTerminal> Totais(const TabelaDados &linhas);

private:
    TDMTULMA &m_dm;
    QDateTime m_impressoEm;
};

} // namespace quelvo
