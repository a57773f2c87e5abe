#include "ConsultaProduto.h"

#include "Error.h"
#include "Mensagens.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

namespace {

const QString ColunasProduto = QStringLiteral(
    "SELECT COD_PROD, DESCRICAO, VLR_PRECO, VLR_ULTIMO_CUSTO, FLG_UNIDADE_VENDA, COD_DEPART, "
    "QTDE_ESTOQUE_LOJA, QTDE_DEPOSITO, VLR_PRECO_PROMOCAO, DATA_PROM_INICIAL, DATA_PROM_FINAL "
    "FROM PRODUTO WHERE COD_LOJA = ? AND ");

QDate dia(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.date() : v.toDate();
}

// a / b rounded half away from zero to three decimals; empty when b is 0.
// a is at most the 11 digits of a scale barcode, so a × 1000 fits.
std::optional<Valor> divide(Valor a, Valor b)
{
    if (b.emMilesimos() == 0)
        return std::nullopt;
    const qint64 n = a.emMilesimos() * 1000;
    const qint64 d = b.emMilesimos();
    qint64 q = n / d;
    const qint64 r = n % d;
    if (2 * (r < 0 ? -r : r) >= (d < 0 ? -d : d))
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return Valor::milesimos(q);
}

} // namespace

ConsultaProduto::ConsultaProduto(TDMTULMA &dm, int codLoja, TConfigAtendimento config, Relogio relogio, QLocale locale)
    : m_dm(dm), m_codLoja(codLoja), m_config(std::move(config)), m_relogio(std::move(relogio)),
      m_locale(std::move(locale))
{
}

void ConsultaProduto::recarregaConfiguracao()
{
    m_configLida = false;
    leConfiguracao();
}

void ConsultaProduto::leConfiguracao()
{
    if (m_configLida)
        return;
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT COD_BAL, LIMITE_QTDE FROM CONFIGURACAO WHERE COD_LOJA = ?"),
                                    {m_codLoja});
    m_codBal.reset();
    m_limiteConfig = {};
    if (q.next()) {
        if (!q.value(0).isNull())
            m_codBal = q.value(0).toInt();
        m_limiteConfig = Valor::deBanco(q.value(1));
    }
    m_configLida = true;
}

void ConsultaProduto::fecha()
{
    m_produto.reset();
    m_quantidade.reset();
    m_campo.clear();
}

bool ConsultaProduto::carrega(const QString &condicao, const QVariant &valor)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(ColunasProduto + condicao, {m_codLoja, valor});
    if (!q.next())
        return false;
    ProdutoCarregado p;
    p.codProd = q.value(0).toInt();
    p.descricao = q.value(1).toString();
    p.preco = Valor::deBanco(q.value(2));
    p.ultimoCusto = Valor::deBanco(q.value(3));
    p.unidade = q.value(4).toString();
    p.codDepart = q.value(5).toInt();
    p.estoque = Valor::deBanco(q.value(6)) + Valor::deBanco(q.value(7));
    p.precoPromocao = Valor::deBanco(q.value(8));
    p.promocaoInicio = dia(q.value(9));
    p.promocaoFim = dia(q.value(10));
    m_produto = p;
    return true;
}

