#pragma once

#include "RelPadrao.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace quelvo {

class TDMTULMA;

// The condominium entries: the quotes (documents 'D') of a period charged to
// a range of customers, whose types stand for apartments, by state, in four
// forms (every item; per product by date and apartment; per product by
// apartment and customer; per product over everything).
class Condominio
{
public:
    enum class Listar
    {
        Analitico,
        AnaliticoPorGrupo,
        SinteticoClientes,
        SinteticoProdutos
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
        Listar listar = Listar::Analitico;
        Filtrar filtrar = Filtrar::BaixadosAbertos;
        qint64 cliIni = 0;
        qint64 cliFin = 99999;
        // The customer lower bound as typed: exactly "0" takes the entries
        // without a customer too, whatever the apartments.
        QString textoCliIni = QStringLiteral("0");
        QDate dataIni;
        QDate dataFin;
        QList<int> apartamentos; // the ticked customer types; none is every one
    };

    struct TipoCliente
    {
        int codigo;
        QString descricao;
        // "code-     (description)", as the check list shows it.
        QString legenda() const;
    };

    Condominio(TDMTULMA &dm, QDateTime impressoEm);

    TabelaDados Consulta(const Filtro &f) const;
    RelatorioBandas Relatorio(const Filtro &f) const;

    // The customer types by description.
    static QList<TipoCliente> TiposCliente(TDMTULMA &dm);

private:
    TDMTULMA &m_dm;
    QDateTime m_impressoEm;
};

} // namespace quelvo
