/*
 * Builds the station's main window: a fixed-size MDI area holding a version label and a hidden
 * sign-in panel, under a menu bar built from MenuPrincipal::itens() whose actions open the order,
 * report and set-up screens. After construction, FormCreate fills ConfigGeral, starts the daily
 * version check, reads the store code and the terminal's state, and refreshes the support
 * password. Each later activation runs FormActivate and HabilitaMenus, which reset CODFUNC and
 * CODLOJA, reread the store's state and reapply the menu state. A failed database read sets
 * m_bancoFalhou, which skips later reads, while bancoDisponivel gates the screens that need the
 * database.
 */
#include "uPrincipalAtend.h"

#include "Error.h"
#include "Identificacao.h"
#include "ImpressaoComanda.h"
#include "JanelaEmUso.h"
#include "LeitorBiometrico.h"
#include "PaginaTeste.h"
#include "Mensagens.h"
#include "PainelSenha.h"
#include "SenhaSuporte.h"
#include "Terminal.h"
#include "uAtendimento.h"
#include "uBloqueiaComanda.h"
#include "uImprimeDav.h"
#include "uManutencaoPrecoKit.h"
#include "uRelCancelamentos.h"
#include "uRelComandasAbertas.h"
#include "uRelCondominio.h"
#include "uRelKit.h"
#include "uRelOrcamento.h"
#include "uRelRastreamentoComanda.h"
#include "uRelAnaliseProdutoMesa.h"
#include "uRelProdutFunc.h"
#include "uRelProdutosVendidos.h"
#include "uRelTerminais.h"
#include "uRelTicketMedioMesa.h"
#include "uCadTerminal.h"
#include "uClassificaLista.h"
#include "unObsCmd.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"
#include "uPortaImpressao.h"
#include "uVinculaImpressoraDptoSubDpto.h"
#include "unPadraoRest.h"
#include "unUpdApp.h"
#include "VerificacaoVersao.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>

namespace quelvo {

namespace {
// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so instancia() answers the last window built, or null.
TfrmQuelvo *g_frmQuelvo = nullptr;
// Client size of the MDI area; setFixedSize(sizeHint()) later fixes the whole window around it and
// the menu bar.
constexpr int LarguraCliente = 860;
constexpr int AlturaCliente = 542;
} // namespace

TfrmQuelvo *TfrmQuelvo::instancia() { return g_frmQuelvo; }

// The flags give a title bar with only the system menu and close button, and a fixed-size dialog
// border on Windows.
TfrmQuelvo::TfrmQuelvo(TDMTULMA *dm, QString pasta, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm), m_pasta(std::move(pasta))
{
    g_frmQuelvo = this;
    setObjectName(QStringLiteral("frmQuelvo"));
    setWindowTitle(QStringLiteral("Quelvo"));
    // Kept for trazerParaFrente, which hands the work to it.
    m_janelaEmUso = new JanelaEmUso(this, this);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("areaMdi"));
    // posicionaRotulos places the version label and the sign-in panel from this size.
    m_mdi->setFixedSize(LarguraCliente, AlturaCliente);
    setCentralWidget(m_mdi);

