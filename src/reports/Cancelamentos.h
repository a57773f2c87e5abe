#pragma once

#include "RelPadrao.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quelvo {

class TDMTULMA;

// The cancellations report: whole cancelled comandas ("Por Comandas", the
// total of all their items) or items cancelled one by one ("Por Itens"), in
// a period on the document's date and a range of comanda numbers; totals
// per day, per comanda (items) and for the whole period.
class Cancelamentos
{
public:
    enum class Tipo
    {
        PorComandas,
        PorItens
    };

    Cancelamentos(TDMTULMA &dm, QString empresa, QDateTime impressoEm);

    // The highest comanda number ever registered, or none.
    std::optional<qint64> MaiorComanda() const;
    TabelaDados Consulta(Tipo tipo, const QDate &inicial, const QDate &final, qint64 cmdIni,
                         qint64 cmdFim) const;
    // filtro: the line under the title. "Por Itens" prints the store's
    // RAZAO_SOCIAL (razaoSocial) where "Por Comandas" prints the station's name.
    RelatorioBandas Relatorio(Tipo tipo, const QString &filtro, const QString &razaoSocial) const;

private:
    TDMTULMA &m_dm;
    QString m_empresa;
    QDateTime m_impressoEm;
};

} // namespace quelvo
