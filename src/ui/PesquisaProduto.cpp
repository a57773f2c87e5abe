#include "PesquisaProduto.h"

#include "Dialect.h"
#include "Schema.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

#include <limits>
#include <optional>

namespace quelvo {

namespace {

const QString Colunas = QStringLiteral(
    "P.COD_PROD, P.DESCRICAO, P.FLG_UNIDADE_VENDA, P.CODIGO_BARRAS, "
    // The price of the day: the promotion's when the day lies in its period
    // (dates compared by day) and it has a price, as the order screen charges.
    "CASE WHEN P.DATA_PROM_INICIAL < ? AND P.DATA_PROM_FINAL >= ? AND P.VLR_PRECO_PROMOCAO > 0 "
    "THEN P.VLR_PRECO_PROMOCAO ELSE P.VLR_PRECO END, "
    "P.QTDE_DEPOSITO, P.QTDE_ESTOQUE_LOJA, P.COD_LOJA");

const QString Vendaveis = schema::productSearch().shown;

const QString Ordem = QStringLiteral(" ORDER BY 2, 1, 8");

} // namespace

PesquisaProduto::PesquisaProduto(TDMTULMA &dm, QDate hoje) : m_dm(dm), m_hoje(hoje) {}

int PesquisaProduto::codigoDoTexto(const QString &texto)
{
    if (texto.isEmpty() || texto.size() > 6)
        return 0;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return texto.toInt();
}

int PesquisaProduto::linhaMaisProxima(const QList<ProdutoPesquisado> &linhas, const QString &texto)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).descricao.compare(texto) >= 0)
            return i;
    return int(linhas.size()) - 1;
}

qint64 PesquisaProduto::milesimos(const QVariant &valor)
{
    if (valor.isNull())
        return 0;
    const QString t = valor.toString().trimmed();
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return qRound64(valor.toDouble() * 1000.0);
    const bool negativo = t.startsWith(QLatin1Char('-'));
    const QString corpo = negativo || t.startsWith(QLatin1Char('+')) ? t.mid(1) : t;
    const qsizetype ponto = corpo.indexOf(QLatin1Char('.'));
    const QString inteiro = ponto < 0 ? corpo : corpo.left(ponto);
    QString fracao = ponto < 0 ? QString() : corpo.mid(ponto + 1);
    // Three decimals, the fourth rounds half away from zero.
    const bool sobe = fracao.size() > 3 && fracao.at(3) >= QLatin1Char('5');
    fracao = fracao.left(3).leftJustified(3, QLatin1Char('0'));
    qint64 m = inteiro.toLongLong() * 1000 + fracao.toLongLong() + (sobe ? 1 : 0);
    return negativo ? -m : m;
}

QString PesquisaProduto::formataValor(qint64 milesimos, const QLocale &locale)
{
    const qint64 centesimos = (qAbs(milesimos) + 5) / 10;
    return QStringLiteral("%1%2%3%4")
        .arg(milesimos < 0 && centesimos ? QStringLiteral("-") : QString())
        .arg(centesimos / 100)
        .arg(locale.decimalPoint())
        .arg(centesimos % 100, 2, 10, QLatin1Char('0'));
}

QString PesquisaProduto::formataQuantidade(qint64 milesimos, const QLocale &locale)
{
    const QString sinal = milesimos < 0 ? QStringLiteral("-") : QString();
    const qint64 a = qAbs(milesimos);
    if (a % 1000 == 0)
        return sinal + QString::number(a / 1000);
    return QStringLiteral("%1%2%3%4")
        .arg(sinal)
        .arg(a / 1000)
        .arg(locale.decimalPoint())
        .arg(a % 1000, 3, 10, QLatin1Char('0'));
}

bool PesquisaProduto::usaIndice() const
{
    if (m_indice < 0) {
        const Dialect &d = m_dm.dialect();
        const SearchIndex &ix = schema::productSearch();
        bool presente = false;
        if (!d.createSearchIndex(ix).isEmpty()) {
            ResultadoSql q = m_dm.ExecutaSQL_2(d.searchIndexPresent(ix));
            presente = q.next() && q.value(0).toInt() == 1;
        }
        m_indice = presente ? 1 : 0;
    }
    return m_indice == 1;
}

