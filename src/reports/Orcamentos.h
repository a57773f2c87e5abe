#pragma once

#include "RelPadrao.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace quelvo {

class TDMTULMA;

// The quotes report: the quotes (documents 'D') of a period, a range of
// sellers and a range of customers, by state, grouped by comanda, seller or
// customer, every item (analytic) or one line per quote (synthetic).
class Orcamentos
{
public:
    enum class Agrupar
    {
        PorComanda,
        PorFuncionario,
        PorCliente
    };
    enum class Listar
    {
        Analitico,
        Sintetico
    };
    enum class Filtrar
    {
        BaixadosAbertos,
        ApenasAbertos,
        ApenasBaixados,
        Cancelados
    };

    struct Filtro
    {
        Agrupar agrupar = Agrupar::PorComanda;
        Listar listar = Listar::Analitico;
        Filtrar filtrar = Filtrar::BaixadosAbertos;
        qint64 funcIni = 1;
        qint64 funcFin = 9999;
        qint64 cliIni = 0;
        qint64 cliFin = 99999;
        // The customer lower bound as typed: exactly "0" takes the quotes
        // without a customer too.
        QString textoCliIni = QStringLiteral("0");
        QDate dataIni;
        QDate dataFin;
    };

    Orcamentos(TDMTULMA &dm, QDateTime impressoEm);

    TabelaDados Consulta(const Filtro &f) const;
    // The report of the grouping and the form chosen.
    RelatorioBandas Relatorio(const Filtro &f) const;

    // The WHERE of a state filter over CMD_NOTA CN and CMD_ITEM CI; with
    // "Cancelados" the rows whose CN or CI (canceladoEm) is cancelled.
    static QString CondicaoEstado(Filtrar filtrar, const QString &canceladoEm);

    // The search of the panel: active sellers (or customers) of the store
    // whose name begins with the text (already in capitals); every one when
    // it is empty. Columns COD_FUNC and NOME.
    static TabelaDados Pesquisa(TDMTULMA &dm, int codLoja, bool clientes, const QString &texto);

private:
    TDMTULMA &m_dm;
    QDateTime m_impressoEm;
};

} // namespace quelvo