bool ConsultaProduto::BuscaProduto(const QString &cod, int codCli)
{
    fecha();
    m_avisou = false;
    if (cod.trimmed().isEmpty())
        return false;
    bool numero = false;
    m_locale.toDouble(cod, &numero);
    if (!numero) {
        Mensagem(QStringLiteral("O valor ") + cod + QStringLiteral(" não é um código de produto válido! "));
        m_avisou = true;
        return false;
    }
    leConfiguracao();
    m_campo = cod;
    const int d = m_codBal.value_or(4);
    const QString digitado = cod;
    QString codigo = cod;
    bool porBarras = codigo.size() >= 7;

    const bool balanca = digitado.size() == 13 && digitado.startsWith(QLatin1Char('2'));
    if (balanca) {
        const QString parte = digitado.mid(1, d);
        bool inteiro = false;
        parte.toInt(&inteiro);
        if (!inteiro || d < 1) {
            MensagemAtencao(QStringLiteral("Código de Barras Inválido!"));
            m_avisou = true;
            return false;
        }
        codigo = parte;
        m_campo = parte;
        porBarras = false;
    }

    ResultadoSql v = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT COD_PROD FROM BARRAS_VINCULADA WHERE COD_LOJA = ? AND CODIGO_BARRAS = ?"),
        {m_codLoja, codigo});
    if (v.next()) {
        codigo = v.value(0).toString();
        m_campo = codigo;
        porBarras = false;
    }
    v.finish();

    const QString porCodigoBarras = QStringLiteral("CODIGO_BARRAS = ?");
    if (carrega(porCodigoBarras, digitado)) {
        m_campo = QString::number(m_produto->codProd);
        return true;
    }

    if (porBarras) {
        // The same query with the same code: the first one already answered.
        if (codigo == digitado || !carrega(porCodigoBarras, codigo))
            return false;
    } else {
        bool inteiro = false;
        const int codProd = codigo.toInt(&inteiro);
        if (!inteiro || !carrega(QStringLiteral("COD_PROD = ?"), codProd))
            return false;
    }

    if (balanca) {
        std::optional<Valor> quantidade;
        const int largura = 11 - d;
        const QString parte = digitado.mid(d + 1, largura);
        bool inteiro = false;
        const qint64 centavos = parte.toLongLong(&inteiro);
        if (largura > 0 && inteiro && parte.size() == largura)
            quantidade = divide(Valor::milesimos(centavos * 10), m_produto->preco);
        m_quantidade = quantidade.value_or(Valor());
    }
    if (m_produto->preco <= Valor() && ConsultaPrecoProduto(codCli) <= Valor()) {
        Mensagem(QStringLiteral("Preço Inválido!"));
        m_avisou = true;
        return false;
    }
    return true;
}

bool ConsultaProduto::ProdutoDigitado(const QString &cod, int codCli)
{
    if (BuscaProduto(cod, codCli))
        return true;
    // One box: a code refused with its own message is not also "not found".
    if (!m_avisou)
        Mensagem(QStringLiteral("Produto não encontrado!"));
    return false;
}

Valor ConsultaProduto::ConsultaPrecoProduto(int codCli) const
{
    if (!m_produto)
        return {};
    Valor p = m_produto->preco;
    const QDate hoje = m_relogio().date();
    if (m_produto->promocaoInicio.isValid() && m_produto->promocaoFim.isValid() && m_produto->promocaoInicio <= hoje &&
        m_produto->promocaoFim >= hoje && m_produto->precoPromocao > Valor())
        p = m_produto->precoPromocao;
    if (codCli <= 0)
        return p;
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT D.VLR_PRECO FROM PRECO_DIFERENCIADO D JOIN PRODUTO P "
                       "ON P.COD_PROD = D.COD_PROD AND P.COD_LOJA = D.COD_LOJA "
                       "WHERE D.COD_LOJA = ? AND D.COD_PROD = ? AND D.COD_CLI = ?"),
        {m_codLoja, m_produto->codProd, codCli});
    if (q.next()) {
        const Valor dif = Valor::deBanco(q.value(0));
        if (dif > Valor())
            return dif;
    }
    return p;
}

Valor ConsultaProduto::limiteQuantidade()
{
    leConfiguracao();
    Valor limite = m_limiteConfig > Valor() ? m_limiteConfig : Valor::inteiro(10000);
    if (m_config.LimiteQuantidadeVenda > 0)
        limite = Valor::inteiro(m_config.LimiteQuantidadeVenda);
    return limite;
}

std::optional<Valor> ConsultaProduto::leQuantidade(const QString &texto) const
{
    return Valor::deTexto(QStringView(texto).trimmed(), m_locale.decimalPoint().at(0));
}

bool ConsultaProduto::VerificaQuantidade(const QString &texto)
{
    const std::optional<Valor> q = leQuantidade(texto);
    if (texto.trimmed().isEmpty() || !q) {
        MensagemAtencao(QStringLiteral("Quantidade inválida!"), QStringLiteral("Atenção!"));
        return true;
    }
    if (*q > limiteQuantidade()) {
        MensagemAtencao(QStringLiteral("Quantidade Acima do Limite !!!"));
        return true;
    }
    return false;
}

std::optional<QString> ConsultaProduto::QuantidadePadrao() const
{
    if (!m_config.QuantidadePadraoAutomatica)
        return QString();
    if (m_produto && m_produto->porPeca())
        return QStringLiteral("1");
    return std::nullopt;
}

bool ConsultaProduto::AceitaTeclaQuantidade(QChar tecla) const
{
    if (tecla.isDigit() || tecla == QChar(0x08))
        return true;
    if (!m_produto || m_produto->porPeca())
        return false;
    return tecla == m_locale.decimalPoint().at(0);
}

} // namespace quelvo
