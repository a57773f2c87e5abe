#include "PesquisaLista.h"

#include "Dialect.h"
#include "Error.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quelvo {

ResultadoPesquisa PesquisaLista::pesquisar(TDMTULMA &dm, const Pedido &pedido)
{
    bool nomesValidos = PesquisaRegistros::identificadorSimples(pedido.tabela) &&
                        PesquisaRegistros::identificadorSimples(pedido.campo);
    for (const QString &c : pedido.ordem)
        nomesValidos = nomesValidos && PesquisaRegistros::identificadorSimples(c);
    Q_ASSERT(nomesValidos);
    if (!nomesValidos)
        throw Error(QStringLiteral("Pesquisa: nome inválido de tabela ou coluna"));

    QString sql = QStringLiteral("SELECT * FROM ") + pedido.tabela;
    QVariantList binds;
    if (!pedido.texto.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + dm.dialect().foldCase(pedido.campo) + QStringLiteral(" LIKE ?") +
               Dialect::likeEscape();
        binds << Dialect::escapeLike(pedido.texto.toUpper()) + QLatin1Char('%');
    }
    if (!pedido.ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + pedido.ordem.join(QStringLiteral(", "));

    ResultadoSql q = dm.ExecutaSQL_2(sql, binds);
    return ResultadoPesquisa::ler(q);
}

} // namespace quelvo
