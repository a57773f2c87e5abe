#include "ImpressaoComanda.h"

#include "Error.h"
#include "pos/ImpressoraPos.h"
#include "Mensagens.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

#include <algorithm>

namespace quelvo {

namespace {

const QString PrefixoErroImpressao = QStringLiteral("Problemas ao realizar impressão ");
const QString PrefixoErroStatus = QStringLiteral("Problemas ao atualizar status de impressão ");

QString zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

// The links of the print lists that route a product P: its department and
// sub-department (empty as 0 on both sides), never a delivery list, only the
// station's list when it has one.
QString condicaoLink(const std::optional<int> &lista, QVariantList &binds)
{
    QString sql = QStringLiteral("L.COD_DEPART = P.COD_DEPART "
                                 "AND COALESCE(L.COD_SUBDEPART, 0) = COALESCE(P.COD_SUBDEPART, 0) "
                                 "AND UPPER(COALESCE(LI.DESCRICAO, '')) <> 'DELIVERY' "
                                 // Links switched off (the old links without a list are kept so).
                                 "AND COALESCE(L.CHK_ATIVO, 'T') <> 'F'");
    if (lista) {
        sql += QStringLiteral(" AND L.COD_LISTA = ?");
        binds << *lista;
    }
    return sql;
}

const QString JoinsLink = QStringLiteral("JOIN CMD_LISTA_IMPRESSAO LI ON LI.COD_LISTA = L.COD_LISTA "
                                         "JOIN CMD_IMPRESSAO IMP ON IMP.COD_IMP = L.COD_IMP ");

// The items of documents with every link and printer that may route them;
// the WHERE part adds condicaoLink.
const QString DeItensRoteados = QStringLiteral("FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                                               "JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                                               "JOIN CMD_LISTA_IMPRESSAO_ITEM L ON L.COD_DEPART = P.COD_DEPART ") +
                                JoinsLink;

// Not cancelled: CHK_CANCELADO "F" or empty.
const QString ItemVivo = QStringLiteral("COALESCE(I.CHK_CANCELADO, 'F') = 'F'");
// Not printed: STS_IMP_ITENS "F" or empty.
const QString ItemNaoImpresso = QStringLiteral("COALESCE(I.STS_IMP_ITENS, 'F') = 'F'");

QString hora(const QVariant &v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toString(QStringLiteral("hh:mm")) : QString();
}

QString dataComoTexto(const QVariant &v)
{
    const QDateTime d = v.toDateTime();
    if (!d.isValid())
        return QString();
    if (d.time() == QTime(0, 0))
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

ItemImpressao leItem(const ResultadoSql &q)
{
    ItemImpressao i;
    i.autonum = q.value(0).toLongLong();
    i.codProd = q.value(1).toInt();
    i.descricao = q.value(2).toString();
    if (!q.value(3).isNull())
        i.obs = q.value(3).toString();
    i.quantidade = Valor::deBanco(q.value(4));
    i.hora = hora(q.value(5));
    i.codVend = q.value(6).toInt();
    i.nomeVend = q.value(7).toString();
    i.preco = Valor::deBanco(q.value(8));
    i.total = Valor::deBanco(q.value(9));
    return i;
}

const QString ColunasItem = QStringLiteral(
    "SELECT I.AUTONUM, I.COD_PROD, P.DESCRICAO, I.OBS, I.VLR_QTDE, I.HORA, COALESCE(I.COD_VEND, 0), F.NOME, "
    "I.VLR_PRECO, I.VLR_TOTAL "
    "FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
    "LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
    "LEFT JOIN FUNCIONARIO F ON F.COD_FUNC = I.COD_VEND AND F.COD_LOJA = I.COD_LOJA ");

} // namespace

ImpressaoComanda::ImpressaoComanda(TDMTULMA &dm, TDMImpressao &impressao, TConfigAtendimento config, QLocale locale,
                                   Relogio relogio)
    : m_dm(dm), m_imp(impressao), m_config(std::move(config)), m_locale(std::move(locale)),
      m_relogio(std::move(relogio))
{
}

// ---- Texts -------------------------------------------------------------------

QString ImpressaoComanda::RemoveAcentos(const QString &texto)
{
    static const QString com = QStringLiteral("áàâãäÁÀÂÃÄéèêëÉÈÊËíìîïÍÌÎÏóòôõöÓÒÔÕÖúùûüÚÙÛÜçÇ");
    static const QString sem = QStringLiteral("aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcC");
    QString out = texto;
    for (QChar &c : out) {
        const qsizetype i = com.indexOf(c);
        if (i >= 0)
            c = sem.at(i);
    }
    return out;
}

QString ImpressaoComanda::TextoQuantidade(const Valor &quantidade) const
{
    const QChar separador = m_locale.decimalPoint().at(0);
    if (quantidade.emMilesimos() % 1000 == 0)
        return quantidade.texto(0, separador);
    return quantidade.texto(3, separador);
}

QStringList ImpressaoComanda::TicketCozinha(const ImpressoraDocumento &impressora,
                                            const QList<ItemImpressao> &itens) const
{
    if (itens.isEmpty())
        return {};
    QStringList t;
    t << Linha(QLatin1Char('='))
      << QStringLiteral(" Cartao..: ") + zeros(impressora.numComanda, 4) + QStringLiteral(" Data....: ") +
             m_relogio().toString(QStringLiteral("dd/MM/yyyy hh:mm"))
      << QStringLiteral(" Mesa....: ") + zeros(impressora.mesa.value_or(0), 4) << Linha(QLatin1Char('-'))
      << QStringLiteral(" Produto") << Linha(QLatin1Char('-'));

    QList<int> grupos;
    for (const ItemImpressao &i : itens)
        if (!grupos.contains(i.codVend))
            grupos << i.codVend;
    std::sort(grupos.begin(), grupos.end());
    const QString semAtendente = QStringLiteral(" FUNC:0000-");
    for (int grupo : std::as_const(grupos)) {
        bool cabecalhoDevido = true;
        for (const ItemImpressao &i : itens) {
            if (i.codVend != grupo)
                continue;
            t << QString();
            if (cabecalhoDevido) {
                const QString linha = (QStringLiteral(" FUNC:") + zeros(i.codVend, 4) + QLatin1Char('-') +
                                       RemoveAcentos(i.nomeVend.left(35)))
                                          .left(29);
                if (linha != semAtendente)
                    t << linha;
                cabecalhoDevido = false;
            }
            t << zeros(i.codProd, 4) + QLatin1Char('-') + RemoveAcentos(i.descricao.left(35))
              << QStringLiteral("QTDE: ") + TextoQuantidade(i.quantidade) << QStringLiteral("HORA:") + i.hora;
            if (i.obs)
                t << QStringLiteral("OBS: ") + RemoveAcentos(i.obs->left(35)) << QString();
        }
    }
    t << QString() << Linha(QLatin1Char('='));
    return t;
}

// ---- Routing -----------------------------------------------------------------

std::optional<int> ImpressaoComanda::listaEstacao()
{
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT COD_IMPRESSAO FROM CMD_TERMINAIS WHERE COD_TERM = ?"),
                                    {m_config.NumeroTerminal});
    if (q.next() && !q.value(0).isNull())
        return q.value(0).toInt();
    return std::nullopt;
}

QList<ImpressoraDocumento> ImpressaoComanda::ImpressorasDocumento(const DocumentoImpressao &doc)
{
    QVariantList binds{doc.documento, doc.tipoDoc};
    const QString sql = QStringLiteral("SELECT DISTINCT N.NUM_COMANDA, IMP.PORTA_IMPRESSAO, N.MESA ") + DeItensRoteados +
                        QStringLiteral("WHERE I.DOCUMENTO = ? AND N.FLG_TIPO_DOC = ? AND ") + ItemVivo +
                        QStringLiteral(" AND ") + condicaoLink(listaEstacao(), binds) +
                        QStringLiteral(" ORDER BY IMP.PORTA_IMPRESSAO");
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, binds);
    QList<ImpressoraDocumento> out;
    QStringList vistos;
    while (q.next()) {
        ImpressoraDocumento r;
        r.numComanda = q.value(0).toInt();
        r.impressora = q.value(1).toString();
        if (!q.value(2).isNull())
            r.mesa = q.value(2).toInt();
        // Items are matched to a printer by its name upper-cased: two names
        // that differ only in case are one printer and print one ticket.
        const QString chave = r.impressora.toUpper();
        if (vistos.contains(chave))
            continue;
        vistos << chave;
        out << r;
    }
    return out;
}

