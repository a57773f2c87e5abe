/*
 * Builds the station report. Consulta assembles one SQL statement, either one row per item
 * (analytic) or one row per document and station with its items summed (synthetic). It runs that
 * statement with the period, seller and station bounds, then adds name and yes/no columns.
 * Relatorio lays out bands grouped by date and then station, and Totais folds the same rows into
 * per-station counts and amounts. Both look up Consulta's column names (data, cod_term, desc_term,
 * vlr_total, baixado, cancelado, …), so a column renamed in the SQL must be renamed there too.
 */
#include "Terminais.h"

#include "Orcamentos.h"
#include "PaginaPadrao.h"
#include "RastreamentoComanda.h"
#include "uDMTULMA.h"

namespace quelvo {

Terminais::Terminais(TDMTULMA &dm, QDateTime impressoEm) : m_dm(dm), m_impressoEm(std::move(impressoEm)) {}

TabelaDados Terminais::Consulta(const Filtro &f) const
{
    const bool analitico = f.listar == Listar::Analitico;
    // The analytic listing renames the comanda's hour to cnhora so that hora is the item's own
    // hour, which the detail band prints; in the synthetic listing hora is the comanda's.
    QString sql =
        analitico
            ? QStringLiteral(
                  "SELECT CN.num_comanda, CI.cod_vend, "
                  "CN.cod_cli, CN.contato AS cli, CI.terminal, CT.cod_term, CT.descricao AS desc_term, CN.data, "
                  "CN.hora AS cnhora, CI.hora, CI.num_item, CI.cod_prod, "
                  "CI.vlr_qtde, CI.vlr_preco, CI.vlr_total, CI.chk_baixa AS flag_baixa, "
                  "CI.chk_cancelado AS flag_cancelado "
                  "FROM CMD_NOTA CN INNER JOIN CMD_ITEM CI ON CN.documento = CI.documento "
                  "LEFT JOIN CMD_TERMINAIS CT ON CI.terminal = CT.cod_term ")
            : QStringLiteral(
                  "SELECT CN.data, CN.hora, CN.num_comanda, SUM(CI.vlr_total) AS vlr_total, CN.cupom, "
                  "CN.documento, CT.cod_term, CT.descricao AS desc_term, CN.chk_baixa AS flag_baixa, "
                  "CN.chk_cancelado AS flag_cancelado "
                  "FROM CMD_NOTA CN INNER JOIN CMD_ITEM CI ON CN.documento = CI.documento "
                  "LEFT JOIN CMD_TERMINAIS CT ON CI.terminal = CT.cod_term ");
    // "Cancelados" lists the cancelled items, whatever their comanda.
    sql += Orcamentos::CondicaoEstado(f.filtrar, QStringLiteral("CI"));
    // The period's documents are a narrow range of numbers: bounding the items
    // by it lets the engine find them by the document's index, where it would
    // otherwise read the items of the whole history (a month out of two
    // million items: 0.25 s instead of 0.7 s on PostgreSQL). The "+ 0" keeps
    // MIN and MAX from walking the key's index and filtering the period row
    // by row. The document type stays out of the bound and goes through
    // COALESCE (the same rows) so that an engine without statistics of the
    // table (SQLite) does not take the type's index, which holds nearly every
    // document, over the period's.
    const QString numeros =
        QStringLiteral("(SELECT %1(N.documento + 0) FROM CMD_NOTA N WHERE N.data >= ? AND N.data < ?)");
    // This text starts with AND because it follows the state condition. Its ten placeholders are
    // bound in text order: the period for the main filter, again inside the MIN subquery, again
    // inside the MAX subquery, then the seller and station ranges.
    sql += QStringLiteral("AND (COALESCE(CN.flg_tipo_doc, '') = 'C') AND (CN.data >= ? AND CN.data < ?) "
                          "AND (CI.documento BETWEEN %1 AND %2) "
                          "AND (CI.cod_vend BETWEEN ? AND ?) AND ((CI.terminal BETWEEN ? AND ?) ")
               .arg(numeros.arg(QStringLiteral("MIN")), numeros.arg(QStringLiteral("MAX")));
    // Both branches close the parenthesis opened before the station BETWEEN; only the exact text
    // "0" adds items with no station, so "00" or " 0" would leave them out.
    sql += f.textoTermIni == QLatin1String("0") ? QStringLiteral("OR (CI.terminal IS NULL)) ") : QStringLiteral(") ");
    // Groups break on the comanda's date and the station (items without a
    // station first), the same on every engine.
    const QString semTerminal = QStringLiteral("CASE WHEN CT.cod_term IS NULL THEN 0 ELSE 1 END, CT.cod_term, ");
    // CI.autonum breaks ties last, so items with the same hour and comanda keep a fixed order.
    if (analitico) {
        sql += QStringLiteral("ORDER BY CN.data, ") + semTerminal +
               (f.ordem == Ordem::Comanda ? QStringLiteral("CN.num_comanda, CI.hora, CI.autonum")
                                          : QStringLiteral("CI.hora, CN.num_comanda, CI.autonum"));
    } else {
        // The grouping holds every column that is not summed, station included, so a comanda whose
        // items came from two stations gives two lines, each summing only that station's items.
        sql += QStringLiteral("GROUP BY CN.data, CN.hora, CN.num_comanda, CN.cupom, CN.documento, CN.chk_baixa, "
                              "CN.chk_cancelado, CT.cod_term, CT.descricao ORDER BY CN.data, ") +
               semTerminal +
               (f.ordem == Ordem::Comanda ? QStringLiteral("CN.num_comanda, CN.hora, CN.documento")
                                          : QStringLiteral("CN.hora, CN.num_comanda, CN.documento"));
    }
    // The upper bound is the start of the day after dataFin and is exclusive, so equal dataIni and
    // dataFin cover exactly that one day.
    const QVariant de = InicioDoDia(f.dataIni), ate = InicioDoDia(f.dataFin.addDays(1));
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, {de, ate, de, ate, de, ate, f.funcIni, f.funcFin, f.termIni, f.termFin});
    TabelaDados t = TabelaDados::de(q);
    // Both listings select flag_baixa and flag_cancelado, so the yes/no columns below work for
    // either. In the analytic listing they are the item's flags, in the synthetic listing the
    // comanda's.
    if (analitico) {
        // The names once per seller and product, not once per item.
        AdicionaNomes(m_dm, t, QStringLiteral("cod_vend"), NomesDe::Funcionarios, QStringLiteral("func"));
        AdicionaNomes(m_dm, t, QStringLiteral("cod_prod"), NomesDe::Produtos, QStringLiteral("descricao"));
    }
    t.adicionarColuna(QStringLiteral("baixado"), [](const TabelaDados &d, int i) {
        return QVariant(SimNao(d.valor(i, QStringLiteral("flag_baixa"))));
    });
    t.adicionarColuna(QStringLiteral("cancelado"), [](const TabelaDados &d, int i) {
        return QVariant(SimNao(d.valor(i, QStringLiteral("flag_cancelado"))));
    });
    t.definirFormatos({{"data", Formato::Data}, {"hora", Formato::Hora}, {"vlr_total", Formato::Decimal2}});
    // definirFormato throws for a column the table lacks, so cnhora, vlr_qtde and vlr_preco are
    // formatted only in the analytic listing, which has them.
    if (analitico)
        t.definirFormatos({{"cnhora", Formato::Hora}, {"vlr_qtde", Formato::Decimal3}, {"vlr_preco", Formato::Decimal2}});
    return t;
}

