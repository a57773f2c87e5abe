#include "KitProdutos.h"

#include "Autentica.h"
#include "Dialect.h"
#include "Error.h"
#include "LancamentoComanda.h"
#include "Schema.h"
#include "uDMTULMA.h"

#include <QSet>

#include <algorithm>

namespace quelvo {

namespace {

// The kit's items that count: not cancelled.
const QString ItemValido = QStringLiteral("COALESCE(I.CHK_CANCELADO, 'F') <> 'T'");

// Seconds are the finest the station's time texts carry.
QDateTime aoSegundo(const QDateTime &dt)
{
    return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
}

struct NumeroOcupado
{
};

// A name longer than CONTATO is refused alike on every engine.
void verificaNome(const QString &nome)
{
    const int maximo = schema::tamanho(QStringLiteral("CMD_NOTA"), QStringLiteral("CONTATO"));
    if (maximo > 0 && nome.size() > maximo)
        throw Error(QStringLiteral("Erro ao executar comando\rO nome do kit tem mais de %1 caracteres.").arg(maximo));
}

} // namespace

QString NumeroKit(int numero) { return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')); }

QString KitEncontrado::tipoKit() const
{
    return tipoDoc == QLatin1String("T") ? QStringLiteral("Temporário") : QStringLiteral("Permanente");
}

KitProdutos::KitProdutos(TDMTULMA &dm, int codLoja, Relogio relogio)
    : m_dm(dm), m_codLoja(codLoja), m_relogio(std::move(relogio))
{
}

QString KitProdutos::PrecoAtualSql()
{
    return QStringLiteral("CASE WHEN P.DATA_PROM_INICIAL < ? AND P.DATA_PROM_FINAL >= ? AND P.VLR_PRECO_PROMOCAO > 0 "
                          "THEN P.VLR_PRECO_PROMOCAO ELSE P.VLR_PRECO END");
}

// A promotion holds on the days from its first to its last, whatever hours
// the dates carry.
QVariantList KitProdutos::PrecoAtualBinds() const
{
    const QDate hoje = m_relogio().date();
    return {QDateTime(hoje.addDays(1), QTime(0, 0)), QDateTime(hoje, QTime(0, 0))};
}

Valor KitProdutos::Centavos(const Valor &v)
{
    return *Valor::deTexto(v.texto(2, QLatin1Char('.')));
}

// ---- Search -------------------------------------------------------------------

QList<KitEncontrado> KitProdutos::Pesquisa(PesquisaKit por, const QString &valor)
{
    QString v = valor;
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('.'), QLatin1Char('\\'), QLatin1Char('-')})
        v.remove(c);
    v = v.trimmed();
    if (v.isEmpty())
        return {};
    const Dialect &d = m_dm.dialect();
    QString tipos = QStringLiteral("N.FLG_TIPO_DOC IN ('K', 'T')");
    QString juncao;
    QString condicao;
    QVariant bind;
    QString produto = QStringLiteral("NULL, NULL");
    switch (por) {
    case PesquisaKit::Nome:
        condicao = d.foldCase(QStringLiteral("N.CONTATO")) + QStringLiteral(" LIKE ?") + Dialect::likeEscape();
        bind = QLatin1Char('%') + Dialect::escapeLike(v.toUpper()) + QLatin1Char('%');
        break;
    case PesquisaKit::DescricaoProduto:
        tipos = QStringLiteral("N.FLG_TIPO_DOC = 'K'");
        condicao = d.foldCase(QStringLiteral("P.DESCRICAO")) + QStringLiteral(" LIKE ?") + Dialect::likeEscape();
        bind = QLatin1Char('%') + Dialect::escapeLike(v.toUpper()) + QLatin1Char('%');
        break;
    case PesquisaKit::CodigoProduto: {
        bool ok = false;
        const int cod = v.toInt(&ok);
        if (!ok)
            return {};
        condicao = QStringLiteral("I.COD_PROD = ?");
        bind = cod;
        break;
    }
    }
    if (por != PesquisaKit::Nome) {
        juncao = QStringLiteral(" JOIN CMD_ITEM I ON I.DOCUMENTO = N.DOCUMENTO AND ") + ItemValido +
                 QStringLiteral(" LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA");
        produto = QStringLiteral("I.COD_PROD, P.DESCRICAO");
    }
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT N.CHK_BAIXA, N.FLG_TIPO_DOC, N.DOCUMENTO, N.NUM_COMANDA, N.CONTATO, N.DATA, "
                       "(SELECT SUM(I2.VLR_TOTAL) FROM CMD_ITEM I2 WHERE I2.DOCUMENTO = N.DOCUMENTO AND "
                       "COALESCE(I2.CHK_CANCELADO, 'F') <> 'T'), %1 FROM CMD_NOTA N%2 "
                       "WHERE %3 AND N.COD_LOJA = ? AND (N.DELIVERYWEB IS NULL OR N.DELIVERYWEB <= 0) "
                       "AND COALESCE(N.CHK_CANCELADO, 'F') = 'F' AND %4 ORDER BY N.CONTATO, N.NUM_COMANDA")
            .arg(produto, juncao, tipos, condicao),
        {m_codLoja, bind});
    QList<KitEncontrado> out;
    while (q.next()) {
        KitEncontrado k;
        k.chkBaixa = q.value(0).toString();
        k.tipoDoc = q.value(1).toString();
        k.documento = q.value(2).toInt();
        k.numComanda = q.value(3).toInt();
        k.contato = q.value(4).toString();
        k.data = q.value(5).toDateTime();
        k.total = Centavos(Valor::deBanco(q.value(6)));
        if (!q.value(7).isNull())
            k.descricao = q.value(7).toString() + QStringLiteral(" - ") + q.value(8).toString();
        out << k;
    }
    return out;
}

