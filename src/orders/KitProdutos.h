#pragma once

#include "ConsultaProduto.h"
#include "Valor.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quelvo {

class TDMTULMA;

// A kit's number as screens and labels show it: six digits at least.
QString NumeroKit(int numero);

// A kit found by the kit search of the order screen.
struct KitEncontrado
{
    QString chkBaixa;   // CHK_BAIXA: "T" when the kit was sold
    QString tipoDoc;    // "K" permanent, "T" temporary
    int documento = 0;
    Valor total;        // its items that are not cancelled
    int numComanda = 0;
    QString contato;    // the kit's name
    QDateTime data;
    QString descricao;  // product searches: COD_PROD + " - " + DESCRICAO of the item found

    // "Temporário" / "Permanente".
    QString tipoKit() const;
};

// One item of a kit as the search and the labels show it.
struct ItemKit
{
    int codProd = 0;
    QString descricao;
    QString unidade; // FLG_UNIDADE_VENDA
    Valor qtde;
    Valor total;
};

// The search kinds of the kit search ("Pesquisa Por").
enum class PesquisaKit { Nome, DescricaoProduto, CodigoProduto };

// A permanent-kit item whose stored price is not the product's price now.
struct PrecoKitDiferente
{
    int numComanda = 0;
    QString contato;
    int codProd = 0;
    QString descricao;
    Valor precoKit;
    Valor precoAtual;
};

// What a kit label prints.
struct EtiquetaKit
{
    QString razao;   // the store's short name, else its company name
    QDateTime data;  // the header's DATA
    QDateTime hora;  // the header's HORA
    int numComanda = 0;
    QString contato;
    QList<ItemKit> itens; // not cancelled, by item number
    Valor total;
};

// A kit made by replication.
struct KitGerado
{
    int numComanda = 0;
    int documento = 0;
};

// Product kits: CMD_NOTA headers of type "K" (permanent) or "T" (temporary)
// with their CMD_ITEM rows, named in CONTATO. The kit search, renaming, the
// price alert, replication into a new kit, the price maintenance of
// permanent kits and the data of a kit's label. Widget-free; every write
// commits with its digests in one transaction, taken in turns with the
// stations recording on the same number.
//
// A product's current price is the one the order screen gives an item:
// VLR_PRECO_PROMOCAO while today lies in its promotion days (and it is above
// zero), else VLR_PRECO. Prices are compared rounded to 2 decimals.
class KitProdutos
{
public:
    KitProdutos(TDMTULMA &dm, int codLoja, Relogio relogio = &QDateTime::currentDateTime);

    // The kits of this store, not cancelled nor web-delivery orders, sold
    // ones included, by name. The value loses "/", ".", "\" and "-"; a blank
    // value finds nothing. By name: CONTATO contains the value; by product
    // description: one row per item whose product description contains it,
    // permanent kits only; by product code: one row per item of that code.
    // Throws quelvo::Error.
    QList<KitEncontrado> Pesquisa(PesquisaKit por, const QString &valor);
    // The items of a kit that are not cancelled, by item number.
    QList<ItemKit> Itens(int documento);
    // CONTATO := nome on the open kit, with its digest. False when the name
    // is blank or the kit is no longer open.
    bool Renomeia(int documento, const QString &nome);

    // Whether any item of any permanent kit of the store (sold ones too;
    // cancelled kits and items left aside) has a stored price that is not the
    // product's current price.
    //
    // Every order screen in kit mode asks this every 800 ms, so it costs the
    // server only the current prices of the products the kits hold: the
    // distinct product and price pairs of the kit items are read again at
    // most every IntervaloItensKit seconds (and after EsqueceItensKit). A
    // kit item is written at its product's current price, so a kit made
    // meanwhile differs only once that price changes, and shows then or
    // within that interval.
    bool AlertaPcoDifKit();
    static constexpr int IntervaloItensKit = 30;
    void EsqueceItensKit() { m_precosKit.reset(); }

    // The value a copy of the kit would have at today's prices: the items
    // that are not cancelled, each current price × quantity rounded to 2
    // decimals.
    Valor ValorAtual(int documento);
    // A copy of the kit under a new number, type letter and name, at today's
    // prices, without the cashier's closing marks of the old kit; header,
    // items and digests in one transaction. When the number is meanwhile
    // another document's, the copy takes proximoNumero() instead (as the
    // order screen's generated numbers do). Throws quelvo::Error, leaving
    // nothing written.
    KitGerado Replica(int docAntigo, const QString &tipoDoc, int numero, const QString &nome,
                      const std::function<int()> &proximoNumero);

    // Items of open, not cancelled permanent kits whose stored price is not
    // the current one: distinct kit, product and prices, by kit name and
    // number.
    QList<PrecoKitDiferente> PrecosDiferentes();
    // Brings the listed items to the product's current price (read now, so a
    // price changed since the list is taken as it is now), with their totals
    // and digests, in one transaction. Answers the number of items changed.
    int AtualizaPrecos(const QList<PrecoKitDiferente> &listados);

    // The label of a kit; empty when the kit has no item left.
    std::optional<EtiquetaKit> Etiqueta(int documento);

    // The current-price expression of the product P, with its two bound
    // dates (PrecoAtualBinds).
    static QString PrecoAtualSql();
    QVariantList PrecoAtualBinds() const;
    static Valor Centavos(const Valor &v);

private:
    // The distinct prices, in cents, that the permanent kits hold per product.
    struct PrecosKit
    {
        QDateTime lidos;
        QHash<int, QList<Valor>> porProduto;
    };
    const PrecosKit &precosKit();

    TDMTULMA &m_dm;
    int m_codLoja;
    Relogio m_relogio;
    std::optional<PrecosKit> m_precosKit;
};

} // namespace quelvo
