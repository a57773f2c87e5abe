#include "Orcamentos.h"

#include "PaginaPadrao.h"
#include "RastreamentoComanda.h"
#include "uDMTULMA.h"

namespace quelvo {

Orcamentos::Orcamentos(TDMTULMA &dm, QDateTime impressoEm) : m_dm(dm), m_impressoEm(std::move(impressoEm)) {}

TabelaDados Orcamentos::Consulta(const Filtro &f) const
{
    QString sql = QStringLiteral(
        "SELECT CN.num_comanda, CN.documento, CI.cod_vend, "
        "(SELECT MIN(F.nome) FROM FUNCIONARIO F WHERE F.cod_func = CI.cod_vend) AS func, "
        "CN.cod_cli, CN.contato AS cli, CN.data, CN.hora, CI.num_item, CI.cod_prod, "
        "(SELECT MIN(P.descricao) FROM PRODUTO P WHERE P.cod_prod = CI.cod_prod) AS descricao, "
        "CI.vlr_qtde, CI.vlr_preco, CI.vlr_total, CN.chk_baixa AS nota_baixa, CN.chk_cancelado AS "
        "nota_cancelado "
        "FROM CMD_NOTA CN INNER JOIN CMD_ITEM CI ON CN.documento = CI.documento ");
    sql += CondicaoEstado(f.filtrar, QStringLiteral("CN"));
    sql += QStringLiteral("AND (CN.flg_tipo_doc = 'D') AND (CN.data >= ? AND CN.data < ?) "
                          "AND (CI.cod_vend BETWEEN ? AND ?) AND ((CN.cod_cli BETWEEN ? AND ?) ");
    sql += f.textoCliIni == QLatin1String("0") ? QStringLiteral("OR (CN.cod_cli IS NULL)) ")
                                               : QStringLiteral(") ");
    // Rows in the order of the groups, the same on every engine; quotes
    // without a customer first.
    const QString semCliente = QStringLiteral("CASE WHEN CN.cod_cli IS NULL THEN 0 ELSE 1 END, CN.cod_cli, ");
    switch (f.agrupar) {
    case Agrupar::PorComanda:
        sql += QStringLiteral("ORDER BY CN.data, CN.num_comanda, CN.documento, CI.num_item, CI.autonum");
        break;
    case Agrupar::PorFuncionario:
        sql += QStringLiteral(
            "ORDER BY CN.data, CI.cod_vend, CN.num_comanda, CN.documento, CI.num_item, CI.autonum");
        break;
    case Agrupar::PorCliente:
        sql += QStringLiteral("ORDER BY ") + semCliente +
               (f.listar == Listar::Sintetico
                    ? QStringLiteral("CN.num_comanda, CI.cod_prod, CN.documento, CI.num_item, CI.autonum")
                    : QStringLiteral("CI.cod_prod, CN.num_comanda, CN.documento, CI.num_item, CI.autonum"));
        break;
    }
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, {InicioDoDia(f.dataIni), InicioDoDia(f.dataFin.addDays(1)),
                                             f.funcIni, f.funcFin, f.cliIni, f.cliFin});
    TabelaDados t = TabelaDados::de(q);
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

// "Data:" and the date.
Grupo grupoData(double w)
{
    Grupo g;
    g.campo = QStringLiteral("data");
    g.cabecalho = Banda(6);
    g.cabecalho.linha(0, 0.5, w);
    g.cabecalho.texto(0, 1, 12, 4.5, QStringLiteral("Data:"), fonteArial(9, true));
    g.cabecalho.campo(13, 1, 30, 4.5, QStringLiteral("data"), fonteArial(9, true));
    return g;
}

// "Funcionário:" code and name; its total in the footer, under the column
// of the amounts (x, largura).
Grupo grupoFuncionario(double x, double largura)
{
    Grupo g;
    g.campo = QStringLiteral("cod_vend");
    g.cabecalho = Banda(5.5);
    g.cabecalho.texto(2, 0.5, 22, 4.5, QStringLiteral("Funcionário:"), fonteArial(8, true));
    g.cabecalho.campo(25, 0.5, 12, 4.5, QStringLiteral("cod_vend"), fonteArial(8, true), R);
    g.cabecalho.campo(40, 0.5, 90, 4.5, QStringLiteral("func"), fonteArial(8, true));
    g.rodape = Banda(5.5);
    g.rodape.texto(x - 47, 0.5, 45, 4.5, QStringLiteral("Total do Funcionário:"), fonteArial(8, true));
    g.rodape.soma(x, 0.5, largura, 4.5, QStringLiteral("vlr_total"), fonteArial(8, true));
    return g;
}

void captionsItens(Banda &b, double y)
{
    const QFont n = fonteArial(8, true);
    b.texto(0, y, 100, 4, QStringLiteral("Produto"), n);
    b.texto(110, y, 25, 4, QStringLiteral("Quantidade"), n, R);
    b.texto(138, y, 28, 4, QStringLiteral("Preço Unitario"), n, R);
    b.texto(168, y, 29, 4, QStringLiteral("Preço Total"), n, R);
}

// The comanda's heading of the analytic forms, with its total below.
Grupo grupoComandaAnalitico(double w)
{
    const QFont f = fonteArial(8);
    const QFont n = fonteArial(8, true);
    Grupo g;
    g.campo = QStringLiteral("num_comanda");
    Banda &c = g.cabecalho;
    c = Banda(11);
    c.linha(0, 0.5, w);
    c.texto(0, 1, 16, 4.5, QStringLiteral("Comanda:"), n);
    c.campo(17, 1, 20, 4.5, QStringLiteral("num_comanda"), f);
    c.campo(38, 1, 16, 4.5, QStringLiteral("hora"), f);
    c.texto(56, 1, 14, 4.5, QStringLiteral("Cliente:"), n);
    c.campo(71, 1, 12, 4.5, QStringLiteral("cod_cli"), f, R);
    c.campo(85, 1, 60, 4.5, QStringLiteral("cli"), f);
    c.texto(147, 1, 10, 4.5, QStringLiteral("Baixa:"), n);
    c.campo(157, 1, 10, 4.5, QStringLiteral("baixado"), f);
    c.texto(172, 1, 9, 4.5, QStringLiteral("Canc:"), n);
    c.campo(181, 1, 16, 4.5, QStringLiteral("cancelado"), f);
    captionsItens(c, 6);
    g.rodape = Banda(5.5);
    g.rodape.texto(120, 0.5, 45, 4.5, QStringLiteral("Total da Comanda:"), n);
    g.rodape.soma(168, 0.5, 29, 4.5, QStringLiteral("vlr_total"), n);
    return g;
}

void detalheItens(Banda &d)
{
    const QFont f = fonteArial(8);
    d = Banda(4.5);
    d.campo(0, 0, 14, 4.5, QStringLiteral("cod_prod"), f, R);
    d.campo(17, 0, 90, 4.5, QStringLiteral("descricao"), f);
    d.campo(110, 0, 25, 4.5, QStringLiteral("vlr_qtde"), f, R);
    d.campo(138, 0, 28, 4.5, QStringLiteral("vlr_preco"), f, R);
    d.campo(168, 0, 29, 4.5, QStringLiteral("vlr_total"), f, R);
}

// The one line of a quote in the synthetic forms (the comanda's footer).
Grupo grupoComandaSintetico()
{
    const QFont f = fonteArial(8);
    const QFont n = fonteArial(8, true);
    Grupo g;
    g.campo = QStringLiteral("num_comanda");
    Banda &r = g.rodape;
    r = Banda(4.5);
    r.campo(0, 0, 20, 4.5, QStringLiteral("num_comanda"), f, R);
    r.campo(24, 0, 18, 4.5, QStringLiteral("hora"), f);
    r.campo(44, 0, 12, 4.5, QStringLiteral("cod_cli"), f, R);
    r.campo(58, 0, 60, 4.5, QStringLiteral("cli"), f);
    r.soma(120, 0, 25, 4.5, QStringLiteral("vlr_total"), f);
    r.texto(148, 0, 10, 4.5, QStringLiteral("Baixa:"), n);
    r.campo(158, 0, 12, 4.5, QStringLiteral("baixado"), f);
    r.texto(172, 0, 9, 4.5, QStringLiteral("Canc:"), n);
    r.campo(181, 0, 16, 4.5, QStringLiteral("cancelado"), f);
    return g;
}

void totalGeral(Banda &s, double w, double x, double largura)
{
    s = Banda(7);
    s.linha(0, 0.5, w);
    s.texto(x - 35, 1.5, 33, 4.5, QStringLiteral("Total Geral:"), fonteArial(9, true));
    s.soma(x, 1.5, largura, 4.5, QStringLiteral("vlr_total"), fonteArial(9, true));
}

} // namespace

