#include "RelatoriosMesa.h"

#include "PaginaPadrao.h"
#include "uDMTULMA.h"

#include <cmath>

namespace quelvo {

namespace {

// Conditions shared by both reports: a sold, live document with occupants
// and its live items.
const QString DocumentoVendido = QStringLiteral(
    "N.DATA >= ? AND N.DATA < ? AND N.CUPOM IS NOT NULL AND COALESCE(N.CHK_CANCELADO, 'F') = 'F' "
    "AND COALESCE(I.CHK_CANCELADO, 'F') = 'F' AND COALESCE(N.NUM_OCUPANTE, 0) > 0 ");

// A sum of thousandths times thousandths (millionths) as whole cents,
// rounded half away from zero as a conversion to decimal(18,2) does.
qint64 centavos(const QVariant &milionesimos)
{
    const qint64 m = std::llround(milionesimos.toDouble());
    return m >= 0 ? (m + 5000) / 10000 : -((-m + 5000) / 10000);
}

qint64 divideArredondado(qint64 a, qint64 b)
{
    if (b == 0)
        return 0;
    const qint64 q = (2 * std::llabs(a) + std::llabs(b)) / (2 * std::llabs(b));
    return (a < 0) != (b < 0) ? -q : q;
}

QVariant emCentavos(qint64 c)
{
    return Valor::milesimos(c * 10).paraBanco();
}

} // namespace

RelatoriosMesa::RelatoriosMesa(TDMTULMA &dm, QString empresa, QDateTime impressoEm)
    : m_dm(dm), m_empresa(std::move(empresa)), m_impressoEm(std::move(impressoEm))
{
}

TabelaDados RelatoriosMesa::TicketMedio(qint64 mesaIni, qint64 mesaFin, const QDate &dataIni,
                                        const QDate &dataFin) const
{
    // Each document once, with its amount; then per day and table. The
    // documents of the period lead (a cross join with the condition below
    // keeps SQLite from reading every item first).
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT D.DATA, D.MESA, SUM(D.OCUPANTES) AS OCUPANTES, SUM(D.TOTAL) AS TOTAL FROM "
                       "(SELECT N.DOCUMENTO, N.DATA, N.MESA, N.NUM_OCUPANTE AS OCUPANTES, "
                       "SUM(ROUND(I.VLR_QTDE * 1000, 0) * ROUND(I.VLR_PRECO * 1000, 0)) AS TOTAL "
                       "FROM CMD_NOTA N CROSS JOIN CMD_ITEM I "
                       "WHERE I.DOCUMENTO = N.DOCUMENTO AND N.MESA BETWEEN ? AND ? AND ") +
            DocumentoVendido +
            QStringLiteral("GROUP BY N.DOCUMENTO, N.DATA, N.MESA, N.NUM_OCUPANTE) D "
                           "GROUP BY D.DATA, D.MESA ORDER BY D.DATA, D.MESA"),
        {mesaIni, mesaFin, InicioDoDia(dataIni), InicioDoDia(dataFin.addDays(1))});
    TabelaDados t({QStringLiteral("DATA"), QStringLiteral("MESA"), QStringLiteral("OCUPANTES"),
                   QStringLiteral("TOTAL"), QStringLiteral("TK_MEDIO")});
    while (q.next()) {
        const qint64 ocupantes = q.value(2).toLongLong();
        const qint64 total = centavos(q.value(3));
        t.adicionar({q.value(0), q.value(1).toLongLong(), ocupantes, emCentavos(total),
                     emCentavos(ocupantes > 0 ? divideArredondado(total, ocupantes) : 0)});
    }
    t.definir(QStringLiteral("DATA"), QStringLiteral("Data"), Formato::Data);
    t.definir(QStringLiteral("MESA"), QStringLiteral("Mesa"), Formato::Inteiro);
    t.definir(QStringLiteral("OCUPANTES"), QStringLiteral("Qtde. Clientes"), Formato::Inteiro);
    t.definir(QStringLiteral("TOTAL"), QStringLiteral("Total"), Formato::Decimal2);
    t.definir(QStringLiteral("TK_MEDIO"), QStringLiteral("Ticket Médio"), Formato::Decimal2);
    return t;
}

