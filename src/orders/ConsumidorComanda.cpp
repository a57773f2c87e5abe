#include "ConsumidorComanda.h"

#include "Dialect.h"
#include "Error.h"
#include "FormatosExibicao.h"
#include "Mensagens.h"
#include "Schema.h"
#include "Valor.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

#include <limits>

namespace quelvo {

namespace {

std::optional<qint64> numeroComanda(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0 || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return n;
}

QDate dataDoBanco(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

QTime horaDoBanco(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    QString t = v.toString().trimmed();
    if (const int espaco = t.indexOf(QLatin1Char(' ')); espaco >= 0)
        t = t.mid(espaco + 1);
    return QTime::fromString(t.left(8), Qt::ISODate);
}

} // namespace

ConsumidorComanda::ConsumidorComanda(TDMTULMA &dm, int codLoja) : m_dm(dm), m_codLoja(codLoja) {}

ConsumidorComanda::Vinculo ConsumidorComanda::novo(const QDateTime &agora)
{
    Vinculo v;
    v.data = agora.date();
    const QTime h = agora.time();
    v.hora = QTime(h.hour(), h.minute(), h.second());
    return v;
}

QString ConsumidorComanda::textoData(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString ConsumidorComanda::textoHora(const QTime &h) { return h.isValid() ? h.toString(QStringLiteral("HH:mm")) : QString(); }

QString ConsumidorComanda::textoComandaEmUso(qint64 numero, const QString &total)
{
    return QStringLiteral("A comanda está em uso!\r\rComanda: ") +
           QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0')) + QStringLiteral("\r") +
           QStringLiteral("Total:   ") + total;
}

bool ConsumidorComanda::VerificaComandaUsada(const QString &numero)
{
    const auto n = numeroComanda(numero);
    if (!n)
        return false;
    ResultadoSql nota = m_dm.ExecutaSQL_2(
        m_dm.dialect().firstRows(
            QStringLiteral("SELECT DOCUMENTO FROM CMD_NOTA WHERE NUM_COMANDA = ? AND CHK_BAIXA = 'F' ORDER BY DOCUMENTO"), 1),
        {*n});
    if (!nota.next())
        return true;
    const QVariant documento = nota.value(0);
    ResultadoSql itens = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT VLR_TOTAL FROM CMD_ITEM WHERE DOCUMENTO = ? AND CHK_CANCELADO = 'F'"), {documento});
    bool algum = false;
    Valor soma;
    while (itens.next()) {
        algum = true;
        soma += Valor::deBanco(itens.value(0));
    }
    QString total;
    if (algum) {
        // Shown to the cent, as the cashier shows it.
        total = formatos::textoDecimal(Valor::deTexto(soma.texto(2, QLatin1Char('.'))).value_or(soma));
    }
    MensagemAtencao(textoComandaEmUso(*n, total));
    return false;
}

bool ConsumidorComanda::valida(const Vinculo &v, Campo *foco)
{
    if (foco)
        *foco = Campo::Nenhum;
    const auto n = numeroComanda(v.numComanda);
    if (!n) {
        MensagemAtencao(QStringLiteral("O número da comanda é obrigatório!"));
        if (foco)
            *foco = Campo::Comanda;
        return false;
    }
    if (v.contato.trimmed().isEmpty()) {
        MensagemAtencao(QStringLiteral("O contato é obrigatório!"));
        if (foco)
            *foco = Campo::Contato;
        return false;
    }
    // Engines differ on a text longer than its column: refused here alike.
    for (const auto &[coluna, texto] : {std::pair{QStringLiteral("CONTATO"), v.contato},
                                        std::pair{QStringLiteral("TELEFONE"), v.telefone},
                                        std::pair{QStringLiteral("DOCUMENTO_CONSUMIDOR"), v.documento}}) {
        if (const QString recusa = schema::excedeTamanho(QStringLiteral("CMD_CONSUMIDOR"), coluna, texto);
            !recusa.isEmpty()) {
            MensagemAtencao(recusa);
            if (foco)
                *foco = coluna == QLatin1String("CONTATO") ? Campo::Contato : Campo::Nenhum;
            return false;
        }
    }
    return VerificaComandaUsada(v.numComanda);
}

std::optional<int> ConsumidorComanda::grava(const Vinculo &v, Campo *foco)
{
    if (!valida(v, foco))
        return std::nullopt;
    const int numero = int(*numeroComanda(v.numComanda));
    const QStringList colunas{QStringLiteral("COD_LOJA"),  QStringLiteral("NUM_COMANDA"),
                              QStringLiteral("DATA"),      QStringLiteral("HORA"),
                              QStringLiteral("CONTATO"),   QStringLiteral("DOCUMENTO_CONSUMIDOR"),
                              QStringLiteral("TELEFONE")};
    auto textoOuNulo = [](const QString &t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); };
    ResultadoSql q = m_dm.ExecutaSQL_2(m_dm.dialect().insertReturningIdentity(QStringLiteral("CMD_CONSUMIDOR"), colunas,
                                                                           QStringLiteral("ID")),
                                    {m_codLoja, numero, v.data.isValid() ? QVariant(v.data) : QVariant(QDate::currentDate()),
                                     v.hora.isValid() ? QVariant(v.hora) : QVariant(QTime::currentTime()),
                                     v.contato.toUpper(), textoOuNulo(v.documento), textoOuNulo(v.telefone)});
    if (!q.next())
        throw Error(QStringLiteral("Erro ao executar comando\rCMD_CONSUMIDOR sem ID"));
    return q.value(0).toInt();
}

std::optional<ConsumidorComanda::Vinculo> ConsumidorComanda::carrega(int id)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT ID, NUM_COMANDA, DATA, HORA, CONTATO, DOCUMENTO_CONSUMIDOR, "
                                                   "TELEFONE FROM CMD_CONSUMIDOR WHERE ID = ?"),
                                    {id});
    if (!q.next())
        return std::nullopt;
    Vinculo v;
    v.id = q.value(0).toInt();
    v.numComanda = q.value(1).isNull() ? QString() : QString::number(q.value(1).toLongLong());
    v.data = dataDoBanco(q.value(2));
    v.hora = horaDoBanco(q.value(3));
    v.contato = q.value(4).toString();
    v.documento = q.value(5).toString();
    v.telefone = q.value(6).toString();
    return v;
}

void ConsumidorComanda::exclui(int id)
{
    m_dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_CONSUMIDOR WHERE ID = ?"), {id});
    Mensagem(QStringLiteral("Exclusão efetuada com sucesso!"));
}

ResultadoPesquisa ConsumidorComanda::PesquisaLista(TDMTULMA &dm, const QString &tabela, const QString &campo,
                                                   const QString &edPesquisa)
{
    PesquisaRegistros::Pedido pedido;
    pedido.tabela = tabela;
    pedido.coluna = campo;
    pedido.texto = edPesquisa;
    pedido.filtrar = !edPesquisa.isEmpty();
    pedido.contem = true;
    try {
        return PesquisaRegistros::pesquisar(dm, pedido);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Problemas ao consultar comanda ") + e.message());
    }
}

} // namespace quelvo
