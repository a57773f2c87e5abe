#pragma once

#include "ConsultaProduto.h"
#include "Dialect.h"
#include "StationSettings.h"
#include "Valor.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quelvo {

class TDMTULMA;
class ResultadoSql;

// The open header of a number (qrInsertCmdNota).
struct CabecalhoComanda
{
    int documento = 0;
    int numComanda = 0;
    QString tipoDoc; // FLG_TIPO_DOC
    int codCli = 0;
    int codFunc = 0;
    std::optional<int> mesa;
    std::optional<int> ocupantes;
    int coo = 0;
    QDateTime data;
    QDateTime hora;
    QDateTime horaFinal;
    QString cnpjCpf;
    QString contato;
    QString telefone;
    QDateTime dataEntrega;
    bool autenticaEmDia = false; // AUTENTICA holds the digest of the row as read
    std::optional<int> codCondicaoPreco;
};

// The customer group of quotes and pre-sales as typed.
struct DadosCliente
{
    QString codCli;   // edCliente
    bool juridica = false; // cbTipo "Jurídica"
    QString cnpjCpf;  // edDocumento, without the mask's literals
    QString contato;  // edContato; the kit name in modes K and T
    QString telefone; // edTelefone
    QDate dataEntrega;
};

// One row of the item grid (qrCmdItensGrid). Rows are addressed by AUTONUM.
struct LinhaItem
{
    qint64 autonum = 0;
    int codVend = 0;
    int numComanda = 0;
    int documento = 0;
    int numItem = 0;
    int codProd = 0;
    QString descricao;
    Valor qtde;
    Valor total;
    QString cancelado; // CHK_CANCELADO
    Valor preco;
    QString obs;
    QString stsImpItens;
};

// One row of the open list (cdsComandasAbertas).
struct ComandaAberta
{
    int codCli = 0;
    int numComanda = 0;
    Valor total;
    QDateTime data;
    int codFunc = 0;
    QString nomeFunc;
    QDateTime hora;
    QDateTime horaFinal;
    QString tipoDoc;
    QString cnpjCpf;
    QString contato;
    QString telefone;
    QDateTime dataEntrega;
    QString status;  // "Em Fechamento" / "Aberta"
    QString tipoKit; // "T" / "P"
    std::optional<int> deliveryWeb;
};

// What the order screen shows of a comanda after an item.
struct TelaComanda
{
    QList<LinhaItem> itens;
    Valor total;
    std::optional<ComandaAberta> aberta;
};

// The open list's period and filter on the order screen.
struct PeriodoAbertas
{
    QDate inicio;
    QDate fim;
    bool deliveryTambem = false; // MostrarPedidoDelivery
};

// What the screen holds when an item is recorded.
struct EntradaItem
{
    QString quantidade;               // edQuant
    std::optional<Valor> precoManual; // edPreco, quotes with [ORÇAMENTO] MostrarPreco
    DadosCliente cliente;             // modes D and P
    std::optional<int> mesa;          // MesaSelecionada
    std::optional<int> ocupantes;     // Num_Ocupante
    // Where given, what the screen shows after the item (TelaComanda) is read
    // with the item's commit when the engine allows and nothing else is
    // written after it.
    std::optional<PeriodoAbertas> tela;
};

// The outcome of InsereComanda; its messages have been shown.
struct ItemGravado
{
    enum class Situacao {
        Gravado,
        SemNumero,         // "Informe o número do cartão!": focus the number
        QuantidadeInvalida, // focus the quantity, text selected
        Bloqueada,         // screen cleared (LimpaTela ran)
        DocumentoInvalido, // quote checks: focus the CPF/CNPJ
        ContatoInvalido,   // focus the contact
        SemEstoque,        // focus the product
        EstoqueInsuficiente, // focus the quantity
        EmFechamento,      // header kept, no item
        SemAtendente,      // item removed, and its header when it was alone
        SemCliente,        // item removed, header kept
        Erro,              // "Problemas ao gravar tabela CMD_ITEM ": nothing written
    };
    Situacao situacao = Situacao::Erro;
    int documento = 0;
    qint64 autonum = 0;
    int numItem = 0;
    int numComanda = 0;
    Valor quantidade;
    Valor preco;
    Valor total;
    Valor acrescimo;
    std::optional<TelaComanda> tela; // read with the commit (EntradaItem::tela)