QString RelatoriosMesa::TicketGeral(const Contexto &c)
{
    const qint64 ocupantes = c.soma(QStringLiteral("OCUPANTES")).emMilesimos() / 1000;
    const qint64 total = c.soma(QStringLiteral("TOTAL")).emMilesimos() / 10;
    return Valor::milesimos(divideArredondado(total, ocupantes) * 10).texto(2, QLatin1Char(','));
}

RelatorioBandas RelatoriosMesa::RelatorioTicketMedio() const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral(" Relatório Ticket Médio por Mesa");
    PaginaPadrao p;
    p.empresa = [e = m_empresa](const Contexto &) { return e; };
    p.titulo = r.titulo;
    p.impressoEm = m_impressoEm;
    const auto R = Qt::AlignRight;
    p.legendas = {{30, 30, QStringLiteral("Mesa"), R},
                  {70, 30, QStringLiteral("Nº Clientes"), R},
                  {110, 35, QStringLiteral("Total"), R},
                  {155, 35, QStringLiteral("Ticket Médio"), R}};
    p.aplicar(r);
    const double w = r.larguraUtil();

    Grupo dia;
    dia.campo = QStringLiteral("DATA");
    dia.cabecalho = Banda(6.5);
    dia.cabecalho.linha(0, 0.5, w);
    dia.cabecalho.texto(0, 1, 12, 4.5, QStringLiteral("Data:"), fonteArial(9, true));
    dia.cabecalho.campo(13, 1, 30, 4.5, QStringLiteral("DATA"), fonteArial(9));
    dia.cabecalho.linha(0, 6, w);
    r.grupos << dia;

    const QFont f = fonteArial(9);
    Banda &d = r.detalhe;
    d = Banda(4.5);
    d.campo(30, 0, 30, 4.5, QStringLiteral("MESA"), f, R);
    d.campo(70, 0, 30, 4.5, QStringLiteral("OCUPANTES"), f, R);
    d.campo(110, 0, 35, 4.5, QStringLiteral("TOTAL"), f, R);
    d.campo(155, 0, 35, 4.5, QStringLiteral("TK_MEDIO"), f, R);

    const QFont s = fonteArial(10);
    Banda &t = r.sumario;
    t = Banda(7);
    t.linha(0, 0.5, w);
    t.texto(0, 1.5, 25, 5, QStringLiteral("Totais"), fonteArial(10, true));
    t.soma(70, 1.5, 30, 5, QStringLiteral("OCUPANTES"), s, R, 0);
    t.soma(110, 1.5, 35, 5, QStringLiteral("TOTAL"), s, R);
    t.formula(155, 1.5, 35, 5, &RelatoriosMesa::TicketGeral, s, R);
    return r;
}

TabelaDados RelatoriosMesa::AnaliseProduto(qint64 produto, const QDate &dataIni, const QDate &dataFin) const
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT D.DATA, D.COD_PROD, "
                       "(SELECT MIN(P.DESCRICAO) FROM PRODUTO P WHERE P.COD_PROD = D.COD_PROD) AS DESCRICAO, "
                       "SUM(D.LINHAS) AS OCORRENCIA_PROD, SUM(D.QTDE) AS QTDE, SUM(D.OCUPANTES) AS TOTCLIENTE FROM "
                       "(SELECT N.DOCUMENTO, N.DATA, I.COD_PROD, N.NUM_OCUPANTE AS OCUPANTES, COUNT(I.COD_PROD) AS "
                       "LINHAS, SUM(ROUND(I.VLR_QTDE * 1000, 0)) AS QTDE "
                       "FROM CMD_NOTA N INNER JOIN CMD_ITEM I ON I.DOCUMENTO = N.DOCUMENTO "
                       "WHERE I.COD_PROD = ? AND ") +
            DocumentoVendido +
            QStringLiteral("AND EXISTS (SELECT 1 FROM PRODUTO P WHERE P.COD_PROD = I.COD_PROD) "
                           "GROUP BY N.DOCUMENTO, N.DATA, I.COD_PROD, N.NUM_OCUPANTE) D "
                           "GROUP BY D.DATA, D.COD_PROD ORDER BY D.DATA"),
        {produto, InicioDoDia(dataIni), InicioDoDia(dataFin.addDays(1))});
    TabelaDados t({QStringLiteral("DATA"), QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("OCORRENCIA_PROD"), QStringLiteral("QTDE"), QStringLiteral("TOTCLIENTE")});
    while (q.next())
        t.adicionar({q.value(0), q.value(1).toLongLong(), q.value(2), q.value(3).toLongLong(),
                     Valor::milesimos(std::llround(q.value(4).toDouble())).paraBanco(), q.value(5).toLongLong()});
    t.definir(QStringLiteral("DATA"), QStringLiteral("Data"), Formato::Data);
    t.definir(QStringLiteral("COD_PROD"), QStringLiteral("Cód. Produto"), Formato::Inteiro);
    t.definir(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    t.definir(QStringLiteral("OCORRENCIA_PROD"), QStringLiteral("Núm. Ocorrência"), Formato::Inteiro);
    t.definir(QStringLiteral("QTDE"), QStringLiteral("Quantidade"), Formato::Decimal3);
    t.definir(QStringLiteral("TOTCLIENTE"), QStringLiteral("Núm. Cliente"), Formato::Inteiro);
    return t;
}

