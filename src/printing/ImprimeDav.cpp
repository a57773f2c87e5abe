#include "ImprimeDav.h"

#include "Error.h"
#include "RastreamentoComanda.h"
#include "uDMTULMA.h"

namespace quelvo {

ImprimeDav::ImprimeDav(TDMTULMA &dm, int codLoja, bool clienteCompleto)
    : m_dm(dm), m_codLoja(codLoja), m_clienteCompleto(clienteCompleto)
{
}

TabelaDados ImprimeDav::Consulta(qint64 dav) const
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral(
            "SELECT N.NUM_COMANDA, N.DOCUMENTO, N.CNPJ_CPF, N.CONTATO, N.COD_CLI, C.ENDERECO, C.BAIRRO, "
            "C.CIDADE, C.UF, C.TELEFONE, C.COMPLEMENTO, C.OBS, I.OBS AS OBS_PROD, I.HORA, N.DATA, "
            "I.COD_PROD, "
            "(SELECT MIN(P.DESCRICAO) FROM PRODUTO P WHERE P.COD_PROD = I.COD_PROD) AS DESC_PROD, "
            "I.VLR_QTDE AS QUANTIDADE, I.VLR_PRECO AS PCO_UNIT, I.VLR_TOTAL AS PCO_TOTAL, "
            "I.CHK_CANCELADO AS ITEM_CANC "
            "FROM CMD_NOTA N INNER JOIN CMD_ITEM I ON I.DOCUMENTO = N.DOCUMENTO "
            "LEFT OUTER JOIN CLIENTE C ON C.COD_CLI = N.COD_CLI AND C.COD_LOJA = N.COD_LOJA "
            "WHERE N.NUM_COMANDA = ? AND N.FLG_TIPO_DOC = 'D' AND N.CHK_BAIXA = 'F' AND I.CHK_BAIXA = 'F' "
            "ORDER BY I.HORA, I.COD_PROD, I.AUTONUM"),
        {dav});
    TabelaDados t = TabelaDados::de(q);
    t.adicionarColuna(QStringLiteral("CANCELADO"), [](const TabelaDados &d, int i) {
        return QVariant(SimNao(d.valor(i, QStringLiteral("ITEM_CANC"))));
    });
    t.adicionarColuna(
        QStringLiteral("TOT_REAL"),
        [](const TabelaDados &d, int i) {
            return d.valor(i, QStringLiteral("ITEM_CANC")).toString() == QLatin1String("T")
                       ? QVariant(0)
                       : d.valor(i, QStringLiteral("PCO_TOTAL"));
        },
        Formato::Decimal2);
    t.definirFormatos({{"HORA", Formato::Hora},
                       {"DATA", Formato::Data},
                       {"QUANTIDADE", Formato::Decimal3},
                       {"PCO_UNIT", Formato::Decimal2},
                       {"PCO_TOTAL", Formato::Decimal2}});
    return t;
}

