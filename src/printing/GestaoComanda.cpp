#include "GestaoComanda.h"

#include "Autentica.h"
#include "Dialect.h"
#include "Error.h"
#include "LancamentoComanda.h"
#include "Mensagens.h"
#include "uDMTULMA.h"

#include <QSet>
#include <QSqlRecord>

#include <algorithm>

namespace quelvo {

namespace {

using Resultado = GestaoComanda::Resultado;

const QString NaoCancelado = QStringLiteral("(%1CHK_CANCELADO IS NULL OR %1CHK_CANCELADO <> 'T')");

// The group code of the open note of a number (binds: number, store, type).
const QString GrupoDoNumero = QStringLiteral(
    "(SELECT MAX(V.COD_VINCULO) FROM CMD_NOTA V WHERE V.NUM_COMANDA = ? AND V.COD_LOJA = ? "
    "AND V.FLG_TIPO_DOC = ? AND V.CHK_BAIXA = 'F' AND V.COD_VINCULO > 0)");

std::optional<int> inteiro(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

QString marcadores(qsizetype n)
{
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

QVariantList valores(const QList<int> &l)
{
    QVariantList out;
    for (int v : l)
        out << v;
    return out;
}

// Raised inside a change's transaction when the rows read there are not the
// ones the operator saw: everything rolls back.
struct ComandaAlterada
{
};

} // namespace

Valor CentavosAbaixo(Valor v)
{
    const qint64 m = v.emMilesimos();
    return Valor::milesimos(m - ((m % 10) + 10) % 10);
}

void MensagemSimples(const QString &texto)
{
    Mensagens::atual().mostrar(Mensagens::Tipo::Informacao, QStringLiteral("Quelvo"), texto);
}

QString GrupoComandas::comandas(const QString &separador) const
{
    QString s;
    for (int n : numeros)
        s += QString::number(n) + separador;
    return s;
}

int ComandaGestao::documentoDoNumero() const
{
    for (const ItemGestao &i : itens)
        if (i.numComanda == numero)
            return i.documento;
    return 0;
}

QList<int> ComandaGestao::numeros() const
{
    QList<int> out{numero};
    for (const ItemGestao &i : itens)
        if (!out.contains(i.numComanda))
            out << i.numComanda;
    if (grupo)
        for (int n : grupo->numeros)
            if (!out.contains(n))
                out << n;
    return out;
}

GestaoComanda::GestaoComanda(TDMTULMA &dm, QString tipoDoc, int codLoja, TConfigAtendimento config)
    : m_dm(dm), m_tipoDoc(std::move(tipoDoc)), m_codLoja(codLoja), m_config(std::move(config))
{
}

QString GestaoComanda::TextoAlterada()
{
    return QStringLiteral("A comanda foi alterada em outro terminal. Confira os itens e repita a operação.");
}

QString GestaoComanda::NumeroDigitado(const QString &texto, const QString &prefixo)
{
    return LancamentoComanda::NumeroDigitado(texto, prefixo);
}

Valor GestaoComanda::percentualServico() const
{
    return Valor::milesimos(m_config.TaxaServicoMilesimos > 0 ? m_config.TaxaServicoMilesimos : 10000);
}

// ---- Look-up ------------------------------------------------------------------

ComandaGestao GestaoComanda::AchaCartao(int numero)
{
    const QVariantList grupoBinds{numero, m_codLoja, m_tipoDoc};
    const Dialect::Comando grupo{
        QStringLiteral("SELECT G.COD_VINCULO, G.NUM_COMANDA FROM CMD_NOTA G WHERE G.COD_VINCULO = %1 "
                       "AND G.CHK_BAIXA = 'F' AND G.COD_LOJA = ? AND G.FLG_TIPO_DOC = ? "
                       "AND (G.DELIVERYWEB IS NULL OR G.DELIVERYWEB <= 0) ORDER BY G.NUM_COMANDA")
            .arg(GrupoDoNumero),
        grupoBinds + QVariantList{m_codLoja, m_tipoDoc}};
    const Dialect::Comando grade{
        QStringLiteral("SELECT N.DOCUMENTO, N.NUM_COMANDA, N.DATA, N.HORA, I.COD_PROD, P.DESCRICAO, I.VLR_QTDE, "
                       "I.VLR_PRECO, I.VLR_TOTAL, I.COD_VEND, I.CMD_ORIGEM, I.CHK_CANCELADO, I.AUTONUM, I.ACRESCIMO, "
                       "N.COO, N.MESA, N.COD_VINCULO, N.DELIVERYWEB "
                       "FROM (CMD_NOTA N JOIN CMD_ITEM I ON I.DOCUMENTO = N.DOCUMENTO) "
                       "LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                       "WHERE N.COD_LOJA = ? AND N.FLG_TIPO_DOC = ? AND N.CHK_BAIXA = 'F' AND I.CHK_BAIXA = 'F' "
                       "AND (N.NUM_COMANDA = ? OR N.COD_VINCULO = %1) ORDER BY N.NUM_COMANDA, I.AUTONUM")
            .arg(GrupoDoNumero),
        QVariantList{m_codLoja, m_tipoDoc, numero} + grupoBinds};
    QList<ResultadoSql> r = m_dm.ExecutaJuntos({grupo, grade});

    ComandaGestao c;
    c.numero = numero;
    ResultadoSql &g = r[0];
    while (g.next()) {
        if (!c.grupo) {
            c.grupo = GrupoComandas{};
            c.grupo->codVinculo = g.value(0).toInt();
            c.codVinculo = c.grupo->codVinculo;
        }
        c.grupo->numeros << g.value(1).toInt();
    }
    if (c.grupo)
        c.grupo->qtde = int(c.grupo->numeros.size());

    ResultadoSql &q = r[1];
    Valor servico;
    while (q.next()) {
        ItemGestao i;
        i.documento = q.value(0).toInt();
        i.numComanda = q.value(1).toInt();
        i.data = q.value(2).toDateTime();
        i.hora = q.value(3).toDateTime();
        i.codProd = q.value(4).toInt();
        i.descricao = q.value(5).toString();
        i.qtde = Valor::deBanco(q.value(6));
        i.preco = Valor::deBanco(q.value(7));
        i.total = Valor::deBanco(q.value(8));
        i.codVend = inteiro(q.value(9));
        i.cmdOrigem = inteiro(q.value(10));
        i.cancelado = q.value(11).toString().trimmed();
        i.autonum = q.value(12).toLongLong();
        i.acrescimo = Valor::deBanco(q.value(13));
        i.coo = q.value(14).toInt();
        i.mesa = inteiro(q.value(15));
        i.codVinculo = q.value(16).toInt();
        i.delivery = q.value(17).toInt() > 0;
        if (!i.estaCancelado() && !i.delivery) {
            c.total += i.total;
            servico += i.acrescimo;
        }
        c.itens << i;
    }
    c.servico = CentavosAbaixo(servico);
    return c;
}

// ---- Pieces of the changes ------------------------------------------------------

void GestaoComanda::serializado(const QList<int> &numeros, const std::function<void()> &corpo)
{
    QStringList chaves;
    for (int n : numeros)
        chaves << ChaveComanda(m_codLoja, n);
    m_dm.Serializado(chaves, corpo);
}

std::optional<int> GestaoComanda::notaAberta(int numero)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT DOCUMENTO FROM CMD_NOTA WHERE NUM_COMANDA = ? AND COD_LOJA = ? AND FLG_TIPO_DOC = ? "
                       "AND CHK_BAIXA = 'F' ORDER BY DOCUMENTO"),
        {numero, m_codLoja, m_tipoDoc});
    return q.next() ? std::optional<int>(q.value(0).toInt()) : std::nullopt;
}