// Stations are keyed by the shown text "code description", or "Sem terminal" when cod_term formats
// as empty, as a null does. The linear search keeps stations in order of first appearance.
QList<Terminais::PorTerminal> Terminais::Totais(const TabelaDados &linhas)
{
    QList<PorTerminal> out;
    for (int i = 0; i < linhas.quantidadeLinhas(); ++i) {
        const QString cod = linhas.texto(i, QStringLiteral("cod_term"));
        const QString nome = cod.isEmpty() ? QStringLiteral("Sem terminal")
                                           : cod + QStringLiteral(" ") + linhas.texto(i, QStringLiteral("desc_term"));
        auto it = std::find_if(out.begin(), out.end(), [&](const PorTerminal &p) { return p.terminal == nome; });
        if (it == out.end()) {
            out << PorTerminal{nome};
            // The iterator is taken again after the append, pointing at the new last entry.
            it = out.end() - 1;
        }
        ++it->registros;
        // The amount is summed from the raw value, not from its formatted text.
        it->total += Valor::deBanco(linhas.valor(i, QStringLiteral("vlr_total")));
    }
    return out;
}

namespace {

const auto R = Qt::AlignRight;

QString contagem(const Contexto &c)
{
    // Counts the inclusive span from de to ate, floored at 0: de 3 and ate 7 give 5, and ate below
    // de gives 0.
    return QString::number(qMax(0, c.ate - c.de + 1));
}

} // namespace