RelatorioBandas Orcamentos::Relatorio(const Filtro &f) const
{
    const bool sintetico = f.listar == Listar::Sintetico;
    const bool porCliente = f.agrupar == Agrupar::PorCliente;
    RelatorioBandas r;
    r.titulo = QStringLiteral("Relatório de Orçamentos");
    PaginaPadrao p;
    p.titulo = r.titulo;
    p.enderecoWeb = false;
    p.impressoEm = m_impressoEm;
    const QString periodo = QStringLiteral("Período: ") + f.dataIni.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" a ") + f.dataFin.toString(QStringLiteral("dd/MM/yyyy"));
    const QString tipo = QStringLiteral("Tipo: ") +
                         (sintetico ? QStringLiteral("Sintético") : QStringLiteral("Analítico")) +
                         (porCliente ? QStringLiteral(" (Clientes)") : QString());
    p.linhasTitulo << [periodo](const Contexto &) { return periodo; }
                   << [tipo](const Contexto &) { return tipo; };
    if (porCliente && !sintetico)
        p.rotuloPagina = QStringLiteral("Pág.");
    if (sintetico && !porCliente)
        p.legendas = {{0, 20, QStringLiteral("Comanda"), R},
                      {24, 18, QStringLiteral("Hora")},
                      {44, 74, QStringLiteral("Cliente")},
                      {120, 25, QStringLiteral("Total"), R}};
    p.aplicar(r);
    const double w = r.larguraUtil();

    switch (f.agrupar) {
    case Agrupar::PorComanda:
    case Agrupar::PorFuncionario:
        r.grupos << grupoData(w);
        if (f.agrupar == Agrupar::PorFuncionario)
            r.grupos << (sintetico ? grupoFuncionario(120, 25) : grupoFuncionario(168, 29));
        if (sintetico) {
            r.grupos << grupoComandaSintetico();
            totalGeral(r.sumario, w, 120, 25);
        } else {
            r.grupos << grupoComandaAnalitico(w);
            detalheItens(r.detalhe);
            totalGeral(r.sumario, w, 168, 29);
        }
        break;
    case Agrupar::PorCliente: {
        const QFont fn = fonteArial(9, true);
        const QFont n = fonteArial(8, true);
        const QFont fo = fonteArial(8);
        Grupo cli;
        cli.campo = QStringLiteral("cod_cli");
        cli.cabecalho = Banda(11);
        cli.cabecalho.linha(0, 0.5, w);
        cli.cabecalho.texto(0, 1, 15, 4.5, QStringLiteral("Cliente:"), fn);
        cli.cabecalho.campo(16, 1, 15, 4.5, QStringLiteral("cod_cli"), fn, R);
        cli.cabecalho.campo(34, 1, 120, 4.5, QStringLiteral("cli"), fn);
        Grupo item;
        if (sintetico) {
            cli.cabecalho.texto(0, 6, 20, 4, QStringLiteral("Data"), n);
            cli.cabecalho.texto(24, 6, 18, 4, QStringLiteral("Hora"), n);
            cli.cabecalho.texto(44, 6, 20, 4, QStringLiteral("Comanda"), n, R);
            cli.cabecalho.texto(70, 6, 25, 4, QStringLiteral("Total"), n, R);
            cli.rodape = Banda(2);
            cli.rodape.linha(0, 1, w);
            item.campo = QStringLiteral("num_comanda");
            item.rodape = Banda(4.5);
            item.rodape.campo(0, 0, 20, 4.5, QStringLiteral("data"), fo);
            item.rodape.campo(24, 0, 18, 4.5, QStringLiteral("hora"), fo);
            item.rodape.campo(44, 0, 20, 4.5, QStringLiteral("num_comanda"), fo, R);
            item.rodape.soma(70, 0, 25, 4.5, QStringLiteral("vlr_total"), fo);
            item.rodape.texto(100, 0, 10, 4.5, QStringLiteral("Baixa:"), n);
            item.rodape.campo(110, 0, 12, 4.5, QStringLiteral("baixado"), fo);
            item.rodape.texto(126, 0, 9, 4.5, QStringLiteral("Canc:"), n);
            item.rodape.campo(135, 0, 16, 4.5, QStringLiteral("cancelado"), fo);
            r.grupos << cli << item;
            totalGeral(r.sumario, w, 70, 25);
        } else {
            captionsItens(cli.cabecalho, 6);
            cli.rodape = Banda(6);
            cli.rodape.linha(0, 0.5, w);
            cli.rodape.texto(120, 1, 45, 4.5, QStringLiteral("Total do Cliente:"), n);
            cli.rodape.soma(168, 1, 29, 4.5, QStringLiteral("vlr_total"), n);
            item.campo = QStringLiteral("cod_prod");
            item.rodape = Banda(4.5);
            item.rodape.campo(0, 0, 14, 4.5, QStringLiteral("cod_prod"), fo, R);
            item.rodape.campo(17, 0, 90, 4.5, QStringLiteral("descricao"), fo);
            item.rodape.soma(110, 0, 25, 4.5, QStringLiteral("vlr_qtde"), fo, R, 3);
            item.rodape.campo(138, 0, 28, 4.5, QStringLiteral("vlr_preco"), fo, R);
            item.rodape.soma(168, 0, 29, 4.5, QStringLiteral("vlr_total"), fo);
            r.grupos << cli << item;
        }
        break;
    }
    }
    return r;
}