QList<ItemKit> KitProdutos::Itens(int documento)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT I.COD_PROD, P.DESCRICAO, P.FLG_UNIDADE_VENDA, I.VLR_QTDE, I.VLR_TOTAL FROM CMD_ITEM I "
                       "LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                       "WHERE I.DOCUMENTO = ? AND ") +
            ItemValido + QStringLiteral(" ORDER BY I.NUM_ITEM"),
        {documento});
    QList<ItemKit> out;
    while (q.next())
        out << ItemKit{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), Valor::deBanco(q.value(3)),
                       Valor::deBanco(q.value(4))};
    return out;
}

bool KitProdutos::Renomeia(int documento, const QString &nome)
{
    if (nome.trimmed().isEmpty())
        return false;
    verificaNome(nome);
    ResultadoSql n = m_dm.ExecutaSQL_2(QStringLiteral("SELECT NUM_COMANDA FROM CMD_NOTA WHERE DOCUMENTO = ?"),
                                       {documento});
    if (!n.next())
        return false;
    bool feito = false;
    m_dm.Serializado(ChaveComanda(m_codLoja, n.value(0).toInt()), [&] {
        ResultadoSql q = m_dm.ExecutaSQL_2(
            QStringLiteral("UPDATE CMD_NOTA SET CONTATO = ? WHERE DOCUMENTO = ? AND CHK_BAIXA = 'F'"),
            {nome, documento});
        feito = q.numRowsAffected() > 0;
        if (feito)
            AutenticaCmdNota(m_dm, documento);
    });
    return feito;
}

// ---- Price alert ----------------------------------------------------------------

const KitProdutos::PrecosKit &KitProdutos::precosKit()
{
    const QDateTime agora = m_relogio();
    if (m_precosKit && m_precosKit->lidos <= agora && m_precosKit->lidos.secsTo(agora) < IntervaloItensKit)
        return *m_precosKit;
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT DISTINCT I.COD_PROD, I.VLR_PRECO FROM CMD_NOTA N "
                                                      "JOIN CMD_ITEM I ON I.DOCUMENTO = N.DOCUMENTO "
                                                      "WHERE N.FLG_TIPO_DOC = 'K' AND N.COD_LOJA = ? "
                                                      "AND COALESCE(N.CHK_CANCELADO, 'F') = 'F' AND ") +
                                           ItemValido,
                                       {m_codLoja});
    PrecosKit p;
    p.lidos = agora;
    while (q.next()) {
        QList<Valor> &precos = p.porProduto[q.value(0).toInt()];
        const Valor preco = Centavos(Valor::deBanco(q.value(1)));
        if (!precos.contains(preco))
            precos << preco;
    }
    m_precosKit = std::move(p);
    return *m_precosKit;
}