    // Parented to the MDI area; its text is set only in FormCreate, so it is empty until then.
    m_lbVersao = new QLabel(m_mdi);
    m_lbVersao->setObjectName(QStringLiteral("lbVersao"));
    QFont fonte(QStringLiteral("Arial"), 8);
    fonte.setBold(true);
    m_lbVersao->setFont(fonte);
    m_lbVersao->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));

    // Built before setFixedSize(sizeHint()) below, so the menu bar's height is part of the fixed
    // window size.
    criaMenu();

    // Sign-in panel in front of the comanda blocking window.
    m_pnSenha = new QFrame(m_mdi);
    m_pnSenha->setObjectName(QStringLiteral("pnSenha"));
    m_pnSenha->setFrameShape(QFrame::StyledPanel);
    m_pnSenha->setAutoFillBackground(true);
    auto *grade = new QGridLayout(m_pnSenha);
    m_edtCod = new QLineEdit(m_pnSenha);
    m_edtCod->setObjectName(QStringLiteral("edtCod"));
    m_edtNome = new QLineEdit(m_pnSenha);
    m_edtNome->setObjectName(QStringLiteral("edtNome"));
    // Read-only and skipped by focus: it only shows the name that edtCodChange looks up for the
    // typed code.
    m_edtNome->setReadOnly(true);
    m_edtNome->setFocusPolicy(Qt::NoFocus);
    // Room for a whole name as people write it.
    m_edtNome->setMinimumWidth(m_edtNome->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('N'))));
    m_edtSenha = new QLineEdit(m_pnSenha);
    m_edtSenha->setObjectName(QStringLiteral("edtSenha"));
    m_edtSenha->setEchoMode(QLineEdit::Password);
    m_edtSenha->setMaxLength(PainelSenha::TamanhoSenha);
    m_btOk = new QPushButton(QStringLiteral("OK"), m_pnSenha);
    m_btOk->setObjectName(QStringLiteral("btOk"));
    m_btFechar = new QPushButton(QStringLiteral("Fechar"), m_pnSenha);
    m_btFechar->setObjectName(QStringLiteral("btFechar"));
    grade->addWidget(new QLabel(QStringLiteral("Código"), m_pnSenha), 0, 0);
    grade->addWidget(m_edtCod, 0, 1);
    grade->addWidget(m_edtNome, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Senha"), m_pnSenha), 1, 0);
    grade->addWidget(m_edtSenha, 1, 1);
    grade->addWidget(m_btOk, 2, 1);
    grade->addWidget(m_btFechar, 2, 2);
    // Sized before hiding, so posicionaRotulos can center it by its real width and height.
    m_pnSenha->adjustSize();
    m_pnSenha->hide();
    // Each edit of the code redoes the name lookup; Enter moves to the password; Enter there, or
    // OK, confirms; Fechar hides the panel and clears it.
    connect(m_edtCod, &QLineEdit::textChanged, this, [this] { edtCodChange(); });
    connect(m_edtCod, &QLineEdit::returnPressed, this, [this] { m_edtSenha->setFocus(); });
    connect(m_edtSenha, &QLineEdit::returnPressed, this, [this] { btOkClick(); });
    connect(m_btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(m_btFechar, &QPushButton::clicked, this, [this] { fecharPainelSenha(); });

    setFixedSize(sizeHint());
    // Centered on the primary screen's available area; with no screen, the window stays where Qt
    // put it.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    // Places the label and panel now; resizeEvent does it again on every resize.
    posicionaRotulos();
}

// Detaches the shared REST instance from this window's ConfigGeral member, which FormCreate handed
// it by address and which is destroyed with the window.
TfrmQuelvo::~TfrmQuelvo()
{
    if (ConfigGeral.REST)
        ConfigGeral.REST->setConfigGeral(nullptr);
    // Cleared only if it still points here, so destroying an older window leaves a newer window's
    // registration in place.
    if (g_frmQuelvo == this)
        g_frmQuelvo = nullptr;
}

// Builds the menu tree from MenuPrincipal::itens() in list order. An item with a nonempty pai goes
// under the submenu already made for that name. An item that another item names as pai becomes a
// submenu; any other item becomes a plain action. Every action, separators included, is recorded
// in m_acoes by nome for aplicaMenu and acao().
void TfrmQuelvo::criaMenu()
{
    for (const MenuPrincipal::Item &i : MenuPrincipal::itens()) {
        QMenu *pai = i.pai.isEmpty() ? nullptr : m_submenus.value(i.pai);
        if (i.separador) {
            QAction *s = pai->addSeparator();
            s->setObjectName(i.nome);
            m_acoes.insert(i.nome, s);
            continue;
        }
        // The whole list is scanned, so any item, earlier or later, that names this one as pai
        // makes it a submenu.
        const bool temFilhos = std::any_of(MenuPrincipal::itens().cbegin(), MenuPrincipal::itens().cend(),
                                           [&](const MenuPrincipal::Item &f) { return f.pai == i.nome; });
        QAction *acao;
        if (temFilhos) {
            QMenu *sub = pai ? pai->addMenu(i.titulo) : menuBar()->addMenu(i.titulo);
            sub->setObjectName(i.nome + QStringLiteral("Menu"));
            m_submenus.insert(i.nome, sub);
            // The submenu's own action stands for it in m_acoes, so hiding or disabling that
            // action hides or disables the whole submenu.
            acao = sub->menuAction();
        } else {
            acao = pai ? pai->addAction(i.titulo) : menuBar()->addAction(i.titulo);
        }
        acao->setObjectName(i.nome);
        m_acoes.insert(i.nome, acao);
    }

    // An action found by name; for a name absent from m_acoes, value() gives null, and Qt refuses
    // the connection with a warning.
    const auto ligar = [this](const char *nome, auto slot) {
        connect(m_acoes.value(QLatin1String(nome)), &QAction::triggered, this, slot);
    };
    ligar("BloqueioComanda1", [this] { abrirPainelSenha(); });
    ligar("Impressoras1", [this] { ImpressorasClick(); });
    ligar("ProdutividadePorFuncionrio1", [this] { ProdutividadeClick(); });
    // The mode letter goes to TfrmAtendimento::Abre unchanged: C here, and D, P and K below.
    ligar("Quelvo1", [this] { abrirAtendimento(QStringLiteral("C")); });
    ligar("Oramento11", [this] { abrirAtendimento(QStringLiteral("D")); });
    ligar("PreVenda11", [this] { abrirAtendimento(QStringLiteral("P")); });
    ligar("ListadeImpresso1", [this] {
        if (bancoDisponivel())
            TfrmClassificaLista::abrir(this, *m_dm);
    });
    ligar("MontarListadeImpresso1", [this] {
        if (bancoDisponivel())
            TfrmVinculaImpressoraDptoSubDpto::abrir(this, *m_dm);
    });
    ligar("AtualizarSistema1", [this] { AtualizarSistemaClick(); });
    ligar("erminais1", [this] {
        if (bancoDisponivel())
            TfrmCadTerminal::abrir(this, *m_dm);
    });
    ligar("ObservaoParaItem1", [this] {
        if (bancoDisponivel())
            TfrmCadObservacao::abrir(this, *m_dm);
    });
    ligar("RastreamentodeComandas1", [this] { abrirRelatorio<TfrmRastreamentoComanda>(); });
    ligar("Oramento1", [this] { abrirRelatorio<TFrmRelOrcamento>(); });
    ligar("Cancelamentos1", [this] { abrirRelatorio<TFrmRelCancelamentos>(); });
    ligar("RelatriodeComandasAbertas1", [this] {
        if (bancoDisponivel()) {
            // Built directly because its constructor also takes TDMImpressao::instance(), which
            // abrirRelatorio does not pass.
            TFrmRelComandasAbertas janela(*m_dm, CODLOJA, RSOCIAL, TDMImpressao::instance(), this);
            janela.exec();
        }
    });
    ligar("ImprimeOramento1", [this] {
        if (bancoDisponivel())
            TfrmImprimeDav::abrir(this, *m_dm, CODLOJA, clienteCompleto());
    });
    ligar("ManutenodePreoKit1", [this] { abrirAtendimento(QStringLiteral("K")); });
    // Modeless, a child of this window.
    ligar("ManutenodePreoKit2", [this] {
        if (!bancoDisponivel())
            return;
        auto *janela = new TfrmManutencaoPrecoKit(*m_dm, CODLOJA, QLocale::system(), this);
        // Nothing else holds the window, so Qt deletes it on close; Qt::Window makes the child a
        // top-level window instead of a widget drawn inside this one.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setWindowFlag(Qt::Window);
        janela->show();
    });
    ligar("Kit1", [this] { abrirRelatorio<TFrmRelKit>(); });
    ligar("erminais2", [this] { abrirRelatorio<TFrmRelTerminais>(); });
    ligar("RelatriodeTicketmdioporMesa1", [this] { abrirRelatorio<TfrmuRelTicketMedioMesa>(); });
    ligar("AnlisedeProdutoPorMesa1", [this] { abrirRelatorio<TFrmRelAnaliseProdutoMesa>(); });
    ligar("ProdutosVendidos1", [this] {
        // The report takes the print module by reference, so it stays closed when there is none.
        if (bancoDisponivel() && TDMImpressao::instance()) {
            TFrmRelProdutosVendidos janela(*m_dm, CODLOJA, *TDMImpressao::instance(), this);
            janela.exec();
        }
    });
    ligar("RelatriodoCondomnio1", [this] { abrirRelatorio<TFrmRelCondominio>(); });
}

// ConfigGeral's name, sign and version are set before the version check starts and before the data
// module is used. Without an open database it sets m_bancoFalhou and answers true: the window
// opens, but the store, terminal and password steps are skipped. Only an inactive terminal makes
// it answer false.
bool TfrmQuelvo::FormCreate(const QString &token, const QDate &hoje)
{
    // Reset first, so any early return leaves no terminal code and no token.
    COD_TERM = 0;
    TOKEN.clear();
    ConfigGeral.Appname = QStringLiteral("Quelvo");
    ConfigGeral.SiglaApp = QStringLiteral("QZT");
    ConfigGeral.LogExtenso = false;
    // The build's QUELVO_VERSION, as turned into a number by VersaoInstalada; that number is shown
    // on the label and passed to the version check.
    ConfigGeral.VerApp = VersaoInstalada(QStringLiteral(QUELVO_VERSION));
    m_lbVersao->setText(QString::number(ConfigGeral.VerApp));
    m_lbVersao->adjustSize();
    posicionaRotulos();

    // The daily version check: the server's answer comes later, the window
    // does not wait for it.
    ConfigGeral.REST = TRestPadrao::instance();
    if (ConfigGeral.REST) {
        // Points the shared REST instance at this window's settings; the destructor undoes this.
        ConfigGeral.REST->setConfigGeral(&ConfigGeral);
        VerificaVersaoDiaria(*ConfigGeral.REST, m_pasta, hoje, ConfigGeral.VerApp,
                             [janela = QPointer<TfrmQuelvo>(this)](const ResultadoVerificacao &r) {
                                 if (janela)
                                     janela->verificacaoConcluida(r);
                             });
    }

    CriaTags(m_pasta);
    if (!m_dm || !m_dm->isOpen()) {
        m_bancoFalhou = true;
        return true;
    }
    try {
        ResultadoSql loja = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COD_LOJA FROM LOJA"));
        // With no LOJA row, CODLOJA keeps its current value; with several rows, the first one
        // returned wins.
        if (loja.next())
            CODLOJA = loja.value(0).toInt();
    } catch (const Error &e) {
        MensagemErro(e.message());
    }

    TOKEN = token;
    // A terminal that is neither Ativo nor Inativo goes on with COD_TERM left at 0.
    const SituacaoTerminal terminal = VerificaTerminal(*m_dm, TOKEN);
    if (terminal.estado == SituacaoTerminal::Estado::Inativo) {
        MensagemAtencao(MensagemTerminalInativo);
        return false;
    }
    if (terminal.estado == SituacaoTerminal::Estado::Ativo)
        COD_TERM = terminal.codTerm;

    try {
        // Done for the given date; a failure is reported and startup still answers true.
        AtualizaSenhaSuporte(*m_dm, CODLOJA, hoje);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    return true;
}

// Called from the version check's callback. A present updAuto overwrites UPD_AUTO before the
// answer is judged, so it already decides this update. A failure only warns, and any state other
// than NovaVersao ends silently.
void TfrmQuelvo::verificacaoConcluida(const ResultadoVerificacao &r)
{
    if (r.updAuto)
        UPD_AUTO = *r.updAuto;
    if (r.estado == ResultadoVerificacao::Estado::Falha) {
        MensagemAtencao(MensagemFalhaVerificacao + r.erro);
        return;
    }
    if (r.estado != ResultadoVerificacao::Estado::NovaVersao)
        return;
    if (UPD_AUTO) {
        // No question: the window shows the download's progress.
        TfmAtualiza janela(ConfigGeral, m_pasta, this);
        janela.show();
        // The window is shown rather than run modally, and BitBtn1Click is called on it directly
        // with no question asked.
        janela.BitBtn1Click();
        return;
    }
    if (Pergunta(PerguntaNovaVersao, TituloAtualizacaoSistema))
        AtualizarSistemaClick();
}

// Modal update window, reached from the menu and from a yes to the new-version question.
void TfrmQuelvo::AtualizarSistemaClick()
{
    TfmAtualiza janela(ConfigGeral, m_pasta, this);
    janela.exec();
}

void TfrmQuelvo::trazerParaFrente()
{
    m_janelaEmUso->trazParaFrente();
    qInfo("Quelvo: outra execução pediu esta janela à frente");
}

bool TfrmQuelvo::event(QEvent *e)
{
    // F10 stays with the window: it does not open the menu bar.
    if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_F10) {
        // Accepted and reported as handled, so QMainWindow sees F10 neither as a shortcut nor as a
        // key press.
        e->accept();
        return true;
    }
    return QMainWindow::event(e);
}

void TfrmQuelvo::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // Runs only on gaining activation, not on losing it, so each return to the window reruns
    // FormActivate.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Runs on every activation. CODFUNC and CODLOJA are forced to CodigoSuporte and 1, overwriting any
// value FormCreate read; then the menus are recomputed and the print module gets the current
// ConfigGeral. Biometric set-up is tried only while the database has not failed, and its first
// failure sets m_bancoFalhou so it is not retried.
void TfrmQuelvo::FormActivate()
{
    CODFUNC = CodigoSuporte;
    CODLOJA = 1;
    HabilitaMenus();
    if (TDMImpressao *impressao = TDMImpressao::instance())
        impressao->setConfig(ConfigGeral);
    if (m_dm && m_dm->isOpen() && !m_bancoFalhou) {
        try {
            InicializaSisBiometrico(*m_dm, ConfigGeral);
        } catch (const Error &e) {
            m_bancoFalhou = true;
            MensagemErro(e.message());
        }
    }
}

// Estado comes from the store's uf, with PB when it is unreadable or blank. Then the station
// settings go through the free HabilitaMenus, and m_menu's state is applied to every action.
// RSOCIAL is reread only when Estado is not PB, so under PB it keeps its earlier value.
void TfrmQuelvo::HabilitaMenus()
{
    // Cleared first, so a skipped or failed read falls to the PB default below.
    Estado.clear();
    if (m_dm && m_dm->isOpen() && !m_bancoFalhou) {
        try {
            ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT uf FROM LOJA WHERE COD_LOJA = ?"), {CODLOJA});
            if (q.next())
                Estado = q.value(0).toString().trimmed();
        } catch (const Error &e) {
            // Shown once: every later activation would bring the same box back.
            m_bancoFalhou = true;
            MensagemErro(e.message());
        }
    }
    if (Estado.isEmpty())
        Estado = QStringLiteral("PB");
    // The qualified name calls the free function of the namespace, not this member.
    try {
        ::quelvo::HabilitaMenus(ConfigGeral, m_pasta);
    } catch (const Error &e) {
        // A bad value leaves the menus as they were.
        MensagemErro(e.message());
    }
    // Computes each item's state from ConfigGeral. Its answer is used only after aplicaMenu
    // applies that state. The queued call below runs once this activation has been handled, and a
    // live m_atendimento keeps later activations from opening another screen.
    const bool abreAtendimento = m_menu.aplicaAtivacao(ConfigGeral);
    aplicaMenu();
    // A restricted station opens its order screen by itself, once.
    if (abreAtendimento && !m_atendimento)
        QMetaObject::invokeMethod(this, [this] { abrirAtendimento(QStringLiteral("C")); }, Qt::QueuedConnection);

    if (Estado != QLatin1String("PB") && m_dm && !m_bancoFalhou) {
        try {
            ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT RAZAO_SOCIAL FROM LOJA WHERE COD_LOJA = ?"), {CODLOJA});
            if (q.next())
                RSOCIAL = q.value(0).toString();
        } catch (const Error &) {
            // Silent, unlike the uf read, but it still stops the later reads.
            m_bancoFalhou = true;
        }
    }
}

// Copies m_menu's state onto every recorded action. Separators take visibility and enablement but
// keep their empty text.
void TfrmQuelvo::aplicaMenu()
{
    for (auto it = m_acoes.cbegin(); it != m_acoes.cend(); ++it) {
        const MenuPrincipal::Estado &e = m_menu.estado(it.key());
        it.value()->setVisible(e.visivel);
        it.value()->setEnabled(e.habilitado);
        if (!it.value()->isSeparator())
            it.value()->setText(e.titulo);
    }
}

bool TfrmQuelvo::clienteCompleto() const
{
    // A fresh TConfigAtendimento is filled from the station folder on every call.
    TConfigAtendimento atendimento;
    try {
        InicializaQuelvo(atendimento, m_pasta);
    } catch (const Error &) {
        // A bad value elsewhere in the file: the address block stays off.
    }
    return atendimento.CliCompleto;
}

void TfrmQuelvo::closeEvent(QCloseEvent *e)
{
    // Each child may refuse (a record being edited).
    m_mdi->closeAllSubWindows();
    // Any subwindow still listed refused to close, so the close is ignored and the main window
    // stays open.
    if (!m_mdi->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void TfrmQuelvo::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    posicionaRotulos();
}

// The null checks let it run whether or not the label and panel exist yet. The label sits 8 px
// from the right edge and 6 px from the bottom of the MDI area. The panel is centered: for
// example, a 300×120 panel in the 860×542 area goes to (280, 211).
void TfrmQuelvo::posicionaRotulos()
{
    if (m_lbVersao)
        m_lbVersao->move(m_mdi->width() - m_lbVersao->width() - 8, m_mdi->height() - m_lbVersao->height() - 6);
    if (m_pnSenha)
        m_pnSenha->move((m_mdi->width() - m_pnSenha->width()) / 2, (m_mdi->height() - m_pnSenha->height()) / 2);
}

// Re-centered before it is shown, raised above any subwindow, and focused on the code field.
void TfrmQuelvo::abrirPainelSenha()
{
    posicionaRotulos();
    m_pnSenha->show();
    m_pnSenha->raise();
    m_edtCod->setFocus();
}

void TfrmQuelvo::fecharPainelSenha()
{
    m_pnSenha->hide();
    // Clearing the code also clears the name, through textChanged and edtCodChange.
    m_edtCod->clear();
    m_edtSenha->clear();
}

void TfrmQuelvo::abrirAtendimento(const QString &modo)
{
    if (!bancoDisponivel())
        return;
    // Each choice opens one more order screen; the newest is the current one.
    TfrmAtendimento *frm = TfrmAtendimento::Abre(*m_dm, modo, ConfigGeral, CODLOJA, COD_TERM, m_pasta, this);
    // With no screen opened, m_atendimento keeps the previous screen and no callbacks are
    // installed.
    if (!frm)
        return;
    m_atendimento = frm;
    // Ticket printing for that screen: with no print module or no header, it answers true without
    // printing.
    frm->ImprimeQuelvo = [this](TfrmAtendimento &tela) {
        TDMImpressao *impressao = TDMImpressao::instance();
        const auto &cab = tela.Lancamento().cabecalho();
        if (!impressao || !cab)
            return true;
        ImpressaoComanda tickets(*m_dm, *impressao, tela.Config());
        return tickets.ImprimeQuelvoComAviso({cab->documento, cab->numComanda, cab->mesa, tela.StipoForm()});
    };
    frm->ImprimeOrcamento = [this](TfrmAtendimento &tela) { imprimeOrcamento(tela); };
}

// F8 on a quote: the condominium receipt, the column receipt, or the quote
// print window.
void TfrmQuelvo::imprimeOrcamento(TfrmAtendimento &tela)
{
    TDMImpressao *impressao = TDMImpressao::instance();
    const auto &cab = tela.Lancamento().cabecalho();
    // With neither column flag set, the DAV page of the current quote is printed. A zero number
    // prints nothing, and this path needs neither the print module nor a header.
    if (!ConfigGeral.CondominioImpColunas && !tela.Config().ImpColunas) {
        // The DAV page of the open list's current quote.
        if (const int numero = tela.NumeroAbertaAtual())
            TfrmImprimeDav::imprimir(*m_dm, CODLOJA, tela.Config().CliCompleto, numero);
        return;
    }
    if (!impressao || !cab)
        return;
    ImpressaoComanda recibo(*m_dm, *impressao, tela.Config());
    const DocumentoImpressao doc{cab->documento, cab->numComanda, cab->mesa, tela.StipoForm()};
    try {
        // The general condominium flag wins over the screen's ImpColunas: with both set,
        // ImprimeLancamento is used.
        if (ConfigGeral.CondominioImpColunas)
            recibo.ImprimeLancamento(doc);
        else
            recibo.ImprimeOrcamentoColunas(doc);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

// Shows the error every time it answers false, so callers only test it and return.
bool TfrmQuelvo::bancoDisponivel()
{
    if (m_dm && m_dm->isOpen())
        return true;
    MensagemErro(QStringLiteral("Problemas ao estabelecer conexão com o bando de dados "));
    return false;
}

void TfrmQuelvo::edtCodChange()
{
    // The name and tip are cleared on every keystroke, so an empty code or a closed database
    // leaves the name blank.
    m_edtNome->clear();
    m_edtNome->setToolTip(QString());
    if (m_edtCod->text().isEmpty() || !m_dm || !m_dm->isOpen())
        return;
    try {
        m_edtNome->setText(PainelSenha(*m_dm).nome(m_edtCod->text()));
        // A name longer than the box shows its start; the whole name is the tip.
        m_edtNome->setCursorPosition(0);
        m_edtNome->setToolTip(m_edtNome->text());
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

// A refused code or password returns with the panel still open and the fields as typed. Only a
// confirmed pair closes the panel, clearing both fields, and opens the comanda blocking window
// inside the MDI area.
void TfrmQuelvo::btOkClick()
{
    if (!bancoDisponivel())
        return;
    try {
        if (!PainelSenha(*m_dm).confirma(m_edtCod->text(), m_edtSenha->text()))
            return;
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    fecharPainelSenha();
    TfrmBloqueioCartela::abrir(m_mdi, *m_dm, CODLOJA);
}

// The printer port window opens only after IdentificaFuncionario accepts an employee, with
// CHK_SANGRIAS passed to it. The callback prints a test page for the chosen printer and reports
// it, adding the PDF path when PaginaTeste answers one.
void TfrmQuelvo::ImpressorasClick()
{
    int funcionario = 0;
    if (bancoDisponivel() &&
        IdentificaFuncionario(*m_dm, CODLOJA, ConfigGeral, QStringLiteral(" Senha de Funcionário"), true,
                              QStringLiteral("CHK_SANGRIAS"), &funcionario))
        TfrmPortaImpressao::abrir(this, *m_dm, [](const QString &descricao, const QString &porta) {
            TDMImpressao *impressao = TDMImpressao::instance();
            if (!impressao)
                return;
            QString pdf;
            try {
                pdf = PaginaTeste::Imprimir(*impressao, descricao, porta);
            } catch (const Error &e) {
                MensagemErro(e.message());
                return;
            }
            QString texto = QStringLiteral("Página de teste enviada para %1.").arg(descricao);
            if (!pdf.isEmpty())
                texto += QStringLiteral("\rArquivo: ") + QDir::toNativeSeparators(pdf);
            Mensagem(texto);
        });
}

// The same identification as ImpressorasClick, but with an empty string in place of CHK_SANGRIAS.
void TfrmQuelvo::ProdutividadeClick()
{
    int funcionario = 0;
    if (bancoDisponivel() &&
        IdentificaFuncionario(*m_dm, CODLOJA, ConfigGeral, QStringLiteral(" Senha de Funcionário"), true, QString(),
                              &funcionario))
        abrirRelatorio<TfrmRelProdutFunc>();
}

} // namespace quelvo