QList<ItemImpressao> ImpressaoComanda::ItensImpressora(const DocumentoImpressao &doc, const QString &impressora)
{
    QVariantList binds{doc.documento, doc.tipoDoc};
    const QString sql = ColunasItem +
                        QStringLiteral("WHERE I.DOCUMENTO = ? AND N.FLG_TIPO_DOC = ? AND ") + ItemVivo +
                        QStringLiteral(" AND ") + ItemNaoImpresso +
                        QStringLiteral(" AND EXISTS (SELECT 1 FROM CMD_LISTA_IMPRESSAO_ITEM L ") + JoinsLink +
                        QStringLiteral("WHERE ") + condicaoLink(listaEstacao(), binds) +
                        QStringLiteral(" AND UPPER(IMP.PORTA_IMPRESSAO) = UPPER(?)) "
                                       "ORDER BY COALESCE(P.FLG_UNIDADE_VENDA, ''), I.NUM_ITEM, I.AUTONUM");
    binds << impressora;
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, binds);
    QList<ItemImpressao> out;
    while (q.next())
        out << leItem(q);
    return out;
}

QList<qint64> ImpressaoComanda::ItensSemImpressora(const DocumentoImpressao &doc)
{
    QVariantList binds{doc.documento, doc.tipoDoc};
    const QString sql = QStringLiteral("SELECT I.AUTONUM FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                                       "LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                                       "WHERE I.DOCUMENTO = ? AND N.FLG_TIPO_DOC = ? AND ") +
                        ItemVivo + QStringLiteral(" AND ") + ItemNaoImpresso +
                        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CMD_LISTA_IMPRESSAO_ITEM L ") + JoinsLink +
                        QStringLiteral("WHERE ") + condicaoLink(listaEstacao(), binds) +
                        QStringLiteral(" AND COALESCE(IMP.PORTA_IMPRESSAO, '') <> '') ORDER BY I.AUTONUM");
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, binds);
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// ---- Printing ----------------------------------------------------------------