bool KitProdutos::AlertaPcoDifKit()
{
    const PrecosKit &kit = precosKit();
    QList<int> produtos = kit.porProduto.keys();
    std::sort(produtos.begin(), produtos.end());
    // The products' current prices, a few hundred at a time; prices are
    // compared in cents here, so every engine rounds alike.
    constexpr int Lote = 500;
    for (int de = 0; de < produtos.size(); de += Lote) {
        const QList<int> lote = produtos.mid(de, Lote);
        QVariantList binds = PrecoAtualBinds() + QVariantList{m_codLoja};
        for (const int p : lote)
            binds << p;
        ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT P.COD_PROD, %1 FROM PRODUTO P "
                                                          "WHERE P.COD_LOJA = ? AND P.COD_PROD IN (%2)")
                                               .arg(PrecoAtualSql(), QStringList(lote.size(), QStringLiteral("?"))
                                                                         .join(QStringLiteral(", "))),
                                           binds);
        while (q.next()) {
            const Valor atual = Centavos(Valor::deBanco(q.value(1)));
            for (const Valor &noKit : kit.porProduto.value(q.value(0).toInt()))
                if (noKit != atual)
                    return true;
        }
    }
    return false;
}

// ---- Replication ------------------------------------------------------------------

Valor KitProdutos::ValorAtual(int documento)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT I.VLR_QTDE, I.VLR_PRECO, %1, P.COD_PROD FROM CMD_ITEM I "
                       "LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                       "WHERE I.DOCUMENTO = ? AND ")
                .arg(PrecoAtualSql()) +
            ItemValido,
        PrecoAtualBinds() + QVariantList{documento});
    Valor soma;
    while (q.next()) {
        // A product no longer registered keeps the kit's price.
        const Valor preco = Centavos(Valor::deBanco(q.value(q.value(3).isNull() ? 1 : 2)));
        soma += Centavos(preco.vezes(Valor::deBanco(q.value(0))));
    }
    return soma;
}