int GestaoComanda::criaNota(int numero, const QDateTime &data, const QDateTime &hora)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        m_dm.dialect().insertReturningIdentity(
            QStringLiteral("CMD_NOTA"),
            {QStringLiteral("NUM_COMANDA"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CHK_BAIXA"),
             QStringLiteral("COD_LOJA"), QStringLiteral("FLG_TIPO_DOC")},
            QStringLiteral("DOCUMENTO")),
        {numero, data, hora, QStringLiteral("F"), m_codLoja, m_tipoDoc});
    if (!q.next())
        throw Error(QStringLiteral("Erro ao executar comando\rCMD_NOTA sem DOCUMENTO"));
    return q.value(0).toInt();
}

bool GestaoComanda::bloqueada(int numero)
{
    ResultadoSql q =
        m_dm.ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM CART_BLOQUEIO WHERE COD_CARTELA = ?"), {numero});
    return q.next() && q.value(0).toInt() > 0;
}

// Items are numbered as the recording numbers them: after the highest number
// the comanda ever had in the store.
int GestaoComanda::proximoItem(int numero)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT MAX(NUM_ITEM) FROM CMD_ITEM WHERE COD_LOJA = ? AND NUM_COMANDA = ? AND NUM_ITEM > 0"),
        {m_codLoja, numero});
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

