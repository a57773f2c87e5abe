#include "RastreamentoComanda.h"

#include "PaginaPadrao.h"
#include "uDMTULMA.h"

namespace quelvo {

QString SimNao(const QVariant &flag)
{
    return flag.toString() == QLatin1String("T") ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

RastreamentoComanda::RastreamentoComanda(TDMTULMA &dm, QString empresa, QDateTime impressoEm)
    : m_dm(dm), m_empresa(std::move(empresa)), m_impressoEm(std::move(impressoEm))
{
}

TabelaDados RastreamentoComanda::Consulta(qint64 comanda, const QDate &inicial, const QDate &final) const
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral(
            "SELECT N.NUM_COMANDA, N.DOCUMENTO, N.CUPOM, N.DATA AS DATA_NOTA, N.HORA AS HORA_NOTA, "
            "N.COD_FUN_CANC, "
            "(SELECT MIN(F.NOME) FROM FUNCIONARIO F WHERE F.COD_FUNC = N.COD_FUN_CANC) AS NOME_FUNC_CANC, "
            "N.CHK_BAIXA AS NOTA_BAIXA, N.CHK_CANCELADO AS NOTA_CANCELADO, N.HORA_FINAL, I.COD_PROD, "
            "(SELECT MIN(P.DESCRICAO) FROM PRODUTO P WHERE P.COD_PROD = I.COD_PROD) AS DESCRICAO_PRODUTO, "
            "I.VLR_PRECO AS ITEM_PRECO, I.VLR_QTDE AS ITEM_QUANTIDADE, I.VLR_TOTAL AS ITEM_TOTAL, "
            "I.DATA AS ITEM_DATA, I.HORA AS ITEM_HORA, I.COD_VEND, "
            "(SELECT MIN(F.NOME) FROM FUNCIONARIO F WHERE F.COD_FUNC = I.COD_VEND) AS ITEM_NOME_VEND, "
            "I.CHK_BAIXA AS ITEM_BAIXA, I.CHK_CANCELADO AS ITEM_CANC, I.TERMINAL "
            "FROM CMD_NOTA N INNER JOIN CMD_ITEM I ON N.DOCUMENTO = I.DOCUMENTO "
            "WHERE N.NUM_COMANDA = ? AND N.DATA >= ? AND N.DATA < ? "
            "ORDER BY N.DOCUMENTO, I.NUM_ITEM, I.AUTONUM"),
        {comanda, InicioDoDia(inicial), InicioDoDia(final.addDays(1))});
    TabelaDados t = TabelaDados::de(q);
    const auto flag = [](const char *coluna) {
        return [c = QLatin1String(coluna)](const TabelaDados &d, int i) {
            return QVariant(SimNao(d.valor(i, c)));
        };
    };
    t.adicionarColuna(QStringLiteral("CMD_BAIXADA"), flag("NOTA_BAIXA"));
    t.adicionarColuna(QStringLiteral("CMD_CANCELADA"), flag("NOTA_CANCELADO"));
    t.adicionarColuna(QStringLiteral("ITEM_BAIXADO"), flag("ITEM_BAIXA"));
    t.adicionarColuna(QStringLiteral("ITEM_CANCELADO"), flag("ITEM_CANC"));
    t.definirFormatos({{"DATA_NOTA", Formato::Data},
                       {"ITEM_DATA", Formato::Data},
                       {"HORA_NOTA", Formato::Hora},
                       {"HORA_FINAL", Formato::Hora},
                       {"ITEM_HORA", Formato::Hora},
                       {"ITEM_PRECO", Formato::Decimal2},
                       {"ITEM_TOTAL", Formato::Decimal2},
                       {"ITEM_QUANTIDADE", Formato::Decimal3}});
    return t;
}

