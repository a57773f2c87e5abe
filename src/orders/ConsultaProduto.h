#pragma once

#include "StationSettings.h"
#include "Valor.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace quelvo {

class TDMTULMA;

// The station's clock; tests give a fixed one.
using Relogio = std::function<QDateTime()>;

// The product on the product line (cdsConsProduto).
struct ProdutoCarregado
{
    int codProd = 0;
    QString descricao;
    QString unidade; // FLG_UNIDADE_VENDA
    Valor preco;     // VLR_PRECO
    Valor ultimoCusto;
    Valor estoque; // QTDE_ESTOQUE_LOJA + QTDE_DEPOSITO
    int codDepart = 0;
    Valor precoPromocao;
    QDate promocaoInicio;
    QDate promocaoFim;

    // Sold by the piece: whole quantities, default quantity 1.
    bool porPeca() const { return unidade.trimmed().compare(QLatin1String("UN"), Qt::CaseInsensitive) == 0; }
    // The only unit the scale weighs: "KG" exactly ("kg" is not weighed).
    bool pesavel() const { return unidade.trimmed() == QLatin1String("KG"); }
};

// Product lookup of the order screen: what a typed or scanned code means,
// the price of the product for the open document, and the quantity rules.
// Every lookup goes through a key or an index of its table.
class ConsultaProduto
{
public:
    ConsultaProduto(TDMTULMA &dm, int codLoja, TConfigAtendimento config, Relogio relogio,
                    QLocale locale = QLocale::system());

    void setConfig(const TConfigAtendimento &config) { m_config = config; }
    // CONFIGURACAO of the store (COD_BAL, LIMITE_QTDE) is read once; this
    // reads it again.
    void recarregaConfiguracao();

    // Interprets a code (internal code, barcode, price-embedded scale
    // barcode, linked barcode) and loads the product. Shows the messages of
    // a code that is not a number, an invalid scale barcode and a product
    // without price. Database errors throw quelvo::Error.
    // codCli: the open header's customer (0 none), for the price check.
    bool BuscaProduto(const QString &cod, int codCli = 0);
    // BuscaProduto with "Produto não encontrado!" when it finds nothing and
    // said nothing else: the product field's Enter.
    bool ProdutoDigitado(const QString &cod, int codCli = 0);

    const std::optional<ProdutoCarregado> &produto() const { return m_produto; }
    // What the product field shows after BuscaProduto.
    const QString &campoProduto() const { return m_campo; }
    // The quantity a price-embedded scale barcode gave (0 when it could not
    // be computed); empty on every other path. BuscaProduto clears the
    // quantity field first: empty here means an empty field.
    const std::optional<Valor> &quantidadeCodigo() const { return m_quantidade; }
    void fecha();

    // Price of the loaded product today for the open header's customer
    // (codCli <= 0: none): promotion, then the customer's price.
    Valor ConsultaPrecoProduto(int codCli) const;

    // The largest quantity of one item.
    Valor limiteQuantidade();
    // True when the quantity must be corrected (shows why); nothing is
    // recorded then. texto is the quantity field.
    bool VerificaQuantidade(const QString &texto);
    // The quantity field read with the station's decimal separator; empty
    // when it is not a number.
    std::optional<Valor> leQuantidade(const QString &texto) const;
    // What the quantity field becomes when it holds no quantity: "1" for a
    // piece with QuantidadePadraoAutomatica, unchanged (empty optional) for
    // other units, "" when QuantidadePadraoAutomatica is off.
    std::optional<QString> QuantidadePadrao() const;
    // Key filter of the quantity field for the loaded product.
    bool AceitaTeclaQuantidade(QChar tecla) const;

private:
    void leConfiguracao();
    bool carrega(const QString &sql, const QVariant &valor);

    TDMTULMA &m_dm;
    int m_codLoja;
    TConfigAtendimento m_config;
    Relogio m_relogio;
    QLocale m_locale;

    bool m_configLida = false;
    std::optional<int> m_codBal;
    Valor m_limiteConfig;

    std::optional<ProdutoCarregado> m_produto;
    QString m_campo;
    std::optional<Valor> m_quantidade;
    bool m_avisou = false; // BuscaProduto showed why it refused the code
};

} // namespace quelvo
