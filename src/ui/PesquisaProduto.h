#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>

namespace quelvo {

class TDMTULMA;

// One row of the product search.
struct ProdutoPesquisado
{
    int codProd = 0;
    int codLoja = 0;
    QString descricao;
    QString unidade; // FLG_UNIDADE_VENDA
    QString barras;  // CODIGO_BARRAS
    qint64 precoMilesimos = 0;   // the price of the day, in thousandths
    qint64 estoqueMilesimos = 0; // QTDE_DEPOSITO + QTDE_ESTOQUE_LOJA, in thousandths

    bool operator==(const ProdutoPesquisado &) const = default;
};

// The product search of the order screen (the data module's SqlPesquisa_Prod):
// active products ('T') of type 'V' or 'S' whose code is the typed code or
// whose description, barcode, package barcode or supplier reference contains
// the typed text, with their stock and the price of the day, ordered by
// description.
//
// Text rules, the same on every engine: the text is upper-cased, the stored
// columns have their letters a-z upper-cased (Dialect::foldCase), "%" and "_"
// typed are plain characters, and accented letters compare as stored.
//
// The grid lists the first LimiteLinhas rows in that order: a text common to
// thousands of products lists the first ones, and the attendant goes on
// typing.
//
// Speed: a text of 3 characters or more is first counted in the
// contains-index (schema::productSearch: FTS5 trigrams on SQLite, a trigram
// GIN index on PostgreSQL), a text of 1 or 2 characters in the short-text
// index (schema::productShortSearch: the columns' pieces of 1 and 2
// characters); the count stops at LimiarDenso. When fewer products may hold
// the text, those candidates are read and the LIKE conditions decide, so the
// rows are those of a plain scan. A commoner text looks at the first
// products in description order (IX_PRODUTO_DESCRICAO; LimiteCaminhada of
// them for 1 or 2 characters, the engine's searchWalkLimit for more): when
// LimiteLinhas of them match, those are the rows; otherwise its matches lie
// further on (descriptions that start with the text gather in one place) and
// every candidate is read. Where the server can sort a short text's
// candidates itself (Dialect::shortSearchFirstSource), a text of 1 or 2
// characters walks as far as a longer one, without a count before, and
// otherwise has the server's first rows.
class PesquisaProduto
{
public:
    static constexpr int LimiteLinhas = 200;
    static constexpr int LimiarDenso = 3000;
    // The walk of a text of 1 or 2 characters, whose candidates cost the
    // most to read (a text the contains-index serves walks as far as the
    // engine's Dialect::searchWalkLimit).
    static constexpr int LimiteCaminhada = 50000;

    // hoje: the day whose price is shown.
    explicit PesquisaProduto(TDMTULMA &dm, QDate hoje = QDate::currentDate());

    void definirHoje(QDate hoje) { m_hoje = hoje; }
    // Candidates from which a text walks the description order instead.
    void definirLimiarDenso(int limiar)
    {
        m_limiarDenso = limiar;
        m_poucos.clear();
    }
    // How many products in description order a common text looks at
    // before it reads every candidate instead (one limit for every text).
    void definirLimiteCaminhada(int limite)
    {
        m_limiteCaminhada = limite;
        m_limiteCaminhadaIndexada = limite;
        m_janelas.clear();
        m_foraJanela.clear();
    }
    QDate hoje() const { return m_hoje; }

    // Throws quelvo::Error with the database's message.
    QList<ProdutoPesquisado> pesquisar(const QString &texto) const;
    // The same rules on a plain scan, whatever the database has.
    QList<ProdutoPesquisado> pesquisarSemIndice(const QString &texto) const;
    // Whether the database has the contains-index (read once).
    bool usaIndice() const;
    // Whether it has the short-text index (read once).
    bool usaIndiceCurto() const;

    // :Cod: the text when it is 1 to 6 digits, otherwise 0.
    static int codigoDoTexto(const QString &texto);
    // The row the grid moves to: the first whose description is not before
    // the text, else the last; -1 when there is none.
    static int linhaMaisProxima(const QList<ProdutoPesquisado> &linhas, const QString &texto);

    // "0.00" with the locale's decimal separator, rounded half away from zero.
    static QString formataValor(qint64 milesimos, const QLocale &locale = QLocale());
    // Whole quantities without decimals, fractional ones with three.
    static QString formataQuantidade(qint64 milesimos, const QLocale &locale = QLocale());
    // A stored decimal (number or text) in thousandths; null is 0.
    static qint64 milesimos(const QVariant &valor);

private:
    QList<ProdutoPesquisado> executar(const QString &texto, bool comIndice) const;
    bool poucosCandidatos(const QString &texto) const;
    bool poucosPedacos(const QString &texto) const;
    // The products a common text looks at first: those whose description
    // sorts before this one (and, where the engine sorts them first, those
    // without one). Nothing when the catalogue is not larger than that.
    struct Janela
    {
        QString descricao;
        bool nulosPrimeiro = false;
    };
    std::optional<Janela> fronteira(int limite) const;
    // Whether one of the searched columns of PRODUTO under origem ("P.")
    // holds the text: a LIKE per column, or the engine's own contains
    // function where the connection has it, with padroesTexto bound.
    QString condicoesTexto(const QString &origem) const;
    QVariantList padroesTexto(const QString &texto) const;
    static bool contemAnterior(const QString &texto, const QString &anterior);

    TDMTULMA &m_dm;
    QDate m_hoje;
    int m_limiarDenso = LimiarDenso;
    int m_limiteCaminhada = LimiteCaminhada;
    int m_limiteCaminhadaIndexada = 0; // 0: the engine's
    mutable std::map<int, std::optional<Janela>> m_janelas; // by limit, read once each
    mutable int m_indice = -1; // -1 not checked yet
    mutable int m_indiceCurto = -1;
    // What the last texts taught, for the texts typed after them: a text
    // that holds another matches fewer rows than it. Only the way to the
    // rows follows from it, never the rows.
    mutable QString m_poucos;    // had few candidates
    mutable QString m_foraJanela; // had too few matches in the first products
};

} // namespace quelvo
