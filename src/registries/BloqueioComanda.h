#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quelvo {

class TDMTULMA;

// One row of CART_BLOQUEIO.
struct CartelaBloqueada
{
    int comanda = 0;  // COD_CARTELA
    QDateTime data;   // the day it was blocked
    int codLoja = 0;
    bool operator==(const CartelaBloqueada &) const = default;
};

// Blocked comanda numbers: CART_BLOQUEIO per store and the BLOQUEADA flag of
// the shop's comanda list COMANDA, always changed together. The number is
// taken from the digits of what was typed ("12-1" is 121) and always travels
// as a bound integer.
class BloqueioComanda
{
public:
    BloqueioComanda(TDMTULMA &dm, int codLoja);

    // The number of a typed text: its digits. Nothing when there is none;
    // throws quelvo::Error "Número de comanda inválido: " + the digits when
    // they do not fit.
    static std::optional<int> numero(const QString &texto);

    // Whether this store already blocks the number. Throws quelvo::Error
    // "Erro ao verificar comanda existe " + the reason.
    bool RegistroExiste(int comanda) const;

    // Save of a new block, dated `hoje`. An empty text shows the warning
    // "É necessário informar uma comanda!" and gives nothing. Throws
    // quelvo::Error "Comanda já bloqueada" when this store blocks it already.
    // A number missing from COMANDA is added there as blocked; one already
    // there keeps its flag.
    std::optional<CartelaBloqueada> bloqueia(const QString &texto, const QDate &hoje);
    // Save of an edited block: it takes the typed number (refused as above,
    // its own number included). The old number is freed in COMANDA and the new
    // one added when missing, as a delete and a new block would.
    std::optional<CartelaBloqueada> altera(const CartelaBloqueada &bloqueio, const QString &texto);
    // Delete: removes this block and frees its number in COMANDA unless some
    // store still blocks it. Throws quelvo::Error
    // "Problemas ao excluir comanda " + the reason; nothing changes then.
    void desbloqueia(const CartelaBloqueada &bloqueio);

    // The block of this store for the number (the window's record).
    std::optional<CartelaBloqueada> carrega(int comanda) const;
    // Every block of every store, newest first.
    QList<CartelaBloqueada> lista() const;
    // This store's blocks whose number starts with the digits of `texto`
    // (all of them when it has none), in number order.
    QList<CartelaBloqueada> pesquisa(const QString &texto) const;

    int codLoja() const { return m_codLoja; }

private:
    QList<CartelaBloqueada> le(const QString &sql, const QVariantList &binds) const;
    void marcaBloqueada(int comanda);
    void libera(int comanda);

    TDMTULMA &m_dm;
    int m_codLoja;
};


} // namespace quelvo
