#pragma once

#include "RelPadrao.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace quelvo {

class TDMTULMA;

// The comanda tracking report: every document opened under one comanda
// number in a period (on the document's date, both ends included), each
// with its items in every state, by document number.
class RastreamentoComanda
{
public:
    RastreamentoComanda(TDMTULMA &dm, QString empresa, QDateTime impressoEm);

    TabelaDados Consulta(qint64 comanda, const QDate &inicial, const QDate &final) const;
    // The landscape page report; the period line shows the two texts typed.
    RelatorioBandas Relatorio(const QString &inicial, const QString &final) const;

private:
    TDMTULMA &m_dm;
    QString m_empresa;
    QDateTime m_impressoEm;
};

// "SIM" for a flag "T", "NÃO" otherwise (null included).
QString SimNao(const QVariant &flag);

} // namespace quelvo
