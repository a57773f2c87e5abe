#include "BloqueioComanda.h"

#include "SomenteDigitos.h"

#include "Error.h"
#include "Mensagens.h"
#include "uDMTULMA.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace quelvo {

namespace {

// The changes of blocked numbers commit whole, one station at a time: the
// check for a number already blocked holds until the change commits.
const QString ChaveBloqueio = QStringLiteral("cart_bloqueio");

const QString Colunas = QStringLiteral("SELECT COD_CARTELA, DATA, COD_LOJA FROM CART_BLOQUEIO ");

} // namespace

BloqueioComanda::BloqueioComanda(TDMTULMA &dm, int codLoja) : m_dm(dm), m_codLoja(codLoja) {}

std::optional<int> BloqueioComanda::numero(const QString &texto)
{
    const QString digitos = SomenteDigitos(texto);
    if (digitos.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int n = digitos.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Número de comanda inválido: ") + digitos);
    return n;
}

bool BloqueioComanda::RegistroExiste(int comanda) const
{
    try {
        ResultadoSql q = m_dm.ExecutaSQL_2(
            QStringLiteral("SELECT 1 AS cod FROM CART_BLOQUEIO WHERE COD_LOJA = ? AND COD_CARTELA = ?"),
            {m_codLoja, comanda});
        return q.next() && q.value(0).toInt() == 1;
    } catch (const Error &e) {
        throw Error(QStringLiteral("Erro ao verificar comanda existe ") + e.message());
    }
}

void BloqueioComanda::marcaBloqueada(int comanda)
{
    // COMANDA is the cashier's list: a missing number is added as blocked,
    // one already listed keeps its flag.
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT 1 FROM COMANDA WHERE NUM_COMANDA = ?"), {comanda});
    const bool existe = q.next();
    q.finish();
    if (!existe)
        m_dm.ExecutaSQL(QStringLiteral("INSERT INTO COMANDA (NUM_COMANDA, BLOQUEADA) VALUES (?, 'T')"), {comanda});
}

void BloqueioComanda::libera(int comanda)
{
    // Free for the cashier only when no store blocks the number any more.
    m_dm.ExecutaSQL(QStringLiteral("UPDATE COMANDA SET BLOQUEADA = 'F' WHERE NUM_COMANDA = ? AND NOT EXISTS "
                                   "(SELECT 1 FROM CART_BLOQUEIO WHERE COD_CARTELA = ?)"),
                    {comanda, comanda});
}

std::optional<CartelaBloqueada> BloqueioComanda::bloqueia(const QString &texto, const QDate &hoje)
{
    const std::optional<int> n = numero(texto);
    if (!n) {
        MensagemAtencao(QStringLiteral("É necessário informar uma comanda!"));
        return std::nullopt;
    }
    const CartelaBloqueada bloqueio{*n, QDateTime(hoje, QTime(0, 0)), m_codLoja};
    m_dm.Serializado(ChaveBloqueio, [&] {
        if (RegistroExiste(*n))
            throw Error(QStringLiteral("Comanda já bloqueada"));
        m_dm.ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_CARTELA, DATA, COD_LOJA) VALUES (?, ?, ?)"),
                        {bloqueio.comanda, bloqueio.data, bloqueio.codLoja});
        marcaBloqueada(*n);
    });
    return bloqueio;
}

std::optional<CartelaBloqueada> BloqueioComanda::altera(const CartelaBloqueada &bloqueio, const QString &texto)
{
    const std::optional<int> n = numero(texto);
    if (!n) {
        MensagemAtencao(QStringLiteral("É necessário informar uma comanda!"));
        return std::nullopt;
    }
    m_dm.Serializado(ChaveBloqueio, [&] {
        if (RegistroExiste(*n))
            throw Error(QStringLiteral("Comanda já bloqueada"));
        const ResultadoSql q = m_dm.ExecutaSQL_2(
            QStringLiteral("UPDATE CART_BLOQUEIO SET COD_CARTELA = ? WHERE COD_CARTELA = ? AND COD_LOJA = ?"),
            {*n, bloqueio.comanda, bloqueio.codLoja});
        if (q.numRowsAffected() < 1)
            throw Error(QStringLiteral("A comanda %1 não está mais bloqueada").arg(bloqueio.comanda));
        libera(bloqueio.comanda);
        marcaBloqueada(*n);
    });
    CartelaBloqueada novo = bloqueio;
    novo.comanda = *n;
    return novo;
}

void BloqueioComanda::desbloqueia(const CartelaBloqueada &bloqueio)
{
    try {
        m_dm.Serializado(ChaveBloqueio, [&] {
            m_dm.ExecutaSQL(QStringLiteral("DELETE FROM CART_BLOQUEIO WHERE COD_CARTELA = ? AND COD_LOJA = ?"),
                            {bloqueio.comanda, bloqueio.codLoja});
            libera(bloqueio.comanda);
        });
    } catch (const Error &e) {
        throw Error(QStringLiteral("Problemas ao excluir comanda ") + e.message());
    }
}

QList<CartelaBloqueada> BloqueioComanda::le(const QString &sql, const QVariantList &binds) const
{
    QList<CartelaBloqueada> out;
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, binds);
    while (q.next())
        out << CartelaBloqueada{q.value(0).toInt(), q.value(1).toDateTime(), q.value(2).toInt()};
    return out;
}

std::optional<CartelaBloqueada> BloqueioComanda::carrega(int comanda) const
{
    const QList<CartelaBloqueada> l =
        le(Colunas + QStringLiteral("WHERE COD_LOJA = ? AND COD_CARTELA = ?"), {m_codLoja, comanda});
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

QList<CartelaBloqueada> BloqueioComanda::lista() const
{
    return le(Colunas + QStringLiteral("ORDER BY DATA DESC, COD_CARTELA, COD_LOJA"), {});
}

QList<CartelaBloqueada> BloqueioComanda::pesquisa(const QString &texto) const
{
    return le(Colunas + QStringLiteral("WHERE COD_LOJA = ? AND %1 LIKE ? ORDER BY COD_CARTELA")
                            .arg(m_dm.dialect().textOf(QStringLiteral("COD_CARTELA"))),
              {m_codLoja, SomenteDigitos(texto) + QLatin1Char('%')});
}

} // namespace quelvo