KitGerado KitProdutos::Replica(int docAntigo, const QString &tipoDoc, int numero, const QString &nome,
                               const std::function<int()> &proximoNumero)
{
    // The cashier's marks (COO, COO_CUPOM, CER, ECF, CUPOM) stay with the
    // kit that was sold: the copy is a new, open kit.
    const QStringList copiadasNota{
        QStringLiteral("MESA"),     QStringLiteral("COD_FUNC"),       QStringLiteral("COD_CLI"),
        QStringLiteral("OBS"),      QStringLiteral("COD_FUN_CANC"),   QStringLiteral("PROD_CONSUMO"),
        QStringLiteral("COD_LOJA"), QStringLiteral("CUP_DELIVERY"),   QStringLiteral("FLG_STS_ORIGEM"),
        QStringLiteral("BARRAS"),   QStringLiteral("QTDCLI"),         QStringLiteral("TELEFONE"),
        QStringLiteral("CNPJ_CPF"), QStringLiteral("DELIVERYWEB"),    QStringLiteral("CHK_CANCELADO"),
        QStringLiteral("NUM_SERIE")};
    const QStringList copiadasItem{
        QStringLiteral("NUM_ITEM"),     QStringLiteral("COD_PROD"),      QStringLiteral("VLR_QTDE"),
        QStringLiteral("COD_VEND"),     QStringLiteral("OBS"),           QStringLiteral("FLG_STATUS"),
        QStringLiteral("COD_FUN_CANC"), QStringLiteral("COD_LOJA"),      QStringLiteral("ACRESCIMO"),
        QStringLiteral("TERMINAL"),     QStringLiteral("STS_IMP_ITENS"), QStringLiteral("COD_OBS"),
        QStringLiteral("COD_SITUACAO"), QStringLiteral("DESC_SIT"),      QStringLiteral("CMD_ORIGEM"),
        QStringLiteral("CHK_CANCELADO"), QStringLiteral("DATA_ALTERA")};
    const auto prefixado = [](const QStringList &colunas, const QString &alias) {
        QStringList out;
        for (const QString &c : colunas)
            out << alias + c;
        return out.join(QStringLiteral(", "));
    };

    verificaNome(nome);
    KitGerado r;
    for (int tentativa = 0;; ++tentativa) {
        try {
            m_dm.Serializado(ChaveComanda(m_codLoja, numero), [&] {
                ResultadoSql ocupado =
                    m_dm.ExecutaSQL_2(QStringLiteral("SELECT 1 FROM CMD_NOTA WHERE NUM_COMANDA = ?"), {numero});
                if (ocupado.next())
                    throw NumeroOcupado{};
                ResultadoSql n = m_dm.ExecutaSQL_2(QStringLiteral("SELECT %1 FROM CMD_NOTA WHERE DOCUMENTO = ?")
                                                       .arg(prefixado(copiadasNota, QString())),
                                                   {docAntigo});
                if (!n.next())
                    throw Error(QStringLiteral("Erro ao executar comando\rKit de origem não encontrado."));
                const QDateTime agora = aoSegundo(m_relogio());
                const QDateTime hoje(agora.date(), QTime(0, 0));
                QStringList colunas = copiadasNota;
                QVariantList valores;
                for (int i = 0; i < copiadasNota.size(); ++i)
                    valores << n.value(i);
                colunas << QStringLiteral("DATA") << QStringLiteral("HORA") << QStringLiteral("HORA_FINAL")
                        << QStringLiteral("CHK_BAIXA") << QStringLiteral("NUM_COMANDA")
                        << QStringLiteral("FLG_TIPO_DOC") << QStringLiteral("CONTATO");
                valores << hoje << agora << QDateTime(QDate(1900, 1, 1), agora.time()) << QStringLiteral("F")
                        << numero << tipoDoc << nome;
                ResultadoSql novo = m_dm.ExecutaSQL_2(
                    m_dm.dialect().insertReturningIdentity(QStringLiteral("CMD_NOTA"), colunas,
                                                           QStringLiteral("DOCUMENTO")),
                    valores);
                if (!novo.next())
                    throw Error(QStringLiteral("Erro ao executar comando\rCMD_NOTA sem DOCUMENTO"));
                r.documento = novo.value(0).toInt();
                r.numComanda = numero;
                AutenticaCmdNota(m_dm, r.documento);

                ResultadoSql itens = m_dm.ExecutaSQL_2(
                    QStringLiteral("SELECT %1, I.VLR_PRECO, %2, P.COD_PROD FROM CMD_ITEM I "
                                   "LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                                   "WHERE I.DOCUMENTO = ? ORDER BY I.NUM_ITEM")
                        .arg(prefixado(copiadasItem, QStringLiteral("I.")), PrecoAtualSql()),
                    PrecoAtualBinds() + QVariantList{docAntigo});
                const int k = copiadasItem.size();
                QStringList colunasItem = copiadasItem;
                colunasItem << QStringLiteral("DOCUMENTO") << QStringLiteral("NUM_COMANDA")
                            << QStringLiteral("VLR_PRECO") << QStringLiteral("VLR_TOTAL") << QStringLiteral("DATA")
                            << QStringLiteral("HORA") << QStringLiteral("CHK_BAIXA");
                const QString insereItem = Dialect::insertValues(QStringLiteral("CMD_ITEM"), colunasItem);
                while (itens.next()) {
                    QVariantList v;
                    for (int i = 0; i < k; ++i)
                        v << itens.value(i);
                    const Valor qtde = Valor::deBanco(itens.value(2));
                    // A product no longer registered keeps the kit's price.
                    const Valor preco =
                        Centavos(Valor::deBanco(itens.value(itens.value(k + 2).isNull() ? k : k + 1)));
                    v << r.documento << numero << preco.paraBanco() << Centavos(preco.vezes(qtde)).paraBanco()
                      << hoje << agora << QStringLiteral("F");
                    m_dm.ExecutaSQL(insereItem, v);
                }
                AutenticaCmdItens(m_dm, QStringLiteral("I.DOCUMENTO = ?"), {r.documento});
            });
            return r;
        } catch (const NumeroOcupado &) {
            if (tentativa >= 20 || !proximoNumero)
                throw Error(QStringLiteral("Erro ao executar comando\rNenhum número livre encontrado."));
            numero = proximoNumero();
        }
    }
}

// ---- Price maintenance --------------------------------------------------------------

QList<PrecoKitDiferente> KitProdutos::PrecosDiferentes()
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT DISTINCT N.NUM_COMANDA, N.CONTATO, I.COD_PROD, P.DESCRICAO, I.VLR_PRECO, %1 "
                       "FROM CMD_NOTA N JOIN CMD_ITEM I ON I.DOCUMENTO = N.DOCUMENTO "
                       "JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                       "WHERE N.FLG_TIPO_DOC = 'K' AND N.COD_LOJA = ? AND N.CHK_BAIXA = 'F' "
                       "AND COALESCE(N.CHK_CANCELADO, 'F') = 'F' AND I.CHK_BAIXA = 'F' AND ")
                .arg(PrecoAtualSql()) +
            ItemValido + QStringLiteral(" AND I.VLR_PRECO <> %1 ORDER BY N.CONTATO, N.NUM_COMANDA, I.COD_PROD")
                             .arg(PrecoAtualSql()),
        PrecoAtualBinds() + QVariantList{m_codLoja} + PrecoAtualBinds());
    QList<PrecoKitDiferente> out;
    while (q.next()) {
        PrecoKitDiferente p;
        p.numComanda = q.value(0).toInt();
        p.contato = q.value(1).toString();
        p.codProd = q.value(2).toInt();
        p.descricao = q.value(3).toString();
        p.precoKit = Centavos(Valor::deBanco(q.value(4)));
        p.precoAtual = Centavos(Valor::deBanco(q.value(5)));
        // Equal in cents: nothing to bring up to date.
        if (p.precoKit == p.precoAtual)
            continue;
        if (!out.isEmpty() && out.last().numComanda == p.numComanda && out.last().codProd == p.codProd &&
            out.last().precoKit == p.precoKit)
            continue;
        out << p;
    }
    return out;
}