RelatorioBandas RelatoriosMesa::RelatorioAnaliseProduto() const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Relatório Análise de Produtro");
    PaginaPadrao p;
    p.empresa = [e = m_empresa](const Contexto &) { return e; };
    p.titulo = r.titulo;
    p.impressoEm = m_impressoEm;
    const auto R = Qt::AlignRight;
    p.legendas = {{0, 30, QStringLiteral("Data"), R},
                  {50, 30, QStringLiteral("Ocorrências"), R},
                  {95, 35, QStringLiteral("Quantidade"), R},
                  {145, 40, QStringLiteral("Total de Clientes"), R}};
    p.aplicar(r);
    const double w = r.larguraUtil();

    Grupo prod;
    prod.campo = QStringLiteral("COD_PROD");
    prod.cabecalho = Banda(6.5);
    prod.cabecalho.linha(0, 0.5, w);
    prod.cabecalho.texto(0, 1, 14, 4.5, QStringLiteral("Código:"), fonteArial(9, true));
    prod.cabecalho.campo(15, 1, 20, 4.5, QStringLiteral("COD_PROD"), fonteArial(9));
    prod.cabecalho.texto(40, 1, 12, 4.5, QStringLiteral("Desc:"), fonteArial(9, true));
    prod.cabecalho.campo(53, 1, 120, 4.5, QStringLiteral("DESCRICAO"), fonteArial(9));
    prod.cabecalho.linha(0, 6, w);
    r.grupos << prod;

    const QFont f = fonteArial(10);
    Banda &d = r.detalhe;
    d = Banda(5);
    d.campo(0, 0, 30, 5, QStringLiteral("DATA"), f, R);
    d.campo(50, 0, 30, 5, QStringLiteral("OCORRENCIA_PROD"), f, R);
    d.campo(95, 0, 35, 5, QStringLiteral("QTDE"), f, R);
    d.campo(145, 0, 40, 5, QStringLiteral("TOTCLIENTE"), f, R);
    return r;
}

std::optional<QString> RelatoriosMesa::ProdutoAtivo(TDMTULMA &dm, qint64 produto)
{
    ResultadoSql q = dm.ExecutaSQL_2(
        QStringLiteral("SELECT MIN(DESCRICAO) FROM PRODUTO WHERE CHK_ATIVO = 'T' AND COD_PROD = ? HAVING COUNT(*) > 0"),
        {produto});
    if (q.next())
        return q.value(0).toString();
    return std::nullopt;
}

TabelaDados RelatoriosMesa::PesquisaProdutos(TDMTULMA &dm, const QString &texto)
{
    ResultadoSql q =
        texto.isEmpty()
            ? dm.ExecutaSQL_2(QStringLiteral("SELECT COD_PROD, DESCRICAO FROM PRODUTO WHERE CHK_ATIVO = 'T' "
                                             "ORDER BY DESCRICAO, COD_PROD"))
            : dm.ExecutaSQL_2(QStringLiteral("SELECT COD_PROD, DESCRICAO FROM PRODUTO WHERE CHK_ATIVO = 'T' "
                                             "AND DESCRICAO LIKE ?") +
                                  Dialect::likeEscape() + QStringLiteral(" ORDER BY DESCRICAO, COD_PROD"),
                              {Dialect::escapeLike(texto) + QLatin1Char('%')});
    return TabelaDados::de(q);
}

} // namespace quelvo
