#include "Condominio.h"

#include "Orcamentos.h"
#include "PaginaPadrao.h"
#include "RastreamentoComanda.h"
#include "uDMTULMA.h"

namespace quelvo {

QString Condominio::TipoCliente::legenda() const
{
    return QString::number(codigo) + QStringLiteral("-     (") + descricao + QLatin1Char(')');
}

Condominio::Condominio(TDMTULMA &dm, QDateTime impressoEm) : m_dm(dm), m_impressoEm(std::move(impressoEm)) {}

QList<Condominio::TipoCliente> Condominio::TiposCliente(TDMTULMA &dm)
{
    QList<TipoCliente> out;
    ResultadoSql q = dm.ExecutaSQL_2(
        QStringLiteral("SELECT cod_tipo_cli, descricao FROM cliente_tipo ORDER BY descricao, cod_tipo_cli"));
    while (q.next())
        out << TipoCliente{q.value(0).toInt(), q.value(1).toString()};
    return out;
}

TabelaDados Condominio::Consulta(const Filtro &f) const
{
    // The customer of the entry's own store (the same code in another store
    // would list every item twice).
    QString sql = QStringLiteral(
        "SELECT CN.num_comanda, CN.documento, CI.cod_vend, CN.cod_cli, CN.contato AS cli, CN.data, CN.hora, "
        "CI.num_item, CI.cod_prod, CI.vlr_qtde, CI.vlr_preco, CI.vlr_total, CN.chk_baixa AS nota_baixa, CN.chk_cancelado AS nota_cancelado, "
        "C.cod_tipo_cli, T.descricao AS cod_tipo_desc "
        "FROM CMD_NOTA CN INNER JOIN CMD_ITEM CI ON CN.documento = CI.documento "
        "LEFT JOIN CLIENTE C ON C.cod_cli = CN.cod_cli AND C.cod_loja = CN.cod_loja "
        "LEFT JOIN cliente_tipo T ON T.cod_tipo_cli = C.cod_tipo_cli ");
    sql += Orcamentos::CondicaoEstado(Orcamentos::Filtrar(int(f.filtrar)), QStringLiteral("CN"));
    sql += QStringLiteral("AND (CN.flg_tipo_doc = 'D') AND (CN.data >= ? AND CN.data < ?) "
                          "AND ((CN.cod_cli BETWEEN ? AND ?) ");
    QVariantList binds{InicioDoDia(f.dataIni), InicioDoDia(f.dataFin.addDays(1)), f.cliIni, f.cliFin};
    if (!f.apartamentos.isEmpty()) {
        QStringList marcas;
        for (int cod : f.apartamentos) {
            marcas << QStringLiteral("?");
            binds << cod;
        }
        sql += QStringLiteral("AND C.cod_tipo_cli IN (") + marcas.join(QLatin1Char(',')) + QStringLiteral(") ");
    }
    sql += f.textoCliIni == QLatin1String("0") ? QStringLiteral("OR (CN.cod_cli IS NULL)) ")
                                               : QStringLiteral(") ");
    // The same order on every engine: entries without an apartment (or a
    // customer) first, ties broken by document and item.
    const QString semTipo =
        QStringLiteral("CASE WHEN C.cod_tipo_cli IS NULL THEN 0 ELSE 1 END, C.cod_tipo_cli, ");
    const QString fim = QStringLiteral("CN.documento, CI.num_item, CI.autonum");
    switch (f.listar) {
    case Listar::Analitico:
        sql += QStringLiteral("ORDER BY CN.data, ") + semTipo + QStringLiteral("CN.num_comanda, ") + fim;
        break;
    case Listar::AnaliticoPorGrupo:
        sql += QStringLiteral("ORDER BY CN.data, ") + semTipo + QStringLiteral("CI.cod_prod, CN.hora, ") + fim;
        break;
    case Listar::SinteticoClientes:
        sql += QStringLiteral("ORDER BY ") + semTipo +
               QStringLiteral("CASE WHEN CN.cod_cli IS NULL THEN 0 ELSE 1 END, CN.cod_cli, CI.cod_prod, CN.data, CN.hora, ") +
               fim;
        break;
    case Listar::SinteticoProdutos:
        sql += QStringLiteral("ORDER BY CI.cod_prod, CN.data, CN.hora, ") + fim;
        break;
    }
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, binds);
    TabelaDados t = TabelaDados::de(q);
    AdicionaNomes(m_dm, t, QStringLiteral("cod_prod"), NomesDe::Produtos, QStringLiteral("descricao"));
    t.adicionarColuna(QStringLiteral("baixado"), [](const TabelaDados &d, int i) {
        return QVariant(SimNao(d.valor(i, QStringLiteral("nota_baixa"))));
    });
    t.adicionarColuna(QStringLiteral("cancelado"), [](const TabelaDados &d, int i) {
        return QVariant(SimNao(d.valor(i, QStringLiteral("nota_cancelado"))));
    });
    t.definirFormatos({{"data", Formato::Data},
                       {"hora", Formato::Hora},
                       {"vlr_qtde", Formato::Decimal3},
                       {"vlr_preco", Formato::Decimal2},
                       {"vlr_total", Formato::Decimal2}});
    return t;
}