void ImpressaoComanda::imprimeNaImpressora(const QString &impressora, const QStringList &linhas,
                                           const std::optional<QFont> &fonte)
{
    if (AntesDeImprimir)
        AntesDeImprimir(impressora);
    if (pos::ehPortaPos(impressora)) {
        m_imp.ImprimirLinhasPos(linhas, impressora);
        return;
    }
    QStringList job = linhas;
    m_imp.ImprimirImpressoraSistema(job, impressora, fonte);
}

ResultadoImpressao ImpressaoComanda::ImprimeQuelvo(const DocumentoImpressao &doc)
{
    ResultadoImpressao r;
    if (m_config.ImpNuvriPrinter) {
        r.filas = EnfileiraDocumento(doc);
        return r;
    }
    // One station at a time reads, prints and marks a document's items: a
    // second one waits here and then finds nothing left to print. Recording
    // does not take this lock, so items keep coming in meanwhile; they are
    // not among those read and print with the next call.
    std::optional<Error> falha;
    m_dm.Exclusivo(QStringLiteral("impressao:") + QString::number(doc.documento), [&] {
        struct Ticket
        {
            QString impressora;
            QStringList linhas;
            QList<qint64> itens;
        };
        QList<Ticket> tickets;
        QList<qint64> semImpressora;
        try {
            semImpressora = ItensSemImpressora(doc);
            // Every printer's items are read before any is marked: an item
            // routed to two printers goes on both tickets.
            for (const ImpressoraDocumento &imp : ImpressorasDocumento(doc)) {
                if (imp.impressora.isEmpty())
                    continue;
                const QList<ItemImpressao> itens = ItensImpressora(doc, imp.impressora);
                Ticket t{imp.impressora, TicketCozinha(imp, itens), {}};
                if (t.linhas.isEmpty())
                    continue;
                for (const ItemImpressao &i : itens)
                    t.itens << i.autonum;
                tickets << t;
            }
        } catch (const Error &e) {
            throw Error(PrefixoErroImpressao + e.message());
        }
        // Each printer that took its ticket has its items marked at once, so
        // a later failure on another printer never prints them twice. A
        // printer that fails leaves its items for the next call; the others
        // still print.
        for (const Ticket &t : std::as_const(tickets)) {
            try {
                imprimeNaImpressora(t.impressora, t.linhas, std::nullopt);
            } catch (const Error &e) {
                if (!falha)
                    falha = Error(PrefixoErroImpressao + e.message());
                continue;
            } catch (const std::exception &e) {
                if (!falha)
                    falha = Error(PrefixoErroImpressao + QString::fromLocal8Bit(e.what()));
                continue;
            }
            ++r.tickets;
            QList<qint64> novos;
            for (qint64 a : t.itens)
                if (!r.impressos.contains(a))
                    novos << a;
            AtualizaStatusImpressao(doc.documento, novos);
            r.impressos << novos;
        }
        // Items no printer takes are done once the document's tickets went
        // out: they count as printed with the first ticket that printed.
        // Only those read above: one recorded meanwhile waits for the next
        // call like any other.
        if (r.tickets > 0 && !semImpressora.isEmpty()) {
            AtualizaStatusImpressao(doc.documento, semImpressora);
            r.impressos << semImpressora;
        }
    });
    if (falha)
        throw *falha;
    return r;
}

