#pragma once

#include "StationSettings.h"
#include "Valor.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quelvo {

class TDMTULMA;
class TDMImpressao;

// The open document whose items print (the order screen's header).
struct DocumentoImpressao
{
    int documento = 0;
    int numComanda = 0;
    std::optional<int> mesa;
    QString tipoDoc; // the mode letter: "C", "D", "P"
};

// One item as a kitchen ticket or a quote receipt reads it.
struct ItemImpressao
{
    qint64 autonum = 0;
    int codProd = 0;
    QString descricao;
    std::optional<QString> obs;
    Valor quantidade;
    Valor preco;
    Valor total;
    QString hora; // "hh:mm"
    int codVend = 0;
    QString nomeVend;
};

// A printer a document's items route to, by the name kept in CMD_IMPRESSAO.
struct ImpressoraDocumento
{
    int numComanda = 0;
    QString impressora;
    std::optional<int> mesa;
};

// A queue row the queue route writes.
struct FilaDocumento
{
    int documento = 0;
    QString impressora;
    std::optional<int> codLista;
};

// What ImprimeQuelvo did.
struct ResultadoImpressao
{
    int tickets = 0;         // tickets handed to printers
    QList<qint64> impressos; // AUTONUM of the items marked printed
    int filas = 0;           // queue rows written (queue route)
};

// Kitchen and bar tickets of the order screen and the two quote receipts.
// Widget-free: the order screen calls these and shows the errors they throw.
//
// Items route to printers through the print lists: a link of a list whose
// description is not "DELIVERY" (any case), of the product's department and
// sub-department (empty counting as 0 on both sides), and of the station's
// own list when the station has one (CMD_TERMINAIS.COD_IMPRESSAO).
//
// An item is marked printed only after a ticket that carried it was taken by
// its printer, and by its AUTONUM: an item another station adds while the
// tickets print stays unprinted and prints with the next call. Items that no
// printer takes are marked with the document's first ticket that printed; a
// call that prints nothing (no routed items, or every printer failed) leaves
// them as they are. Stations
// printing the same document take turns (TDMTULMA::Exclusivo), so no item
// prints twice.
class ImpressaoComanda
{
public:
    using Relogio = std::function<QDateTime()>;

    ImpressaoComanda(TDMTULMA &dm, TDMImpressao &impressao, TConfigAtendimento config,
                     QLocale locale = QLocale::system(), Relogio relogio = &QDateTime::currentDateTime);

    // Called before each ticket goes to its printer (tests hold the print there).
    std::function<void(const QString &impressora)> AntesDeImprimir;

    // ---- Kitchen tickets ----------------------------------------------------
    // Prints the items not yet printed on their printers, or with
    // [ATENDIMENTO] ImpNuvriPrinter queues the document for the outside print
    // service. Throws quelvo::Error "Problemas ao realizar impressão " + why
    // of the first printer that failed (its items stay unprinted; the other
    // printers' tickets print and their items are marked, and so do the
    // items no printer takes), "Problemas ao
    // atualizar status de impressão " + why, or the database error of the
    // queue route.
    ResultadoImpressao ImprimeQuelvo(const DocumentoImpressao &doc);
    // The same, showing an error in the standard error box; false then (the
    // order screen stays on the comanda).
    bool ImprimeQuelvoComAviso(const DocumentoImpressao &doc);

    // STS_IMP_ITENS := "T" on those items of the document.
    void AtualizaStatusImpressao(int iDoc, const QList<qint64> &autonums);

    // The printers of the document's live items (printed ones too), one per
    // printer name.
    QList<ImpressoraDocumento> ImpressorasDocumento(const DocumentoImpressao &doc);
    // The live, unprinted items of the document that route to that printer
    // name (compared upper-cased), by the product's sales unit.
    QList<ItemImpressao> ItensImpressora(const DocumentoImpressao &doc, const QString &impressora);
    // The live, unprinted items of the document that no printer takes: no
    // link of the station's lists routes them to a printer with a name.
    QList<qint64> ItensSemImpressora(const DocumentoImpressao &doc);
    // The ticket of a printer: head, then the items grouped by attendant;
    // empty when there are no items.
    QStringList TicketCozinha(const ImpressoraDocumento &impressora, const QList<ItemImpressao> &itens) const;

    // Queue route: one IMP_CONTROLE row per document (ID_TABELA 3,
    // TIPO_IMPRESSAO "COZINHA"), written atomically per document.
    int EnfileiraDocumento(const DocumentoImpressao &doc);

    // ---- Quote receipts ---------------------------------------------------------
    // Both print on the first registered printer; "Impressora não
    // configurada." when there is none. False when nothing printed. Throws
    // quelvo::Error "Problemas ao realizar impressão " + why.
    bool ImprimeLancamento(const DocumentoImpressao &doc);
    bool ImprimeOrcamentoColunas(const DocumentoImpressao &doc);
    QStringList TextoLancamento(const DocumentoImpressao &doc, const QList<ItemImpressao> &itens);
    QStringList TextoOrcamentoColunas(const DocumentoImpressao &doc, const QList<ItemImpressao> &itens);
    // The live, unprinted items of the document by their time.
    QList<ItemImpressao> ItensOrcamento(const DocumentoImpressao &doc);

    // ---- Texts -------------------------------------------------------------------
    // Accented a, e, i, o, u and c (either case) become their base letter.
    static QString RemoveAcentos(const QString &texto);
    // 2 -> "2"; 0.5 -> "0,500" with a comma decimal separator.
    QString TextoQuantidade(const Valor &quantidade) const;
    static QString Linha(QChar c) { return QString(40, c); }

private:
    std::optional<int> listaEstacao();
    void imprimeNaImpressora(const QString &impressora, const QStringList &linhas, const std::optional<QFont> &fonte);
    bool imprimeRecibo(const DocumentoImpressao &doc, bool colunas);

    TDMTULMA &m_dm;
    TDMImpressao &m_imp;
    TConfigAtendimento m_config;
    QLocale m_locale;
    Relogio m_relogio;
};

} // namespace quelvo
