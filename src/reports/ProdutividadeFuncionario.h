#pragma once

#include "RelPadrao.h"

#include <QDate>
#include <QDateTime>

namespace quelvo {

class TDMTULMA;

// The productivity of the sellers of a code range in a period: the items
// each one registered and not cancelled (QUANT_TOTAL), the items of theirs
// cancelled (QUANT_CANCEL) and the cancelled items per hundred of the
// others (PercCancel). A seller whose every item was cancelled has no row.
class ProdutividadeFuncionario
{
public:
    ProdutividadeFuncionario(TDMTULMA &dm, QString empresa, QDateTime impressoEm);

    TabelaDados Consulta(int codLoja, qint64 funcIni, qint64 funcFin, const QDate &dataIni,
                         const QDate &dataFin) const;
    RelatorioBandas Relatorio() const;

private:
    TDMTULMA &m_dm;
    QString m_empresa;
    QDateTime m_impressoEm;
};

} // namespace quelvo