bool PesquisaProduto::usaIndiceCurto() const
{
    if (m_indiceCurto < 0) {
        const Dialect &d = m_dm.dialect();
        const SearchIndex &ix = schema::productShortSearch();
        bool presente = false;
        if (!d.createShortSearchIndex(ix).isEmpty()) {
            ResultadoSql q = m_dm.ExecutaSQL_2(d.shortSearchIndexPresent(ix));
            presente = q.next() && q.value(0).toInt() == 1;
        }
        m_indiceCurto = presente ? 1 : 0;
    }
    return m_indiceCurto == 1;
}

QList<ProdutoPesquisado> PesquisaProduto::pesquisar(const QString &texto) const
{
    return executar(texto, usaIndice());
}

QList<ProdutoPesquisado> PesquisaProduto::pesquisarSemIndice(const QString &texto) const
{
    return executar(texto, false);
}

bool PesquisaProduto::poucosCandidatos(const QString &texto) const
{
    // Counting stops at the threshold and reads no column: about a
    // millisecond. It counts at least the rows that hold the text.
    const Dialect &d = m_dm.dialect();
    const SearchIndex &ix = schema::productSearch();
    QString fonte;
    QVariantList binds;
    if (!d.searchSource(ix).isEmpty()) {
        // The index table, on a looser match.
        fonte = QStringLiteral("SELECT 1 FROM ") + d.searchSource(ix);
        binds << d.searchMatchLoose(texto);
    } else {
        // The LIKE conditions themselves, which reach the index.
        fonte = QStringLiteral("SELECT 1 FROM PRODUTO P WHERE ") + condicoesTexto(QStringLiteral("P."));
        binds << padroesTexto(texto);
    }
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT COUNT(*) FROM (%1) C").arg(d.firstRows(fonte, m_limiarDenso)), binds);
    return q.next() && q.value(0).toInt() < m_limiarDenso;
}

bool PesquisaProduto::poucosPedacos(const QString &texto) const
{
    const Dialect &d = m_dm.dialect();
    const SearchIndex &ix = schema::productShortSearch();
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT COUNT(*) FROM (%1) C")
            .arg(d.firstRows(QStringLiteral("SELECT 1 FROM ") + d.shortSearchSource(ix, m_limiarDenso), m_limiarDenso)),
        {d.shortSearchMatch(texto)});
    return q.next() && q.value(0).toInt() < m_limiarDenso;
}

std::optional<PesquisaProduto::Janela> PesquisaProduto::fronteira(int limite) const
{
    // Any description gives the same rows: the one read once serves while
    // the catalogue changes.
    if (const auto lida = m_janelas.find(limite); lida != m_janelas.end())
        return lida->second;
    ResultadoSql q = m_dm.ExecutaSQL_2(
        m_dm.dialect().firstRows(QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE DESCRICAO IS NOT NULL "
                                                "ORDER BY DESCRICAO"),
                                 limite + 1));
    QString ultima;
    int n = 0;
    while (q.next()) {
        ultima = q.value(0).toString();
        ++n;
    }
    std::optional<Janela> janela;
    if (n > limite) {
        // Where the engine sorts a null description.
        ResultadoSql nulos = m_dm.ExecutaSQL_2(
            m_dm.dialect().firstRows(QStringLiteral("SELECT X FROM (SELECT NULL AS X UNION ALL SELECT 'A') T "
                                                    "ORDER BY X"),
                                     1));
        const bool primeiro = nulos.next() && nulos.value(0).isNull();
        janela = Janela{ultima, primeiro};
    }
    m_janelas.emplace(limite, janela);
    return janela;
}