    bool gravado() const { return situacao == Situacao::Gravado; }
};

// A quote found by the quote search.
struct OrcamentoEncontrado
{
    QString contato;
    int numComanda = 0;
    QDateTime data;
    QDateTime hora;
    QDateTime horaFinal;
    QString status; // "Em Fechamento" / "Aberta"
};

// A customer of the store as the customer group takes it (CLIENTE).
struct ClienteEncontrado
{
    int codCli = 0;
    QString nome;
    QString telefone; // digits, without one leading "0"
    // FLG_TIPO_PESSOA "J" and the digits of CNPJ_CPF, on shops whose
    // customer table has them.
    bool juridica = false;
    QString documento;
};

// The search kinds of the quote search ("Pesquisa Por").
enum class PesquisaOrcamento { Numero, Nome, Cpf, Cnpj };

// An active price condition (CONDICAO_PRECO).
struct CondicaoPreco
{
    int codigo = 0;
    QString descricao;
};

// The key under which every station takes its turn on a number of a store
// (TDMTULMA::Serializado): recording items and changing a comanda as a whole.
QString ChaveComanda(int codLoja, int numero);

// Recording of items on the order screen in modes C, D and P: number entry,
// header and item writes, numbering, totals, service fee, table, attendant
// and customer per item, closing and reopening. Widget-free: the window
// reads its fields, calls these and shows the results; every box goes
// through Mensagens.
//
// Several stations write the same comandas. Everything that decides a
// number (header of the number, item number, a generated document number)
// runs in one transaction serialised per "comanda:<store>:<number>", so two
// stations never number alike nor open two headers of one number; after
// insertion, rows are addressed by their identity.
//
// The item, its number, the header's changes and both digests commit in that
// one transaction or not at all. A statement that fails because the
// connection was lost shows its message; the data module reconnects before
// the next statement.
class LancamentoComanda
{
public:
    // tipoDoc: the mode letter ("C", "D", "P", "K", "T").
    LancamentoComanda(TDMTULMA &dm, const QString &tipoDoc, int codLoja, int codTerm, TConfigAtendimento config,
                      TConfigGeral geral, Relogio relogio = &QDateTime::currentDateTime);

    void setConfig(const TConfigAtendimento &config) { m_config = config; }
    const QString &tipoDoc() const { return m_tipoDoc; }
    // Kits change letter with their type ("K" permanent, "T" temporary).
    void setTipoDoc(const QString &tipoDoc) { m_tipoDoc = tipoDoc; }

    // Hooks the screen and later parts plug in.
    // Record digests, inside the transaction that writes the item, so that
    // neither a header nor an item ever stands without its own: of the
    // header, and of the item. linha: the item's row with the digested
    // columns (SelecaoDigestoItem) where its insert returned them, else null.
    std::function<void(int documento)> AutenticaCmdNota;
    std::function<void(int documento, int numItem, const ResultadoSql *linha)> AutenticaCmdItem;
    // The employee dialog for an item's attendant: the employee identified,
    // 0 when none (dialog cancelled).
    std::function<int()> PedeAtendente;
    // The customer dialog "Identifica CLIENTE" with its password, the code
    // preset: the customer identified, empty when refused.
    std::function<QString(const QString &codCli)> PedeCliente;
    // CPF (juridica false) / CNPJ check digits of the quote checks.
    std::function<bool(const QString &documento, bool juridica)> ValidaCpfCnpj;

    // ---- Number entry -----------------------------------------------------
    // The number of a typed text: with a prefix, a text without it is "0",
    // otherwise its digits; leading zeros dropped. Empty when no digits.
    static QString NumeroDigitado(const QString &texto, const QString &prefixo);