namespace {

const auto R = Qt::AlignRight;

void legendasItens(Banda &b, double y, const QFont &fonte)
{
    b.texto(0, y, 100, 4, QStringLiteral("Produto"), fonte);
    b.texto(110, y, 25, 4, QStringLiteral("Quantidade"), fonte, R);
    b.texto(138, y, 28, 4, QStringLiteral("Preço Unitario"), fonte, R);
    b.texto(168, y, 29, 4, QStringLiteral("Preço Total"), fonte, R);
}

Grupo grupoApartamento(double w, bool comRegraNoRodape, const QString &total)
{
    const QFont n = fonteArial(9, true);
    Grupo g;
    g.campo = QStringLiteral("cod_tipo_cli");
    g.cabecalho = Banda(6.5);
    g.cabecalho.texto(0, 0.5, 25, 4.5, QStringLiteral("Apartamento:"), n);
    g.cabecalho.campo(26, 0.5, 150, 4.5, QStringLiteral("cod_tipo_desc"), n);
    g.cabecalho.linha(0, 5.5, w);
    g.rodape = Banda(7);
    if (comRegraNoRodape)
        g.rodape.linha(0, 0.5, w);
    g.rodape.texto(110, 1.5, 55, 4.5, total, fonteArial(8, true), R);
    g.rodape.soma(168, 1.5, 29, 4.5, QStringLiteral("vlr_total"), fonteArial(8, true));
    return g;
}

// One line per product: code, description, summed quantity, the unit price
// of its last row and the summed amount.
Grupo grupoProduto(int casasQtde)
{
    const QFont f = fonteArial(8);
    Grupo g;
    g.campo = QStringLiteral("cod_prod");
    g.rodape = Banda(4.5);
    g.rodape.campo(0, 0, 14, 4.5, QStringLiteral("cod_prod"), f, R);
    g.rodape.campo(17, 0, 90, 4.5, QStringLiteral("descricao"), f);
    g.rodape.soma(110, 0, 25, 4.5, QStringLiteral("vlr_qtde"), f, R, casasQtde);
    g.rodape.campo(138, 0, 28, 4.5, QStringLiteral("vlr_preco"), f, R);
    g.rodape.soma(168, 0, 29, 4.5, QStringLiteral("vlr_total"), f);
    return g;
}

void totalGeral(Banda &s, double w)
{
    s = Banda(7);
    s.linha(0, 0.5, w);
    s.texto(130, 1.5, 35, 4.5, QStringLiteral("Total Geral:"), fonteArial(9, true), R);
    s.soma(168, 1.5, 29, 4.5, QStringLiteral("vlr_total"), fonteArial(9, true));
}

} // namespace