QString PesquisaProduto::condicoesTexto(const QString &origem) const
{
    const Dialect &d = m_dm.dialect();
    QStringList colunas;
    for (const QString &c : schema::productSearch().columns)
        colunas << origem + c;
    if (m_dm.contemProprio())
        return d.contemTexto(colunas);
    QStringList out;
    for (const QString &c : std::as_const(colunas))
        out << d.foldCase(c) + QStringLiteral(" LIKE ?") + Dialect::likeEscape();
    return QLatin1Char('(') + out.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QVariantList PesquisaProduto::padroesTexto(const QString &texto) const
{
    if (texto.isEmpty())
        return {};
    if (m_dm.contemProprio())
        return {texto};
    QVariantList out;
    for (int i = 0; i < schema::productSearch().columns.size(); ++i)
        out << QLatin1Char('%') + Dialect::escapeLike(texto) + QLatin1Char('%');
    return out;
}

// Whether texto holds an earlier text (its matches are then among the
// earlier one's), as typing on a word does.
bool PesquisaProduto::contemAnterior(const QString &texto, const QString &anterior)
{
    return !anterior.isEmpty() && texto.contains(anterior);
}

QList<ProdutoPesquisado> PesquisaProduto::executar(const QString &textoDigitado, bool comIndice) const
{
    const Dialect &d = m_dm.dialect();
    const SearchIndex &ix = schema::productSearch();
    const QString texto = textoDigitado.toUpper();
    const int codigo = codigoDoTexto(texto);
    const QDateTime inicioDoDia(m_hoje, QTime(0, 0));
    const QDateTime inicioDeAmanha(m_hoje.addDays(1), QTime(0, 0));

    const QVariantList padroes = padroesTexto(texto);

    // The rows of a query of Colunas, in the grid's order.
    const auto ler = [&](const QString &sql, const QVariantList &binds) {
        QList<ProdutoPesquisado> out;
        ResultadoSql q = m_dm.ExecutaSQL_2(d.firstRows(sql, LimiteLinhas), binds);
        while (q.next()) {
            ProdutoPesquisado p;
            p.codProd = q.value(0).toInt();
            p.descricao = q.value(1).toString();
            p.unidade = q.value(2).toString();
            p.barras = q.value(3).toString();
            p.precoMilesimos = milesimos(q.value(4));
            p.estoqueMilesimos = milesimos(q.value(5)) + milesimos(q.value(6));
            p.codLoja = q.value(7).toInt();
            out << p;
        }
        return out;
    };
    const QVariantList datas{inicioDeAmanha, inicioDoDia};

    // Every product in description order, the walk stopping at the first
    // LimiteLinhas matches (quickly when matches are common and spread).
    const auto caminhada = [&](bool cercada) {
        QString sql = QStringLiteral("SELECT %1 FROM PRODUTO P WHERE %2 AND (P.COD_PROD = ?%3)")
                          .arg(Colunas, Vendaveis,
                               texto.isEmpty() ? QString()
                                               : QStringLiteral(" OR ") + condicoesTexto(QStringLiteral("P.")));
        if (cercada) {
            // The conditions reach the index themselves (PostgreSQL): keep
            // the planner from walking the description order instead, which
            // it may pick for the LIMIT and which would read every row.
            sql = QStringLiteral("SELECT * FROM (%1 OFFSET 0) P").arg(sql);
        }
        return ler(sql + Ordem, datas + QVariantList{codigo} + padroes);
    };
    // The candidates' rows, read by their key, and the code's row.
    const auto candidatos = [&](const QString &fonte, const QStringList &chave, const QVariant &casamento) {
        QStringList junta;
        for (int i = 0; i < ix.key.size(); ++i)
            junta << QStringLiteral("P.%1 = %2").arg(ix.key.at(i), chave.at(i));
        const QString sql = QStringLiteral("SELECT %1 FROM PRODUTO P WHERE %2 AND P.COD_PROD = ? "
                                           "UNION SELECT %1 FROM %3 B JOIN PRODUTO P ON %4 WHERE %2 AND %5")
                                .arg(Colunas, Vendaveis, fonte, junta.join(QStringLiteral(" AND ")),
                                     condicoesTexto(QStringLiteral("P.")));
        return ler(sql + Ordem, datas + QVariantList{codigo} + datas + QVariantList{casamento} + padroes);
    };
    // The walk over the first `limite` products in description order only:
    // when LimiteLinhas of them match, they are the answer; fewer, and the
    // matches lie further on.
    const auto janela = [&](int limite) -> std::optional<QList<ProdutoPesquisado>> {
        const std::optional<Janela> j = fronteira(limite);
        if (!j)
            return std::nullopt;
        const QString dentro = j->nulosPrimeiro ? QStringLiteral("(P.DESCRICAO < ? OR P.DESCRICAO IS NULL)")
                                                : QStringLiteral("P.DESCRICAO < ?");
        // The keys first, from IX_PRODUTO_DESCRICAO alone (it holds every
        // column they need), then the rows of those keys.
        const QString chaves = d.firstRows(
            QStringLiteral("SELECT W.COD_PROD, W.COD_LOJA FROM PRODUTO W WHERE %1 AND %2 AND (W.COD_PROD = ? OR %3) "
                           "ORDER BY W.DESCRICAO, W.COD_PROD, W.COD_LOJA")
                .arg(QString(Vendaveis).replace(QStringLiteral("P."), QStringLiteral("W.")),
                     QString(dentro).replace(QStringLiteral("P."), QStringLiteral("W.")),
                     condicoesTexto(QStringLiteral("W."))),
            LimiteLinhas);
        const QString sql = QStringLiteral("SELECT %1 FROM PRODUTO P JOIN (%2) J ON P.COD_PROD = J.COD_PROD "
                                           "AND P.COD_LOJA = J.COD_LOJA")
                                .arg(Colunas, chaves);
        QList<ProdutoPesquisado> r = ler(sql + Ordem, datas + QVariantList{j->descricao, codigo} + padroes);
        if (r.size() < LimiteLinhas)
            return std::nullopt;
        return r;
    };

    // Which way, by what the index says of the text (the rows are the same
    // every way):
    // - few candidates: read them and sort them;
    // - many: the first products in description order, where common matches
    //   are; when they hold too few (matches gathered further on, such as
    //   the descriptions that start with the text), every candidate;
    // - no index: the walk.
    if (!comIndice || texto.isEmpty())
        return caminhada(false);
    if (texto.size() >= d.searchMinimumLength()) {
        const QString fonte = d.searchSource(ix);
        const auto todos = [&] {
            return fonte.isEmpty() ? caminhada(true)
                                   : candidatos(fonte, d.searchKey(ix, QStringLiteral("B")), d.searchMatch(texto));
        };
        // Where the walk cannot hold enough, every candidate, however many:
        // counting them would choose nothing.
        if (contemAnterior(texto, m_foraJanela)) {
            m_foraJanela = texto;
            return todos();
        }
        if (contemAnterior(texto, m_poucos) || poucosCandidatos(texto)) {
            m_poucos = texto;
            return todos();
        }
        const int limite = m_limiteCaminhadaIndexada > 0 ? m_limiteCaminhadaIndexada : d.searchWalkLimit();
        if (std::optional<QList<ProdutoPesquisado>> primeiros = janela(limite))
            return *primeiros;
        m_foraJanela = texto;
        return todos();
    }
    if (!usaIndiceCurto())
        return caminhada(false);
    const SearchIndex &curta = schema::productShortSearch();
    // Where the server sorts the candidates itself, reading them all costs
    // less than the long walk: the walk of the longer texts finds a text
    // common from the start, and any other text has the server's first
    // rows, without counting.
    if (const QString primeiros = d.shortSearchFirstSource(curta, LimiteLinhas); !primeiros.isEmpty()) {
        if (!contemAnterior(texto, m_foraJanela)) {
            const int limite = m_limiteCaminhadaIndexada > 0 ? m_limiteCaminhadaIndexada : d.searchWalkLimit();
            if (std::optional<QList<ProdutoPesquisado>> r = janela(limite))
                return *r;
        }
        m_foraJanela = texto;
        return candidatos(primeiros, d.shortSearchKey(curta, QStringLiteral("B")), d.shortSearchMatch(texto));
    }
    const auto todos = [&](int limite) {
        return candidatos(d.shortSearchSource(curta, limite), d.shortSearchKey(curta, QStringLiteral("B")),
                          d.shortSearchMatch(texto));
    };
    if (!contemAnterior(texto, m_foraJanela)) {
        if (poucosPedacos(texto))
            return todos(m_limiarDenso);
        if (std::optional<QList<ProdutoPesquisado>> primeiros = janela(m_limiteCaminhada))
            return *primeiros;
    }
    m_foraJanela = texto;
    return todos(std::numeric_limits<int>::max());
}

} // namespace quelvo