bool ImpressaoComanda::ImprimeQuelvoComAviso(const DocumentoImpressao &doc)
{
    try {
        ImprimeQuelvo(doc);
        return true;
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
}

void ImpressaoComanda::AtualizaStatusImpressao(int iDoc, const QList<qint64> &autonums)
{
    try {
        // In slices, so that no statement carries more values than an engine takes.
        constexpr qsizetype fatia = 500;
        for (qsizetype i = 0; i < autonums.size(); i += fatia) {
            const QList<qint64> parte = autonums.mid(i, fatia);
            QVariantList binds{iDoc};
            for (qint64 a : parte)
                binds << a;
            m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET STS_IMP_ITENS = 'T' WHERE DOCUMENTO = ? AND AUTONUM IN (") +
                                QStringList(parte.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                QLatin1Char(')'),
                            binds);
        }
    } catch (const Error &e) {
        throw Error(PrefixoErroStatus + e.message());
    }
}

// ---- Queue route ---------------------------------------------------------------

int ImpressaoComanda::EnfileiraDocumento(const DocumentoImpressao &doc)
{
    const std::optional<int> lista = listaEstacao();
    QVariantList binds{doc.documento, doc.tipoDoc};
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT DISTINCT I.DOCUMENTO, IMP.PORTA_IMPRESSAO ") + DeItensRoteados +
                                        QStringLiteral("WHERE I.DOCUMENTO = ? AND N.FLG_TIPO_DOC = ? AND ") + ItemVivo +
                                        QStringLiteral(" AND ") + condicaoLink(lista, binds) +
                                        QStringLiteral(" ORDER BY IMP.PORTA_IMPRESSAO"),
                                    binds);
    QList<FilaDocumento> filas;
    while (q.next())
        filas << FilaDocumento{q.value(0).toInt(), q.value(1).toString(), lista};

    const QString tipo = QStringLiteral("COZINHA");
    for (const FilaDocumento &f : std::as_const(filas)) {
        const QString documento = QString::number(f.documento);
        // One row per document: the check and the write run as one step that
        // stations queueing the same document take in turns.
        m_dm.Serializado(QStringLiteral("imp_controle:3:COZINHA:") + documento, [&] {
            ResultadoSql existe = m_dm.ExecutaSQL_2(
                QStringLiteral("SELECT COUNT(*) FROM IMP_CONTROLE WHERE ID_TABELA = 3 AND TIPO_IMPRESSAO = ? "
                               "AND DOCUMENTO = ?"),
                {tipo, documento});
            const bool temLinha = existe.next() && existe.value(0).toInt() > 0;
            const QString coluna = f.codLista ? QStringLiteral("COD_LISTA") : QStringLiteral("IMPRESSORA");
            const QVariant valor = f.codLista ? QVariant(*f.codLista) : QVariant(f.impressora);
            if (temLinha)
                m_dm.ExecutaSQL(QStringLiteral("UPDATE IMP_CONTROLE SET FLG_IMPRESSAO = 'P', ") + coluna +
                                    QStringLiteral(" = ? WHERE ID_TABELA = 3 AND TIPO_IMPRESSAO = ? AND DOCUMENTO = ?"),
                                {valor, tipo, documento});
            else
                m_dm.ExecutaSQL(QStringLiteral("INSERT INTO IMP_CONTROLE (DATA, ID_TABELA, TIPO_IMPRESSAO, DOCUMENTO, "
                                               "FLG_IMPRESSAO, ") +
                                    coluna + QStringLiteral(") VALUES (?, 3, ?, ?, 'P', ?)"),
                                {m_relogio(), tipo, documento, valor});
        });
    }
    return int(filas.size());
}

// ---- Quote receipts ------------------------------------------------------------

QList<ItemImpressao> ImpressaoComanda::ItensOrcamento(const DocumentoImpressao &doc)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(ColunasItem + QStringLiteral("WHERE I.DOCUMENTO = ? AND N.FLG_TIPO_DOC = ? AND ") +
                                        ItemVivo + QStringLiteral(" AND ") + ItemNaoImpresso +
                                        QStringLiteral(" ORDER BY I.HORA, I.NUM_ITEM, I.AUTONUM"),
                                    {doc.documento, doc.tipoDoc});
    QList<ItemImpressao> out;
    while (q.next())
        out << leItem(q);
    return out;
}