RelatorioBandas Terminais::Relatorio(const Filtro &f) const
{
    const bool analitico = f.listar == Listar::Analitico;
    RelatorioBandas r;
    r.titulo = QStringLiteral("Relatório de Terminais");
    // The analytic detail's ten columns reach 284 across, which needs the wide page.
    if (analitico)
        r.orientacao = QPageLayout::Landscape;
    PaginaPadrao p;
    p.titulo = r.titulo;
    const QString periodo = QStringLiteral("Período: ") + f.dataIni.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" a ") + f.dataFin.toString(QStringLiteral("dd/MM/yyyy"));
    const QString tipo = QStringLiteral("Tipo: ") + (analitico ? QStringLiteral("Analítico") : QStringLiteral("Sintético"));
    p.linhasTitulo << [periodo](const Contexto &) { return periodo; } << [tipo](const Contexto &) { return tipo; };
    p.impressoEm = m_impressoEm;
    p.enderecoWeb = false;
    // Every PaginaPadrao field is set before aplicar writes the page into r.
    p.aplicar(r);
    const double w = r.larguraUtil();
    const QFont n = fonteArial(10, true);

    Grupo dia;
    dia.campo = QStringLiteral("data");
    // Only the analytic listing starts each day on a new page.
    dia.novaPagina = analitico;
    dia.cabecalho = Banda(7.5);
    dia.cabecalho.linha(0, 0.5, w);
    dia.cabecalho.texto(0, 1.5, 15, 5.5, QStringLiteral("Data:"), fonteArial(analitico ? 14 : 11, true));
    dia.cabecalho.campo(16, 1.5, 40, 5.5, QStringLiteral("data"), fonteArial(analitico ? 14 : 11, true));
    r.grupos << dia;

    Grupo term;
    // The station group breaks on cod_term; the ORDER BY puts rows without a station first, so
    // they form one group.
    term.campo = QStringLiteral("cod_term");
    Banda &c = term.cabecalho;
    c = Banda(12);
    c.texto(0, 0.5, 22, 5, QStringLiteral("Terminal:"), fonteArial(analitico ? 12 : 9, true));
    c.campo(23, 0.5, 15, 5, QStringLiteral("cod_term"), fonteArial(analitico ? 12 : 9, true), R);
    c.campo(41, 0.5, 100, 5, QStringLiteral("desc_term"), fonteArial(analitico ? 12 : 9, true));
    term.rodape = Banda(6);
    term.rodape.linha(0, 0.5, w);
    Banda &d = r.detalhe;
    d = Banda(4.5);
    const QFont f9 = fonteArial(9);
    if (analitico) {
        const QList<Legenda> cols = {{0, 18, QStringLiteral("Hora")},        {20, 18, QStringLiteral("Comanda"), R},
                                     {40, 14, QStringLiteral("Produto"), R}, {56, 70, QString()},
                                     {128, 12, QStringLiteral("Baixa")},     {141, 12, QStringLiteral("Canc.")},
                                     {154, 50, QStringLiteral("Vendedor")},  {206, 20, QStringLiteral("Qtde"), R},
                                     {228, 24, QStringLiteral("Preço Unit."), R},
                                     {254, 30, QStringLiteral("Preço Total"), R}};
        // The empty caption over the description column is skipped, leaving that header space
        // blank.
        for (const Legenda &l : cols)
            if (!l.texto.isEmpty())
                c.texto(l.x, 6.5, l.largura, 4.5, l.texto, n, l.alinhamento);
        c.linha(0, 11.5, w);
        d.campo(0, 0, 18, 4.5, QStringLiteral("hora"), f9);
        d.campo(20, 0, 18, 4.5, QStringLiteral("num_comanda"), f9, R);
        d.campo(40, 0, 14, 4.5, QStringLiteral("cod_prod"), f9, R);
        d.campo(56, 0, 70, 4.5, QStringLiteral("descricao"), f9);
        d.campo(128, 0, 12, 4.5, QStringLiteral("baixado"), f9);
        d.campo(141, 0, 12, 4.5, QStringLiteral("cancelado"), f9);
        d.campo(154, 0, 50, 4.5, QStringLiteral("func"), f9);
        d.campo(206, 0, 20, 4.5, QStringLiteral("vlr_qtde"), f9, R);
        d.campo(228, 0, 24, 4.5, QStringLiteral("vlr_preco"), f9, R);
        d.campo(254, 0, 30, 4.5, QStringLiteral("vlr_total"), f9, R);
        term.rodape.texto(150, 1, 40, 4.5, QStringLiteral("Qtde de Registros:"), fonteArial(9, true));
        // contagem fills the station footer's count, and the same function fills the report's
        // overall count below.
        term.rodape.formula(190, 1, 15, 4.5, contagem, fonteArial(9, true), R);
        term.rodape.texto(212, 1, 40, 4.5, QStringLiteral("Total do Terminal:"), fonteArial(9, true));
        term.rodape.soma(254, 1, 30, 4.5, QStringLiteral("vlr_total"), fonteArial(9, true));
    } else {
        // One line per comanda and station: a number served twice in a
        // day keeps a line for each document.
        const QFont n9 = fonteArial(9, true);
        c.linha(0, 6, w);
        c.texto(0, 7, 20, 4.5, QStringLiteral("Hora"), n9);
        c.texto(22, 7, 20, 4.5, QStringLiteral("Comanda"), n9, Qt::AlignHCenter);
        c.texto(44, 7, 22, 4.5, QStringLiteral("Documento"), n9, R);
        c.texto(68, 7, 22, 4.5, QStringLiteral("Cupom"), n9, R);
        c.texto(92, 7, 26, 4.5, QStringLiteral("Total"), n9, R);
        d.campo(0, 0, 20, 4.5, QStringLiteral("hora"), f9);
        d.campo(22, 0, 20, 4.5, QStringLiteral("num_comanda"), f9, Qt::AlignHCenter);
        d.campo(44, 0, 22, 4.5, QStringLiteral("documento"), f9, R);
        d.campo(68, 0, 22, 4.5, QStringLiteral("cupom"), f9, R);
        d.campo(92, 0, 26, 4.5, QStringLiteral("vlr_total"), f9, R);
        d.texto(124, 0, 12, 4.5, QStringLiteral("Baixa:"), n9);
        d.campo(137, 0, 12, 4.5, QStringLiteral("baixado"), f9);
        d.texto(152, 0, 11, 4.5, QStringLiteral("Canc:"), n9);
        d.campo(164, 0, 12, 4.5, QStringLiteral("cancelado"), f9);
        term.rodape.texto(50, 1, 40, 4.5, QStringLiteral("Total do Terminal:"), n9);
        term.rodape.soma(92, 1, 26, 4.5, QStringLiteral("vlr_total"), n9);
    }
    r.grupos << term;

    Banda &s = r.sumario;
    s = Banda(7);
    s.linha(0, 0.5, w);
    // The total's position and width repeat the detail's vlr_total column for each listing (254/30
    // analytic, 92/26 synthetic), so the sum lines up under it.
    const double xTotal = analitico ? 254 : 92, lTotal = analitico ? 30 : 26;
    if (analitico) {
        s.texto(150, 1.5, 40, 5, QStringLiteral("Total de Registros:"), n);
        s.formula(190, 1.5, 15, 5, contagem, n, R);
    }
    // The label is right-aligned and ends 2 before the total: xTotal − 42 + 40.
    s.texto(xTotal - 42, 1.5, 40, 5, QStringLiteral("Total Geral:"), n, R);
    s.soma(xTotal, 1.5, lTotal, 5, QStringLiteral("vlr_total"), n);
    return r;
}

} // namespace quelvo