// AbreMesa: the notes are open for the cashier again; their digests follow.
void GestaoComanda::abreMesa(const QList<int> &documentos)
{
    m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COO = 0 WHERE DOCUMENTO IN (%1)").arg(marcadores(documentos.size())),
                    valores(documentos));
}

QList<int> GestaoComanda::notasDoGrupo(int codVinculo)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT NUM_COMANDA FROM CMD_NOTA WHERE COD_VINCULO = ? AND CHK_BAIXA = 'F' AND COD_LOJA = ? "
                       "AND FLG_TIPO_DOC = ? ORDER BY NUM_COMANDA"),
        {codVinculo, m_codLoja, m_tipoDoc});
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

namespace {

// The open item as it is now, with its open note; nothing when it is no
// longer an open item of that note.
struct ItemAtual
{
    bool cancelado = false;
    QDateTime data;
    QDateTime hora;
};

std::optional<ItemAtual> itemAtual(TDMTULMA &dm, const ItemGestao &item)
{
    ResultadoSql q = dm.ExecutaSQL_2(
        QStringLiteral("SELECT I.DOCUMENTO, I.CHK_CANCELADO, N.DATA, N.HORA FROM CMD_ITEM I "
                       "JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                       "WHERE I.AUTONUM = ? AND I.CHK_BAIXA = 'F' AND N.CHK_BAIXA = 'F'"),
        {item.autonum});
    if (!q.next() || q.value(0).toInt() != item.documento)
        return std::nullopt;
    return ItemAtual{q.value(1).toString().trimmed() == QLatin1String("T"), q.value(2).toDateTime(),
                     q.value(3).toDateTime()};
}

// The notes among documentos that no longer have an open item are closed.
void fechaNotasVazias(TDMTULMA &dm, const QList<int> &documentos)
{
    if (documentos.isEmpty())
        return;
    dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE DOCUMENTO IN (%1) AND NOT EXISTS "
                                 "(SELECT 1 FROM CMD_ITEM X WHERE X.DOCUMENTO = CMD_NOTA.DOCUMENTO "
                                 "AND X.CHK_BAIXA = 'F')")
                      .arg(marcadores(documentos.size())),
                  valores(documentos));
}

// CancelarComanda's two updates: the note and its items not yet cancelled
// (an item cancelled before keeps who cancelled it).
void cancelaNota(TDMTULMA &dm, int documento, int funcionario)
{
    dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_CANCELADO = 'T', CHK_BAIXA = 'T', COD_FUN_CANC = ? "
                                 "WHERE DOCUMENTO = ?"),
                  {funcionario, documento});
    dm.ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET CHK_BAIXA = 'T', CHK_CANCELADO = 'T', COD_FUN_CANC = ? "
                                 "WHERE DOCUMENTO = ? AND ") +
                      NaoCancelado.arg(QString()),
                  {funcionario, documento});
    AutenticaCmdItens(dm, QStringLiteral("I.DOCUMENTO = ?"), {documento});
    AutenticaCmdNota(dm, documento);
}

} // namespace

// ---- Transfers --------------------------------------------------------------------

