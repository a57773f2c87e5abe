#pragma once

#include "BalancaAtendimento.h"
#include "ConsultaProduto.h"
#include "KitProdutos.h"
#include "LancamentoComanda.h"
#include "StationSettings.h"
#include "UFrmPadrao.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTimer;
class QWidget;

namespace quelvo {

class TLocalizaKit;
class TLocalizaOrcamento;
class TPesquisaCliente;

// The order screen in modes "C" (comanda), "D" (quote), "P" (pre-sale) and
// "K"/"T" (permanent and temporary product kits):
// number entry, product line, item grid, total and the open list. The rules
// live in LancamentoComanda and ConsultaProduto; this window reads its
// fields, calls them and shows what they answer.
//
// A top-level window of its own; several may be open. While one exists the
// Tab key moves no focus anywhere in the program.
class TfrmAtendimento : public TFrmPadrao
{
    Q_OBJECT
public:
    // Reads Atendimento.ini in `pasta` (InicializaQuelvo). Throws
    // quelvo::Error when a value cannot be read or, in mode "D", when
    // [ATENDIMENTO] CodigoCliente is 0: the window is then not created.
    TfrmAtendimento(TDMTULMA &dm, QString modo, const TConfigGeral &geral, int codLoja, int codTerm, QString pasta,
                    Relogio relogio = &QDateTime::currentDateTime, QLocale locale = QLocale::system(),
                    QWidget *parent = nullptr);
    ~TfrmAtendimento() override;

    // What the main window's menus call: creates the screen, deletes it on
    // close and shows it; on a creation error shows the error box and
    // answers null.
    static TfrmAtendimento *Abre(TDMTULMA &dm, const QString &modo, const TConfigGeral &geral, int codLoja,
                                 int codTerm, const QString &pasta, QWidget *parent = nullptr);

    const QString &StipoForm() const { return m_tipo; }
    const TConfigAtendimento &Config() const { return m_config; }
    LancamentoComanda &Lancamento() { return m_lanc; }
    const BalancaAtendimento &BalancaDaTela() const { return m_balanca; }
    // The number of the open list's current row, or 0 when none is current.
    int NumeroAbertaAtual() const;

    // Hooks of later parts; unset they do nothing.
    // The observation dialog of an item: its result when it closed,
    // confirmed or not (empty optional: nothing to write).
    std::function<std::optional<QString>(const LinhaItem &)> PedeObservacao;
    // F7 (comanda management), F8 (quote print), F3 (quote search),
    // printing the new items when leaving a comanda, the consumer link.
    std::function<void(TfrmAtendimento &)> GerenciaComandas;
    std::function<void(TfrmAtendimento &)> ImprimeOrcamento;
    std::function<void(TfrmAtendimento &)> LocalizaOrcamento;
    // Prints the new items when leaving a comanda; false when a ticket failed
    // (its message shown), and the comanda stays on screen.
    std::function<bool(TfrmAtendimento &)> ImprimeQuelvo;
    std::function<void(TfrmAtendimento &)> VinculaConsumidor;
    // Kits: the labels of the open kit (F6, copies already asked), the new
    // kit made from a kit of the search, the kit price maintenance.
    std::function<void(TfrmAtendimento &, int copias)> ImprimeKit;
    std::function<void(TfrmAtendimento &, const KitEncontrado &)> ReplicaKit;
    std::function<void(TfrmAtendimento &)> ManutencaoPrecoKit;

    KitProdutos &Kits() { return m_kits; }
    // The next number of the screen's document block (kits: [KIT]
    // SEQUENCIAL_KIT). Throws quelvo::Error.
    int MaxNumComandaDav() { return m_lanc.MaxNumComandaDav(); }
    // DOCUMENTO of the open header, 0 when none.
    int DocumentoAberto() const;
    // Kit search panel (F8), the kit chosen in it, the new kit from it (F5).
    void PesquisaKit();
    void RetornaPesquisa(const KitEncontrado &kit);
    void GerarNovoKit(const std::optional<KitEncontrado> &kit);
    // The red "Produtos Reajustados" image: shown when a permanent kit holds
    // a price that is not the product's current one.
    void AlertaPcoDifKit();

    // Operations of the screen.
    void InicializaQuelvo();
    void TrataFormulario(const QString &sTipo);
    void InicializaComanda();
    void ComandasAbertas();
    void AtualizaComandaAberta(int numero);
    void poeAberta(int numero, const std::optional<ComandaAberta> &c);
    PeriodoAbertas periodoAbertas() const; // the open list's period and filter
    void LimpaTela();
    // Shows an employee ("000-NAME", then the comanda's date and final hour)
    // in lblFunc; only the date and hour when the employee is not found.
    void MostraFunc(int cdFunc);
    // The refresh timer's tick: reloads the open list, and clears a screen
    // left idle for the configured minutes (printing its new items first,
    // as Esc does).
    void tmRefreshTimer();

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    int TopoAoAtivar() const override { return y(); }

private:
    void montaTela();
    void mostraItens();
    void mostraItens(const QList<LinhaItem> &itens);
    void mostraTotal();
    void mostraTotal(const Valor &total);
    void limpaProduto();
    void limpaDadosProduto();
    void focoDocumento();
    bool tecla(QWidget *alvo, QKeyEvent *k);
    void produtoEnter();
    void aplicaQuantidadePadrao();
    bool quantidadeVazia() const;
    void quantidadeEnter();
    void BuscaPeso();
    void gravaItem();
    void observacaoItem();
    void identificaAtendente();
    void reabreComanda();
    void mesaIdentifica();
    void mesaGrava();
    void mesaSai();
    void geraNumero();
    void clienteEnter();
    void preencheCliente(const ClienteEncontrado &c);
    void escape(QWidget *alvo);
    bool saiDoDocumento();
    bool imprimeAoSair();
    bool documentoNaTela() const;
    void limpaDocumento();
    void precoEnter();
    std::optional<Valor> precoDigitado();
    void entraNoCampo(QLineEdit *e, Qt::FocusReason razao);
    void foca(QWidget *w);
    void clienteTecla(QKeyEvent *k);
    void limpaDadosCliente();
    void mostraPaineis(const QStringList &textos);
    void pegaDaLista(int linha);
    QList<QStandardItem *> linhaAberta(const ComandaAberta &c) const;
    void selecionaAberta();
    void abreOrcamento(int numero);
    void condicaoPreco();
    void escolheCondicao(int indice);
    void carregaCondicoes();
    void mostraObservacao();
    std::optional<LinhaItem> itemSelecionado() const;
    DadosCliente dadosCliente() const;
    QString numeroFormatado(int n) const;
    void painel(int i, const QString &texto);
    bool modoKit() const;
    void trocaTipo(const QString &letra);
    void montaKit(QBoxLayout *esquerda);
    void kitNomeEnter();
    void kitTipoEnter();
    void renomeiaKit();
    void fechaRenomeia(bool grava);
    void imprimeKit();
    void tmAlertaKitTimer();