    enum class Abertura { SemNumero, Aberta, Nova, ForaDoIntervalo, Bloqueada };
    // InicializaComanda: opens the number typed (resets the identified
    // attendant and customer). Shows "Intervalo de cartão inválido! " (mode C,
    // new number outside CartaoMIn..CartaoMax) and "Comanda Bloqueada!"
    // (the screen is then cleared). Database errors throw quelvo::Error.
    // The comanda prefix rule is for what the attendant types or scans: a
    // number the program put in the field (generated, picked from a list)
    // is taken as it is.
    enum class Origem { Digitado, Programa };
    Abertura InicializaComanda(const QString &texto, Origem origem = Origem::Digitado);
    // The same for a generated number (modes D, P): checked again when its
    // header is written.
    Abertura AbreNumeroGerado(int numero);
    // The number field after InicializaComanda (normalised digits).
    const QString &campoNumero() const { return m_numero; }
    // The digits of the last number typed, refused or not (what the field shows).
    const QString &numeroDigitado() const { return m_numeroDigitado; }
    int numero() const { return m_numero.toInt(); }
    const std::optional<CabecalhoComanda> &cabecalho() const { return m_cabecalho; }
    // Reads the open header of the current number again.
    const std::optional<CabecalhoComanda> &AbreCabecalho();
    // Whether the number is in CART_BLOQUEIO (any store).
    bool CartelaBloqueada(int numero);
    // Next number of a quote (D), pre-sale (P) or kit (K, T) block. Throws quelvo::Error
    // "Problemas ao gerar codigo DAV! " + why: also for a base of 0 and a
    // full block.
    int MaxNumComandaDav();

    // ---- Screen state -----------------------------------------------------
    QString StatusItem() const { return m_statusItem; }
    void setStatusItem(const QString &s) { m_statusItem = s; }
    int atendente() const { return m_atendente; }
    void setAtendente(int codFunc) { m_atendente = codFunc; }
    const QString &cliente() const { return m_cliente; }
    // Typing in the customer code: the identified customer is forgotten, and
    // the identified attendant too with ForcarSenha.
    void EsqueceCliente()
    {
        m_cliente.clear();
        if (m_config.ForcarSenha)
            m_atendente = 0;
    }
    // LimpaTela's data part.
    void LimpaTela();
    // The customer whose prices the next item gets: the open header's, else
    // for a quote the customer typed in its group (0: none).
    int ClientePreco(const DadosCliente &cliente) const;

    // ---- Recording --------------------------------------------------------
    // InsereComanda for the product loaded in `produto`.
    ItemGravado InsereComanda(const ConsultaProduto &produto, const EntradaItem &entrada);
    // 1 + the highest item number ever written for the number in the store.
    int MaxIt(int iCart);
    // Service fee of an item of the department; 0 on any error.
    Valor calculaAcrescimo(int depart, Valor totItem);
    // Whether the hour is outside [SEM_ACRESCIMO] HoraInicial..HoraFinal.
    bool cobraAcrescimo(const QTime &hora) const;
    // HORA_FINAL := now on the header; errors ignored.
    void AtualizaHora(int documento);

    // ---- Reading ----------------------------------------------------------
    QList<LinhaItem> ShowItems(int documento);
    // SomaTotal of the current number.
    Valor SomaTotal();
    // The open list: headers of the store dated in the period, first 1200 by
    // number, highest first. deliveryTambem: MostrarPedidoDelivery.
    QList<ComandaAberta> ComandasAbertas(const QDate &inicio, const QDate &fim, bool deliveryTambem);
    // The open-list row of one number of this screen's type, read alone
    // after an item changes it (nothing when it is no longer open).
    std::optional<ComandaAberta> ComandaAbertaDe(int numero, const PeriodoAbertas &periodo);
    // What the screen shows after an item, read together (one round trip
    // where the engine allows): the document's grid, the number's total and
    // numeroAberta's open-list row.
    TelaComanda LeTela(int documento, int numeroAberta, const PeriodoAbertas &periodo);

    // ---- Item changes -----------------------------------------------------
    // F5 / after an item: asks the attendant of the item (see Part of the
    // screen); with AtendenteAutomatico and nobody identified the item is
    // removed. False when the item was removed.
    bool InsereAtendente(const LinhaItem &item);
    // COD_VEND := the identified attendant on the item.
    void InsereAtendenteAutomatico(qint64 autonum);
    // Removes the item; its header too when no other item is left (in the
    // same transaction, never a header that meanwhile got another item).
    void ExcluiItem(qint64 autonum, int documento, bool cabecalhoSeVazio);
    // The observation dialog's result: nothing when it was not confirmed;
    // confirmed empty clears it. False (message shown) when refused, a text
    // longer than CMD_ITEM.OBS included (nothing written, on every engine).
    bool GravaObservacao(qint64 autonum, const std::optional<QString> &texto);