RelatorioBandas ImprimeDav::Relatorio() const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("DOCUMENTO AUXILIAR DE VENDA - ORÇAMENTO");
    r.tamanho = QPageSize(QPageSize::Letter);
    const double w = r.larguraUtil();
    const QFont f = fonteArial(9);
    const QFont n = fonteArial(9, true);
    const auto R = Qt::AlignRight;
    const auto C = Qt::AlignHCenter;

    Banda &t = r.tituloRel;
    t = Banda(m_clienteCompleto ? 66 : 47.5);
    t.texto(0, 0, w, 5.5, r.titulo, fonteArial(11, true), C);
    t.texto(0, 6, w, 4.5,
            QStringLiteral("NÃO É DOCUMENTO FISCAL- NÃO É VÁLIDO COMO RECIBO E COMO  GARANTIA DE "), n, C);
    t.texto(0, 10.5, w, 4.5, QStringLiteral("MERCADORIA - NÃO COMPROVA PAGAMENTO"), n, C);
    t.linha(0, 16, w);
    t.texto(0, 17, w, 4.5, QStringLiteral("Identificação do Estabelecimento Emitente"), n);
    t.texto(0, 22, 24, 4.5, QStringLiteral("Denominação:"), f);
    t.texto(25, 22, 110, 4.5, m_razaoSocial, f);
    t.texto(138, 22, 12, 4.5, QStringLiteral("CNPJ:"), f);
    t.texto(151, 22, w - 151, 4.5, m_cnpj, f);
    t.linha(0, 28, w);
    t.texto(0, 29, w, 4.5, QStringLiteral("Identificação do Destinatário"), n);
    t.texto(0, 34, 24, 4.5, QStringLiteral("Nome:"), f);
    t.campo(25, 34, 110, 4.5, QStringLiteral("CONTATO"), f);
    t.texto(138, 34, 12, 4.5, QStringLiteral("CNPJ:"), f);
    t.campo(151, 34, w - 151, 4.5, QStringLiteral("CNPJ_CPF"), f);
    double y = 39.5;
    if (m_clienteCompleto) {
        t.texto(0, y, 24, 4.5, QStringLiteral("Endereço:"), f);
        t.campo(25, y, 110, 4.5, QStringLiteral("ENDERECO"), f);
        t.texto(138, y, 12, 4.5, QStringLiteral("Cidade:"), f);
        t.campo(151, y, 40, 4.5, QStringLiteral("CIDADE"), f);
        t.texto(w - 12, y, 6, 4.5, QStringLiteral("UF:"), f);
        t.campo(w - 6, y, 6, 4.5, QStringLiteral("UF"), f);
        y += 5;
        t.texto(0, y, 24, 4.5, QStringLiteral("Bairro:"), f);
        t.campo(25, y, 70, 4.5, QStringLiteral("BAIRRO"), f);
        t.texto(98, y, 16, 4.5, QStringLiteral("Telefone:"), f);
        t.campo(115, y, 30, 4.5, QStringLiteral("TELEFONE"), f);
        t.texto(148, y, 8, 4.5, QStringLiteral("Cpl:"), f);
        t.campo(157, y, w - 157, 4.5, QStringLiteral("COMPLEMENTO"), f);
        y += 5;
        t.texto(0, y, 24, 4.5, QStringLiteral("Obs:"), f);
        t.campo(25, y, w - 25, 4.5, QStringLiteral("OBS"), f);
        y += 5;
    }
    t.linha(0, y + 1, w);
    t.altura = y + 2;

    Banda &c = r.cabecalhoPagina;
    c = Banda(12);
    c.texto(0, 0, 32, 4.5, QStringLiteral("Nº do Documento:"), n);
    c.campo(33, 0, 30, 4.5, QStringLiteral("NUM_COMANDA"), f, Qt::AlignLeft, Formato::Inteiro, 10);
    c.texto(70, 0, 10, 4.5, QStringLiteral("Data:"), n);
    c.campo(81, 0, 25, 4.5, QStringLiteral("DATA"), f);
    c.texto(120, 0, w - 120, 4.5, QStringLiteral("Nº do Documento Fiscal:__________"), n);
    c.linha(0, 5.5, w);
    c.texto(0, 6.5, 16, 4.5, QStringLiteral("Hora"), n);
    c.texto(18, 6.5, 90, 4.5, QStringLiteral("Produto"), n);
    c.texto(110, 6.5, 18, 4.5, QStringLiteral("Cancelado"), n);
    c.texto(130, 6.5, 20, 4.5, QStringLiteral("Quant."), n, R);
    c.texto(152, 6.5, 20, 4.5, QStringLiteral("Preço"), n, R);
    c.texto(174, 6.5, w - 174, 4.5, QStringLiteral("Total"), n, R);
    c.linha(0, 11.5, w);

    Banda &d = r.detalhe;
    d = Banda(4.5);
    const auto temObs = [](const Contexto &ctx) {
        return !ctx.texto(QStringLiteral("OBS_PROD")).trimmed().isEmpty();
    };
    d.alturaDe = [temObs](const Contexto &ctx) { return temObs(ctx) ? 9.0 : 4.5; };
    d.campo(0, 0, 16, 4.5, QStringLiteral("HORA"), f);
    d.campo(18, 0, 10, 4.5, QStringLiteral("COD_PROD"), f, Qt::AlignLeft, Formato::Inteiro, 4);
    d.campo(29, 0, 79, 4.5, QStringLiteral("DESC_PROD"), f);
    d.campo(110, 0, 18, 4.5, QStringLiteral("CANCELADO"), f);
    d.campo(130, 0, 20, 4.5, QStringLiteral("QUANTIDADE"), f, R);
    d.campo(152, 0, 20, 4.5, QStringLiteral("PCO_UNIT"), f, R);
    d.campo(174, 0, w - 174, 4.5, QStringLiteral("PCO_TOTAL"), f, R);
    d.formula(
         18, 4.5, w - 18, 4.5,
         [](const Contexto &ctx) { return QStringLiteral("OBS: ") + ctx.texto(QStringLiteral("OBS_PROD")); },
         f)
        .visivel = temObs;

    Banda &s = r.sumario;
    s = Banda(14);
    s.linha(0, 0.5, w);
    s.texto(140, 1.5, 20, 4.5, QStringLiteral("Total"), n);
    s.soma(160, 1.5, w - 160, 4.5, QStringLiteral("TOT_REAL"), n);
    s.linha(0, 7, w);
    s.texto(0, 8, w, 4.5, QStringLiteral("É Vedada a autenticação deste documento"), f);
    return r;
}

std::optional<RelatorioMontado> ImprimeDav::Imprimir(qint64 dav)
{
    try {
        ResultadoSql loja = m_dm.ExecutaSQL_2(
            QStringLiteral("SELECT RAZAO_SOCIAL, CNPJ FROM LOJA WHERE COD_LOJA = ?"), {m_codLoja});
        m_razaoSocial.clear();
        m_cnpj.clear();
        if (loja.next()) {
            m_razaoSocial = loja.value(0).toString();
            m_cnpj = loja.value(1).toString();
        }
        TabelaDados dados = Consulta(dav);
        if (dados.vazia())
            return std::nullopt;
        return RelatorioMontado{std::move(dados), Relatorio()};
    } catch (const Error &e) {
        throw Error(QStringLiteral("Erro ao emitir o relatório: ") + e.message());
    }
}

} // namespace quelvo
