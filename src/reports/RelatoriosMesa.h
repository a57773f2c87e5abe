#pragma once

#include "RelPadrao.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace quelvo {

class TDMTULMA;

// The table reports: sold documents (receipt number set), not cancelled,
// with at least one occupant, and their non-cancelled items, whatever the
// document's kind or store.
//
// Clients are counted once per document: a table of 4 with 10 items is 4
// clients. The ticket is the amount divided by those clients.
class RelatoriosMesa
{
public:
    RelatoriosMesa(TDMTULMA &dm, QString empresa, QDateTime impressoEm);

    // Per day and table: DATA, MESA, OCUPANTES, TOTAL (cents) and TK_MEDIO
    // (TOTAL / OCUPANTES in cents, rounded half away from zero).
    TabelaDados TicketMedio(qint64 mesaIni, qint64 mesaFin, const QDate &dataIni, const QDate &dataFin) const;
    RelatorioBandas RelatorioTicketMedio() const;

    // One product per day: DATA, COD_PROD, DESCRICAO, OCORRENCIA_PROD (item
    // lines), QTDE and TOTCLIENTE (clients of the documents that ordered it).
    TabelaDados AnaliseProduto(qint64 produto, const QDate &dataIni, const QDate &dataFin) const;
    RelatorioBandas RelatorioAnaliseProduto() const;

    // The active product of that code: its description, or none.
    static std::optional<QString> ProdutoAtivo(TDMTULMA &dm, qint64 produto);
    // Active products whose description begins with the text (every active
    // product when it is empty): COD_PROD, DESCRICAO.
    static TabelaDados PesquisaProdutos(TDMTULMA &dm, const QString &texto);

    // The overall ticket of a result: its summed TOTAL over its summed
    // OCUPANTES, "0.00"; 0,00 without clients.
    static QString TicketGeral(const Contexto &c);

private:
    TDMTULMA &m_dm;
    QString m_empresa;
    QDateTime m_impressoEm;
};

} // namespace quelvo
