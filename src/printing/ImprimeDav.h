#pragma once

#include "RelPadrao.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quelvo {

class TDMTULMA;

// The quote's auxiliary sales document (DAV): a Letter page that states it
// is no fiscal document, names the shop and the customer (with the address
// block when [IMPRESSAO] ClienteCompleto is on) and lists the open items of
// the quote, cancelled ones marked and left out of the total.
class ImprimeDav
{
public:
    ImprimeDav(TDMTULMA &dm, int codLoja, bool clienteCompleto);

    // Every open item of the open quote with that number, by time and product.
    TabelaDados Consulta(qint64 dav) const;
    RelatorioBandas Relatorio() const;
    // The print operation: the report of the quote, or nothing when it has no
    // open item. Throws quelvo::Error "Erro ao emitir o relatório: " + why.
    std::optional<RelatorioMontado> Imprimir(qint64 dav);

private:
    TDMTULMA &m_dm;
    int m_codLoja;
    bool m_clienteCompleto;
    QString m_razaoSocial;
    QString m_cnpj;
};

} // namespace quelvo