    // ---- Table, closing, reopening -----------------------------------------
    // MESA and NUM_OCUPANTE of the open header; both empty keeps what is
    // stored. "Erro ao identificar a mesa!" on error.
    void InsereMesa(std::optional<int> mesa, std::optional<int> ocupantes);
    // True when the document is in closing (COO > 0) and
    // BloquearItemMesaFechada is on. A database error answers true, saying so.
    bool ChkMesaFechada(int idoc);
    // F11: question, authorization (the employee dialog with CHK_SANGRIAS,
    // true when it closed with OK), COO := 0, message. False when nothing changed.
    bool ReabreComanda(const std::function<bool()> &autoriza);

    // The open quotes of this store found by a search kind and a typed value
    // ("/", ".", "\\" and "-" dropped); an empty value finds nothing.
    // A name is found anywhere in CONTATO, in any letter case; "%" and "_"
    // are plain characters.
    QList<OrcamentoEncontrado> LocalizaOrcamentos(PesquisaOrcamento por, const QString &valor);

    // The active price conditions, by code.
    QList<CondicaoPreco> CondicoesPreco();
    // Stores the price condition on the open header; false when none is open.
    bool GravaCondicaoPreco(int codCondicao);

    // ---- Customer of quotes and pre-sales ------------------------------------
    // The active customer with that code, this store's first when another
    // store has the same code. Throws quelvo::Error.
    std::optional<ClienteEncontrado> BuscaCliente(int codCli);
    // Active customers whose name begins with the text (any
    // case; "%" and "_" are plain characters), by name; all of them when the
    // text is empty. Throws quelvo::Error.
    QList<ClienteEncontrado> PesquisaClientes(const QString &inicioNome);
    // A stored telephone as the telephone field takes it.
    static QString TelefoneCliente(const QString &telefone);
    // The telephone field's text for the digits typed so far (at most 11):
    // "(11)3333-4444" for a landline, "(11)99999-0000" for a mobile.
    static QString TelefoneFormatado(const QString &digitos);

    // "000-NAME" of an employee of this store, empty when there is none.
    QString NomeFuncionario(int codFunc);

private:
    QString chave(int numero) const;
    struct SituacaoNumero
    {
        bool bloqueada = false;
        std::optional<CabecalhoComanda> cabecalho;
        int proximoItem = 1; // 1 + the highest item number of the number in the store
    };
    Dialect::Comando leituraSituacao(int numero) const;
    SituacaoNumero situacaoLida(ResultadoSql &q);
    static CabecalhoComanda cabecalhoDaLinha(const ResultadoSql &q);
    // Rows of the open list; filtro is code with ? placeholders, bound after the store.
    Dialect::Comando leituraAbertas(const QString &filtro, QVariantList binds, int limite) const;
    Dialect::Comando leituraAbertaDe(int numero, const PeriodoAbertas &periodo) const;
    Dialect::Comando leituraItens(int documento) const;
    Dialect::Comando leituraTotal(int numero) const;
    // LeTela's reads (the total only with numeroTotal) and the screen from their rows.
    QList<Dialect::Comando> leiturasTela(int documento, std::optional<int> numeroTotal, int numeroAberta,
                                         const PeriodoAbertas &periodo) const;
    static TelaComanda telaLida(QList<ResultadoSql> &lidos, bool comTotal);
    std::optional<CabecalhoComanda> leCabecalho(int numero);
    int insereNota(int numero, const DadosCliente &cliente, const QDateTime &agora);
    std::optional<ItemGravado::Situacao> verificaOrcamento(const ConsultaProduto &produto, Valor quantidade,
                                                          const DadosCliente &cliente);

    TDMTULMA &m_dm;
    QString m_tipoDoc;
    int m_codLoja;
    int m_codTerm;
    TConfigAtendimento m_config;
    TConfigGeral m_geral;
    Relogio m_relogio;

    QString m_numero;
    QString m_numeroDigitado;
    bool m_numeroGerado = false;
    std::optional<CabecalhoComanda> m_cabecalho;
    QString m_statusItem = QStringLiteral("N");
    int m_atendente = 0;
    QString m_cliente;
};

} // namespace quelvo