GestaoComanda::Resultado GestaoComanda::TransfereItem(const ItemGestao &item, int origem, int destino)
{
    if (!Identifica || Identifica(QStringLiteral("CHK_EXCLUIR_ITEM")) <= 0)
        return Resultado::Recusado;
    // In a group the item may be of another comanda than the one looked up:
    // its own number is no destination either.
    if (destino == origem || destino == item.numComanda || destino < 1) {
        Mensagem(QStringLiteral("Informe uma comanda válida!"));
        return Resultado::Recusado;
    }
    if (item.estaCancelado()) {
        Mensagem(QStringLiteral("Este item está cancelado e não pode ser transferido!"));
        return Resultado::Recusado;
    }
    enum class Fim { Feito, Cancelado, Bloqueada } fim = Fim::Feito;
    try {
        serializado({item.numComanda, destino}, [&] {
            const std::optional<ItemAtual> atual = itemAtual(m_dm, item);
            if (!atual)
                throw ComandaAlterada{};
            if (atual->cancelado) {
                fim = Fim::Cancelado;
                return;
            }
            if (bloqueada(destino)) {
                fim = Fim::Bloqueada;
                return;
            }
            const std::optional<int> aberta = notaAberta(destino);
            const int nota = aberta ? *aberta : criaNota(destino, atual->data, atual->hora);
            m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET DOCUMENTO = ?, CMD_ORIGEM = NUM_COMANDA, NUM_COMANDA = ?, "
                                           "NUM_ITEM = ? WHERE AUTONUM = ? AND ") +
                                NaoCancelado.arg(QString()),
                            {nota, destino, proximoItem(destino), item.autonum});
            AutenticaCmdItens(m_dm, QStringLiteral("I.AUTONUM = ?"), {item.autonum});
            abreMesa({nota, item.documento});
            fechaNotasVazias(m_dm, {item.documento});
            AutenticaCmdNota(m_dm, nota);
            AutenticaCmdNota(m_dm, item.documento);
        });
    } catch (const ComandaAlterada &) {
        MensagemAtencao(TextoAlterada());
        return Resultado::Alterada;
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("Problemas ao transferir item ") + e.message());
        return Resultado::Erro;
    }
    switch (fim) {
    case Fim::Cancelado:
        Mensagem(QStringLiteral("Este item está cancelado e não pode ser transferido!"));
        return Resultado::Recusado;
    case Fim::Bloqueada:
        MensagemAtencao(QStringLiteral("Comanda Bloqueada!"));
        return Resultado::Recusado;
    case Fim::Feito:
        break;
    }
    Mensagem(QStringLiteral("Item transferido com sucesso!"));
    return Resultado::Feito;
}

GestaoComanda::Resultado GestaoComanda::TransfereTudo(const ComandaGestao &vista, int origem, int destino)
{
    if (destino == origem || destino < 1) {
        Mensagem(QStringLiteral("Informe uma comanda válida!"));
        return Resultado::Recusado;
    }
    if (!Identifica || Identifica(QStringLiteral("CHK_EXCLUIR_ITEM")) <= 0) {
        Mensagem(QStringLiteral("Nenhum item foi transferido!"));
        return Resultado::Recusado;
    }
    QList<int> numeros = vista.numeros();
    if (!numeros.contains(origem))
        numeros << origem;
    numeros << destino;
    bool bloqueia = false;
    try {
        serializado(numeros, [&] {
            if (bloqueada(destino)) {
                bloqueia = true;
                return;
            }
            // The notes of the comanda and of its group as they are now: all
            // of their numbers must be among those this transaction holds.
            ResultadoSql n = m_dm.ExecutaSQL_2(
                QStringLiteral("SELECT N.DOCUMENTO, N.NUM_COMANDA, N.DATA, N.HORA FROM CMD_NOTA N "
                               "WHERE N.COD_LOJA = ? AND N.FLG_TIPO_DOC = ? AND N.CHK_BAIXA = 'F' "
                               "AND (N.NUM_COMANDA = ? OR N.COD_VINCULO = %1) ORDER BY N.NUM_COMANDA, N.DOCUMENTO")
                    .arg(GrupoDoNumero),
                {m_codLoja, m_tipoDoc, origem, origem, m_codLoja, m_tipoDoc});
            QList<int> origens;
            QDateTime data, hora;
            while (n.next()) {
                const int numero = n.value(1).toInt();
                if (!numeros.contains(numero))
                    throw ComandaAlterada{};
                if (numero == destino)
                    continue;
                if (origens.isEmpty()) {
                    data = n.value(2).toDateTime();
                    hora = n.value(3).toDateTime();
                }
                origens << n.value(0).toInt();
            }
            if (origens.isEmpty())
                throw ComandaAlterada{};
            ResultadoSql itens = m_dm.ExecutaSQL_2(
                QStringLiteral("SELECT I.AUTONUM FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                               "WHERE I.DOCUMENTO IN (%1) AND I.CHK_BAIXA = 'F' ORDER BY N.NUM_COMANDA, I.AUTONUM")
                    .arg(marcadores(origens.size())),
                valores(origens));
            if (itens.size() == 0)
                throw ComandaAlterada{};
            const std::optional<int> aberta = notaAberta(destino);
            const int nota = aberta ? *aberta : criaNota(destino, data, hora);
            int numItem = proximoItem(destino);
            QList<Dialect::Comando> movimentos;
            while (itens.next())
                movimentos << Dialect::Comando{
                    QStringLiteral("UPDATE CMD_ITEM SET DOCUMENTO = ?, CMD_ORIGEM = NUM_COMANDA, NUM_COMANDA = ?, "
                                   "NUM_ITEM = ? WHERE AUTONUM = ?"),
                    {nota, destino, numItem++, itens.value(0)}};
            m_dm.ExecutaJuntos(movimentos);
            abreMesa(QList<int>{nota} + origens);
            fechaNotasVazias(m_dm, origens);
            AutenticaCmdItens(m_dm, QStringLiteral("I.DOCUMENTO = ? AND I.CHK_BAIXA = 'F'"), {nota});
            AutenticaCmdNota(m_dm, nota);
            for (int d : origens)
                AutenticaCmdNota(m_dm, d);
        });
    } catch (const ComandaAlterada &) {
        MensagemAtencao(TextoAlterada());
        return Resultado::Alterada;
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("Nenhum item foi transferido!\r") + e.message());
        return Resultado::Erro;
    }
    if (bloqueia) {
        MensagemAtencao(QStringLiteral("Comanda Bloqueada!"));
        return Resultado::Recusado;
    }
    Mensagem(QStringLiteral("Itens transferidos com sucesso!"));
    return Resultado::Feito;
}

