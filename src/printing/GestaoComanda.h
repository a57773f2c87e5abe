#pragma once

#include "StationSettings.h"
#include "Valor.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quelvo {

class TDMTULMA;

// A service sum as the cashier charges it: down to whole cents.
Valor CentavosAbaixo(Valor v);
// A plain message, captioned with the program's name.
void MensagemSimples(const QString &texto);

// One row of the management grid (qrGridCmd): an open item of an open note.
struct ItemGestao
{
    int documento = 0;
    int numComanda = 0;
    QDateTime data;
    QDateTime hora;
    int codProd = 0;
    QString descricao;
    Valor qtde;
    Valor preco;
    Valor total;
    std::optional<int> codVend;
    std::optional<int> cmdOrigem;
    QString cancelado; // CHK_CANCELADO
    qint64 autonum = 0;
    Valor acrescimo;
    int coo = 0;
    std::optional<int> mesa;
    int codVinculo = 0;
    bool delivery = false; // DELIVERYWEB above 0

    bool estaCancelado() const { return cancelado == QLatin1String("T"); }
    // The grid's "Status Mesa".
    QString StatusMesa() const { return estaCancelado() ? QStringLiteral("Cancelado") : QString(); }
};

// A group of open notes (qrMostrarGrupo, qrCmdAgrupadas).
struct GrupoComandas
{
    int codVinculo = 0;
    int qtde = 0;
    QList<int> numeros;
    // The numbers, each followed by the separator: "201 | 202 | ".
    QString comandas(const QString &separador) const;
};

// What the window shows of a comanda (AchaCartao).
struct ComandaGestao
{
    int numero = 0;
    std::optional<GrupoComandas> grupo;
    int codVinculo = -1; // the group's code, -1 when the comanda is in none
    QList<ItemGestao> itens;
    Valor total;   // SomaTotal: items not cancelled of notes that are not deliveries
    Valor servico; // Servico, rounded down to whole cents

    // The open note of the number looked up, 0 when the grid has none of it.
    int documentoDoNumero() const;
    // The numbers of the comandas the grid holds, and the one looked up.
    QList<int> numeros() const;
};

// An open note that belongs to no group (qrCmdAgrupar).
struct NotaAberta
{
    int numComanda = 0;
    int documento = 0;
};

// The comanda management window's rules (TfmImpPre), without widgets: look-up
// with totals and group, transfer of one or all items, cancellation of an
// item or of a whole note, the service charge and the groups of comandas.
//
// Other stations keep recording on the same comandas. Every change runs in
// one transaction that takes the same per-number turn as item recording
// (ChaveComanda) on every number it touches, in a fixed order; what it
// changes is decided from the rows read inside it, never from the grid the
// operator saw. A change that fails leaves nothing done, and every changed
// row gets its digest again in the same transaction.
//
// Each operation shows its own messages (Mensagens) and answers how it ended.
class GestaoComanda
{
public:
    // tipoDoc: the window's mode letter ("C", "D", "K", "P").
    GestaoComanda(TDMTULMA &dm, QString tipoDoc, int codLoja, TConfigAtendimento config);

    // The employee identification with a permission column: the employee
    // identified, 0 when refused or cancelled.
    std::function<int(const QString &coluna)> Identifica;

    enum class Resultado {
        Feito,
        Recusado, // refused or not confirmed (the message, if any, shown)
        Alterada, // another station changed the comanda meanwhile: look it up again
        Erro,     // the database refused: nothing changed (message shown)
    };

    // ---- Look-up ------------------------------------------------------------
    // The comanda's group, items and totals, read together. Throws quelvo::Error.
    ComandaGestao AchaCartao(int numero);
    // The number a typed comanda field stands for, as its digits: with a
    // prefix, a text without it is "0". Empty when it holds no digit.
    static QString NumeroDigitado(const QString &texto, const QString &prefixo);
    // The service percentage of the window: [ATENDIMENTO] TaxaServico, 10 when not above 0.
    Valor percentualServico() const;

    // ---- Changes ------------------------------------------------------------
    // [F5] one item to the comanda destino (origem: the comanda field).
    Resultado TransfereItem(const ItemGestao &item, int origem, int destino);
    // [F7] every open item of the comanda (and of its group) to destino.
    Resultado TransfereTudo(const ComandaGestao &vista, int origem, int destino);
    // [F6] one item.
    Resultado CancelaItem(const ItemGestao &item);
    // F8: the note of the comanda numero, as the operator saw it in vista.
    Resultado CancelaComanda(const ComandaGestao &vista, int numero);
    // The service charge on the items of the row's note, or of its group.
    Resultado AdicionaServico(const ItemGestao &linha);
    Resultado RemoveServico(const ItemGestao &linha);

    // ---- Groups -------------------------------------------------------------
    QList<NotaAberta> ComandasNaoAgrupadas();
    QList<GrupoComandas> Grupos();
    // Adds the note to the group docVinc (a new group when 0): the group's
    // code, or nothing when refused (message shown).
    std::optional<int> Agrupa(const NotaAberta &nota, int docVinc);
    // Asks, then takes every open note out of group docVinc.
    Resultado Desagrupa(int docVinc);

    // ---- Print panel --------------------------------------------------------
    // PORTA_IMPRESSAO of every registered printer (qrExibeImpressoras).
    QStringList Impressoras();

    // The message shown when another station changed the comanda.
    static QString TextoAlterada();

private:
    void serializado(const QList<int> &numeros, const std::function<void()> &corpo);
    std::optional<int> notaAberta(int numero);
    int criaNota(int numero, const QDateTime &data, const QDateTime &hora);
    bool bloqueada(int numero);
    int proximoItem(int numero);
    void abreMesa(const QList<int> &documentos);
    QList<int> notasDoGrupo(int codVinculo);
    Resultado servico(const ItemGestao &linha, bool adiciona);

    TDMTULMA &m_dm;
    QString m_tipoDoc;
    int m_codLoja;
    TConfigAtendimento m_config;
};

} // namespace quelvo