RelatorioBandas Condominio::Relatorio(const Filtro &f) const
{
    static const QString tipos[] = {QStringLiteral("Analítico"), QStringLiteral("Analítico por Grupo"),
                                    QStringLiteral("Sintético (Clientes)"), QStringLiteral("Sintético (Produtos)")};
    RelatorioBandas r;
    r.titulo = QStringLiteral("Relatório de Lançamentos");
    r.tamanho = QPageSize(QSizeF(210.080, 297.128), QPageSize::Millimeter);
    PaginaPadrao p;
    p.titulo = r.titulo;
    p.enderecoWeb = false;
    p.impressoEm = m_impressoEm;
    p.rotuloPagina = QStringLiteral("Pág.");
    const QString periodo = QStringLiteral("Período: ") + f.dataIni.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" a ") + f.dataFin.toString(QStringLiteral("dd/MM/yyyy"));
    const QString tipo = QStringLiteral("Tipo: ") + tipos[int(f.listar)];
    p.linhasTitulo << [periodo](const Contexto &) { return periodo; }
                   << [tipo](const Contexto &) { return tipo; };
    if (f.listar == Listar::SinteticoProdutos)
        p.legendas = {{0, 100, QStringLiteral("Produto")},
                      {110, 25, QStringLiteral("Quantidade"), R},
                      {138, 28, QStringLiteral("Preço Unitario"), R},
                      {168, 29, QStringLiteral("Preço Total"), R}};
    p.aplicar(r);
    const double w = r.larguraUtil();
    const QFont n = fonteArial(8, true);
    const QFont fo = fonteArial(8);

    Grupo data;
    data.campo = QStringLiteral("data");
    data.cabecalho = Banda(6);

    switch (f.listar) {
    case Listar::Analitico: {
        data.novaPagina = true;
        data.cabecalho.linha(0, 0.5, w);
        data.cabecalho.texto(0, 1, 12, 4.5, QStringLiteral("Data:"), fonteArial(9, true));
        data.cabecalho.campo(13, 1, 30, 4.5, QStringLiteral("data"), fonteArial(9, true));
        Grupo apto = grupoApartamento(w, true, QStringLiteral("Total do Apartamento:"));
        apto.novaPagina = true;
        Grupo comanda;
        comanda.campo = QStringLiteral("documento");
        comanda.cabecalho = Banda(11);
        comanda.cabecalho.texto(0, 1, 16, 4.5, QStringLiteral("Comanda:"), n);
        comanda.cabecalho.campo(17, 1, 20, 4.5, QStringLiteral("num_comanda"), fo);
        comanda.cabecalho.campo(38, 1, 16, 4.5, QStringLiteral("hora"), fo);
        comanda.cabecalho.texto(60, 1, 14, 4.5, QStringLiteral("Cliente:"), n);
        comanda.cabecalho.campo(75, 1, 12, 4.5, QStringLiteral("cod_cli"), fo, R);
        comanda.cabecalho.campo(90, 1, 100, 4.5, QStringLiteral("cli"), fo);
        legendasItens(comanda.cabecalho, 6, n);
        comanda.cabecalho.linha(0, 10.5, w);
        comanda.rodape = Banda(6);
        comanda.rodape.texto(110, 0.5, 55, 4.5, QStringLiteral("Total da Comanda:"), n, R);
        comanda.rodape.soma(168, 0.5, 29, 4.5, QStringLiteral("vlr_total"), n);
        r.grupos << data << apto << comanda;
        r.detalhe = Banda(4.5);
        r.detalhe.campo(0, 0, 14, 4.5, QStringLiteral("cod_prod"), fo, R);
        r.detalhe.campo(17, 0, 90, 4.5, QStringLiteral("descricao"), fo);
        r.detalhe.campo(110, 0, 25, 4.5, QStringLiteral("vlr_qtde"), fo, R);
        r.detalhe.campo(138, 0, 28, 4.5, QStringLiteral("vlr_preco"), fo, R);
        r.detalhe.campo(168, 0, 29, 4.5, QStringLiteral("vlr_total"), fo, R);
        totalGeral(r.sumario, w);
        break;
    }
    case Listar::AnaliticoPorGrupo: {
        data.novaPagina = true;
        data.cabecalho.texto(0, 1, 12, 4.5, QStringLiteral("Data:"), fonteArial(9, true));
        data.cabecalho.campo(13, 1, 30, 4.5, QStringLiteral("data"), fonteArial(9, true));
        Grupo apto = grupoApartamento(w, false, QStringLiteral("Total Apartamento:"));
        apto.cabecalho = Banda(11.5);
        apto.cabecalho.texto(0, 0.5, 25, 4.5, QStringLiteral("Apartamento:"), fonteArial(9, true));
        apto.cabecalho.campo(26, 0.5, 150, 4.5, QStringLiteral("cod_tipo_desc"), fonteArial(9, true));
        apto.cabecalho.linha(0, 5.5, w);
        legendasItens(apto.cabecalho, 6, n);
        apto.cabecalho.linha(0, 11, w);
        r.grupos << data << apto << grupoProduto(2);
        totalGeral(r.sumario, w);
        break;
    }
    case Listar::SinteticoClientes: {
        Grupo apto = grupoApartamento(w, true, QStringLiteral("Total do Apartamento:"));
        apto.novaPagina = true;
        Grupo cli;
        cli.campo = QStringLiteral("cod_cli");
        cli.cabecalho = Banda(11);
        cli.cabecalho.texto(0, 1, 15, 4.5, QStringLiteral("Cliente:"), n);
        cli.cabecalho.campo(16, 1, 12, 4.5, QStringLiteral("cod_cli"), fo, R);
        cli.cabecalho.campo(31, 1, 120, 4.5, QStringLiteral("cli"), fo);
        legendasItens(cli.cabecalho, 6, n);
        cli.cabecalho.linha(0, 10.5, w);
        cli.rodape = Banda(6);
        cli.rodape.texto(110, 0.5, 55, 4.5, QStringLiteral("Total do Cliente:"), n, R);
        cli.rodape.soma(168, 0.5, 29, 4.5, QStringLiteral("vlr_total"), n);
        r.grupos << apto << cli << grupoProduto(3);
        r.sumario = Banda(2);
        r.sumario.linha(0, 1, w);
        break;
    }
    case Listar::SinteticoProdutos:
        r.grupos << grupoProduto(3);
        totalGeral(r.sumario, w);
        break;
    }
    return r;
}

} // namespace quelvo