int KitProdutos::AtualizaPrecos(const QList<PrecoKitDiferente> &listados)
{
    if (listados.isEmpty())
        return 0;
    QSet<QPair<int, int>> pares;
    QStringList chaves;
    for (const PrecoKitDiferente &p : listados) {
        pares.insert({p.numComanda, p.codProd});
        chaves << ChaveComanda(m_codLoja, p.numComanda);
    }
    chaves.removeDuplicates();
    int alterados = 0;
    m_dm.Serializado(chaves, [&] {
        alterados = 0;
        QVariantList numeros;
        QStringList marcas;
        for (const PrecoKitDiferente &p : listados)
            if (!numeros.contains(p.numComanda)) {
                numeros << p.numComanda;
                marcas << QStringLiteral("?");
            }
        // The items as they are now, with the product's price as it is now.
        ResultadoSql q = m_dm.ExecutaSQL_2(
            QStringLiteral("SELECT I.AUTONUM, N.NUM_COMANDA, I.COD_PROD, I.VLR_QTDE, I.VLR_PRECO, %1 "
                           "FROM CMD_NOTA N JOIN CMD_ITEM I ON I.DOCUMENTO = N.DOCUMENTO "
                           "JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                           "WHERE N.FLG_TIPO_DOC = 'K' AND N.COD_LOJA = ? AND N.CHK_BAIXA = 'F' "
                           "AND COALESCE(N.CHK_CANCELADO, 'F') = 'F' AND I.CHK_BAIXA = 'F' AND %2 "
                           "AND N.NUM_COMANDA IN (%3) ORDER BY I.AUTONUM")
                .arg(PrecoAtualSql(), ItemValido, marcas.join(QStringLiteral(", "))),
            PrecoAtualBinds() + QVariantList{m_codLoja} + numeros);
        QVariantList autonums;
        QStringList marcasItens;
        while (q.next()) {
            if (!pares.contains({q.value(1).toInt(), q.value(2).toInt()}))
                continue;
            const Valor atual = Centavos(Valor::deBanco(q.value(5)));
            if (Centavos(Valor::deBanco(q.value(4))) == atual)
                continue;
            const Valor total = Centavos(atual.vezes(Valor::deBanco(q.value(3))));
            m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET VLR_PRECO = ?, VLR_TOTAL = ? WHERE AUTONUM = ?"),
                            {atual.paraBanco(), total.paraBanco(), q.value(0)});
            autonums << q.value(0);
            marcasItens << QStringLiteral("?");
            ++alterados;
        }
        if (!autonums.isEmpty())
            AutenticaCmdItens(m_dm, QStringLiteral("I.AUTONUM IN (%1)").arg(marcasItens.join(QStringLiteral(", "))),
                              autonums);
    });
    return alterados;
}

// ---- Labels -----------------------------------------------------------------------------

std::optional<EtiquetaKit> KitProdutos::Etiqueta(int documento)
{
    ResultadoSql n = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT N.NUM_COMANDA, N.CONTATO, N.DATA, N.HORA, L.NOME_REDUZIDO, L.RAZAO_SOCIAL "
                       "FROM CMD_NOTA N LEFT JOIN LOJA L ON L.COD_LOJA = 1 "
                       "WHERE N.DOCUMENTO = ? AND N.FLG_TIPO_DOC IN ('K', 'T')"),
        {documento});
    if (!n.next())
        return std::nullopt;
    EtiquetaKit e;
    e.numComanda = n.value(0).toInt();
    e.contato = n.value(1).toString();
    e.data = n.value(2).toDateTime();
    e.hora = n.value(3).toDateTime();
    const QString reduzido = n.value(4).toString();
    e.razao = reduzido.trimmed().isEmpty() ? n.value(5).toString() : reduzido;
    e.itens = Itens(documento);
    if (e.itens.isEmpty())
        return std::nullopt;
    for (const ItemKit &i : std::as_const(e.itens))
        e.total += i.total;
    return e;
}

} // namespace quelvo
