#include "ComandasAbertas.h"

#include "Error.h"
#include "Mensagens.h"
#include "PaginaPadrao.h"
#include "pos/ImpressoraPos.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"

namespace quelvo {

QString CodificarBase64(const QString &texto)
{
    return QString::fromLatin1(texto.toUtf8().toBase64());
}

ComandasAbertas::ComandasAbertas(TDMTULMA &dm, QString empresa, QDateTime impressoEm)
    : m_dm(dm), m_empresa(std::move(empresa)), m_impressoEm(std::move(impressoEm))
{
}

TabelaDados ComandasAbertas::Consulta(qint64 inicial, qint64 final, int pDelivery) const
{
    // The status is always "ABERTA" here: documents with a coupon are left out.
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT C.NUM_COMANDA, C.DATA, C.HORA, C.HORA_FINAL, "
                       "CASE WHEN COALESCE(C.COO, 0) > 0 THEN 'EM FECHAMENTO' ELSE 'ABERTA' END AS STATUS, "
                       "I.COD_PROD, P.DESCRICAO, P.FLG_UNIDADE_VENDA, SUM(I.VLR_QTDE) AS QTDE, "
                       "AVG(I.VLR_PRECO) AS PRECO, SUM(I.VLR_TOTAL) AS TOTAL "
                       "FROM CMD_NOTA C INNER JOIN CMD_ITEM I ON I.DOCUMENTO = C.DOCUMENTO "
                       "INNER JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD "
                       "WHERE C.FLG_TIPO_DOC = 'C' AND C.CHK_BAIXA = 'F' AND COALESCE(C.COO, 0) <= 0 "
                       "AND C.NUM_COMANDA BETWEEN ? AND ? "
                       "AND (I.CHK_CANCELADO IS NULL OR I.CHK_CANCELADO = 'F') ") +
            (pDelivery == 0 ? QString() : QStringLiteral("AND C.DELIVERYWEB IS NULL ")) +
            QStringLiteral(
                "GROUP BY C.COD_CLI, C.NUM_COMANDA, C.DATA, C.COD_FUNC, C.HORA, C.HORA_FINAL, "
                "C.FLG_TIPO_DOC, C.CNPJ_CPF, C.CONTATO, C.TELEFONE, C.COO, C.DELIVERYWEB, C.DATA_ENTREGA, "
                "I.COD_PROD, P.DESCRICAO, P.FLG_UNIDADE_VENDA "
                "ORDER BY C.NUM_COMANDA DESC, C.HORA, I.COD_PROD"),
        {inicial, final});
    TabelaDados t = TabelaDados::de(q);
    t.definirFormatos({{"DATA", Formato::Data},
                       {"HORA", Formato::Hora},
                       {"HORA_FINAL", Formato::Hora},
                       {"QTDE", Formato::Decimal3},
                       {"PRECO", Formato::Decimal2},
                       {"TOTAL", Formato::Decimal2}});
    return t;
}

RelatorioBandas ComandasAbertas::Relatorio() const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Relatório de Comandas Abertas");
    PaginaPadrao p;
    p.empresa = [e = m_empresa](const Contexto &) { return e; };
    p.titulo = r.titulo;
    p.impressoEm = m_impressoEm;
    p.enderecoWeb = false;
    p.fonteLegendas = fonteArial(9, true);
    const auto R = Qt::AlignRight;
    p.legendas = {{0, 18, QStringLiteral("Código"), R},
                  {22, 90, QStringLiteral("Descrição")},
                  {114, 10, QStringLiteral("Un"), Qt::AlignHCenter},
                  {126, 20, QStringLiteral("Qtde"), R},
                  {148, 22, QStringLiteral("Preco Unit"), R},
                  {172, 25, QStringLiteral("Total"), R}};
    p.aplicar(r);

    const double w = r.larguraUtil();
    const QFont f = fonteArial(9);
    const QFont n = fonteArial(9, true);
    Grupo g;
    g.campo = QStringLiteral("NUM_COMANDA");
    g.cabecalho = Banda(7);
    g.cabecalho.linha(0, 0.5, w);
    g.cabecalho.texto(0, 1.25, 36, 4.5, QStringLiteral("Número da Comanda"), n);
    g.cabecalho.campo(37, 1.25, 22, 4.5, QStringLiteral("NUM_COMANDA"), f);
    g.cabecalho.texto(62, 1.25, 26, 4.5, QStringLiteral("Data Abertura"), n);
    g.cabecalho.campo(89, 1.25, 22, 4.5, QStringLiteral("DATA"), f);
    g.cabecalho.texto(118, 1.25, 38, 4.5, QStringLiteral("Última Movimentação"), n);
    g.cabecalho.campo(157, 1.25, 22, 4.5, QStringLiteral("HORA_FINAL"), f);
    g.cabecalho.linha(0, 6.25, w);
    g.rodape = Banda(8);
    g.rodape.linha(0, 0.5, w);
    g.rodape.texto(130, 1.5, 30, 5.5, QStringLiteral("Total"), fonteArial(11, true));
    g.rodape.soma(162, 1.5, 35, 5.5, QStringLiteral("TOTAL"), fonteArial(11, true));
    r.grupos << g;

    r.detalhe = Banda(4.5);
    r.detalhe.campo(0, 0, 18, 4.5, QStringLiteral("COD_PROD"), f, R);
    r.detalhe.campo(22, 0, 90, 4.5, QStringLiteral("DESCRICAO"), f);
    r.detalhe.campo(114, 0, 10, 4.5, QStringLiteral("FLG_UNIDADE_VENDA"), f, Qt::AlignHCenter);
    r.detalhe.campo(126, 0, 20, 4.5, QStringLiteral("QTDE"), f, R);
    r.detalhe.campo(148, 0, 22, 4.5, QStringLiteral("PRECO"), f, R);
    r.detalhe.campo(172, 0, 25, 4.5, QStringLiteral("TOTAL"), f, R);
    return r;
}

