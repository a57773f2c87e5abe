#include "ProdutividadeFuncionario.h"

#include "PaginaPadrao.h"
#include "uDMTULMA.h"

namespace quelvo {

ProdutividadeFuncionario::ProdutividadeFuncionario(TDMTULMA &dm, QString empresa, QDateTime impressoEm)
    : m_dm(dm), m_empresa(std::move(empresa)), m_impressoEm(std::move(impressoEm))
{
}

TabelaDados ProdutividadeFuncionario::Consulta(int codLoja, qint64 funcIni, qint64 funcFin, const QDate &dataIni,
                                               const QDate &dataFin) const
{
    // One pass over the period's items of the store: the live ones (with
    // their header) and the cancelled ones per seller; sellers without a
    // live item have no row. The name is looked up rather than joined: an
    // employee kept in more than one store would count every item once per
    // store.
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral(
            "SELECT R.COD_VEND, (SELECT MIN(F.NOME) FROM FUNCIONARIO F WHERE F.COD_FUNC = R.COD_VEND) AS NOME, "
            "R.QUANT_TOTAL, R.QUANT_CANCEL FROM "
            "(SELECT CI.COD_VEND, "
            "SUM(CASE WHEN COALESCE(CI.CHK_CANCELADO, 'F') = 'F' AND CN.DOCUMENTO IS NOT NULL THEN 1 ELSE 0 END) "
            "AS QUANT_TOTAL, SUM(CASE WHEN CI.CHK_CANCELADO = 'T' THEN 1 ELSE 0 END) AS QUANT_CANCEL "
            "FROM CMD_ITEM CI LEFT JOIN CMD_NOTA CN ON CN.DOCUMENTO = CI.DOCUMENTO "
            "WHERE CI.COD_LOJA = ? AND CI.DATA >= ? AND CI.DATA < ? AND CI.COD_VEND BETWEEN ? AND ? "
            "GROUP BY CI.COD_VEND) R "
            "WHERE R.QUANT_TOTAL > 0 AND EXISTS (SELECT 1 FROM FUNCIONARIO F WHERE F.COD_FUNC = R.COD_VEND) "
            "ORDER BY R.COD_VEND"),
        {codLoja, InicioDoDia(dataIni), InicioDoDia(dataFin.addDays(1)), funcIni, funcFin});
    TabelaDados t = TabelaDados::de(q);
    t.adicionarColuna(
        QStringLiteral("PercCancel"),
        [](const TabelaDados &d, int i) {
            const qint64 total = d.valor(i, QStringLiteral("QUANT_TOTAL")).toLongLong();
            const qint64 cancel = d.valor(i, QStringLiteral("QUANT_CANCEL")).toLongLong();
            return QVariant(double(cancel) * 100.0 / double(total));
        },
        Formato::Milhar3);
    t.definir(QStringLiteral("COD_VEND"), QStringLiteral("Funcionário"), Formato::Inteiro);
    t.definir(QStringLiteral("NOME"), QStringLiteral("Nome"));
    t.definir(QStringLiteral("QUANT_TOTAL"), QStringLiteral("Total de Itens"), Formato::Inteiro);
    t.definir(QStringLiteral("QUANT_CANCEL"), QStringLiteral("Total Cancelado"), Formato::Inteiro);
    t.definir(QStringLiteral("PercCancel"), QStringLiteral("Total Cancelado(%)"), Formato::Milhar3);
    return t;
}

RelatorioBandas ProdutividadeFuncionario::Relatorio() const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Relatório de Produtividade por Funcionário");
    PaginaPadrao p;
    p.empresa = [e = m_empresa](const Contexto &) { return e; };
    p.titulo = r.titulo;
    p.impressoEm = m_impressoEm;
    const auto C = Qt::AlignHCenter;
    p.legendas = {{0, 100, QStringLiteral("Funcionário")},
                  {100, 30, QStringLiteral("Total de Itens"), C},
                  {132, 30, QStringLiteral("Total Cancelado"), C},
                  {164, 30, QStringLiteral("Cancelado (%)"), C}};
    p.aplicar(r);
    const QFont f = fonteArial(8);
    Banda &d = r.detalhe;
    d = Banda(4.5);
    d.campo(0, 0, 14, 4.5, QStringLiteral("COD_VEND"), f, Qt::AlignRight);
    d.campo(17, 0, 81, 4.5, QStringLiteral("NOME"), f);
    d.campo(100, 0, 30, 4.5, QStringLiteral("QUANT_TOTAL"), f, C);
    d.campo(132, 0, 30, 4.5, QStringLiteral("QUANT_CANCEL"), f, C);
    d.campo(164, 0, 30, 4.5, QStringLiteral("PercCancel"), f, C);
    return r;
}

} // namespace quelvo
