#include "RelKit.h"

#include "PaginaPadrao.h"
#include "uDMTULMA.h"

namespace quelvo {

namespace {

const auto R = Qt::AlignRight;

// The kits of the range, store and period, open header and items.
const QString Condicoes =
    QStringLiteral("WHERE CN.NUM_COMANDA BETWEEN ? AND ? AND CN.COD_LOJA = ? AND CN.DATA >= ? AND CN.DATA < ? "
                   "AND CN.FLG_TIPO_DOC IN ('K', 'T') AND CI.CHK_BAIXA = 'F' AND CN.CHK_BAIXA = 'F' ");

// "R$" and the column's value with two decimals.
TextoDe emReais(const QString &campo)
{
    return [campo](const Contexto &c) { return QStringLiteral("R$") + formatar(c.valor(campo), Formato::Decimal2); };
}

QVariantList binds(const RelKit::Filtro &f)
{
    return {f.docIni, f.docFin, f.loja, InicioDoDia(f.dataIni), InicioDoDia(f.dataFin.addDays(1))};
}

void rotulos(TabelaDados &t)
{
    const struct
    {
        const char *coluna;
        const char *rotulo;
        Formato formato;
    } campos[] = {
        {"NUM_COMANDA", "Cod. Kit", Formato::Inteiro},   {"CONTATO", "Kit", Formato::Texto},
        {"DATA", "Data", Formato::Data},                 {"TOTAL", "Valor", Formato::Decimal2},
        {"QTDE_KIT", "Qtde.", Formato::Inteiro},         {"COD_PROD", "Cod. Prod.", Formato::Inteiro},
        {"DESCRICAO", "Produto", Formato::Texto},        {"VLR_QTDE", "Qtde", Formato::Decimal3},
        {"VLR_PRECO", "Vlr.Produto", Formato::Decimal2}, {"VLR_TOTAL", "Total", Formato::Decimal2},
        {"FLG_UNIDADE_VENDA", "Un.", Formato::Texto},
    };
    for (const auto &c : campos)
        if (t.coluna(QLatin1String(c.coluna)) >= 0)
            t.definir(QLatin1String(c.coluna), QString::fromUtf8(c.rotulo), c.formato);
}

} // namespace

RelKit::RelKit(TDMTULMA &dm, QString empresa, QDateTime impressoEm)
    : m_dm(dm), m_empresa(std::move(empresa)), m_impressoEm(std::move(impressoEm))
{
}

TabelaDados RelKit::sqlRelKitSintetico(const Filtro &f) const
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT CN.NUM_COMANDA, CN.CONTATO, CN.DATA, COUNT(CN.NUM_COMANDA) AS QTDE_KIT, "
                       "SUM(CI.VLR_TOTAL) AS TOTAL FROM CMD_NOTA CN JOIN CMD_ITEM CI ON CI.DOCUMENTO = CN.DOCUMENTO ") +
            Condicoes + QStringLiteral("GROUP BY CN.NUM_COMANDA, CN.CONTATO, CN.DATA ORDER BY CN.NUM_COMANDA"),
        binds(f));
    TabelaDados t = TabelaDados::de(q);
    rotulos(t);
    return t;
}

TabelaDados RelKit::sqlRelKitAnalitico(const Filtro &f) const
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT CN.NUM_COMANDA, CN.CONTATO, CN.DATA, CI.COD_PROD, P.DESCRICAO, CI.VLR_QTDE, "
                       "P.FLG_UNIDADE_VENDA, CI.VLR_PRECO, CI.VLR_TOTAL FROM CMD_NOTA CN "
                       "JOIN CMD_ITEM CI ON CI.DOCUMENTO = CN.DOCUMENTO "
                       "JOIN PRODUTO P ON P.COD_PROD = CI.COD_PROD AND P.COD_LOJA = CN.COD_LOJA ") +
            Condicoes + QStringLiteral("ORDER BY CN.NUM_COMANDA, CI.COD_PROD, CI.NUM_ITEM"),
        binds(f));
    TabelaDados t = TabelaDados::de(q);
    rotulos(t);
    return t;
}