// ---- Cancellations ------------------------------------------------------------------

GestaoComanda::Resultado GestaoComanda::CancelaItem(const ItemGestao &item)
{
    const int funcionario = Identifica ? Identifica(QStringLiteral("CHK_EXCLUIR_ITEM")) : 0;
    if (funcionario <= 0) {
        Mensagem(QStringLiteral("O Item não foi cancelado!"));
        return Resultado::Recusado;
    }
    bool ultimo = false;
    try {
        serializado({item.numComanda}, [&] {
            const std::optional<ItemAtual> atual = itemAtual(m_dm, item);
            if (!atual || atual->cancelado)
                throw ComandaAlterada{};
            // The last live item of the note goes with the whole comanda.
            ResultadoSql q = m_dm.ExecutaSQL_2(
                QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ? AND ") + NaoCancelado.arg(QString()),
                {item.documento});
            if (q.next() && q.value(0).toInt() == 1) {
                ultimo = true;
                return;
            }
            m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET CHK_CANCELADO = 'T', COD_FUN_CANC = ?, CHK_BAIXA = 'T' "
                                           "WHERE AUTONUM = ?"),
                            {funcionario, item.autonum});
            AutenticaCmdItens(m_dm, QStringLiteral("I.AUTONUM = ?"), {item.autonum});
            abreMesa({item.documento});
            if (m_dm.ComandaCancelada(item.documento))
                cancelaNota(m_dm, item.documento, funcionario);
            else
                AutenticaCmdNota(m_dm, item.documento);
        });
    } catch (const ComandaAlterada &) {
        MensagemAtencao(TextoAlterada());
        return Resultado::Alterada;
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("O Item não foi cancelado!\r") + e.message());
        return Resultado::Erro;
    }
    if (ultimo) {
        Mensagem(QStringLiteral("Item não pode ser cancelado"));
        return Resultado::Recusado;
    }
    Mensagem(QStringLiteral("Item cancelado com sucesso!"));
    return Resultado::Feito;
}