RelatorioBandas RastreamentoComanda::Relatorio(const QString &inicial, const QString &final) const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Rastreamento de Comanda");
    r.orientacao = QPageLayout::Landscape;
    PaginaPadrao p;
    p.empresa = [e = m_empresa](const Contexto &) { return e; };
    p.titulo = r.titulo;
    const QString periodo = QStringLiteral(" Período: ") + inicial + QStringLiteral(" a ") + final;
    p.linhasTitulo << [periodo](const Contexto &) { return periodo; };
    p.impressoEm = m_impressoEm;
    p.aplicar(r);

    const double w = r.larguraUtil();
    const QFont negrito = fonteArial(8, true);
    const QFont normal = fonteArial(8);
    const auto R = Qt::AlignRight;

    Grupo comanda;
    comanda.campo = QStringLiteral("NUM_COMANDA");
    comanda.cabecalho = Banda(6);
    comanda.cabecalho.texto(0, 1, 18, 4.5, QStringLiteral("Comanda"), fonteArial(10, true));
    comanda.cabecalho.campo(19, 1, 40, 4.5, QStringLiteral("NUM_COMANDA"), fonteArial(10, true));

    Grupo documento;
    documento.campo = QStringLiteral("DOCUMENTO");
    Banda &d = documento.cabecalho;
    d = Banda(23);
    d.linha(0, 0.5, w);
    d.texto(0, 1, 20, 4, QStringLiteral("Documento"), negrito, R);
    d.texto(22, 1, 18, 4, QStringLiteral("Cupom"), negrito, R);
    d.texto(44, 1, 22, 4, QStringLiteral("Data"), negrito);
    d.texto(68, 1, 20, 4, QStringLiteral("Hora"), negrito);
    d.texto(90, 1, 20, 4, QStringLiteral("Hora Final"), negrito);
    d.texto(112, 1, 80, 4, QStringLiteral("Responsável Cancelamento"), negrito);
    d.texto(194, 1, 20, 4, QStringLiteral("Cancelada"), negrito);
    d.texto(216, 1, 20, 4, QStringLiteral("Baixada"), negrito);
    d.linha(0, 5.5, w);
    d.campo(0, 6, 20, 4, QStringLiteral("DOCUMENTO"), normal, R, Formato::Inteiro, 5);
    d.campo(22, 6, 18, 4, QStringLiteral("CUPOM"), normal, R);
    d.campo(44, 6, 22, 4, QStringLiteral("DATA_NOTA"), normal);
    d.campo(68, 6, 20, 4, QStringLiteral("HORA_NOTA"), normal);
    d.campo(90, 6, 20, 4, QStringLiteral("HORA_FINAL"), normal);
    d.campo(112, 6, 12, 4, QStringLiteral("COD_FUN_CANC"), normal, R);
    d.campo(126, 6, 66, 4, QStringLiteral("NOME_FUNC_CANC"), normal);
    d.campo(194, 6, 20, 4, QStringLiteral("CMD_CANCELADA"), normal);
    d.campo(216, 6, 20, 4, QStringLiteral("CMD_BAIXADA"), normal);
    d.linha(0, 11, w);
    d.texto(0, 12, 20, 4, QStringLiteral("Data"), negrito);
    d.texto(22, 12, 16, 4, QStringLiteral("Hora"), negrito);
    d.texto(40, 12, 80, 4, QStringLiteral("Produto"), negrito);
    d.texto(122, 12, 18, 4, QStringLiteral("Qtde."), negrito, R);
    d.texto(142, 12, 20, 4, QStringLiteral("Total"), negrito, R);
    d.texto(166, 12, 56, 4, QStringLiteral("Vendedor"), negrito);
    d.texto(224, 12, 18, 4, QStringLiteral("It.Baixado"), negrito);
    d.texto(244, 12, 20, 4, QStringLiteral("It.Cancelado"), negrito);
    d.texto(w - 18, 12, 18, 4, QStringLiteral("Terminal"), negrito, R);
    d.linha(0, 16.5, w);
    d.altura = 18;

    Banda &i = r.detalhe;
    i = Banda(4.5);
    const QFont f9 = fonteArial(9);
    i.campo(0, 0, 20, 4.5, QStringLiteral("ITEM_DATA"), f9);
    i.campo(22, 0, 16, 4.5, QStringLiteral("ITEM_HORA"), f9);
    i.campo(40, 0, 12, 4.5, QStringLiteral("COD_PROD"), f9, R, Formato::Inteiro, 5);
    i.campo(54, 0, 66, 4.5, QStringLiteral("DESCRICAO_PRODUTO"), f9);
    i.campo(122, 0, 18, 4.5, QStringLiteral("ITEM_QUANTIDADE"), f9, R);
    i.campo(142, 0, 20, 4.5, QStringLiteral("ITEM_TOTAL"), f9, R);
    i.campo(166, 0, 9, 4.5, QStringLiteral("COD_VEND"), f9, R, Formato::Inteiro, 4);
    i.campo(177, 0, 45, 4.5, QStringLiteral("ITEM_NOME_VEND"), f9);
    i.campo(224, 0, 18, 4.5, QStringLiteral("ITEM_BAIXADO"), f9);
    i.campo(244, 0, 20, 4.5, QStringLiteral("ITEM_CANCELADO"), f9);
    i.campo(w - 18, 0, 18, 4.5, QStringLiteral("TERMINAL"), f9, R);

    r.grupos << comanda << documento;
    return r;
}

} // namespace quelvo