RelatorioBandas RelKit::ppRelPadrao() const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Relatório Sintético de Kits");
    PaginaPadrao p;
    p.titulo = r.titulo;
    p.empresa = [e = m_empresa](const Contexto &) { return e; };
    p.impressoEm = m_impressoEm;
    p.legendas = {{0, 16, QStringLiteral("Kit")},
                  {18, 90, QString()},
                  {110, 22, QStringLiteral("Data")},
                  {134, 25, QStringLiteral("Qtde."), R},
                  {162, 35, QStringLiteral("Valor"), R}};
    p.aplicar(r);
    const QFont f = fonteArial(9);
    Banda &d = r.detalhe;
    d = Banda(4.5);
    d.campo(0, 0, 16, 4.5, QStringLiteral("NUM_COMANDA"), f, Qt::AlignLeft, Formato::Inteiro, 6);
    d.campo(18, 0, 90, 4.5, QStringLiteral("CONTATO"), f);
    d.campo(110, 0, 22, 4.5, QStringLiteral("DATA"), f);
    d.formula(134, 0, 25, 4.5,
              [](const Contexto &c) { return formatar(c.valor(QStringLiteral("QTDE_KIT")), Formato::Decimal3); }, f,
              R);
    d.formula(162, 0, 35, 4.5, emReais(QStringLiteral("TOTAL")), f, R);
    return r;
}

RelatorioBandas RelKit::ppRelAnalitico() const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Relatório Analítico de Kits");
    PaginaPadrao p;
    p.titulo = r.titulo;
    p.empresa = [e = m_empresa](const Contexto &) { return e; };
    p.impressoEm = m_impressoEm;
    p.legendas = {{0, 100, QStringLiteral("Produto")},
                  {100, 20, QStringLiteral("Data"), R},
                  {122, 20, QStringLiteral("Qtde."), R},
                  {144, 8, QStringLiteral("Un.")},
                  {152, 22, QStringLiteral("Vlr. Unitário"), R},
                  {175, 22, QStringLiteral("Total"), R}};
    p.fonteLegendas = fonteArial(9);
    p.aplicar(r);
    const QFont f = fonteArial(9);
    const QFont n = fonteArial(9, true);
    Grupo kit;
    kit.campo = QStringLiteral("NUM_COMANDA");
    kit.cabecalho = Banda(5.5);
    kit.cabecalho.texto(0, 0.5, 10, 4.5, QStringLiteral("Kit"), n);
    kit.cabecalho.campo(10, 0.5, 16, 4.5, QStringLiteral("NUM_COMANDA"), n, Qt::AlignLeft, Formato::Inteiro, 6);
    kit.cabecalho.campo(28, 0.5, 150, 4.5, QStringLiteral("CONTATO"), n);
    kit.rodape = Banda(6);
    kit.rodape.texto(60, 0.5, 60, 4.5, QStringLiteral("Quantidade Total de Produtos:"), n, R);
    kit.rodape.formula(122, 0.5, 20, 4.5,
                       [](const Contexto &c) {
                           return formatar(QVariant(c.ate - c.de + 1), Formato::Decimal3);
                       },
                       n, R);
    kit.rodape.texto(150, 0.5, 14, 4.5, QStringLiteral("Total:"), n, R);
    kit.rodape.formula(165, 0.5, 32, 4.5,
                       [](const Contexto &c) {
                           return QStringLiteral("R$") +
                                  formatar(c.soma(QStringLiteral("VLR_TOTAL")).paraBanco(), Formato::Decimal2);
                       },
                       n, R);
    r.grupos << kit;
    Banda &d = r.detalhe;
    d = Banda(4.5);
    d.campo(0, 0, 14, 4.5, QStringLiteral("COD_PROD"), f, Qt::AlignLeft, Formato::Inteiro, 6);
    d.campo(15, 0, 84, 4.5, QStringLiteral("DESCRICAO"), f);
    d.campo(100, 0, 20, 4.5, QStringLiteral("DATA"), f, R);
    d.campo(122, 0, 20, 4.5, QStringLiteral("VLR_QTDE"), f, R);
    d.campo(144, 0, 8, 4.5, QStringLiteral("FLG_UNIDADE_VENDA"), f);
    d.formula(152, 0, 22, 4.5, emReais(QStringLiteral("VLR_PRECO")), f, R);
    d.formula(175, 0, 22, 4.5, emReais(QStringLiteral("VLR_TOTAL")), f, R);
    return r;
}

} // namespace quelvo
