#include "ConferenciaComanda.h"

#include "Error.h"
#include "GestaoComanda.h"
#include "Mensagens.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"

#include <QMap>

#include <tuple>

namespace quelvo {

namespace {

const QString Vivo = QStringLiteral("(%1.CHK_CANCELADO IS NULL OR %1.CHK_CANCELADO IN ('F', ''))");

QString linha(QChar c) { return QString(40, c); }
QString esquerda(const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' '), false); }
// Right-aligned in n; a wider value widens the line.
QString direita(const QString &s, int n) { return s.rightJustified(n, QLatin1Char(' '), false); }

// Thousandths divided by a whole number, to cents, half away from zero.
Valor divideEmCentavos(Valor v, int n)
{
    const qint64 m = v.emMilesimos();
    const qint64 d = qint64(n) * 10;
    const qint64 a = m < 0 ? -m : m;
    const qint64 centavos = (a + d / 2) / d;
    return Valor::milesimos((m < 0 ? -centavos : centavos) * 10);
}

} // namespace

ConferenciaComanda::ConferenciaComanda(TDMTULMA &dm, TDMImpressao &impressao, QString mensagemAdicional,
                                       QLocale locale, Relogio relogio)
    : m_dm(dm), m_imp(impressao), m_mensagemAdicional(std::move(mensagemAdicional)), m_locale(std::move(locale)),
      m_relogio(std::move(relogio))
{
}

QList<ItemConferencia> ConferenciaComanda::Itens(Layout layout, int documento, int codVinculo)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT I.COD_PROD, P.DESCRICAO, I.VLR_PRECO, I.VLR_QTDE, I.VLR_TOTAL, I.ACRESCIMO, "
                       "I.NUM_COMANDA, I.HORA, F.NOME "
                       "FROM ((CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO) "
                       "LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA) "
                       "LEFT JOIN FUNCIONARIO F ON F.COD_FUNC = I.COD_VEND AND F.COD_LOJA = I.COD_LOJA "
                       "WHERE (N.DOCUMENTO = ? OR N.COD_VINCULO = ?) AND %1 AND %2 ORDER BY I.AUTONUM")
            .arg(Vivo.arg(QLatin1Char('N')), Vivo.arg(QLatin1Char('I'))),
        {documento, codVinculo > 0 ? codVinculo : -1});
    QList<ItemConferencia> itens;
    // Synthetic: one row per product, description and price, in that order.
    QMap<std::tuple<int, QString, qint64>, qsizetype> soma;
    while (q.next()) {
        ItemConferencia i;
        i.codProd = q.value(0).toInt();
        i.descricao = q.value(1).toString();
        i.preco = Valor::deBanco(q.value(2));
        i.qtde = Valor::deBanco(q.value(3));
        i.total = Valor::deBanco(q.value(4));
        i.acrescimo = Valor::deBanco(q.value(5));
        i.numComanda = q.value(6).toInt();
        i.hora = q.value(7).toDateTime();
        i.atendente = q.value(8).toString();
        if (layout == Layout::Analitico) {
            itens << i;
            continue;
        }
        const auto chave = std::make_tuple(i.codProd, i.descricao, i.preco.emMilesimos());
        const auto it = soma.constFind(chave);
        if (it == soma.cend()) {
            soma.insert(chave, itens.size());
            itens << i;
        } else {
            ItemConferencia &s = itens[*it];
            s.qtde += i.qtde;
            s.total += i.total;
            s.acrescimo += i.acrescimo;
        }
    }
    if (layout == Layout::Sintetico) {
        QList<ItemConferencia> ordenados;
        for (qsizetype indice : soma)
            ordenados << itens.at(indice);
        return ordenados;
    }
    return itens;
}

