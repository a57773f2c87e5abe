#include "ObservacaoComanda.h"

#include "Schema.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

int ObservacaoComanda::TamanhoMaximo() { return schema::tamanho(QStringLiteral("CMD_ITEM"), QStringLiteral("OBS")); }

QString ObservacaoComanda::textoObservacao(TDMTULMA &dm, int codObs)
{
    ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT OBSERVACAO FROM CMD_OBS WHERE COD_OBS = ?"), {codObs});
    return q.next() ? q.value(0).toString() : QString();
}

ResultadoPesquisa ObservacaoComanda::PesquisaLista(TDMTULMA &dm, const QString &tabela, const QString &campo,
                                                   const QString &edPesquisa)
{
    PesquisaRegistros::Pedido pedido;
    pedido.tabela = tabela;
    pedido.coluna = campo;
    pedido.texto = edPesquisa;
    pedido.filtrar = !edPesquisa.isEmpty();
    pedido.contem = false;
    return PesquisaRegistros::pesquisar(dm, pedido);
}

std::optional<QString> ObservacaoComanda::textoAoConfirmar(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    return texto;
}

} // namespace quelvo