GestaoComanda::Resultado GestaoComanda::CancelaComanda(const ComandaGestao &vista, int numero)
{
    const int documento = numero > 0 ? vista.documentoDoNumero() : 0;
    if (documento <= 0 || vista.numero != numero) {
        Mensagem(QStringLiteral("Nenhuma comanda foi informada."));
        return Resultado::Recusado;
    }
    if (!Pergunta(QStringLiteral("Atenção!\rConfirma o cancelamento ?"), QStringLiteral("Cancelamento")))
        return Resultado::Recusado;
    const int funcionario = Identifica ? Identifica(QStringLiteral("CHK_EXCLUIR_NOTA")) : 0;
    if (funcionario <= 0)
        return Resultado::Recusado;
    QSet<qint64> vistos;
    for (const ItemGestao &i : vista.itens)
        if (i.documento == documento)
            vistos.insert(i.autonum);
    try {
        serializado({numero}, [&] {
            // Only what the operator saw is cancelled: an item another
            // station added since, or one it moved away, sends the operator
            // back to the comanda.
            ResultadoSql q = m_dm.ExecutaSQL_2(
                QStringLiteral("SELECT I.AUTONUM FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                               "WHERE I.DOCUMENTO = ? AND I.CHK_BAIXA = 'F' AND N.CHK_BAIXA = 'F'"),
                {documento});
            QSet<qint64> agora;
            while (q.next())
                agora.insert(q.value(0).toLongLong());
            if (agora != vistos)
                throw ComandaAlterada{};
            cancelaNota(m_dm, documento, funcionario);
        });
    } catch (const ComandaAlterada &) {
        MensagemAtencao(TextoAlterada());
        return Resultado::Alterada;
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("Erro ao cancelar Comanda: ") + e.message());
        return Resultado::Erro;
    }
    Mensagem(QStringLiteral("Comanda cancelada com sucesso!"));
    return Resultado::Feito;
}

// ---- Service charge -------------------------------------------------------------------

GestaoComanda::Resultado GestaoComanda::AdicionaServico(const ItemGestao &linha)
{
    if (!Pergunta(QStringLiteral("Atenção!\rDeseja realmente Adicionar o Serviço?"), QStringLiteral("Informação")))
        return Resultado::Recusado;
    return servico(linha, true);
}

GestaoComanda::Resultado GestaoComanda::RemoveServico(const ItemGestao &linha) { return servico(linha, false); }

GestaoComanda::Resultado GestaoComanda::servico(const ItemGestao &linha, bool adiciona)
{
    const Valor percentual = adiciona ? percentualServico() : Valor();
    try {
        const bool grupo = linha.codVinculo > 0;
        QList<int> numeros = grupo ? notasDoGrupo(linha.codVinculo) : QList<int>();
        if (!numeros.contains(linha.numComanda))
            numeros << linha.numComanda;
        serializado(numeros, [&] {
            QList<int> notas;
            ResultadoSql n = m_dm.ExecutaSQL_2(
                grupo ? QStringLiteral("SELECT DOCUMENTO, NUM_COMANDA FROM CMD_NOTA WHERE COD_VINCULO = ? "
                                       "AND CHK_BAIXA = 'F' AND COD_LOJA = ? AND FLG_TIPO_DOC = ?")
                      : QStringLiteral("SELECT DOCUMENTO, NUM_COMANDA FROM CMD_NOTA WHERE DOCUMENTO = ? "
                                       "AND CHK_BAIXA = 'F' AND COD_LOJA = ? AND FLG_TIPO_DOC = ?"),
                {grupo ? linha.codVinculo : linha.documento, m_codLoja, m_tipoDoc});
            while (n.next()) {
                if (!numeros.contains(n.value(1).toInt()))
                    throw ComandaAlterada{};
                notas << n.value(0).toInt();
            }
            if (notas.isEmpty())
                throw ComandaAlterada{};
            const auto filtro = [&](const QString &a) {
                return QStringLiteral("%1DOCUMENTO IN (%2) AND %1CHK_BAIXA = 'F'").arg(a, marcadores(notas.size()));
            };
            ResultadoSql itens = m_dm.ExecutaSQL_2(
                QStringLiteral("SELECT AUTONUM, VLR_TOTAL FROM CMD_ITEM WHERE ") + filtro(QString()), valores(notas));
            QList<Dialect::Comando> gravacoes;
            while (itens.next())
                gravacoes << Dialect::Comando{
                    QStringLiteral("UPDATE CMD_ITEM SET ACRESCIMO = ? WHERE AUTONUM = ?"),
                    {Valor::deBanco(itens.value(1)).percentual(percentual).paraBanco(), itens.value(0)}};
            if (!gravacoes.isEmpty())
                m_dm.ExecutaJuntos(gravacoes);
            AutenticaCmdItens(m_dm, filtro(QStringLiteral("I.")), valores(notas));
        });
    } catch (const ComandaAlterada &) {
        MensagemAtencao(TextoAlterada());
        return Resultado::Alterada;
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("O serviço não foi alterado!\r") + e.message());
        return Resultado::Erro;
    }
    return Resultado::Feito;
}