QStringList ConferenciaComanda::Texto(Layout layout, const QList<ItemConferencia> &itens, const QString &comandas,
                                      const QString &rateio, const QString &razaoSocial) const
{
    const QChar sep = m_locale.decimalPoint().at(0);
    QStringList t;
    t << linha(QLatin1Char('=')) << razaoSocial.left(40)
      << QStringLiteral("Data: ") + m_relogio().toString(QStringLiteral("dd/MM/yyyy hh:mm")) << linha(QLatin1Char('-'))
      << QStringLiteral("         CONFERÊNCIA DE CONTA         ")
      << QStringLiteral("COMANDAS: ") + esquerda(comandas, 39) << linha(QLatin1Char('='))
      << esquerda(QStringLiteral("Produtos"), 17) + QStringLiteral("   ") + esquerda(QStringLiteral("Qtde"), 7) +
             QStringLiteral("Preco") + QStringLiteral("  ") + esquerda(QStringLiteral("Total"), 7)
      << linha(QLatin1Char('-'));

    Valor subtotal, servico;
    for (const ItemConferencia &i : itens) {
        if (layout == Layout::Analitico)
            t << (QStringLiteral("Cm: ") + QString::number(i.numComanda) + QLatin1Char(' ') +
                  i.hora.toString(QStringLiteral("hh:mm")) + QStringLiteral(" - ") + QStringLiteral("Atd: ") +
                  i.atendente)
                     .left(40);
        t << QStringLiteral("%1- ").arg(i.codProd, 5, 10, QLatin1Char('0')) + i.descricao.left(32);
        t << QString(17, QLatin1Char(' ')) + QLatin1Char(' ') + direita(i.qtde.texto(3, sep), 7) + QLatin1Char(' ') +
                 direita(i.preco.texto(2, sep), 6) + QLatin1Char(' ') + direita(i.total.texto(2, sep), 7);
        if (layout == Layout::Analitico)
            t << linha(QLatin1Char('-'));
        subtotal += i.total;
        servico += i.acrescimo;
    }
    // The service down to whole cents; the total to cents.
    servico = CentavosAbaixo(servico);
    const Valor total = divideEmCentavos(subtotal + servico, 1);

    t << QString() << QString();
    if (servico > Valor())
        t << QStringLiteral("                     Sub total: ") + direita(subtotal.texto(2, sep), 8)
          << QStringLiteral("                 Total serviço: ") + direita(servico.texto(2, sep), 8);
    t << QStringLiteral("                   VALOR TOTAL: ") + direita(total.texto(2, sep), 8) << QString();
    bool ok = false;
    const int pessoas = rateio.trimmed().toInt(&ok);
    if (ok && pessoas > 1)
        t << QStringLiteral(" Rateio para ") + rateio + QStringLiteral(" pessoas: ") +
                 divideEmCentavos(total, pessoas).texto(2, sep);
    else
        t << QString();
    t << QString();
    t << linha(QLatin1Char('-')) << QStringLiteral("    AGUARDE A NOTA FISCAL ELETRÔNICA    ")
      << linha(QLatin1Char('-'));
    if (layout == Layout::Sintetico) {
        const qsizetype barra = m_mensagemAdicional.indexOf(QLatin1Char('|'));
        if (barra < 0)
            t << m_mensagemAdicional << m_mensagemAdicional;
        else
            t << m_mensagemAdicional.left(barra) << m_mensagemAdicional.mid(barra + 1);
    } else {
        t << QStringLiteral(" SERVIÇO ESPONTÂNEO NÃO SERÁ INCLUÍDO ")
          << QStringLiteral("      NA NOTA FISCAL ELETRÔNICA      ");
    }
    t << linha(QLatin1Char('='));
    return t;
}

bool ConferenciaComanda::Imprime(Layout layout, const PedidoConferencia &pedido)
{
    try {
        const QList<ItemConferencia> itens = Itens(layout, pedido.documento, pedido.codVinculo);
        if (itens.isEmpty()) {
            MensagemSimples(QStringLiteral("Nenhum item para ser impresso."));
            return false;
        }
        QString razao;
        {
            ResultadoSql q = m_dm.ExecutaSQL_2(
                m_dm.dialect().firstRows(QStringLiteral("SELECT RAZAO_SOCIAL FROM LOJA ORDER BY COD_LOJA"), 1));
            if (q.next())
                razao = q.value(0).toString();
        }
        const QString comandas = pedido.grupo.isEmpty() ? QString::number(pedido.numComanda)
                                                        : QString(pedido.grupo).remove(QLatin1Char(' '));
        QStringList linhas = Texto(layout, itens, comandas, pedido.rateio, razao);
        m_imp.ImprimirTexto(linhas, pedido.impressora);
    } catch (const Error &e) {
        MensagemSimples(e.message());
        return false;
    } catch (const std::exception &e) {
        MensagemSimples(QString::fromLocal8Bit(e.what()));
        return false;
    }
    MensagemSimples(QStringLiteral("Impressão realizada com sucesso!"));
    return true;
}

} // namespace quelvo
