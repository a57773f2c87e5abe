#include "PesquisaRegistros.h"

#include "Dialect.h"
#include "Error.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quelvo {

bool PesquisaRegistros::identificadorSimples(const QString &nome)
{
    if (nome.isEmpty() || nome.at(0).isDigit())
        return false;
    for (QChar c : nome) {
        const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

QString PesquisaRegistros::textoNadaEncontrado(const QString &texto)
{
    return QStringLiteral("Informação.!\rNenhum registro encontrado com [ %1 ]").arg(texto);
}

ResultadoPesquisa PesquisaRegistros::pesquisar(TDMTULMA &dm, const Pedido &pedido)
{
    // Names come from the windows' code, never from what a person typed.
    Q_ASSERT(identificadorSimples(pedido.tabela));
    Q_ASSERT(!pedido.filtrar || identificadorSimples(pedido.coluna));
    if (!identificadorSimples(pedido.tabela) || (pedido.filtrar && !identificadorSimples(pedido.coluna)))
        throw Error(QStringLiteral("Pesquisa: nome inválido de tabela ou coluna"));

    QStringList condicoes;
    QVariantList binds;
    if (pedido.loja) {
        condicoes << QStringLiteral("COD_LOJA = ?");
        binds << *pedido.loja;
    }
    if (pedido.filtrar) {
        const QString texto = Dialect::escapeLike(pedido.texto.toUpper());
        condicoes << dm.dialect().foldCase(pedido.coluna) + QStringLiteral(" LIKE ?") + Dialect::likeEscape();
        binds << (pedido.contem ? QLatin1Char('%') + texto + QLatin1Char('%') : texto + QLatin1Char('%'));
    }
    QString sql = QStringLiteral("SELECT * FROM ") + pedido.tabela;
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));

    ResultadoSql q = dm.ExecutaSQL_2(sql, binds);
    return ResultadoPesquisa::ler(q);
}

ResultadoPesquisa ResultadoPesquisa::ler(ResultadoSql &q)
{
    ResultadoPesquisa r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.colunas << rec.fieldName(i).toUpper();
    while (q.next()) {
        QVariantList linha;
        linha.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            linha << q.value(i);
        r.linhas << linha;
    }
    return r;
}

} // namespace quelvo