    QString m_tipo;
    TConfigGeral m_geral;
    int m_codTerm;
    QString m_pasta;
    Relogio m_relogio;
    QLocale m_locale;
    TConfigAtendimento m_config;
    LancamentoComanda m_lanc;
    ConsultaProduto m_cons;
    BalancaAtendimento m_balanca;
    bool m_lendoBalanca = false;
    QList<LinhaItem> m_itens;
    QList<ComandaAberta> m_abertas;
    bool m_bCmd = false;
    QString m_ultimoAberto;
    bool m_numeroValido = false;
    // The number field holds a number the program put there (generated,
    // picked from a list): the prefix rule does not apply to it.
    bool m_numeroDoPrograma = false;
    // Last key or click in this window: the refresh timer clears only an
    // idle screen.
    QDateTime m_ultimaAtividade;
    std::optional<int> m_mesa;
    std::optional<int> m_ocupantes;

    QGroupBox *m_grpQuelvo = nullptr;
    QLineEdit *m_editComanda = nullptr;
    QLabel *m_lbMesa = nullptr;
    QLineEdit *m_dbMesa = nullptr;
    QPushButton *m_btVincular = nullptr;
    QPushButton *m_btCondicao = nullptr;
    QComboBox *m_cbCondicao = nullptr;
    QGroupBox *m_grpDav = nullptr;
    QComboBox *m_cbTipo = nullptr;
    QLineEdit *m_edDocumento = nullptr;
    QLineEdit *m_edContato = nullptr;
    QLineEdit *m_edTelefone = nullptr;
    QLabel *m_lbCliente = nullptr;
    QLineEdit *m_edCliente = nullptr;
    QLabel *m_lbEntrega = nullptr;
    QDateEdit *m_edDataEntrega = nullptr;
    QLabel *m_lbNumComanda = nullptr;
    QLineEdit *m_edProduto = nullptr;
    QLineEdit *m_edDescricao = nullptr;
    QLineEdit *m_edUnidade = nullptr;
    QLineEdit *m_edQuant = nullptr;
    QLabel *m_lbEstoque = nullptr;
    QLineEdit *m_edEstoque = nullptr;
    QLabel *m_lbPreco = nullptr;
    QLineEdit *m_edPreco = nullptr;
    QLabel *m_lblFunc = nullptr;
    QTableView *m_grade = nullptr;
    QStandardItemModel *m_modeloItens = nullptr;
    QLabel *m_lbTotal = nullptr;
    QLineEdit *m_dbObs = nullptr;
    QGroupBox *m_pnAbertas = nullptr;
    QPushButton *m_btAtualizar = nullptr;
    QGroupBox *m_grpPeriodo = nullptr;
    QDateEdit *m_edInicial = nullptr;
    QDateEdit *m_edFinal = nullptr;
    QPushButton *m_btPeriodo = nullptr;
    QTableView *m_gradeAbertas = nullptr;
    QStandardItemModel *m_modeloAbertas = nullptr;
    QGroupBox *m_pnMesa = nullptr;
    QLineEdit *m_edMesa = nullptr;
    QLineEdit *m_edNumOcupante = nullptr;
    QPushButton *m_btGravarMesa = nullptr;
    QTimer *m_tmRefresh = nullptr;
    TLocalizaOrcamento *m_pnLocaliza = nullptr;
    TPesquisaCliente *m_pnPesquisaCliente = nullptr;
    QPushButton *m_btPesquisaCliente = nullptr;
    QList<QLabel *> m_paineis;
    QLabel *m_lbObs = nullptr;

    KitProdutos m_kits;
    QGroupBox *m_grpKit = nullptr;
    QLineEdit *m_edNomeKit = nullptr;
    QComboBox *m_cbTipoKit = nullptr;
    QLabel *m_lblNumeroKit = nullptr;
    QPushButton *m_btPesquisarKit = nullptr;
    QPushButton *m_btRenomeiaKit = nullptr;
    QPushButton *m_imgAlerta = nullptr;
    QGroupBox *m_pnRenomeia = nullptr;
    QLineEdit *m_edtRenomeia = nullptr;
    QTimer *m_tmAlertaKit = nullptr;
    TLocalizaKit *m_pnLocalizaKit = nullptr;
};

} // namespace quelvo