// ---- Groups -----------------------------------------------------------------------------

QList<NotaAberta> GestaoComanda::ComandasNaoAgrupadas()
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT NUM_COMANDA, DOCUMENTO FROM CMD_NOTA WHERE CHK_BAIXA = 'F' AND COD_LOJA = ? "
                       "AND FLG_TIPO_DOC = ? AND (DELIVERYWEB IS NULL OR DELIVERYWEB <= 0) "
                       "AND (COD_VINCULO IS NULL OR COD_VINCULO <= 0) ORDER BY NUM_COMANDA, DOCUMENTO"),
        {m_codLoja, m_tipoDoc});
    QList<NotaAberta> out;
    while (q.next())
        out << NotaAberta{q.value(0).toInt(), q.value(1).toInt()};
    return out;
}

QList<GrupoComandas> GestaoComanda::Grupos()
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT COD_VINCULO, NUM_COMANDA FROM CMD_NOTA WHERE CHK_BAIXA = 'F' AND COD_LOJA = ? "
                       "AND FLG_TIPO_DOC = ? AND (DELIVERYWEB IS NULL OR DELIVERYWEB <= 0) AND COD_VINCULO > 0 "
                       "ORDER BY COD_VINCULO, NUM_COMANDA"),
        {m_codLoja, m_tipoDoc});
    QList<GrupoComandas> out;
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        if (out.isEmpty() || out.last().codVinculo != codigo)
            out << GrupoComandas{codigo, 0, {}};
        out.last().numeros << q.value(1).toInt();
        out.last().qtde = int(out.last().numeros.size());
    }
    return out;
}

std::optional<int> GestaoComanda::Agrupa(const NotaAberta &nota, int docVinc)
{
    const int codigo = docVinc > 0 ? docVinc : nota.documento;
    try {
        serializado({nota.numComanda}, [&] {
            ResultadoSql q = m_dm.ExecutaSQL_2(
                QStringLiteral("SELECT COD_VINCULO FROM CMD_NOTA WHERE DOCUMENTO = ? AND CHK_BAIXA = 'F'"),
                {nota.documento});
            if (!q.next() || q.value(0).toInt() > 0)
                throw ComandaAlterada{};
            m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = ? WHERE DOCUMENTO = ?"),
                            {codigo, nota.documento});
            AutenticaCmdNota(m_dm, nota.documento);
        });
    } catch (const ComandaAlterada &) {
        MensagemAtencao(TextoAlterada());
        return std::nullopt;
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("A comanda não foi agrupada!\r") + e.message());
        return std::nullopt;
    }
    return codigo;
}

GestaoComanda::Resultado GestaoComanda::Desagrupa(int docVinc)
{
    if (!Pergunta(QStringLiteral("Desagrupar conjunto de comandas?"), QStringLiteral("Confirmação")))
        return Resultado::Recusado;
    try {
        serializado(notasDoGrupo(docVinc), [&] {
            ResultadoSql q = m_dm.ExecutaSQL_2(
                QStringLiteral("SELECT DOCUMENTO FROM CMD_NOTA WHERE COD_VINCULO = ? AND CHK_BAIXA = 'F' "
                               "AND COD_LOJA = ?"),
                {docVinc, m_codLoja});
            QList<int> notas;
            while (q.next())
                notas << q.value(0).toInt();
            if (notas.isEmpty())
                return;
            m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = NULL WHERE DOCUMENTO IN (%1)")
                                .arg(marcadores(notas.size())),
                            valores(notas));
            for (int d : notas)
                AutenticaCmdNota(m_dm, d);
        });
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("As comandas não foram desagrupadas!\r") + e.message());
        return Resultado::Erro;
    }
    return Resultado::Feito;
}

// ---- Print panel ------------------------------------------------------------------------

QStringList GestaoComanda::Impressoras()
{
    ResultadoSql q =
        m_dm.ExecutaSQL_2(QStringLiteral("SELECT PORTA_IMPRESSAO FROM CMD_IMPRESSAO ORDER BY COD_IMP"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace quelvo
