#include "Cancelamentos.h"

#include "PaginaPadrao.h"
#include "uDMTULMA.h"

namespace quelvo {

Cancelamentos::Cancelamentos(TDMTULMA &dm, QString empresa, QDateTime impressoEm)
    : m_dm(dm), m_empresa(std::move(empresa)), m_impressoEm(std::move(impressoEm))
{
}

std::optional<qint64> Cancelamentos::MaiorComanda() const
{
    // Of the two maxima (web-delivery comandas and all comandas) the larger:
    // the second holds the first.
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT MAX(NUM_COMANDA) AS CMD FROM CMD_NOTA WHERE FLG_TIPO_DOC = 'C'"));
    if (q.next() && !q.value(0).isNull())
        return q.value(0).toLongLong();
    return std::nullopt;
}

TabelaDados Cancelamentos::Consulta(Tipo tipo, const QDate &inicial, const QDate &final, qint64 cmdIni,
                                    qint64 cmdFim) const
{
    const QVariantList binds{InicioDoDia(inicial), InicioDoDia(final.addDays(1)), cmdIni, cmdFim};
    ResultadoSql q =
        tipo == Tipo::PorComandas
            ? m_dm.ExecutaSQL_2(
                  QStringLiteral(
                      "SELECT C.DOCUMENTO, C.NUM_COMANDA, SUM(I.VLR_TOTAL) AS TOTAL, C.DATA, C.HORA, "
                      "C.COD_FUN_CANC, "
                      "(SELECT MIN(F.NOME) FROM FUNCIONARIO F WHERE F.COD_FUNC = C.COD_FUN_CANC) AS NOME "
                      "FROM CMD_NOTA C INNER JOIN CMD_ITEM I ON C.DOCUMENTO = I.DOCUMENTO "
                      "WHERE C.CHK_CANCELADO = 'T' AND C.FLG_TIPO_DOC = 'C' AND C.DATA >= ? AND C.DATA < ? "
                      "AND C.NUM_COMANDA BETWEEN ? AND ? "
                      "GROUP BY C.DOCUMENTO, C.COD_CLI, C.NUM_COMANDA, C.DATA, C.COD_FUN_CANC, C.HORA "
                      "ORDER BY C.DATA, C.NUM_COMANDA, C.DOCUMENTO"),
                  binds)
            : m_dm.ExecutaSQL_2(
                  QStringLiteral(
                      "SELECT C.DOCUMENTO, C.NUM_COMANDA, I.VLR_TOTAL AS TOTAL, C.DATA, C.HORA, "
                      "I.COD_FUN_CANC, "
                      "(SELECT MIN(F.NOME) FROM FUNCIONARIO F WHERE F.COD_FUNC = I.COD_FUN_CANC) AS NOME, "
                      "I.COD_PROD, (SELECT MIN(P.DESCRICAO) FROM PRODUTO P WHERE P.COD_PROD = I.COD_PROD) AS "
                      "DESCRICAO "
                      "FROM CMD_NOTA C INNER JOIN CMD_ITEM I ON C.DOCUMENTO = I.DOCUMENTO "
                      "WHERE I.CHK_CANCELADO = 'T' AND C.FLG_TIPO_DOC = 'C' "
                      "AND EXISTS (SELECT 1 FROM PRODUTO P WHERE P.COD_PROD = I.COD_PROD) "
                      "AND C.DATA >= ? AND C.DATA < ? AND C.NUM_COMANDA BETWEEN ? AND ? "
                      "ORDER BY C.DATA, C.NUM_COMANDA, C.DOCUMENTO, I.NUM_ITEM, I.AUTONUM"),
                  binds);
    TabelaDados t = TabelaDados::de(q);
    t.definirFormatos({{"DATA", Formato::Data}, {"HORA", Formato::Hora}, {"TOTAL", Formato::Decimal2}});
    return t;
}

RelatorioBandas Cancelamentos::Relatorio(Tipo tipo, const QString &filtro, const QString &razaoSocial) const
{
    const bool itens = tipo == Tipo::PorItens;
    RelatorioBandas r;
    r.titulo = itens ? QStringLiteral("Relatório de Itens Cancelados")
                     : QStringLiteral("Relatório de Comandas Canceladas");
    PaginaPadrao p;
    p.empresa = [e = itens ? razaoSocial : m_empresa](const Contexto &) { return e; };
    p.titulo = r.titulo;
    p.linhasTitulo << [filtro](const Contexto &) { return filtro; };
    p.impressoEm = m_impressoEm;
    const auto R = Qt::AlignRight;
    if (itens)
        p.legendas = {{0, 100, QStringLiteral("Produto")},
                      {104, 25, QStringLiteral("Total"), R},
                      {134, 60, QStringLiteral("Funcionário")}};
    else
        p.legendas = {{0, 25, QStringLiteral("Documento"), R},
                      {30, 25, QStringLiteral("Comanda"), R},
                      {60, 30, QStringLiteral("Total"), R},
                      {96, 90, QStringLiteral("Funcionário")}};
    p.aplicar(r);

    const double w = r.larguraUtil();
    const QFont f = fonteArial(8);
    const QFont n = fonteArial(8, true);

    Grupo dia;
    dia.campo = QStringLiteral("DATA");
    dia.cabecalho = Banda(6);
    dia.cabecalho.linha(0, 0.5, w);
    dia.cabecalho.campo(0, 1, w, 4, QStringLiteral("DATA"), n, Qt::AlignHCenter);
    dia.cabecalho.linha(0, 5.5, w);
    dia.rodape = Banda(5.5);
    dia.rodape.texto(itens ? 70 : 26, 0.75, 30, 4, QStringLiteral("Total dia"), n);
    dia.rodape.soma(itens ? 104 : 60, 0.75, itens ? 25 : 30, 4, QStringLiteral("TOTAL"), n);
    r.grupos << dia;

    Banda &s = r.sumario;
    s = Banda(7);
    s.linha(0, 0.5, w);
    s.texto(itens ? 70 : 26, 1.5, 30, 4.5, QStringLiteral("Total Geral"), fonteArial(9, true));
    s.soma(itens ? 104 : 60, 1.5, itens ? 25 : 30, 4.5, QStringLiteral("TOTAL"), fonteArial(9, true));

    Banda &d = r.detalhe;
    d = Banda(4.5);
    if (itens) {
        Grupo cmd;
        cmd.campo = QStringLiteral("NUM_COMANDA");
        cmd.cabecalho = Banda(6);
        cmd.cabecalho.linha(0, 0.5, w);
        cmd.cabecalho.texto(0, 1, 16, 4, QStringLiteral("Comanda"), n);
        cmd.cabecalho.campo(17, 1, 25, 4, QStringLiteral("NUM_COMANDA"), f);
        cmd.cabecalho.texto(50, 1, 20, 4, QStringLiteral("Documento"), n);
        cmd.cabecalho.campo(71, 1, 25, 4, QStringLiteral("DOCUMENTO"), f);
        cmd.cabecalho.linha(0, 5.5, w);
        cmd.rodape = Banda(5);
        cmd.rodape.texto(70, 0.5, 30, 4, QStringLiteral("Total Comanda"), n);
        cmd.rodape.soma(104, 0.5, 25, 4, QStringLiteral("TOTAL"), n);
        r.grupos << cmd;
        d.campo(0, 0, 14, 4.5, QStringLiteral("COD_PROD"), f, R);
        d.campo(17, 0, 83, 4.5, QStringLiteral("DESCRICAO"), f);
        d.campo(104, 0, 25, 4.5, QStringLiteral("TOTAL"), f, R);
        d.campo(134, 0, 12, 4.5, QStringLiteral("COD_FUN_CANC"), f, R);
        d.campo(149, 0, 48, 4.5, QStringLiteral("NOME"), f);
    } else {
        d.campo(0, 0, 25, 4.5, QStringLiteral("DOCUMENTO"), f, R);
        d.campo(30, 0, 25, 4.5, QStringLiteral("NUM_COMANDA"), f, R);
        d.campo(60, 0, 30, 4.5, QStringLiteral("TOTAL"), f, R);
        d.campo(96, 0, 12, 4.5, QStringLiteral("COD_FUN_CANC"), f, R);
        d.campo(111, 0, 86, 4.5, QStringLiteral("NOME"), f);
    }
    return r;
}

} // namespace quelvo
