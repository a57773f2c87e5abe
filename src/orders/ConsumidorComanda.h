#pragma once

#include "PesquisaRegistros.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace quelvo {

class TDMTULMA;

// The rules of the consumer link window (TfrmConsumidorComanda) and of its
// search (TfrmPesquisaCmdConsumidor): which consumer holds a comanda number
// before the card is used (CMD_CONSUMIDOR). Refusals are shown here.
class ConsumidorComanda
{
public:
    struct Vinculo
    {
        int id = 0; // 0 until written
        QString numComanda; // as typed: digits
        QString contato;
        QString telefone;
        QString documento;
        QDate data;
        QTime hora;
    };

    // Where the window puts the focus after a refused save.
    enum class Campo
    {
        Nenhum,
        Comanda,
        Contato,
    };

    ConsumidorComanda(TDMTULMA &dm, int codLoja);

    // A new link: today's date and the current time (to the second).
    static Vinculo novo(const QDateTime &agora = QDateTime::currentDateTime());
    // The display texts of a link's date and time: dd/mm/yyyy and hh:mm.
    static QString textoData(const QDate &d);
    static QString textoHora(const QTime &h);

    // True when the comanda number may be linked: no open document under it
    // (any mode, any store). False for an empty number (nothing shown) or,
    // after the "A comanda está em uso!" warning, for a number in use.
    // Throws quelvo::Error.
    bool VerificaComandaUsada(const QString &numero);
    static QString textoComandaEmUso(qint64 numero, const QString &total);

    // The checks of a save, in order: number, contact, texts no longer than
    // their columns, comanda in use;
    // false after the warning (*foco: where to put the focus).
    // Throws quelvo::Error.
    bool valida(const Vinculo &vinculo, Campo *foco = nullptr);
    // Checks and writes the link in this store; the ID the database gave,
    // or nothing after a warning (*foco: where to put the focus).
    // Throws quelvo::Error when the database refuses.
    std::optional<int> grava(const Vinculo &vinculo, Campo *foco = nullptr);
    // The link with this ID; nothing when there is none. Throws quelvo::Error.
    std::optional<Vinculo> carrega(int id);
    // Deletes the link with this ID ("Exclusão efetuada com sucesso!").
    // Throws quelvo::Error.
    void exclui(int id);

    // The search: every link (of every store) when edPesquisa is empty,
    // otherwise those whose campo contains the text anywhere (letter case
    // ignored). Throws quelvo::Error "Problemas ao consultar comanda " + the
    // reason.
    static ResultadoPesquisa PesquisaLista(TDMTULMA &dm, const QString &tabela, const QString &campo,
                                           const QString &edPesquisa);

private:
    TDMTULMA &m_dm;
    int m_codLoja;
};

} // namespace quelvo