namespace {

struct CabecalhoRecibo
{
    int codCli = 0;
    QString contato;
    QString data;
};

CabecalhoRecibo leCabecalho(TDMTULMA &dm, int documento)
{
    ResultadoSql q = dm.ExecutaSQL_2(
        QStringLiteral("SELECT COD_CLI, CONTATO, DATA_ENTREGA, DATA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {documento});
    CabecalhoRecibo c;
    if (q.next()) {
        c.codCli = q.value(0).toInt();
        c.contato = q.value(1).toString();
        c.data = dataComoTexto(q.value(2));
        if (c.data.isEmpty())
            c.data = dataComoTexto(q.value(3));
    }
    return c;
}

QString linhaCliente(const CabecalhoRecibo &c)
{
    return QStringLiteral("Cliente: ") + (zeros(c.codCli, 5) + QLatin1Char('-') + c.contato).left(31);
}

} // namespace

QStringList ImpressaoComanda::TextoLancamento(const DocumentoImpressao &doc, const QList<ItemImpressao> &itens)
{
    const CabecalhoRecibo cab = leCabecalho(m_dm, doc.documento);
    QStringList t;
    t << Linha(QLatin1Char('=')) << QStringLiteral("NÃO É DOCUMENTO FISCAL;")
      << QStringLiteral("NÃO É VÁLIDO COMO RECIBO DE MERCADORIA;") << QStringLiteral("NÃO COMPROVA PAGAMENTO;")
      << Linha(QLatin1Char('=')) << QStringLiteral("Lançamento: ") + QString::number(doc.numComanda)
      << QStringLiteral("Data: ") + m_relogio().toString(QStringLiteral("dd/MM/yyyy hh:mm")) << linhaCliente(cab)
      << Linha(QLatin1Char('-')) << QStringLiteral("Produtos:") << Linha(QLatin1Char('-'));
    for (const ItemImpressao &i : itens) {
        t << QStringLiteral("HORA:") + i.hora
          << zeros(i.codProd, 4) + QLatin1Char('-') + RemoveAcentos(i.descricao.left(35))
          << QStringLiteral("QTDE: ") + TextoQuantidade(i.quantidade) << QString();
        if (i.obs)
            t << QStringLiteral("OBS: ") + RemoveAcentos(i.obs->left(35));
    }
    t << Linha(QLatin1Char('='));
    return t;
}

QStringList ImpressaoComanda::TextoOrcamentoColunas(const DocumentoImpressao &doc, const QList<ItemImpressao> &itens)
{
    const CabecalhoRecibo cab = leCabecalho(m_dm, doc.documento);
    QString loja, telefone;
    {
        ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT NOME_REDUZIDO, TELEFONE FROM LOJA WHERE COD_LOJA = ?"), {1});
        if (q.next()) {
            loja = q.value(0).toString();
            telefone = q.value(1).toString();
        }
    }
    const QChar sep = m_locale.decimalPoint().at(0);
    // Fixed columns; a value wider than its column widens the line rather
    // than losing its leading digits.
    const auto esq = [](const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' '), false); };
    const auto dir = [](const QString &s, int n) { return s.rightJustified(n, QLatin1Char(' '), false); };
    const QStringList aviso{QStringLiteral("NAO E DOCUMENTO FISCAL;"), QStringLiteral("NAO E VALIDO COMO RECIBO DE MERCADORIA;"),
                            QStringLiteral("NAO COMPROVA PAGAMENTO;")};

