#pragma once

#include "RelPadrao.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace quelvo {

class TDMTULMA;

// The kit report: the open kits (documents 'K' and 'T', header and items not
// settled) of a store whose number lies in a range and whose date lies in a
// period. Synthetic: one line per kit with its number of item lines and its
// total; analytic: every item. Cancelled items that are still open count.
class RelKit
{
public:
    struct Filtro
    {
        qint64 docIni = 1;
        qint64 docFin = 99999999;
        int loja = 1;
        QDate dataIni;
        QDate dataFin;
    };

    // empresa: the store name of the page headers.
    RelKit(TDMTULMA &dm, QString empresa, QDateTime impressoEm);

    // NUM_COMANDA, CONTATO, DATA, QTDE_KIT, TOTAL by kit number.
    TabelaDados sqlRelKitSintetico(const Filtro &f) const;
    // NUM_COMANDA, CONTATO, DATA, COD_PROD, DESCRICAO, VLR_QTDE,
    // FLG_UNIDADE_VENDA, VLR_PRECO, VLR_TOTAL by kit number and product.
    TabelaDados sqlRelKitAnalitico(const Filtro &f) const;

    RelatorioBandas ppRelPadrao() const;    // "Relatório Sintético de Kits"
    RelatorioBandas ppRelAnalitico() const; // "Relatório Analítico de Kits"

private:
    TDMTULMA &m_dm;
    QString m_empresa;
    QDateTime m_impressoEm;
};

} // namespace quelvo
