/*
 * Runs the comanda management dialog. The operator types a comanda number, the dialog looks it up
 * through m_gestao, keeps the result in m_comanda and lists its items in a read-only grid. Tabs
 * for transferring an item, cancelling an item and transferring everything act on that state and
 * then call recarrega to read the comanda again. Two floating panels, one for grouping comandas
 * and one for printing a conference, are shown over the main layout on demand. An event filter on
 * every child sends key presses to tecla, which maps Esc, F1 to F8 and Enter to these operations.
 * The sTipoForm mode, applied when the window shows, decides which tabs and buttons remain.
 */
#include "unImpPre.h"

#include "ConferenciaComanda.h"
#include "Error.h"
#include "Identificacao.h"
#include "Mensagens.h"
#include "ModeloLinhas.h"
#include "SomenteDigitos.h"
#include "StationFiles.h"
#include "TecladoPadrao.h"
#include "UFrmPadrao.h"
#include "uDMImpressao.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

namespace {

// Passes two decimals and the first character of the system decimal point to Valor::texto, then
// prefixes "R$" with no space, in the same form as the "R$0,00" placeholders that montaTela and
// AchaCartao set.
QString reais(const Valor &v)
{
    return QStringLiteral("R$") + v.texto(2, QLocale::system().decimalPoint().at(0));
}

// Sets an object name only when nome is given, so unnamed labels cannot be found by name with
// findChild.
QLabel *rotulo(const QString &texto, QWidget *pai, const char *nome = nullptr)
{
    auto *l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

// Unlike rotulo, always sets the object name.
QPushButton *botao(const QString &texto, QWidget *pai, const char *nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

// m_gestao is built from sTipoForm rather than sTipo, because sTipo has already been moved into
// sTipoForm by that point in the initializer list.
TfmImpPre::TfmImpPre(TDMTULMA &dm, QString sTipo, TConfigGeral geral, TConfigAtendimento config, int codLoja,
                     QString pasta, TDMImpressao *impressao, QWidget *parent)
    : QDialog(parent), m_dm(dm), sTipoForm(std::move(sTipo)), m_geral(std::move(geral)), m_config(config),
      m_pasta(std::move(pasta)), m_impressao(impressao), m_gestao(dm, sTipoForm, codLoja, config)
{
    setObjectName(QStringLiteral("fmImpPre"));
    setWindowTitle(QStringLiteral("Gestão de Comandas"));
    // The callback gives m_gestao an employee code: it asks for the employee password and returns
    // 0 when identification fails, otherwise the identified code. It captures this and dm by
    // reference, so it must not run after the dialog or dm is gone.
    m_gestao.Identifica = [this, &dm, codLoja](const QString &coluna) {
        int funcionario = 0;
        if (!IdentificaFuncionario(dm, codLoja, m_geral, QStringLiteral(" Senha de Funcionário"), true, coluna,
                                   &funcionario))
            return 0;
        return funcionario;
    };
    // The lines below use widgets that montaTela creates, so it has to run first.
    montaTela();

    // Opening: the "Comanda" tab, no group, the service buttons as the
    // station wants them, the printers of the print panel.
    PageComanda->setCurrentWidget(tsComanda);
    pnAgrupar->hide();
    pnImpressao->hide();
    // The service buttons stay visible unless Atendimento.ini, section ATENDIMENTO, holds "SIM" in
    // any letter case. The default "Nao" keeps them shown.
    showBotaoServico = LerValorIni(m_pasta + QStringLiteral("/Atendimento.ini"), QStringLiteral("ATENDIMENTO"),
                                   QStringLiteral("NaoMostrarBotaoServico"), QStringLiteral("Nao"))
                           .toUpper() != QLatin1String("SIM");
    if (!showBotaoServico) {
        btAddServico->hide();
        btRemServico->hide();
        // montaTela places the four buttons at x 10, 170, 330 and 490. With the first two hidden,
        // Agrupar and Conferência move left to 295 and 453.
        btAgrupar->move(295, btAgrupar->y());
        btConfere->move(453, btConfere->y());
    }
    // An Error while listing printers does not stop the dialog from opening. The combo keeps
    // whatever it held when the error was raised.
    try {
        preencheImpressoras();
    } catch (const Error &) {
    }
}

TfmImpPre::~TfmImpPre() = default;

// ---- Building ---------------------------------------------------------------------

QWidget *TfmImpPre::montaItem(const QString &prefixo, QLabel **atual)
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    const QStringList campos{QStringLiteral("Produto"), QStringLiteral("Qtde"), QStringLiteral("Preco"),
                             QStringLiteral("Atual")};
    const QStringList textos{QStringLiteral("Produto:"), QStringLiteral("Qtde:"), QStringLiteral("Preço:"),
                             QStringLiteral("Atual:")};
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(rotulo(textos.at(i), w), i, 0);
        QLabel *valor = rotulo(QString(), w);
        valor->setObjectName(prefixo + campos.at(i));
        g->addWidget(valor, i, 1);
        if (i == 3 && atual)
            *atual = valor;
    }
    return w;
}

void TfmImpPre::montaTela()
{
    resize(760, 560);
    auto *raiz = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    Label7 = rotulo(QStringLiteral("Comanda:"), this, "Label7");
    edCart = new QLineEdit(this);
    edCart->setObjectName(QStringLiteral("edCart"));
    // Limits the typed comanda to 13 characters.
    edCart->setMaxLength(13);
    QFont grande = edCart->font();
    grande.setPointSize(14);
    grande.setBold(true);
    edCart->setFont(grande);
    topo->addWidget(Label7);
    topo->addWidget(edCart);
    topo->addWidget(rotulo(QStringLiteral("Total: "), this));
    lbTotal = rotulo(QStringLiteral("R$0,00"), this, "lbTotal");
    lbTotal->setFont(grande);
    topo->addWidget(lbTotal);
    topo->addWidget(rotulo(QStringLiteral("Serviço:"), this));
    lbServico = rotulo(QStringLiteral("R$0,00"), this, "lbServico");
    lbServico->setFont(grande);
    topo->addWidget(lbServico);
    topo->addStretch();
    raiz->addLayout(topo);

    lbGrupo1 = rotulo(QString(), this, "lbGrupo1");
    lbGrupo2 = rotulo(QString(), this, "lbGrupo2");
    lbGrupo2->setWordWrap(true);
    raiz->addWidget(lbGrupo1);
    raiz->addWidget(lbGrupo2);
    lbGrupo1->hide();
    lbGrupo2->hide();

    PageComanda = new QTabWidget(this);
    PageComanda->setObjectName(QStringLiteral("PageComanda"));
    PageComanda->setTabPosition(QTabWidget::South);
    // The tabs stay disabled until the first AchaCartao call enables them.
    PageComanda->setEnabled(false);

    tsComanda = new QWidget(this);
    tsComanda->setObjectName(QStringLiteral("tsComanda"));
    m_modelo = new ModeloLinhas(this);
    m_modelo->definirColunas({{QStringLiteral("NUM_COMANDA"), QStringLiteral("Comanda")},
                              {QStringLiteral("COD_PROD"), QStringLiteral("Produto")},
                              {QStringLiteral("DESCRICAO"), QStringLiteral(".")},
                              {QStringLiteral("VLR_QTDE"), QStringLiteral("Qtde"), {}, Qt::AlignRight | Qt::AlignVCenter},
                              {QStringLiteral("COD_VEND"), QStringLiteral("Atend")},
                              {QStringLiteral("StatusMesa"), QStringLiteral("Status Mesa")}});
    DBGrid1 = GradeSomenteLeitura(m_modelo, tsComanda);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto *lc = new QVBoxLayout(tsComanda);
    lc->addWidget(DBGrid1);
    PageComanda->addTab(tsComanda, QStringLiteral("Comanda"));

    tsTransfere = new QWidget(this);
    tsTransfere->setObjectName(QStringLiteral("tsTransfere"));
    {
        auto *l = new QVBoxLayout(tsTransfere);
        l->addWidget(montaItem(QStringLiteral("lbTransfere"), nullptr));
        auto *linha = new QHBoxLayout;
        linha->addWidget(rotulo(QStringLiteral("Destino:"), tsTransfere));
        edDestino = new QLineEdit(tsTransfere);
        edDestino->setObjectName(QStringLiteral("edDestino"));
        // The 0 to 999999999 range keeps any accepted destination within int, so toInt in
        // transfere succeeds whenever the field is not empty.
        edDestino->setValidator(new QIntValidator(0, 999999999, edDestino));
        linha->addWidget(edDestino);
        btTransferir = botao(QStringLiteral("Transferir"), tsTransfere, "btTransferir");
        linha->addWidget(btTransferir);
        linha->addStretch();
        l->addLayout(linha);
        l->addStretch();
    }
    PageComanda->addTab(tsTransfere, QStringLiteral("[F5]-Transfere"));

    tsCancela = new QWidget(this);
    tsCancela->setObjectName(QStringLiteral("tsCancela"));
    {
        auto *l = new QVBoxLayout(tsCancela);
        l->addWidget(montaItem(QStringLiteral("lbCancela"), nullptr));
        btCancelarItem = botao(QStringLiteral("Cancelar item"), tsCancela, "btCancelarItem");
        l->addWidget(btCancelarItem, 0, Qt::AlignLeft);
        l->addStretch();
    }
    PageComanda->addTab(tsCancela, QStringLiteral("[F6]-Cancela"));

    tsTransfereTudo = new QWidget(this);
    tsTransfereTudo->setObjectName(QStringLiteral("tsTransfereTudo"));
    {
        auto *l = new QGridLayout(tsTransfereTudo);
        l->addWidget(rotulo(QStringLiteral("Atual:"), tsTransfereTudo), 0, 0);
        lbAtualTudo = rotulo(QString(), tsTransfereTudo, "lbAtualTudo");
        l->addWidget(lbAtualTudo, 0, 1);
        l->addWidget(rotulo(QStringLiteral("Destino:"), tsTransfereTudo), 1, 0);
        edDestinoTudo = new QLineEdit(tsTransfereTudo);
        edDestinoTudo->setObjectName(QStringLiteral("edDestinoTudo"));
        edDestinoTudo->setValidator(new QIntValidator(0, 999999999, edDestinoTudo));
        l->addWidget(edDestinoTudo, 1, 1);
        btTransferirTudo = botao(QStringLiteral("Transferir"), tsTransfereTudo, "btTransferirTudo");
        l->addWidget(btTransferirTudo, 1, 2);
        l->setRowStretch(2, 1);
        l->setColumnStretch(3, 1);
    }
    PageComanda->addTab(tsTransfereTudo, QStringLiteral("[F7]-Transfere tudo"));
    // The three operation tabs start disabled. abreAba enables them one at a time, through F5, F6
    // or F7.
    for (QWidget *aba : {tsTransfere, tsCancela, tsTransfereTudo})
        PageComanda->setTabEnabled(PageComanda->indexOf(aba), false);
    raiz->addWidget(PageComanda, 1);

    // The buttons keep the positions the service buttons leave to them.
    auto *barra = new QWidget(this);
    // The bar has no layout and its buttons use absolute geometry, so the constructor can move
    // them when the service buttons are hidden.
    barra->setFixedHeight(40);
    btAddServico = botao(QStringLiteral("Adicionar Serviço"), barra, "btAddServico");
    btRemServico = botao(QStringLiteral("Remover Serviço"), barra, "btRemServico");
    btAgrupar = botao(QStringLiteral("Agrupar Comandas"), barra, "btAgrupar");
    btConfere = botao(QStringLiteral("Conferência"), barra, "btConfere");
    btConfere->setEnabled(false);
    // Each button is 150 wide and the next one starts 160 further on, which gives x 10, 170, 330
    // and 490.
    int x = 10;
    for (QPushButton *b : {btAddServico, btRemServico, btAgrupar, btConfere}) {
        b->setGeometry(x, 4, 150, 32);
        x += 160;
    }
    raiz->addWidget(barra);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(rotulo(QStringLiteral("  [Esc = Sair]    "), status, "pnStatus1"));
    m_status2 = rotulo(QStringLiteral("       [F8- Cancelar Comanda]"), status, "pnStatus2");
    status->addWidget(m_status2);
    raiz->addWidget(status);

    // Grouping panel.
    pnAgrupar = new QFrame(this);
    pnAgrupar->setObjectName(QStringLiteral("pnAgrupar"));
    pnAgrupar->setFrameShape(QFrame::Panel);
    pnAgrupar->setAutoFillBackground(true);
    {
        auto *g = new QGridLayout(pnAgrupar);
        g->addWidget(rotulo(QStringLiteral("Comandas abertas não vinculadas"), pnAgrupar), 0, 0);
        g->addWidget(rotulo(QStringLiteral("Vinculando . . ."), pnAgrupar), 0, 1);
        g->addWidget(rotulo(QStringLiteral("Comandas vinculadas"), pnAgrupar), 0, 2);
        m_modeloAgrupar = new ModeloLinhas(this);
        m_modeloAgrupar->definirColunas({{QStringLiteral("NUM_COMANDA"), QStringLiteral("Comanda")}});
        grdAgrupar = GradeSomenteLeitura(m_modeloAgrupar, pnAgrupar);
        grdAgrupar->setObjectName(QStringLiteral("grdAgrupar"));
        g->addWidget(grdAgrupar, 1, 0);
        mmVinculo = new QPlainTextEdit(pnAgrupar);
        mmVinculo->setObjectName(QStringLiteral("mmVinculo"));
        mmVinculo->setReadOnly(true);
        g->addWidget(mmVinculo, 1, 1);
        m_modeloAgrupadas = new ModeloLinhas(this);
        m_modeloAgrupadas->definirColunas({{QStringLiteral("qtde"), QStringLiteral(" Qtde")},
                                           {QStringLiteral("comandas"), QStringLiteral(" Comandas")}});
        grdAgrupadas = GradeSomenteLeitura(m_modeloAgrupadas, pnAgrupar);
        grdAgrupadas->setObjectName(QStringLiteral("grdAgrupadas"));
        g->addWidget(grdAgrupadas, 1, 2);
        auto *escolha = new QHBoxLayout;
        escolha->addWidget(rotulo(QStringLiteral("Escolha a comanda: "), pnAgrupar));
        edEscolha = new QLineEdit(pnAgrupar);
        edEscolha->setObjectName(QStringLiteral("edEscolha"));
        // Accepts digits only, or an empty field. edEscolhaEnter treats an empty field as "not
        // found".
        edEscolha->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edEscolha));
        escolha->addWidget(edEscolha);
        g->addLayout(escolha, 2, 0);
        auto *botoes = new QHBoxLayout;
        QPushButton *novo = botao(QStringLiteral("Novo vínculo (F1)"), pnAgrupar, "btNovoVinculo");
        QPushButton *desagrupar = botao(QStringLiteral("Desagrupar (F2)"), pnAgrupar, "btDesagrupar");
        QPushButton *voltar = botao(QStringLiteral("Voltar (Esc)"), pnAgrupar, "btVoltar");
        botoes->addWidget(novo);
        botoes->addWidget(desagrupar);
        botoes->addWidget(voltar);
        g->addLayout(botoes, 2, 1, 1, 2);
        g->setColumnStretch(0, 2);
        g->setColumnStretch(1, 2);
        g->setColumnStretch(2, 3);
        connect(novo, &QPushButton::clicked, this, &TfmImpPre::novoVinculo);
        connect(desagrupar, &QPushButton::clicked, this, &TfmImpPre::desagrupa);
        connect(voltar, &QPushButton::clicked, this, &TfmImpPre::fechaPainelAgrupar);
        // A grid row maps to m_naoAgrupadas by index. This works because AtualizarPainelAgrupar
        // builds the model rows in the same order as that list.
        connect(grdAgrupar, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
            if (i.isValid() && i.row() < m_naoAgrupadas.size())
                adicionaAoGrupo(m_naoAgrupadas.at(i.row()));
        });
        // escolheGrupo reacts to clicks and to current-row changes. AtualizarPainelAgrupar and
        // novoVinculo block these signals while they change the selection, so doc_vinc is not
        // overwritten there.
        connect(grdAgrupadas, &QTableView::clicked, this, &TfmImpPre::escolheGrupo);
        connect(grdAgrupadas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &TfmImpPre::escolheGrupo);
    }
    pnAgrupar->setGeometry(100, 110, 640, 330);

    // Print panel.
    pnImpressao = new QFrame(this);
    pnImpressao->setObjectName(QStringLiteral("pnImpressao"));
    pnImpressao->setFrameShape(QFrame::Panel);
    pnImpressao->setAutoFillBackground(true);
    {
        auto *g = new QGridLayout(pnImpressao);
        g->addWidget(rotulo(QStringLiteral("Impressora:"), pnImpressao), 0, 0);
        cbImpressora = new QComboBox(pnImpressao);
        cbImpressora->setObjectName(QStringLiteral("cbImpressora"));
        g->addWidget(cbImpressora, 0, 1, 1, 2);
        g->addWidget(rotulo(QStringLiteral("Rateio:"), pnImpressao), 1, 0);
        // The rateio starts at "1" and accepts only digits. confere passes it on as text, and it
        // may be empty.
        edRateio = new QLineEdit(QStringLiteral("1"), pnImpressao);
        edRateio->setObjectName(QStringLiteral("edRateio"));
        edRateio->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edRateio));
        g->addWidget(edRateio, 1, 1);
        btSintetico = botao(QStringLiteral("Sintético"), pnImpressao, "btImprimirSint");
        btAnalitico = botao(QStringLiteral("Analítico"), pnImpressao, "btImprimirAnal");
        QPushButton *atualizar = botao(QStringLiteral("Atualizar Registros"), pnImpressao, "btAtualizar");
        g->addWidget(btSintetico, 2, 0);
        g->addWidget(btAnalitico, 2, 1);
        g->addWidget(atualizar, 2, 2);
        connect(btSintetico, &QPushButton::clicked, this, [this] { confere(false); });
        connect(btAnalitico, &QPushButton::clicked, this, [this] { confere(true); });
        // "Atualizar Registros" only hides the panel.
        connect(atualizar, &QPushButton::clicked, pnImpressao, &QWidget::hide);
    }
    pnImpressao->setGeometry(190, 230, 380, 130);

    connect(btTransferir, &QPushButton::clicked, this, &TfmImpPre::transfere);
    connect(btTransferirTudo, &QPushButton::clicked, this, &TfmImpPre::transfereTudo);
    connect(btCancelarItem, &QPushButton::clicked, this, &TfmImpPre::cancelaItem);
    connect(btAddServico, &QPushButton::clicked, this, [this] { servico(true); });
    connect(btRemServico, &QPushButton::clicked, this, [this] { servico(false); });
    connect(btAgrupar, &QPushButton::clicked, this, &TfmImpPre::abrePainelAgrupar);
    connect(btConfere, &QPushButton::clicked, this, &TfmImpPre::alternaImpressao);
    // Going back to the Comanda tab disables the other tabs again, so they can only be reached
    // through the function keys. The indexOf check skips tabs that TrataFormulario has removed.
    connect(PageComanda, &QTabWidget::currentChanged, this, [this](int indice) {
        if (PageComanda->widget(indice) == tsComanda)
            for (QWidget *aba : {tsTransfere, tsCancela, tsTransfereTudo})
                if (PageComanda->indexOf(aba) >= 0)
                    PageComanda->setTabEnabled(PageComanda->indexOf(aba), false);
    });

    // Turning off autoDefault stops Enter from clicking a dialog default button. tecla handles
    // Enter itself and clicks only the focused button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // The filter covers the dialog and every child that exists at this point, including the panels
    // and the grids' inner widgets, because all of them are created above.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// ---- Mode ------------------------------------------------------------------------------