    QStringList t;
    t << Linha(QLatin1Char('=')) << aviso << Linha(QLatin1Char('='))
      << esq(loja, 25) + QStringLiteral("  ") + esq(telefone, 14)
      << QStringLiteral("Num.: ") + esq(QString::number(doc.numComanda), 23) + QLatin1Char(' ') + QStringLiteral("Data: ") +
             esq(cab.data, 16)
      << linhaCliente(cab) << Linha(QLatin1Char('-'))
      << esq(QStringLiteral("Produtos"), 17) + QStringLiteral("   ") + esq(QStringLiteral("Qtde"), 7) +
             esq(QStringLiteral("Unit"), 5) + QStringLiteral("  ") + esq(QStringLiteral("Total"), 7)
      << Linha(QLatin1Char('-'));
    Valor soma;
    int n = 0;
    for (const ItemImpressao &i : itens) {
        if (n > 0 && n % 5 == 0)
            t << QStringLiteral("        *NAO E DOCUMENTO FISCAL*");
        ++n;
        t << esq(i.descricao.left(17), 17) + QLatin1Char(' ') + dir(i.quantidade.texto(3, sep), 7) + QLatin1Char(' ') +
                 dir(i.preco.texto(2, sep), 6) + QLatin1Char(' ') + dir(i.total.texto(2, sep), 7);
        soma += i.total;
    }
    t << Linha(QLatin1Char('-')) << dir(QStringLiteral("Total: ") + soma.texto(2, sep), 40) << Linha(QLatin1Char('='))
      << aviso << Linha(QLatin1Char('='));
    return t;
}

bool ImpressaoComanda::imprimeRecibo(const DocumentoImpressao &doc, bool colunas)
{
    try {
        // The first registered printer: the lowest code, the same on every engine.
        ResultadoSql q = m_dm.ExecutaSQL_2(m_dm.dialect().firstRows(
            QStringLiteral("SELECT PORTA_IMPRESSAO FROM CMD_IMPRESSAO ORDER BY COD_IMP"), 1));
        if (!q.next()) {
            Mensagem(QStringLiteral("Impressora não configurada."));
            return false;
        }
        const QString impressora = q.value(0).toString();
        if (impressora.isEmpty())
            return false;
        const QList<ItemImpressao> itens = ItensOrcamento(doc);
        if (itens.isEmpty())
            return false;
        const QStringList texto = colunas ? TextoOrcamentoColunas(doc, itens) : TextoLancamento(doc, itens);
        imprimeNaImpressora(impressora, texto,
                            fonteMonoespacada(m_config.ImpFonteNome.isEmpty() ? QStringLiteral("Consolas")
                                                                              : m_config.ImpFonteNome,
                                              m_config.ImpFonteTamanho, m_config.ImpFonteNegrito));
        return true;
    } catch (const Error &e) {
        throw Error(PrefixoErroImpressao + e.message());
    } catch (const std::exception &e) {
        throw Error(PrefixoErroImpressao + QString::fromLocal8Bit(e.what()));
    }
}

bool ImpressaoComanda::ImprimeLancamento(const DocumentoImpressao &doc)
{
    return imprimeRecibo(doc, false);
}

bool ImpressaoComanda::ImprimeOrcamentoColunas(const DocumentoImpressao &doc)
{
    return imprimeRecibo(doc, true);
}

} // namespace quelvo