namespace {

QString cabecalhoComanda(const TabelaDados &d, int i)
{
    return QStringLiteral("<n>Comanda: ") + pos::escapar(d.texto(i, QStringLiteral("NUM_COMANDA"))) +
           QStringLiteral("  ") + d.texto(i, QStringLiteral("DATA")) + QLatin1Char(' ') +
           d.texto(i, QStringLiteral("HORA"));
}

qint64 codigoProduto(const TabelaDados &d, int i)
{
    return d.valor(i, QStringLiteral("COD_PROD")).toLongLong();
}

// The quantity as the field's own text: no trailing zeros, a point for the
// decimals ("1.5", "2").
QString quantidadeJson(const QVariant &v)
{
    QString t = Valor::deBanco(v).texto(3, QLatin1Char('.'));
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

QString jsonTexto(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

} // namespace

QStringList ComandasAbertas::LinhasImpressao(const TabelaDados &d)
{
    QStringList l;
    l << QStringLiteral("<n>        IMPRESSÃO DE COMANDA        </n>");
    QVariant anterior;
    for (int i = 0; i < d.quantidadeLinhas(); ++i) {
        const QVariant numero = d.valor(i, QStringLiteral("NUM_COMANDA"));
        if (i == 0 || numero != anterior) {
            l << QString() << QString() << cabecalhoComanda(d, i) + QStringLiteral("</n>");
            anterior = numero;
        }
        if (codigoProduto(d, i) > 0) {
            const QString linha = d.texto(i, QStringLiteral("COD_PROD")) + QLatin1Char('-') +
                                  d.texto(i, QStringLiteral("DESCRICAO")).left(25) + QStringLiteral("   ") +
                                  d.texto(i, QStringLiteral("QTDE"));
            l << QString() << pos::escapar(linha.leftJustified(30));
        }
    }
    l << QString();
    return l;
}

QString ComandasAbertas::JsonPagina(const QString &comanda, int pagina,
                                    const QList<QPair<QString, QString>> &itens)
{
    QStringList lista;
    for (const auto &i : itens)
        lista << QStringLiteral("{\"p\":%1,\"q\":%2}").arg(jsonTexto(i.first), jsonTexto(i.second));
    return QStringLiteral("{\"cmd\":%1,\"pag\":%2,\"itens\":[%3]}")
        .arg(jsonTexto(comanda), jsonTexto(QString::number(pagina)), lista.join(QLatin1Char(',')));
}

QStringList ComandasAbertas::LinhasQrCode(const TabelaDados &d, int limite)
{
    QStringList l;
    l << QStringLiteral("<n>        IMPRESSÃO QRCODE        </n>");
    QVariant anterior;
    bool aberto = false; // a payload object with members
    QString comanda;
    int pagina = 0;
    QList<QPair<QString, QString>> itens;
    const auto fechaQr = [&] {
        if (aberto)
            l << QStringLiteral("</ce><qrcode>") + CodificarBase64(JsonPagina(comanda, pagina, itens)) +
                     QStringLiteral("</qrcode>");
    };
    for (int i = 0; i < d.quantidadeLinhas(); ++i) {
        const QVariant numero = d.valor(i, QStringLiteral("NUM_COMANDA"));
        const bool outra = i == 0 || numero != anterior;
        if (outra || int(itens.size()) >= limite) {
            fechaQr();
            if (outra) {
                l << QString() << QString();
                pagina = 1;
                anterior = numero;
                // The amount of the comanda's first row, as the receipt has always shown it.
                l << cabecalhoComanda(d, i) + QStringLiteral(" - R$") + d.texto(i, QStringLiteral("TOTAL")) +
                         QStringLiteral("</n>");
            } else {
                ++pagina;
            }
            comanda = d.texto(i, QStringLiteral("NUM_COMANDA"));
            itens.clear();
            aberto = true;
        }
        if (codigoProduto(d, i) > 0)
            itens << qMakePair(QString::number(codigoProduto(d, i)),
                               quantidadeJson(d.valor(i, QStringLiteral("QTDE"))));
    }
    fechaQr();
    l << QString();
    return l;
}

bool ComandasAbertas::Imprime(TDMImpressao &impressao, QStringList linhas)
{
    const QString porta = impressao.config().posprinter_impressora.trimmed();
    if (porta.isEmpty()) {
        Mensagem(QStringLiteral(
            "Preencha a porta de impressão, na seção: \"POSPRINTER\" na propriedade: \"impressora\". "));
        return false;
    }
    try {
        impressao.ConfigurarACBrPos(porta, TDMImpressao::PrefixoPorta(porta), 40);
        impressao.ImprimirACBrPos(linhas);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Problemas ao realizar a impressão ") + e.message());
    }
    return true;
}

} // namespace quelvo