void TfmImpPre::TrataFormulario(const QString &sTipo)
{
    // Modes D, K, T and P remove the Transfere tudo and Transfere tabs. m_abasRemovidas makes this
    // happen only once, even though showEvent calls this method every time the window shows.
    // Orçamento and kit also hide all four bottom buttons, while Pre Venda keeps them.
    const bool orcamento = sTipo == QLatin1String("D");
    const bool kit = sTipo == QLatin1String("K") || sTipo == QLatin1String("T");
    const bool preVenda = sTipo == QLatin1String("P");
    if ((orcamento || kit || preVenda) && !m_abasRemovidas) {
        m_abasRemovidas = true;
        // indexOf is computed again for each removal, so the order of the two removals does not
        // shift the wrong tab.
        PageComanda->removeTab(PageComanda->indexOf(tsTransfereTudo));
        PageComanda->removeTab(PageComanda->indexOf(tsTransfere));
        if (orcamento)
            Label7->setText(QStringLiteral("Orçamento"));
        if (preVenda)
            Label7->setText(QStringLiteral("Pre Venda"));
        if (kit) {
            Label7->setText(QStringLiteral("Kit "));
            setWindowTitle(QStringLiteral("Controle de Kit"));
            m_status2->setText(QStringLiteral("[ F8 - Cancelar Kit]"));
            PageComanda->setTabText(PageComanda->indexOf(tsComanda), QStringLiteral("Kit"));
        }
        if (orcamento || kit)
            for (QPushButton *b : {btAddServico, btRemServico, btAgrupar, btConfere})
                b->hide();
    }
    PageComanda->setCurrentWidget(tsComanda);
}