QString Orcamentos::CondicaoEstado(Filtrar filtrar, const QString &canceladoEm)
{
    const QString itemAtivo = QStringLiteral("((CI.chk_cancelado <> 'T') OR (CI.chk_cancelado IS NULL)) ");
    const QString notaAtiva = QStringLiteral("AND ((CN.chk_cancelado <> 'T') OR (CN.chk_cancelado IS NULL)) ");
    switch (filtrar) {
    case Filtrar::BaixadosAbertos:
        break;
    case Filtrar::ApenasAbertos:
        return QStringLiteral("WHERE ") + itemAtivo +
               QStringLiteral("AND ((CN.chk_baixa <> 'T') OR (CN.chk_baixa IS NULL)) ") + notaAtiva;
    case Filtrar::ApenasBaixados:
        return QStringLiteral("WHERE ") + itemAtivo + QStringLiteral("AND (CN.chk_baixa = 'T') ") + notaAtiva;
    case Filtrar::Cancelados:
        return QStringLiteral("WHERE (%1.chk_cancelado = 'T') ").arg(canceladoEm);
    }
    return QStringLiteral("WHERE ") + itemAtivo + notaAtiva;
}

TabelaDados Orcamentos::Pesquisa(TDMTULMA &dm, int codLoja, bool clientes, const QString &texto)
{
    return PesquisaNomes(dm, codLoja, clientes ? BuscaNomes::Clientes : BuscaNomes::Funcionarios, texto);
}

} // namespace quelvo