// The mode is applied when the window shows, not at every activation: the
// boxes and dialogs an operation opens would otherwise send the window back
// to the comanda tab and field in the middle of it.
void TfmImpPre::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    TrataFormulario(sTipoForm);
    // Every show starts with typing in the comanda field.
    edCart->setFocus();
}

// ---- Look-up -----------------------------------------------------------------------------

void TfmImpPre::edCartEnter()
{
    // With a prefix, a number typed without it is comanda 0.
    const QString numero = GestaoComanda::NumeroDigitado(edCart->text(), m_geral.PrefixoComanda);
    // Nothing happens when NumeroDigitado returns an empty string. Otherwise the field is replaced
    // by the normalized number before the lookup, and the grid takes focus for the F5 and F6 keys.
    if (numero.isEmpty())
        return;
    edCart->setText(numero);
    AchaCartao(numero);
    DBGrid1->setFocus();
}

// Opens a comanda from outside the dialog. Empty digits only set the field and do not look
// anything up.
void TfmImpPre::AbreComanda(const QString &digitos)
{
    edCart->setText(digitos);
    if (!digitos.isEmpty())
        AchaCartao(digitos);
}

void TfmImpPre::AchaCartao(const QString &sCart)
{
    // Every display and m_comanda are reset before the lookup. A failed lookup, or text that is
    // not numeric, therefore shows an empty comanda, yet still enables the tabs below.
    lbGrupo1->hide();
    lbGrupo2->hide();
    lbGrupo1->clear();
    lbGrupo2->clear();
    lbTotal->setText(QStringLiteral("R$0,00"));
    lbServico->setText(QStringLiteral("R$0,00"));
    m_modelo->limpar();
    m_comanda = ComandaGestao{};
    bool ok = false;
    const int numero = sCart.toInt(&ok);
    try {
        if (ok)
            m_comanda = m_gestao.AchaCartao(numero);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    if (m_comanda.grupo) {
        lbGrupo1->setText(QStringLiteral("Grupo de %1 comandas").arg(m_comanda.grupo->qtde));
        lbGrupo2->setText(m_comanda.grupo->comandas(QStringLiteral(" | ")));
        QFont f = lbGrupo2->font();
        const qsizetype n = lbGrupo2->text().size();
        // The font shrinks with the text length of the list: under 101 characters uses 14 pt, 101
        // to 180 uses 12 pt, and 181 or more uses 10 pt. For example, 150 characters gives 12 pt.
        f.setPointSize(n < 101 ? 14 : n < 181 ? 12 : 10);
        lbGrupo2->setFont(f);
        lbGrupo1->show();
        lbGrupo2->show();
    }
    PageComanda->setTabEnabled(PageComanda->indexOf(tsComanda), true);
    QList<QVariantList> linhas;
    // Quantities use three decimals. A missing codVend becomes an empty cell.
    for (const ItemGestao &i : m_comanda.itens)
        linhas << QVariantList{i.numComanda, i.codProd, i.descricao,
                               i.qtde.texto(3, QLocale::system().decimalPoint().at(0)),
                               i.codVend ? QVariant(*i.codVend) : QVariant(), i.StatusMesa()};
    m_modelo->definirLinhas({QStringLiteral("NUM_COMANDA"), QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("VLR_QTDE"), QStringLiteral("COD_VEND"), QStringLiteral("StatusMesa")},
                            linhas);
    // Selecting the first row gives itemAtual a current item right after a lookup.
    if (!linhas.isEmpty())
        DBGrid1->setCurrentIndex(m_modelo->index(0, 0));
    lbTotal->setText(reais(m_comanda.total));
    lbServico->setText(reais(m_comanda.servico));
    // The conference button works only when the comanda has items.
    btConfere->setEnabled(!m_comanda.itens.isEmpty());
    PageComanda->setEnabled(true);
}

void TfmImpPre::recarrega()
{
    // Saves the current row before the lookup resets the grid, then restores it if the row still
    // exists. Row 0 is skipped because AchaCartao already selects it.
    const int linha = DBGrid1->currentIndex().row();
    AchaCartao(SomenteDigitos(edCart->text()));
    if (linha > 0 && linha < m_modelo->quantidade())
        DBGrid1->setCurrentIndex(m_modelo->index(linha, 0));
}

std::optional<ItemGestao> TfmImpPre::itemAtual() const
{
    // A grid row maps to m_comanda.itens by index. The result is nullopt when there is no current
    // row (-1) or when the row is past the item list.
    const int linha = DBGrid1->currentIndex().row();
    if (linha < 0 || linha >= m_comanda.itens.size())
        return std::nullopt;
    return m_comanda.itens.at(linha);
}

int TfmImpPre::origem() const
{
    bool ok = false;
    // Returns 0 when the field has no digits, or when it has more digits than toInt accepts.
    const int n = SomenteDigitos(edCart->text()).toInt(&ok);
    return ok ? n : 0;
}

void TfmImpPre::mostraItemAtual()
{
    const std::optional<ItemGestao> item = itemAtual();
    const QChar sep = QLocale::system().decimalPoint().at(0);
    // The prefixes must match the ones montaTela passes to montaItem, because the labels are found
    // by name. Without a current item, all the labels are cleared.
    for (const QString &p : {QStringLiteral("lbTransfere"), QStringLiteral("lbCancela")}) {
        findChild<QLabel *>(p + QStringLiteral("Produto"))
            ->setText(item ? QStringLiteral("%1 - %2").arg(item->codProd).arg(item->descricao) : QString());
        findChild<QLabel *>(p + QStringLiteral("Qtde"))->setText(item ? item->qtde.texto(3, sep) : QString());
        findChild<QLabel *>(p + QStringLiteral("Preco"))->setText(item ? item->preco.texto(2, sep) : QString());
        findChild<QLabel *>(p + QStringLiteral("Atual"))->setText(item ? QString::number(item->numComanda) : QString());
    }
    lbAtualTudo->setText(SomenteDigitos(edCart->text()));
}

void TfmImpPre::abreAba(int indice)
{
    // indexOf returns -1 for a removed tab, and that value is ignored here.
    if (indice < 0)
        return;
    // The item labels are filled before the tab becomes visible.
    mostraItemAtual();
    PageComanda->setTabEnabled(indice, true);
    PageComanda->setCurrentIndex(indice);
}

void TfmImpPre::voltaComanda()
{
    PageComanda->setCurrentWidget(tsComanda);
    edCart->setFocus();
}

// ---- Changes ---------------------------------------------------------------------------------

void TfmImpPre::transfere()
{
    const std::optional<ItemGestao> item = itemAtual();
    if (!item)
        return;
    bool ok = false;
    const int destino = edDestino->text().toInt(&ok);
    const int de = origem();
    // A destination that is not numeric reaches m_gestao as 0. With no origin comanda the method
    // stops. When the result is Recusado nothing is reloaded and the tab stays open. Other results
    // reload the comanda. Only Feito returns to the Comanda tab and enables the Cancela tab.
    if (de <= 0)
        return;
    const auto r = m_gestao.TransfereItem(*item, de, ok ? destino : 0);
    if (r == GestaoComanda::Resultado::Recusado)
        return;
    recarrega();
    if (r == GestaoComanda::Resultado::Feito) {
        PageComanda->setCurrentWidget(tsComanda);
        PageComanda->setTabEnabled(PageComanda->indexOf(tsCancela), true);
    }
}

void TfmImpPre::transfereTudo()
{
    bool ok = false;
    const int destino = edDestinoTudo->text().toInt(&ok);
    const int de = origem();
    // Works like transfere but over the whole m_comanda. Only Feito returns to the Comanda tab.
    if (de <= 0)
        return;
    const auto r = m_gestao.TransfereTudo(m_comanda, de, ok ? destino : 0);
    if (r == GestaoComanda::Resultado::Recusado)
        return;
    recarrega();
    if (r == GestaoComanda::Resultado::Feito)
        PageComanda->setCurrentWidget(tsComanda);
}

void TfmImpPre::cancelaItem()
{
    const std::optional<ItemGestao> item = itemAtual();
    if (!item)
        return;
    const auto r = m_gestao.CancelaItem(*item);
    // Reloads after any result other than Recusado. The dialog always returns to the Comanda tab.
    if (r != GestaoComanda::Resultado::Recusado || m_comanda.itens.isEmpty())
        recarrega();
    PageComanda->setCurrentWidget(tsComanda);
}

void TfmImpPre::cancelaComanda()
{
    // A comanda that changed since it was shown is shown again and the
    // question asked again.
    for (;;) {
        const auto r = m_gestao.CancelaComanda(m_comanda, origem());
        if (r == GestaoComanda::Resultado::Alterada) {
            recarrega();
            if (m_comanda.itens.isEmpty())
                return;
            continue;
        }
        if (r == GestaoComanda::Resultado::Feito || r == GestaoComanda::Resultado::Erro)
            recarrega();
        return;
    }
}

void TfmImpPre::servico(bool adiciona)
{
    const std::optional<ItemGestao> item = itemAtual();
    // Without an origin comanda or a current item, no service is changed.
    if (origem() <= 0 || !item) {
        if (adiciona)
            Pergunta(QStringLiteral("Atenção!\rDeseja realmente Adicionar o Serviço?"), QStringLiteral("Informação"));
        return;
    }
    const auto r = adiciona ? m_gestao.AdicionaServico(*item) : m_gestao.RemoveServico(*item);
    // The reload uses the item's own comanda number, not the text in edCart.
    if (r != GestaoComanda::Resultado::Recusado)
        AchaCartao(QString::number(item->numComanda));
}

// ---- Groups ------------------------------------------------------------------------------------

void TfmImpPre::abrePainelAgrupar()
{
    pnAgrupar->show();
    pnAgrupar->raise();
    // The group labels and Label7 are hidden because the panel covers that area. doc_vinc is reset
    // so that no group is preselected, and novoVinculo then focuses the choice field.
    lbGrupo1->hide();
    lbGrupo2->hide();
    Label7->hide();
    doc_vinc = 0;
    AtualizarPainelAgrupar();
    novoVinculo();
}

void TfmImpPre::AtualizarPainelAgrupar()
{
    edEscolha->clear();
    mmVinculo->clear();
    // If either query fails, the message is shown and the grids are rebuilt from the lists as they
    // stood before.
    try {
        m_naoAgrupadas = m_gestao.ComandasNaoAgrupadas();
        m_grupos = m_gestao.Grupos();
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    QList<QVariantList> linhas;
    for (const NotaAberta &n : m_naoAgrupadas)
        linhas << QVariantList{n.numComanda};
    m_modeloAgrupar->definirLinhas({QStringLiteral("NUM_COMANDA")}, linhas);
    linhas.clear();
    int foco = -1;
    // foco is the row of the group whose codVinculo equals doc_vinc. That group is reselected and
    // shown in mmVinculo only when doc_vinc is positive.
    for (const GrupoComandas &g : m_grupos) {
        if (g.codVinculo == doc_vinc)
            foco = int(linhas.size());
        linhas << QVariantList{g.qtde, g.comandas(QStringLiteral(", "))};
    }
    // Blocks escolheGrupo while the model is rebuilt and the row is selected. Without this, the
    // rebuild could change doc_vinc.
    const QSignalBlocker bloqueio(grdAgrupadas->selectionModel());
    m_modeloAgrupadas->definirLinhas({QStringLiteral("qtde"), QStringLiteral("comandas")}, linhas);
    if (doc_vinc > 0 && foco >= 0) {
        grdAgrupadas->setCurrentIndex(m_modeloAgrupadas->index(foco, 0));
        mmVinculo->setPlainText(m_grupos.at(foco).comandas(QStringLiteral(", ")));
    }
}

void TfmImpPre::novoVinculo()
{
    // With doc_vinc at 0 and an empty memo, the next adicionaAoGrupo passes group 0 to Agrupa,
    // which starts a new group.
    mmVinculo->clear();
    doc_vinc = 0;
    const QSignalBlocker bloqueio(grdAgrupadas->selectionModel());
    grdAgrupadas->clearSelection();
    grdAgrupadas->setCurrentIndex(QModelIndex());
    edEscolha->setFocus();
}

void TfmImpPre::escolheGrupo()
{
    // Shows the chosen group in the memo and makes it the target of later additions and of
    // desagrupa.
    const int linha = grdAgrupadas->currentIndex().row();
    if (linha < 0 || linha >= m_grupos.size())
        return;
    mmVinculo->setPlainText(m_grupos.at(linha).comandas(QStringLiteral(", ")));
    doc_vinc = m_grupos.at(linha).codVinculo;
}

void TfmImpPre::adicionaAoGrupo(const NotaAberta &nota)
{
    // The existing group is used only when the memo is not empty and doc_vinc is positive. For
    // example, after group 7 is chosen, 7 is passed. After novoVinculo, 0 is passed, and the
    // returned code becomes doc_vinc, so the next comandas join that new group. A nullopt result
    // leaves doc_vinc unchanged.
    const int grupo = !mmVinculo->toPlainText().isEmpty() && doc_vinc > 0 ? doc_vinc : 0;
    if (const std::optional<int> codigo = m_gestao.Agrupa(nota, grupo))
        doc_vinc = *codigo;
    AtualizarPainelAgrupar();
    edEscolha->setFocus();
}

void TfmImpPre::edEscolhaEnter()
{
    bool ok = false;
    // Empty or non-numeric text matches no comanda and shows the "not found" message.
    const int numero = edEscolha->text().toInt(&ok);
    for (const NotaAberta &n : m_naoAgrupadas)
        if (ok && n.numComanda == numero) {
            adicionaAoGrupo(n);
            return;
        }
    MensagemSimples(QStringLiteral("Comanda não encontrada."));
}

void TfmImpPre::desagrupa()
{
    // Works only when a group is chosen and shown. A refusal leaves the panel as it is.
    if (doc_vinc <= 0 || mmVinculo->toPlainText().isEmpty())
        return;
    if (m_gestao.Desagrupa(doc_vinc) == GestaoComanda::Resultado::Recusado)
        return;
    doc_vinc = 0;
    AtualizarPainelAgrupar();
}

void TfmImpPre::fechaPainelAgrupar()
{
    pnAgrupar->hide();
    Label7->show();
    // The group labels come back only when the last lookup found a group, because AchaCartao
    // clears lbGrupo1 otherwise.
    if (!lbGrupo1->text().isEmpty()) {
        lbGrupo1->show();
        lbGrupo2->show();
    }
    edCart->setFocus();
}

// ---- Conference --------------------------------------------------------------------------------

void TfmImpPre::preencheImpressoras()
{
    cbImpressora->clear();
    // With ForcarEscPos set and a printer name configured, that printer is the only choice.
    // Otherwise impressora_padrao is selected when it is listed, the first printer when it is not,
    // and nothing (-1) when the list is empty.
    if (m_geral.ForcarEscPos && !m_geral.posprinter_impressora.isEmpty()) {
        cbImpressora->addItem(m_geral.posprinter_impressora);
        cbImpressora->setCurrentIndex(0);
        return;
    }
    const QStringList impressoras = m_gestao.Impressoras();
    cbImpressora->addItems(impressoras);
    const int padrao = int(impressoras.indexOf(m_geral.impressora_padrao));
    cbImpressora->setCurrentIndex(padrao >= 0 ? padrao : (impressoras.isEmpty() ? -1 : 0));
}

void TfmImpPre::alternaImpressao()
{
    // The rateio goes back to "1" whether the panel opens or closes.
    edRateio->setText(QStringLiteral("1"));
    if (pnImpressao->isVisible()) {
        pnImpressao->hide();
        return;
    }
    pnImpressao->show();
    pnImpressao->raise();
    cbImpressora->setFocus();
}

void TfmImpPre::confere(bool analitico)
{
    if (m_comanda.itens.isEmpty() || !m_impressao)
        return;
    // documento, vínculo and comanda number come from the first item. A codVinculo of 0 or less is
    // sent as -1. The group text is lbGrupo2, which is empty when there is no group. The panel
    // closes only when Imprime returns true.
    const ItemGestao &primeira = m_comanda.itens.first();
    PedidoConferencia p;
    p.documento = primeira.documento;
    p.codVinculo = primeira.codVinculo > 0 ? primeira.codVinculo : -1;
    p.numComanda = primeira.numComanda;
    p.grupo = lbGrupo2->text();
    p.rateio = edRateio->text();
    p.impressora = cbImpressora->currentText();
    ConferenciaComanda conferencia(m_dm, *m_impressao, m_geral.MensagemAdicionalConferencia);
    if (conferencia.Imprime(analitico ? ConferenciaComanda::Layout::Analitico : ConferenciaComanda::Layout::Sintetico,
                            p))
        pnImpressao->hide();
}

// ---- Keys ------------------------------------------------------------------------------------------

bool TfmImpPre::eventFilter(QObject *alvo, QEvent *evento)
{
    // Only key presses on the dialog or its descendants reach tecla, and the event is consumed
    // when tecla returns true. Focus entering edCart enables the Comanda tab again.
    if (evento->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(alvo);
        if (w && (w == this || isAncestorOf(w)) && tecla(w, static_cast<QKeyEvent *>(evento)))
            return true;
    }
    if (evento->type() == QEvent::FocusIn && alvo == edCart)
        PageComanda->setTabEnabled(PageComanda->indexOf(tsComanda), true);
    return QDialog::eventFilter(alvo, evento);
}

void TfmImpPre::escape(QWidget *alvo)
{
    // Esc works in priority order. In edCart it closes the dialog. Otherwise it closes the
    // grouping panel, then the print panel. If the event target was the dialog while edCart holds
    // focus, it closes the dialog. Anything else goes back to the Comanda tab.
    if (alvo == edCart) {
        reject();
        return;
    }
    if (pnAgrupar->isVisible()) {
        fechaPainelAgrupar();
        return;
    }
    if (pnImpressao->isVisible()) {
        pnImpressao->hide();
        return;
    }
    if (edCart->hasFocus()) {
        reject();
        return;
    }
    voltaComanda();
}

bool TfmImpPre::tecla(QWidget *alvo, QKeyEvent *k)
{
    // Esc, F5, F6, F7 and F8 are always consumed, even when they do nothing. F1 and F2 are
    // consumed only while the grouping panel is open. F5 and F6 need the focus in the grid and a
    // comanda with items. F7 can come from any widget, and it checks the mode again in case the
    // tab list still holds its tab.
    const bool agrupando = pnAgrupar->isVisible();
    const bool temItens = !m_comanda.itens.isEmpty();
    switch (k->key()) {
    case Qt::Key_Escape:
        escape(alvo);
        return true;
    case Qt::Key_F1:
        if (agrupando)
            novoVinculo();
        return agrupando;
    case Qt::Key_F2:
        if (agrupando)
            desagrupa();
        return agrupando;
    case Qt::Key_F5:
        if (alvo == DBGrid1 && temItens && PageComanda->indexOf(tsTransfere) >= 0) {
            abreAba(PageComanda->indexOf(tsTransfere));
            edDestino->clear();
            edDestino->setFocus();
        }
        return true;
    case Qt::Key_F6:
        if (alvo == DBGrid1 && temItens) {
            abreAba(PageComanda->indexOf(tsCancela));
            btCancelarItem->setFocus();
        }
        return true;
    case Qt::Key_F7:
        if (!agrupando && temItens && PageComanda->indexOf(tsTransfereTudo) >= 0 &&
            sTipoForm != QLatin1String("D") && sTipoForm != QLatin1String("K") && sTipoForm != QLatin1String("T") &&
            sTipoForm != QLatin1String("P")) {
            abreAba(PageComanda->indexOf(tsTransfereTudo));
            edDestinoTudo->clear();
            edDestinoTudo->setFocus();
        }
        return true;
    case Qt::Key_F8:
        if (!agrupando)
            cancelaComanda();
        return true;
    default:
        break;
    }
    // Enter moves the focus along the form like a tab order: destination field to its button,
    // printer to rateio, rateio to Sintético. On edCart and edEscolha it runs the lookup, and on a
    // focused button it clicks that button. Other widgets let the event pass.
    if (!TeclaEnter(k))
        return false;
    if (alvo == edCart) {
        edCartEnter();
        return true;
    }
    if (alvo == DBGrid1) {
        (showBotaoServico && btAddServico->isVisible() ? btAddServico : btAgrupar)->setFocus();
        return true;
    }
    if (alvo == edDestino) {
        btTransferir->setFocus();
        return true;
    }
    if (alvo == edDestinoTudo) {
        btTransferirTudo->setFocus();
        return true;
    }
    if (alvo == edEscolha) {
        edEscolhaEnter();
        return true;
    }
    if (alvo == cbImpressora) {
        edRateio->setFocus();
        return true;
    }
    if (alvo == edRateio) {
        btSintetico->setFocus();
        return true;
    }
    if (auto *b = qobject_cast<QPushButton *>(alvo)) {
        b->click();
        return true;
    }
    return false;
}

} // namespace quelvo
