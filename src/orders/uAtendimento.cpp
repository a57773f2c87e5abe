#include "uAtendimento.h"

#include "Autentica.h"
#include "Error.h"
#include "Identificacao.h"
#include "Mensagens.h"
#include "TamanhoColuna.h"
#include "TecladoPadrao.h"
#include "UPesq_Produto.h"
#include "ValidadorDocumento.h"
#include "uComandaConsumidor.h"
#include "EtiquetasKit.h"
#include "uLocalizaKit.h"
#include "uManutencaoPrecoKit.h"
#include "uReplicaKit.h"
#include "uLocalizaOrcamento.h"
#include "uPesquisaCliente.h"
#include "uPesquisaObsCmd.h"
#include "unImpPre.h"
#include "uDMImpressao.h"
#include "SomenteDigitos.h"

#include <QApplication>
#include <QPrinter>
#include <QThread>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quelvo {

namespace {

// Item grid columns.
enum ColunaItem { ColCodigo, ColDescricao, ColQtde, ColPreco, ColTotal, ColCancelado, ColVendedor, ColStsImp, NColItens };
// Open list columns.
enum ColunaAberta { ColCodCli, ColCartao, ColData, ColHora, ColHoraFinal, ColStatus, NColAbertas };

QStandardItem *celula(const QString &texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *c = new QStandardItem(texto);
    c->setEditable(false);
    c->setTextAlignment(alinhamento);
    return c;
}

QString hora(const QDateTime &t) { return t.isValid() ? t.time().toString(QStringLiteral("hh:mm:ss")) : QString(); }
QString dataBr(const QDateTime &t) { return t.isValid() ? t.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QLineEdit *campo(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// The width of an edit box that shows the text whole.
int larguraPara(const QLineEdit *e, const QString &texto)
{
    return e->fontMetrics().horizontalAdvance(texto) + 2 * e->fontMetrics().averageCharWidth() + 12;
}

// Every column of a grid as wide as its caption or its texts, whichever is
// wider, but the one that takes the room left (-1: the last one stretches
// from there).
void ajustaColunas(QTableView *g, int elastica)
{
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (c != elastica)
            g->resizeColumnToContents(c);
}

// A quantity as the grid shows it: whole ones without decimals, fractional
// ones with three.
QString textoQuantidade(const Valor &q, QChar sep)
{
    const QString tres = q.texto(3, sep);
    return tres.endsWith(QString(sep) + QStringLiteral("000")) ? tres.left(tres.size() - 4) : tres;
}

QTableView *grade(const char *nome, QStandardItemModel *modelo, QWidget *pai)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QLatin1String(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

TfrmAtendimento::TfrmAtendimento(TDMTULMA &dm, QString modo, const TConfigGeral &geral, int codLoja, int codTerm,
                                 QString pasta, Relogio relogio, QLocale locale, QWidget *parent)
    : TFrmPadrao(dm, codLoja, parent),
      m_tipo(std::move(modo)),
      m_geral(geral),
      m_codTerm(codTerm),
      m_pasta(std::move(pasta)),
      m_relogio(std::move(relogio)),
      m_locale(locale),
      m_lanc(dm, m_tipo, codLoja, codTerm, {}, geral, m_relogio),
      m_cons(dm, codLoja, {}, m_relogio, locale),
      m_kits(dm, codLoja, m_relogio)
{
    setObjectName(QStringLiteral("frmAtendimento"));
    m_ultimaAtividade = m_relogio();
    InicializaQuelvo();
    if (m_tipo == QLatin1String("D") && m_config.CodCliente == 0)
        throw Error(QStringLiteral("É necessário configurar chave \"CodigoCliente\" no atendimento.ini "));
    m_lanc.setStatusItem(QStringLiteral("N"));

    // Digests, the document check of quotes and the attendant dialog.
    m_lanc.AutenticaCmdNota = [&dm](int documento) { quelvo::AutenticaCmdNota(dm, documento); };
    m_lanc.AutenticaCmdItem = [&dm](int documento, int item, const ResultadoSql *linha) {
        quelvo::AutenticaCmdItem(dm, documento, item, linha);
    };
    m_lanc.ValidaCpfCnpj = [](const QString &documento, bool juridica) {
        return juridica ? CnpjValido(documento) : CpfValido(documento);
    };
    m_lanc.PedeCliente = [this, &dm, codLoja](const QString &codCli) {
        int cliente = 0;
        if (!IdentificaCliente(dm, codLoja, m_geral, codCli.toInt(), &cliente))
            return QString();
        return QString::number(cliente);
    };
    PedeObservacao = [this, &dm](const LinhaItem &) { return TfrmPesquisaObsCmd::Observacao(dm, this); };
    VinculaConsumidor = [&dm, codLoja](TfrmAtendimento &tela) {
        TfrmConsumidorComanda janela(dm, codLoja, &tela);
        janela.exec();
        tela.raise();
        tela.activateWindow();
    };
    m_lanc.PedeAtendente = [this, &dm, codLoja] {
        int func = 0;
        if (!IdentificaFuncionario(dm, codLoja, m_geral, QString(), m_config.SenhaAtendente, QString(), &func))
            return 0;
        return func;
    };

    LocalizaOrcamento = [](TfrmAtendimento &tela) { tela.m_pnLocaliza->Abre(); };
    GerenciaComandas = [&dm, codLoja](TfrmAtendimento &tela) {
        TfmImpPre janela(dm, tela.m_tipo, tela.m_geral, tela.m_config, codLoja, tela.m_pasta,
                         TDMImpressao::instance(), &tela);
        janela.AbreComanda(SomenteDigitos(tela.m_editComanda->text()));
        janela.exec();
        tela.LimpaTela();
    };
    ReplicaKit = [&dm, codLoja](TfrmAtendimento &tela, const KitEncontrado &kit) {
        const QChar sep = tela.m_locale.decimalPoint().at(0);
        TfrmReplicaKit janela(dm, codLoja, tela.m_kits, [&tela] { return tela.MaxNumComandaDav(); }, kit.contato,
                              NumeroKit(kit.numComanda), kit.tipoKit(),
                              kit.total.texto(2, sep), QString::number(kit.documento), tela.m_locale, &tela);
        janela.exec();
        tela.ComandasAbertas();
    };
    // Labels on the station's default printer, one print job each.
    ImprimeKit = [](TfrmAtendimento &tela, int copias) {
        try {
            const std::optional<EtiquetaKit> e = tela.m_kits.Etiqueta(tela.DocumentoAberto());
            if (!e)
                return;
            EtiquetasKit etiquetas(tela.m_config, tela.m_locale, [](int segundos) {
                if (segundos > 0)
                    QThread::sleep(segundos);
            });
            etiquetas.Imprime([] { return std::make_unique<QPrinter>(QPrinter::HighResolution); }, *e, copias);
        } catch (const Error &err) {
            MensagemErro(err.message());
        }
    };
    // Modeless, beside the screen.
    ManutencaoPrecoKit = [&dm, codLoja](TfrmAtendimento &tela) {
        auto *janela = new TfrmManutencaoPrecoKit(dm, codLoja, tela.m_locale, &tela, tela.m_relogio);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setWindowFlag(Qt::Window);
        janela->show();
    };

    setWindowTitle(QStringLiteral("Atendimento"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    Teclado()->definirLocale(m_locale);
    montaTela();
    resize(1006, 653);

    m_pnLocaliza = new TLocalizaOrcamento(
        [this](PesquisaOrcamento por, const QString &valor) { return m_lanc.LocalizaOrcamentos(por, valor); }, this);
    connect(m_pnLocaliza, &TLocalizaOrcamento::escolhido, this, [this](int numero) { abreOrcamento(numero); });
    m_pnPesquisaCliente = new TPesquisaCliente(
        [this](const QString &nome) { return m_lanc.PesquisaClientes(nome); }, this);
    connect(m_pnPesquisaCliente, &TPesquisaCliente::escolhido, this, [this](const ClienteEncontrado &c) {
        preencheCliente(c);
        m_cbTipo->setFocus();
    });
    connect(m_pnPesquisaCliente, &TPesquisaCliente::saiu, this, [this] { m_edCliente->setFocus(); });
    connect(m_btPesquisaCliente, &QPushButton::clicked, this, [this] { m_pnPesquisaCliente->Abre(); });
    m_pnLocalizaKit = new TLocalizaKit([this](quelvo::PesquisaKit por, const QString &valor) { return m_kits.Pesquisa(por, valor); },
                                       [this](int documento) { return m_kits.Itens(documento); }, m_locale, this);
    connect(m_pnLocalizaKit, &TLocalizaKit::escolhido, this, [this](const KitEncontrado &k) { RetornaPesquisa(k); });
    connect(m_pnLocalizaKit, &TLocalizaKit::gerarNovo, this,
            [this](const std::optional<KitEncontrado> &k, bool) { GerarNovoKit(k); });
    connect(m_pnLocalizaKit, &TLocalizaKit::saiu, this, [this](bool doValor) {
        if (doValor)
            m_edNomeKit->setFocus();
    });
    carregaCondicoes();

    // A new product typed: the previous one's description, unit and
    // quantity go.
    connect(m_edProduto, &QLineEdit::textEdited, this, [this] {
        if (m_cons.produto() || !m_edDescricao->text().isEmpty())
            limpaDadosProduto();
    });
    // Typing a number makes the prefix rule apply to it again.
    connect(m_editComanda, &QLineEdit::textEdited, this, [this] { m_numeroDoPrograma = false; });

    // After the base keyboard, so that this window sees its keys first.
    qApp->installEventFilter(this);
    m_editComanda->installEventFilter(this);
}

TfrmAtendimento::~TfrmAtendimento() { qApp->removeEventFilter(this); }

TfrmAtendimento *TfrmAtendimento::Abre(TDMTULMA &dm, const QString &modo, const TConfigGeral &geral, int codLoja,
                                       int codTerm, const QString &pasta, QWidget *parent)
{
    TfrmAtendimento *frm = nullptr;
    try {
        frm = new TfrmAtendimento(dm, modo, geral, codLoja, codTerm, pasta, &QDateTime::currentDateTime,
                                  QLocale::system(), parent);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return nullptr;
    }
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->show();
    frm->raise();
    frm->activateWindow();
    return frm;
}

void TfrmAtendimento::InicializaQuelvo()
{
    TConfigAtendimento c = m_config;
    quelvo::InicializaQuelvo(c, m_pasta, m_locale);
    m_config = c;
    if (m_tipo == QLatin1String("D"))
        m_config.sCartaoMesa = false;
    m_lanc.setConfig(m_config);
    m_cons.setConfig(m_config);
    if (m_lbEntrega) {
        m_lbEntrega->setVisible(m_config.ImpColunas);
        m_edDataEntrega->setVisible(m_config.ImpColunas);
    }
    if (m_tmRefresh) {
        if (m_config.TempoRefreshComandaMinutos > 0) {
            m_tmRefresh->setInterval(m_config.TempoRefreshComandaMinutos * 60000);
            m_tmRefresh->start();
        } else {
            m_tmRefresh->stop();
        }
    }
}

// A panel shows its whole text; an empty one takes no room.
void TfrmAtendimento::painel(int i, const QString &texto)
{
    QLabel *p = m_paineis[i];
    p->setText(texto);
    p->setVisible(!texto.isEmpty());
}

void TfrmAtendimento::mostraPaineis(const QStringList &textos)
{
    for (int i = 0; i < m_paineis.size(); ++i)
        painel(i, textos.value(i));
}

void TfrmAtendimento::montaTela()
{
    // The record toolbars and edit panel of the base window are not used here.
    for (QToolBar *t : findChildren<QToolBar *>())
        t->hide();
    PanelCentral()->hide();
    for (int i = 0; i < 3; ++i)
        PainelStatus(i)->hide();

    auto *corpo = new QHBoxLayout;
    LayoutCliente()->addLayout(corpo, 1);
    auto *esquerda = new QVBoxLayout;
    corpo->addLayout(esquerda, 3);

    // Comanda group.
    m_grpQuelvo = new QGroupBox(QStringLiteral("Cartão"), this);
    m_grpQuelvo->setObjectName(QStringLiteral("grpQuelvo"));
    auto *gq = new QGridLayout(m_grpQuelvo);
    gq->addWidget(new QLabel(QStringLiteral("Número"), m_grpQuelvo), 0, 0);
    m_editComanda = campo("EditComanda", m_grpQuelvo);
    gq->addWidget(m_editComanda, 1, 0);
    m_lbMesa = new QLabel(QStringLiteral("Mesa"), m_grpQuelvo);
    m_lbMesa->setObjectName(QStringLiteral("lbMesa"));
    gq->addWidget(m_lbMesa, 0, 1);
    m_dbMesa = campo("dbMesa", m_grpQuelvo);
    m_dbMesa->setReadOnly(true);
    m_dbMesa->setFocusPolicy(Qt::NoFocus);
    gq->addWidget(m_dbMesa, 1, 1);
    m_btVincular = new QPushButton(QStringLiteral("Vincular comanda ao consumidor"), m_grpQuelvo);
    m_btVincular->setObjectName(QStringLiteral("btVincularCmdConsumo"));
    m_btVincular->setFocusPolicy(Qt::NoFocus);
    gq->addWidget(m_btVincular, 1, 2);
    m_cbCondicao = new QComboBox(m_grpQuelvo);
    m_cbCondicao->setObjectName(QStringLiteral("cbCondicaoPreco"));
    m_cbCondicao->setFocusPolicy(Qt::NoFocus);
    gq->addWidget(m_cbCondicao, 1, 3);
    m_btCondicao = new QPushButton(QStringLiteral("Atribuir uma condição de preço"), m_grpQuelvo);
    m_btCondicao->setObjectName(QStringLiteral("btCondicaoPreco"));
    m_btCondicao->setFocusPolicy(Qt::NoFocus);
    gq->addWidget(m_btCondicao, 1, 3);
    m_btCondicao->raise();
    esquerda->addWidget(m_grpQuelvo);
    connect(m_btCondicao, &QPushButton::clicked, this, [this] { condicaoPreco(); });
    connect(m_cbCondicao, &QComboBox::activated, this, [this](int i) { escolheCondicao(i); });
    connect(m_btVincular, &QPushButton::clicked, this, [this] {
        if (VinculaConsumidor)
            VinculaConsumidor(*this);
    });

    // Customer group of quotes and pre-sales.
    m_grpDav = new QGroupBox(QStringLiteral("Orçamento"), this);
    m_grpDav->setObjectName(QStringLiteral("grpDav"));
    auto *gd = new QGridLayout(m_grpDav);
    m_lbCliente = new QLabel(QStringLiteral("Cod. Cliente"), m_grpDav);
    gd->addWidget(m_lbCliente, 0, 0);
    m_edCliente = campo("edCliente", m_grpDav);
    m_edCliente->setMinimumWidth(larguraPara(m_edCliente, QStringLiteral("999999")));
    m_btPesquisaCliente = new QPushButton(QStringLiteral("..."), m_grpDav);
    m_btPesquisaCliente->setObjectName(QStringLiteral("btPesquisaCliente"));
    m_btPesquisaCliente->setFocusPolicy(Qt::NoFocus);
    m_btPesquisaCliente->setFixedWidth(m_btPesquisaCliente->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    {
        auto *codigo = new QHBoxLayout;
        codigo->setContentsMargins(0, 0, 0, 0);
        codigo->addWidget(m_edCliente);
        codigo->addWidget(m_btPesquisaCliente);
        gd->addLayout(codigo, 1, 0);
    }
    gd->addWidget(new QLabel(QStringLiteral("Tipo"), m_grpDav), 0, 1);
    m_cbTipo = new QComboBox(m_grpDav);
    m_cbTipo->setObjectName(QStringLiteral("cbTipo"));
    m_cbTipo->addItems({QStringLiteral("Física"), QStringLiteral("Jurídica")});
    gd->addWidget(m_cbTipo, 1, 1);
    gd->addWidget(new QLabel(QStringLiteral("CPF/CNPJ"), m_grpDav), 0, 2);
    m_edDocumento = campo("edDocumento", m_grpDav);
    m_edDocumento->setInputMask(QStringLiteral("999\\.999\\.999\\-99;_"));
    m_edDocumento->setMinimumWidth(larguraPara(m_edDocumento, QStringLiteral("99.999.999/9999-99")));
    gd->addWidget(m_edDocumento, 1, 2);
    // Two rows, so that the open list keeps its room beside the group.
    gd->addWidget(new QLabel(QStringLiteral("Contato"), m_grpDav), 2, 0, 1, 2);
    m_edContato = campo("edContato", m_grpDav);
    LimitaAoTamanho(m_edContato, QStringLiteral("CMD_NOTA"), QStringLiteral("CONTATO"));
    m_edContato->setMinimumWidth(larguraPara(m_edContato, QStringLiteral("MARIA DA SILVA")));
    gd->addWidget(m_edContato, 3, 0, 1, 2);
    gd->addWidget(new QLabel(QStringLiteral("Telefone"), m_grpDav), 2, 2);
    // Landlines and mobiles: the digits are laid out as they are typed.
    m_edTelefone = campo("edTelefone", m_grpDav);
    m_edTelefone->setMinimumWidth(larguraPara(m_edTelefone, QStringLiteral("(99)99999-9999")));
    gd->addWidget(m_edTelefone, 3, 2);
    connect(m_edTelefone, &QLineEdit::textEdited, this,
            [this](const QString &t) { m_edTelefone->setText(LancamentoComanda::TelefoneFormatado(t)); });
    m_lbEntrega = new QLabel(QStringLiteral("Entrega"), m_grpDav);
    gd->addWidget(m_lbEntrega, 2, 3);
    m_edDataEntrega = new QDateEdit(m_grpDav);
    m_edDataEntrega->setObjectName(QStringLiteral("edDataEntrega"));
    m_edDataEntrega->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_edDataEntrega->setDate(m_relogio().date());
    gd->addWidget(m_edDataEntrega, 3, 3);
    m_lbEntrega->setVisible(m_config.ImpColunas);
    m_edDataEntrega->setVisible(m_config.ImpColunas);
    m_lbNumComanda = new QLabel(QStringLiteral("000000000"), m_grpDav);
    m_lbNumComanda->setObjectName(QStringLiteral("lbNumComanda"));
    gd->addWidget(m_lbNumComanda, 1, 3);
    gd->setColumnStretch(4, 1);
    esquerda->addWidget(m_grpDav);
    connect(m_cbTipo, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_edDocumento->setInputMask(i == 1 ? QStringLiteral("99\\.999\\.999\\/9999\\-99;_")
                                           : QStringLiteral("999\\.999\\.999\\-99;_"));
    });

    montaKit(esquerda);

    // Product line.
    auto *linha = new QGridLayout;
    esquerda->addLayout(linha);
    auto *lbProduto = new QLabel(QStringLiteral("Códi&go/Cód. Barras"), this);
    linha->addWidget(lbProduto, 0, 0);
    m_edProduto = campo("edProduto", this);
    m_edProduto->setMinimumWidth(larguraPara(m_edProduto, QStringLiteral("7891234567890")));
    lbProduto->setBuddy(m_edProduto);
    linha->addWidget(m_edProduto, 1, 0);
    linha->addWidget(new QLabel(QStringLiteral("Descrição produto"), this), 0, 1);
    m_edDescricao = campo("edDescricao", this);
    m_edDescricao->setReadOnly(true);
    m_edDescricao->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(m_edDescricao, 1, 1);
    linha->addWidget(new QLabel(QStringLiteral("UN"), this), 0, 2);
    m_edUnidade = campo("edUnidade", this);
    m_edUnidade->setReadOnly(true);
    m_edUnidade->setMaxLength(5);
    m_edUnidade->setFocusPolicy(Qt::NoFocus);
    m_edUnidade->setFixedWidth(larguraPara(m_edUnidade, QStringLiteral("WWWW")));
    linha->addWidget(m_edUnidade, 1, 2);
    linha->addWidget(new QLabel(QStringLiteral("Quant."), this), 0, 3);
    m_edQuant = campo("edQuant", this);
    m_edQuant->setAlignment(Qt::AlignRight);
    m_edQuant->setFixedWidth(larguraPara(m_edQuant, QStringLiteral("99999,999")));
    linha->addWidget(m_edQuant, 1, 3);
    m_lbEstoque = new QLabel(QStringLiteral("Estoque Loja"), this);
    linha->addWidget(m_lbEstoque, 0, 4);
    m_edEstoque = campo("edEstoque", this);
    m_edEstoque->setReadOnly(true);
    m_edEstoque->setFocusPolicy(Qt::NoFocus);
    m_edEstoque->setAlignment(Qt::AlignRight);
    m_edEstoque->setFixedWidth(larguraPara(m_edEstoque, QStringLiteral("99999,999")));
    linha->addWidget(m_edEstoque, 1, 4);
    m_lbPreco = new QLabel(QStringLiteral("Preço"), this);
    linha->addWidget(m_lbPreco, 0, 5);
    m_edPreco = campo("edPreco", this);
    m_edPreco->setAlignment(Qt::AlignRight);
    m_edPreco->setFixedWidth(larguraPara(m_edPreco, QStringLiteral("99999,99")));
    linha->addWidget(m_edPreco, 1, 5);
    linha->setColumnStretch(1, 1);
    m_edDescricao->setMinimumWidth(larguraPara(m_edDescricao, QStringLiteral("Descrição produto")));
    for (QWidget *w : {static_cast<QWidget *>(m_lbEstoque), static_cast<QWidget *>(m_edEstoque),
                       static_cast<QWidget *>(m_lbPreco), static_cast<QWidget *>(m_edPreco)})
        w->hide();

    // Attendant and navigator, item grid, total and observation.
    auto *nav = new QHBoxLayout;
    esquerda->addLayout(nav);
    nav->addWidget(new QLabel(QStringLiteral("Funcionário:"), this));
    nav->addSpacing(fontMetrics().averageCharWidth());
    m_lblFunc = new QLabel(this);
    m_lblFunc->setObjectName(QStringLiteral("lblFunc"));
    nav->addWidget(m_lblFunc, 1);
    m_modeloItens = new QStandardItemModel(0, NColItens, this);
    m_modeloItens->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                              QStringLiteral("Qtde."), QStringLiteral("Preço"),
                                              QStringLiteral("Total"), QStringLiteral("Cancelado"),
                                              QStringLiteral("Vendedor"), QStringLiteral("STS_IMP_ITENS")});
    m_grade = grade("dbgEmbalagens", m_modeloItens, this);
    m_grade->setColumnHidden(ColStsImp, true);
    m_grade->setColumnHidden(ColTotal, true);
    m_grade->horizontalHeader()->setStretchLastSection(false);
    m_grade->horizontalHeader()->setSectionResizeMode(ColDescricao, QHeaderView::Stretch);
    ajustaColunas(m_grade, ColDescricao);
    struct Nav
    {
        const char *nome;
        const char *texto;
        int passo; // 0 first, -1 prior, 1 next, 2 last
    };
    for (const Nav &n : {Nav{"btPrimeiro", "|<", 0}, Nav{"btAnterior", "Anterior", -1}, Nav{"btProximo", "Próximo", 1},
                         Nav{"btUltimo", ">|", 2}}) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(n.nome));
        b->setText(QString::fromUtf8(n.texto));
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
        const int passo = n.passo;
        connect(b, &QToolButton::clicked, this, [this, passo] {
            const int linhas = m_modeloItens->rowCount();
            if (linhas == 0)
                return;
            const int atual = m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : 0;
            const int alvo = passo == 0 ? 0 : passo == 2 ? linhas - 1 : qBound(0, atual + passo, linhas - 1);
            m_grade->selectRow(alvo);
        });
    }
    esquerda->addWidget(m_grade, 1);
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] {
                mostraObservacao();
                const auto item = itemSelecionado();
                MostraFunc(item ? item->codVend : 0);
            });
    auto *rodape = new QHBoxLayout;
    esquerda->addLayout(rodape);
    rodape->addWidget(new QLabel(QStringLiteral("Total:"), this));
    m_lbTotal = new QLabel(this);
    m_lbTotal->setObjectName(QStringLiteral("lbTotal"));
    m_lbTotal->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99.999,99")));
    m_lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(m_lbTotal);
    rodape->addSpacing(fontMetrics().averageCharWidth() * 2);
    m_lbObs = new QLabel(QStringLiteral(" Observação "), this);
    rodape->addWidget(m_lbObs);
    m_dbObs = campo("dbObs", this);
    m_dbObs->setReadOnly(true);
    m_dbObs->setFocusPolicy(Qt::NoFocus);
    rodape->addWidget(m_dbObs, 1);

    // Open list.
    m_pnAbertas = new QGroupBox(QStringLiteral("Comandas Abertas"), this);
    m_pnAbertas->setObjectName(QStringLiteral("pnComandasAbertas"));
    auto *la = new QVBoxLayout(m_pnAbertas);
    m_btAtualizar = new QPushButton(QStringLiteral("Atualizar Registros"), m_pnAbertas);
    m_btAtualizar->setObjectName(QStringLiteral("btAtualizar"));
    m_btAtualizar->setFocusPolicy(Qt::NoFocus);
    la->addWidget(m_btAtualizar);
    m_grpPeriodo = new QGroupBox(QStringLiteral(" Período: "), m_pnAbertas);
    m_grpPeriodo->setObjectName(QStringLiteral("grpPeriodo"));
    auto *lp = new QGridLayout(m_grpPeriodo);
    lp->addWidget(new QLabel(QStringLiteral("Inicial"), m_grpPeriodo), 0, 0);
    lp->addWidget(new QLabel(QStringLiteral("Final"), m_grpPeriodo), 0, 1);
    m_edInicial = new QDateEdit(QDate(2000, 1, 1), m_grpPeriodo);
    m_edInicial->setObjectName(QStringLiteral("edDataInicial"));
    m_edFinal = new QDateEdit(QDate(2099, 12, 31), m_grpPeriodo);
    m_edFinal->setObjectName(QStringLiteral("edDataFinal"));
    for (QDateEdit *d : {m_edInicial, m_edFinal})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lp->addWidget(m_edInicial, 1, 0);
    lp->addWidget(m_edFinal, 1, 1);
    m_btPeriodo = new QPushButton(QStringLiteral("Pesquisar"), m_grpPeriodo);
    m_btPeriodo->setObjectName(QStringLiteral("btPesquisarPeriodo"));
    lp->addWidget(m_btPeriodo, 1, 2);
    la->addWidget(m_grpPeriodo);
    m_grpPeriodo->hide();
    m_modeloAbertas = new QStandardItemModel(0, NColAbertas, this);
    m_modeloAbertas->setHorizontalHeaderLabels({QStringLiteral(" Cód. Cli."), QStringLiteral("Cartão"),
                                                QStringLiteral("Data"), QStringLiteral("H. Inicial"),
                                                QStringLiteral("H. Final"), QStringLiteral("Status")});
    m_gradeAbertas = grade("dbgComandasAbertas", m_modeloAbertas, m_pnAbertas);

    m_gradeAbertas->setColumnHidden(ColCodCli, true);
    ajustaColunas(m_gradeAbertas, -1);
    la->addWidget(m_gradeAbertas, 1);
    corpo->addWidget(m_pnAbertas, 2);
    connect(m_btAtualizar, &QPushButton::clicked, this, &TfrmAtendimento::ComandasAbertas);
    connect(m_btPeriodo, &QPushButton::clicked, this, &TfrmAtendimento::ComandasAbertas);
    connect(m_gradeAbertas, &QTableView::clicked, this, [this](const QModelIndex &i) { pegaDaLista(i.row()); });

    // Table identification, brought up by F12.
    m_pnMesa = new QGroupBox(QStringLiteral("Identificação de  Mesa"), this);
    m_pnMesa->setObjectName(QStringLiteral("pnIdentificaMesa"));
    auto *lm = new QGridLayout(m_pnMesa);
    lm->addWidget(new QLabel(QStringLiteral("Número"), m_pnMesa), 0, 0);
    lm->addWidget(new QLabel(QStringLiteral("Ocupantes"), m_pnMesa), 0, 1);
    m_edMesa = campo("edMesa", m_pnMesa);
    m_edNumOcupante = campo("edNumOcupante", m_pnMesa);
    for (QLineEdit *e : {m_edMesa, m_edNumOcupante})
        e->setValidator(new QIntValidator(0, 999999, e));
    lm->addWidget(m_edMesa, 1, 0);
    lm->addWidget(m_edNumOcupante, 1, 1);
    auto *btGravar = new QPushButton(QStringLiteral("Gravar"), m_pnMesa);
    btGravar->setObjectName(QStringLiteral("btGravarMesa"));
    m_btGravarMesa = btGravar;
    auto *btSair = new QPushButton(QStringLiteral("Sair"), m_pnMesa);
    btSair->setObjectName(QStringLiteral("btSairMesa"));
    lm->addWidget(btGravar, 2, 0);
    lm->addWidget(btSair, 2, 1);
    esquerda->insertWidget(2, m_pnMesa);
    m_pnMesa->hide();
    connect(btGravar, &QPushButton::clicked, this, &TfrmAtendimento::mesaGrava);
    connect(btSair, &QPushButton::clicked, this, &TfrmAtendimento::mesaSai);

    // Status bar with its ten panels, written by the mode's layout.
    auto *barra = findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 10; ++i) {
        auto *p = new QLabel(barra);
        p->setObjectName(QStringLiteral("Painel%1").arg(i));
        p->hide();
        barra->addWidget(p);
        m_paineis << p;
    }

    // The kit price alert, while the screen is in kit layout.
    m_tmAlertaKit = new QTimer(this);
    m_tmAlertaKit->setObjectName(QStringLiteral("tmAlertaKit"));
    m_tmAlertaKit->setInterval(800);
    connect(m_tmAlertaKit, &QTimer::timeout, this, &TfrmAtendimento::tmAlertaKitTimer);

    m_tmRefresh = new QTimer(this);
    m_tmRefresh->setObjectName(QStringLiteral("tmRefresh"));
    connect(m_tmRefresh, &QTimer::timeout, this, &TfrmAtendimento::tmRefreshTimer);
    if (m_config.TempoRefreshComandaMinutos > 0) {
        m_tmRefresh->setInterval(m_config.TempoRefreshComandaMinutos * 60000);
        m_tmRefresh->start();
    }
}

void TfrmAtendimento::showEvent(QShowEvent *e)
{
    TFrmPadrao::showEvent(e);
    try {
        InicializaQuelvo();
    } catch (const Error &err) {
        MensagemErro(err.message());
    }
    m_grade->setColumnHidden(ColTotal, !m_config.ExibeValorTotal);
    TrataFormulario(m_tipo);
    m_lbMesa->setVisible(m_config.sCartaoMesa);
    m_dbMesa->setVisible(m_config.sCartaoMesa);
    if (!m_config.BloquearItemMesaFechada)
        painel(6, QString());
    m_btCondicao->raise();
}

bool TfrmAtendimento::event(QEvent *e)
{
    const bool r = TFrmPadrao::event(e);
    if (e->type() == QEvent::WindowActivate)
        ComandasAbertas();
    return r;
}

void TfrmAtendimento::TrataFormulario(const QString &sTipo)
{
    const bool cond = m_geral.ModoCondominio;
    QString colunaNumero = QStringLiteral("Cartão");
    // The status bar names the keys that act in the mode, each once.
    const QString esc = QStringLiteral("[ Esc = Sair ]");
    const QString obs = QStringLiteral("[ Enter para informar Observação ]");
    const QString peso = QStringLiteral("[ * =  Buscar Peso]");
    const QString reabre = QStringLiteral("[F11 = Reabrir Comanda]");
    m_tmAlertaKit->stop();
    const bool kit = sTipo == QLatin1String("K") || sTipo == QLatin1String("T");
    m_grpKit->setVisible(kit);
    if (kit) {
        mostraPaineis({esc, QString(), QString(), QStringLiteral("[F9 Novo ]"), QStringLiteral("[F8 Pesquisar Kit]"),
                       QStringLiteral("[F7 Cancelar ]"), QStringLiteral("[F6 Imprimir ]"), QString(), QString(),
                       QString()});
        m_pnAbertas->setTitle(QStringLiteral("Kits em Aberto"));
        m_lbObs->hide();
        m_dbObs->hide();
        m_grpDav->hide();
        m_grpQuelvo->hide();
        m_pnMesa->hide();
        m_modeloAbertas->setHorizontalHeaderLabels({QStringLiteral(" Cód. Cli."), QStringLiteral(" Kit "),
                                                    QStringLiteral("Nome"), QStringLiteral("Data"),
                                                    QStringLiteral("Valor"), QStringLiteral("Tipo")});
        m_tmAlertaKit->start();
        m_edNomeKit->setFocus();
        return;
    }
    if (sTipo == QLatin1String("C")) {
        m_grpDav->hide();
        m_grpQuelvo->show();
        m_btVincular->setVisible(m_config.GerenciaComanda);
        mostraPaineis({esc, obs, peso, QString(), QStringLiteral("[F7 Edita Quelvo ]"), QStringLiteral("[F9 Novo]"),
                       QString(), QString(), QString(), QStringLiteral("[F12 Mesa] ")});
        m_pnAbertas->setTitle(QStringLiteral("Comandas Abertas"));
        m_editComanda->setFocus();
    } else if (sTipo == QLatin1String("P")) {
        mostraPaineis({esc, obs, peso, QString(), QStringLiteral("[F7 Edita Pré Venda ]"), QStringLiteral("[F9 Novo ]"),
                       QString(), QString(), reabre, QString()});
        m_grpDav->setTitle(QStringLiteral("Pre Venda"));
        colunaNumero = QStringLiteral("Pre Venda");
        m_pnAbertas->setTitle(QStringLiteral("Pre Vendas"));
        // Both groups stay: the customer group generates the number, the
        // comanda group shows it.
        m_grpQuelvo->show();
        m_grpDav->show();
        m_btVincular->hide();
        m_cbTipo->setFocus();
    } else if (sTipo == QLatin1String("D")) {
        m_pnMesa->hide();
        m_pnAbertas->setTitle(QStringLiteral("Orçamentos Abertos"));
        colunaNumero = QStringLiteral("Orçamento");
        mostraPaineis({esc, obs, peso, QStringLiteral("[F3 = Localizar Orçamento]"),
                       QStringLiteral("[F5 = Identifica Vendedor]"), QStringLiteral("[F9 Novo]"), QString(), QString(),
                       reabre, QString()});
        m_grpDav->setTitle(QStringLiteral("Orçamento"));
        m_grpDav->show();
        m_grpQuelvo->hide();
        m_lbEstoque->setVisible(m_config.MostraEstoq);
        m_edEstoque->setVisible(m_config.MostraEstoq);
        m_lbEstoque->setText(m_config.MostraEstoq && m_config.MostraPreco ? QStringLiteral("Est. Loja")
                                                                           : QStringLiteral("Estoque Loja"));
        m_lbPreco->setVisible(m_config.MostraPreco);
        m_edPreco->setVisible(m_config.MostraPreco);
        if (m_config.ModoSenhaCliente) {
            m_grpPeriodo->show();
            m_edInicial->setDate(m_relogio().date());
            m_edFinal->setDate(m_relogio().date());
            m_gradeAbertas->setColumnHidden(ColCodCli, false);
            m_cbTipo->setEnabled(false);
            m_edDocumento->setReadOnly(true);
            m_edContato->setReadOnly(true);
            m_edTelefone->setReadOnly(true);
            ComandasAbertas();
        } else {
            m_grpPeriodo->hide();
            m_gradeAbertas->setColumnHidden(ColCodCli, true);
        }
        m_edCliente->setFocus();
    }
    if (cond) {
        m_lbCliente->setText(QStringLiteral("Morador"));
        m_pnAbertas->setTitle(QStringLiteral("Lançamentos Abertos"));
        m_grpDav->setTitle(QStringLiteral("Lançamento"));
        colunaNumero = QStringLiteral("Lançamento");
        m_modeloAbertas->setHeaderData(ColCodCli, Qt::Horizontal, QStringLiteral("Morador"));
    }
    m_modeloAbertas->setHeaderData(ColCartao, Qt::Horizontal, colunaNumero);
}

QString TfrmAtendimento::numeroFormatado(int n) const { return QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')); }

void TfrmAtendimento::focoDocumento()
{
    if (modoKit())
        m_edNomeKit->setFocus();
    else if (m_grpDav->isVisibleTo(this) && m_tipo != QLatin1String("C"))
        m_edCliente->setFocus();
    else
        m_editComanda->setFocus();
}

void TfrmAtendimento::InicializaComanda()
{
    if (m_bCmd)
        return;
    m_bCmd = true;
    struct Saida
    {
        TfrmAtendimento *f;
        ~Saida()
        {
            f->m_bCmd = false;
            f->m_btCondicao->show();
            f->m_btCondicao->raise();
        }
    } saida{this};

    using A = LancamentoComanda::Abertura;
    A a = A::SemNumero;
    try {
        a = m_lanc.InicializaComanda(m_editComanda->text(), m_numeroDoPrograma ? LancamentoComanda::Origem::Programa
                                                                                : LancamentoComanda::Origem::Digitado);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_ultimoAberto = m_lanc.campoNumero();
    m_numeroValido = a == A::Aberta || a == A::Nova;
    switch (a) {
    case A::SemNumero:
        return;
    case A::ForaDoIntervalo:
        m_editComanda->setText(m_lanc.numeroDigitado());
        m_modeloItens->removeRows(0, m_modeloItens->rowCount());
        m_itens.clear();
        m_lbTotal->clear();
        foca(m_editComanda);
        return;
    case A::Bloqueada:
        limpaProduto();
        LimpaTela();
        return;
    case A::Aberta:
    case A::Nova:
        break;
    }
    m_editComanda->setText(m_lanc.campoNumero());
    m_numeroDoPrograma = true; // the normalised number opens again as it is
    mostraItens();
    mostraTotal();
    const auto &cab = m_lanc.cabecalho();
    if (cab) {
        m_lbNumComanda->setText(numeroFormatado(cab->numComanda));
        m_dbMesa->setText(cab->mesa ? QString::number(*cab->mesa) : QString());
        if (cab->mesa) {
            m_edMesa->setText(QString::number(*cab->mesa));
            m_edNumOcupante->setText(cab->ocupantes ? QString::number(*cab->ocupantes) : QString());
        }
    } else {
        m_dbMesa->clear();
    }
    if (m_config.sCartaoMesa && m_tipo == QLatin1String("C")) {
        m_mesa.reset();
        m_ocupantes.reset();
        m_pnMesa->show();
        foca(m_edMesa);
    } else {
        m_pnMesa->hide();
        foca(m_edProduto);
    }
}

void TfrmAtendimento::mostraItens()
{
    const auto &cab = m_lanc.cabecalho();
    QList<LinhaItem> itens;
    try {
        itens = m_lanc.ShowItems(cab ? cab->documento : 0);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    mostraItens(itens);
}

void TfrmAtendimento::mostraItens(const QList<LinhaItem> &itens)
{
    m_itens = itens;
    const QChar sep = m_locale.decimalPoint().at(0);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    m_modeloItens->removeRows(0, m_modeloItens->rowCount());
    for (const LinhaItem &i : std::as_const(m_itens)) {
        QList<QStandardItem *> linha{celula(QString::number(i.codProd), direita),
                                     celula(i.descricao),
                                     celula(textoQuantidade(i.qtde, sep), direita),
                                     celula(i.preco.texto(2, sep), direita),
                                     celula(i.total.texto(2, sep), direita),
                                     celula(i.cancelado),
                                     celula(i.codVend > 0 ? QString::number(i.codVend) : QString(), direita),
                                     celula(i.stsImpItens)};
        QColor cor;
        if (i.stsImpItens == QLatin1String("T"))
            cor = QColor(0, 0x6A, 0);
        else if (i.stsImpItens == QLatin1String("F") && i.cancelado == QLatin1String("T"))
            cor = Qt::red;
        if (cor.isValid())
            for (QStandardItem *c : linha)
                c->setForeground(cor);
        m_modeloItens->appendRow(linha);
    }
    ajustaColunas(m_grade, ColDescricao);
    if (!m_itens.isEmpty())
        m_grade->selectRow(0);
    mostraObservacao();
}

void TfrmAtendimento::mostraObservacao()
{
    const auto item = itemSelecionado();
    m_dbObs->setText(item ? item->obs : QString());
}

std::optional<LinhaItem> TfrmAtendimento::itemSelecionado() const
{
    const QModelIndex i = m_grade->currentIndex();
    if (!i.isValid() || i.row() >= m_itens.size())
        return std::nullopt;
    return m_itens.at(i.row());
}

PeriodoAbertas TfrmAtendimento::periodoAbertas() const
{
    return {m_edInicial->date(), m_edFinal->date(), m_config.MostrarPedidoDelivery};
}

void TfrmAtendimento::mostraTotal()
{
    if (m_lanc.campoNumero().isEmpty()) {
        m_lbTotal->clear();
        return;
    }
    try {
        mostraTotal(m_lanc.SomaTotal());
    } catch (const Error &e) {
        m_lbTotal->clear();
        MensagemErro(e.message());
    }
}

void TfrmAtendimento::mostraTotal(const Valor &total)
{
    if (m_lanc.campoNumero().isEmpty())
        m_lbTotal->clear();
    else
        m_lbTotal->setText(total.texto(2, m_locale.decimalPoint().at(0)));
}

void TfrmAtendimento::ComandasAbertas()
{
    try {
        const QList<ComandaAberta> todas =
            m_lanc.ComandasAbertas(m_edInicial->date(), m_edFinal->date(), m_config.MostrarPedidoDelivery);
        m_abertas.clear();
        for (const ComandaAberta &c : todas)
            if (c.tipoDoc == m_tipo || (modoKit() && (c.tipoDoc == QLatin1String("K") || c.tipoDoc == QLatin1String("T"))))
                m_abertas << c;
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_modeloAbertas->removeRows(0, m_modeloAbertas->rowCount());
    for (const ComandaAberta &c : std::as_const(m_abertas))
        m_modeloAbertas->appendRow(linhaAberta(c));
    // Each column as wide as its caption or its texts, whichever is wider.
    ajustaColunas(m_gradeAbertas, -1);
    selecionaAberta();
}

// After an item only its comanda changed: its row is read alone and put in
// place (number order, newest first), so the cost of the list does not grow
// with the number of open comandas.
void TfrmAtendimento::AtualizaComandaAberta(int numero)
{
    std::optional<ComandaAberta> c;
    try {
        c = m_lanc.ComandaAbertaDe(numero, periodoAbertas());
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    poeAberta(numero, c);
}

void TfrmAtendimento::poeAberta(int numero, const std::optional<ComandaAberta> &c)
{
    int linha = 0;
    while (linha < m_abertas.size() && m_abertas.at(linha).numComanda > numero)
        ++linha;
    const bool existe = linha < m_abertas.size() && m_abertas.at(linha).numComanda == numero;
    if (existe && c) {
        m_abertas[linha] = *c;
        const QList<QStandardItem *> celulas = linhaAberta(*c);
        for (int col = 0; col < celulas.size(); ++col)
            m_modeloAbertas->setItem(linha, col, celulas.at(col));
    } else if (existe) {
        m_abertas.removeAt(linha);
        m_modeloAbertas->removeRow(linha);
    } else if (c) {
        m_abertas.insert(linha, *c);
        m_modeloAbertas->insertRow(linha, linhaAberta(*c));
    }
    ajustaColunas(m_gradeAbertas, -1);
    selecionaAberta();
}

QList<QStandardItem *> TfrmAtendimento::linhaAberta(const ComandaAberta &c) const
{
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    if (modoKit())
        return {celula(QString::number(c.codCli), direita), celula(QString::number(c.numComanda), direita),
                celula(c.contato), celula(dataBr(c.data)), celula(c.total.texto(2, m_locale.decimalPoint().at(0)), direita),
                celula(c.tipoKit, Qt::AlignCenter)};
    return {celula(QString::number(c.codCli), direita), celula(QString::number(c.numComanda), direita),
            celula(dataBr(c.data)), celula(hora(c.hora)), celula(hora(c.horaFinal)), celula(c.status)};
}

void TfrmAtendimento::selecionaAberta()
{
    for (int r = 0; r < m_abertas.size(); ++r)
        if (QString::number(m_abertas.at(r).numComanda) == m_lanc.campoNumero()) {
            m_gradeAbertas->selectRow(r);
            return;
        }
}

void TfrmAtendimento::pegaDaLista(int linha)
{
    if (linha < 0 || linha >= m_abertas.size())
        return;
    const ComandaAberta c = m_abertas.at(linha);
    m_lanc.setStatusItem(QStringLiteral("I"));
    m_editComanda->setText(QString::number(c.numComanda));
    m_numeroDoPrograma = true;
    const bool juridica = c.cnpjCpf.size() >= 12;
    m_cbTipo->setCurrentIndex(juridica ? 1 : 0);
    m_edCliente->setText(c.codCli ? QString::number(c.codCli) : QString());
    m_edDocumento->setText(c.cnpjCpf);
    m_edContato->setText(c.contato);
    m_edTelefone->setText(LancamentoComanda::TelefoneFormatado(c.telefone));
    m_lbNumComanda->setText(numeroFormatado(c.numComanda));
    if (c.dataEntrega.isValid())
        m_edDataEntrega->setDate(c.dataEntrega.date());
    if (c.tipoDoc == QLatin1String("K") || c.tipoDoc == QLatin1String("T")) {
        m_edNomeKit->setText(c.contato);
        trocaTipo(c.tipoDoc);
        m_cbTipoKit->setCurrentIndex(c.tipoDoc == QLatin1String("T") ? 0 : 1);
        m_lblNumeroKit->setText(NumeroKit(c.numComanda));
    }
    InicializaComanda();
    m_pnMesa->hide();
}

// The quote chosen in the search opens by its number: through its row of
// the open list when it is there, else straight from its header.
void TfrmAtendimento::abreOrcamento(int numero)
{
    m_pnLocaliza->hide();
    for (int r = 0; r < m_abertas.size(); ++r)
        if (m_abertas.at(r).numComanda == numero && m_abertas.at(r).tipoDoc == m_tipo) {
            m_gradeAbertas->selectRow(r);
            pegaDaLista(r);
            m_lbNumComanda->setText(QStringLiteral("%1").arg(numero, 10, 10, QLatin1Char('0')));
            return;
        }
    m_lanc.setStatusItem(QStringLiteral("I"));
    m_editComanda->setText(QString::number(numero));
    m_numeroDoPrograma = true;
    InicializaComanda();
    if (const auto &cab = m_lanc.cabecalho()) {
        m_cbTipo->setCurrentIndex(cab->cnpjCpf.size() >= 12 ? 1 : 0);
        m_edCliente->setText(cab->codCli ? QString::number(cab->codCli) : QString());
        m_edDocumento->setText(cab->cnpjCpf);
        m_edContato->setText(cab->contato);
        m_edTelefone->setText(LancamentoComanda::TelefoneFormatado(cab->telefone));
        const QDateTime entrega = cab->dataEntrega.isValid() ? cab->dataEntrega : cab->data;
        if (entrega.isValid())
            m_edDataEntrega->setDate(entrega.date());
    }
    m_lbNumComanda->setText(QStringLiteral("%1").arg(numero, 10, 10, QLatin1Char('0')));
    m_pnMesa->hide();
}

void TfrmAtendimento::carregaCondicoes()
{
    m_cbCondicao->clear();
    try {
        for (const CondicaoPreco &c : m_lanc.CondicoesPreco())
            m_cbCondicao->addItem(c.descricao, c.codigo);
    } catch (const Error &) {
        // The box stays empty; nothing else depends on it.
    }
}

void TfrmAtendimento::condicaoPreco()
{
    const auto &cab = m_lanc.cabecalho();
    if (!cab || cab->documento <= 0) {
        Mensagem(QStringLiteral("Adicione primeiro um item à comanda."));
        return;
    }
    int func = 0;
    if (!IdentificaFuncionario(DM(), CODLOJA(), m_geral, QStringLiteral("Atribuir Condição de Preço"), true,
                               QStringLiteral("CHK_DESCONTOS"), &func))
        return;
    const int atual = cab->codCondicaoPreco ? m_cbCondicao->findData(*cab->codCondicaoPreco) : -1;
    m_cbCondicao->setCurrentIndex(atual);
    m_btCondicao->hide();
}

void TfrmAtendimento::escolheCondicao(int indice)
{
    if (indice < 0 || m_btCondicao->isVisible())
        return;
    try {
        m_lanc.GravaCondicaoPreco(m_cbCondicao->itemData(indice).toInt());
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    m_edProduto->setFocus();
}

void TfrmAtendimento::MostraFunc(int cdFunc)
{
    m_lblFunc->clear();
    QString texto;
    try {
        texto = m_lanc.NomeFuncionario(cdFunc);
    } catch (const Error &) {
        return;
    }
    if (const auto &cab = m_lanc.cabecalho()) {
        const QDateTime data = cab->dataEntrega.isValid() ? cab->dataEntrega : cab->data;
        texto += QStringLiteral("  ") + dataBr(data) + QLatin1Char(' ') + hora(cab->horaFinal);
    }
    m_lblFunc->setText(texto);
}

void TfrmAtendimento::limpaProduto()
{
    m_edProduto->clear();
    limpaDadosProduto();
}

// What the loaded product put on the line, the typed code kept.
void TfrmAtendimento::limpaDadosProduto()
{
    m_cons.fecha();
    m_edDescricao->clear();
    m_edUnidade->clear();
    m_edEstoque->clear();
    m_edQuant->clear();
    m_edPreco->clear();
}

// The document leaves the screen: the recording core forgets its number with
// the field, and nothing of it stays shown or acted on.
void TfrmAtendimento::limpaDocumento()
{
    m_lanc.LimpaTela();
    m_editComanda->clear();
    m_numeroDoPrograma = false;
    m_lbTotal->clear();
    m_itens.clear();
    m_modeloItens->removeRows(0, m_modeloItens->rowCount());
    m_dbObs->clear();
    m_dbMesa->clear();
    m_lblFunc->clear();
    m_lbNumComanda->setText(QStringLiteral("000000000"));
    m_ultimoAberto.clear();
    m_numeroValido = false;
    m_btCondicao->show();
    m_btCondicao->raise();
}

void TfrmAtendimento::LimpaTela()
{
    limpaDocumento();
    limpaProduto();
    if (modoKit()) {
        m_edNomeKit->clear();
        m_lblNumeroKit->setText(QStringLiteral("000000"));
        m_cbTipoKit->setCurrentIndex(0);
        m_edNomeKit->setFocus();
    } else if (m_tipo == QLatin1String("C")) {
        m_editComanda->setFocus();
    } else {
        m_edCliente->clear();
        limpaDadosCliente();
        m_edCliente->setFocus();
    }
}

void TfrmAtendimento::limpaDadosCliente()
{
    m_edDocumento->clear();
    m_edTelefone->clear();
    m_edContato->clear();
    m_edDataEntrega->setDate(m_relogio().date());
}

DadosCliente TfrmAtendimento::dadosCliente() const
{
    DadosCliente d;
    if (modoKit())
        d.contato = m_edNomeKit->text().trimmed();
    if (m_tipo == QLatin1String("C") || modoKit())
        return d;
    d.codCli = m_edCliente->text().trimmed();
    d.juridica = m_cbTipo->currentIndex() == 1;
    d.cnpjCpf = DocumentoSemPontuacao(m_edDocumento->text().remove(QLatin1Char('_')));
    d.contato = m_edContato->text();
    d.telefone = m_edTelefone->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
    d.dataEntrega = m_edDataEntrega->date();
    return d;
}

// ---- Keyboard -----------------------------------------------------------------

int TfrmAtendimento::NumeroAbertaAtual() const
{
    const QModelIndex atual = m_gradeAbertas ? m_gradeAbertas->currentIndex() : QModelIndex();
    return atual.isValid() && atual.row() < m_abertas.size() ? m_abertas.at(atual.row()).numComanda : 0;
}

bool TfrmAtendimento::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == m_editComanda && evento->type() == QEvent::FocusOut) {
        // Leaving the number field opens what it holds, once.
        if (!m_bCmd && m_editComanda->text() != m_ultimoAberto && !m_editComanda->text().isEmpty())
            QTimer::singleShot(0, this, [this] {
                if (m_editComanda->text() != m_ultimoAberto)
                    InicializaComanda();
            });
        return false;
    }
    if (alvo == m_edProduto && evento->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason) {
        // Leaving the product field for another box weighs the product.
        QTimer::singleShot(0, this, [this] { BuscaPeso(); });
        return false;
    }
    if (!alvo->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(alvo);
    const bool minha = w == this || isAncestorOf(w);
    if (minha && evento->type() == QEvent::MouseButtonPress)
        m_ultimaAtividade = m_relogio();
    if (minha && evento->type() == QEvent::FocusIn) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The box takes the focus first, then its text is made ready to
            // be typed over.
            static_cast<QObject *>(e)->event(evento);
            entraNoCampo(e, static_cast<QFocusEvent *>(evento)->reason());
            return true;
        }
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(evento);
    if (minha)
        m_ultimaAtividade = m_relogio();
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        // Another order screen handles the keys of its own fields.
        if (!minha && qobject_cast<TfrmAtendimento *>(w->window()))
            return false;
        if (minha && w == m_edProduto && m_edProduto->text().isEmpty() && m_modeloItens->rowCount() > 0)
            m_grade->setFocus();
        return true;
    }
    if (!minha)
        return false;
    if (m_pnLocaliza->isAncestorOf(w) && m_pnLocaliza->tecla(w, k))
        return true;
    if (m_pnPesquisaCliente->isAncestorOf(w))
        return m_pnPesquisaCliente->tecla(w, k);
    if (m_pnLocalizaKit->isAncestorOf(w))
        return m_pnLocalizaKit->tecla(w, k);
    return tecla(w, k);
}

// Entering an edit box by the keyboard or by the program selects its whole
// text, so that what is typed replaces it; a masked box puts the cursor on
// its first empty position. A click places the cursor where it was clicked.
void TfrmAtendimento::entraNoCampo(QLineEdit *e, Qt::FocusReason razao)
{
    if (razao == Qt::MouseFocusReason || razao == Qt::PopupFocusReason || razao == Qt::ActiveWindowFocusReason)
        return;
    if (e->inputMask().isEmpty()) {
        e->selectAll();
        return;
    }
    const int vazio = e->displayText().indexOf(QLatin1Char('_'));
    if (vazio < 0)
        e->selectAll();
    else
        e->setCursorPosition(vazio);
}

void TfrmAtendimento::foca(QWidget *w)
{
    w->setFocus();
    // Already focused: no focus event comes, the text is selected here.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        entraNoCampo(e, Qt::OtherFocusReason);
}

bool TfrmAtendimento::tecla(QWidget *alvo, QKeyEvent *k)
{
    if (alvo == m_edCliente)
        clienteTecla(k);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return false;
    switch (k->key()) {
    case Qt::Key_F3:
        if (m_tipo == QLatin1String("D") && LocalizaOrcamento)
            LocalizaOrcamento(*this);
        return true;
    case Qt::Key_F5:
        identificaAtendente();
        return true;
    case Qt::Key_F6:
        if (modoKit())
            imprimeKit();
        return true;
    case Qt::Key_F7:
        if (GerenciaComandas)
            GerenciaComandas(*this);
        return true;
    case Qt::Key_F8:
        if (m_tipo == QLatin1String("D") && ImprimeOrcamento)
            ImprimeOrcamento(*this);
        else if (modoKit())
            PesquisaKit();
        return true;
    case Qt::Key_F10:
        if (modoKit()) {
            raise();
            activateWindow();
        }
        return true;
    case Qt::Key_F9:
        LimpaTela();
        return true;
    case Qt::Key_F11:
        reabreComanda();
        return true;
    case Qt::Key_F12:
        mesaIdentifica();
        return true;
    case Qt::Key_Escape:
        escape(alvo);
        return true;
    default:
        break;
    }
    // The kit type is chosen with the arrow keys only.
    if (alvo == m_cbTipoKit && !k->text().isEmpty() && k->text().at(0).isLetterOrNumber())
        return true;
    if (TeclaEnter(k)) {
        if (alvo == m_edNomeKit) {
            kitNomeEnter();
            return true;
        }
        if (alvo == m_cbTipoKit) {
            kitTipoEnter();
            return true;
        }
        if (alvo == m_edtRenomeia) {
            fechaRenomeia(true);
            return true;
        }
        if (alvo == m_editComanda) {
            InicializaComanda();
            return true;
        }
        if (alvo == m_edProduto) {
            produtoEnter();
            return true;
        }
        if (alvo == m_edQuant) {
            quantidadeEnter();
            return true;
        }
        if (alvo == m_grade) {
            observacaoItem();
            return true;
        }
        if (alvo == m_edCliente) {
            clienteEnter();
            return true;
        }
        if (alvo == m_edTelefone && m_config.ImpColunas) {
            m_edDataEntrega->setFocus();
            return true;
        }
        if (alvo == m_edTelefone || alvo == m_edDataEntrega) {
            if (m_lanc.campoNumero().isEmpty())
                geraNumero();
            foca(m_edProduto);
            return true;
        }
        if (alvo == m_edPreco) {
            precoEnter();
            return true;
        }
        if (alvo == m_edMesa) {
            foca(m_edNumOcupante);
            return true;
        }
        if (alvo == m_edNumOcupante) {
            m_btGravarMesa->setFocus();
            return true;
        }
        if (alvo == m_btGravarMesa) {
            mesaGrava();
            return true;
        }
        if (alvo == m_edFinal) {
            ComandasAbertas();
            return true;
        }
        return false;
    }
    if (alvo == m_edQuant && !k->text().isEmpty()) {
        const QChar c = k->text().at(0);
        if (c == QLatin1Char('*')) {
            if (m_cons.produto() && !m_cons.produto()->porPeca())
                BuscaPeso();
            return true;
        }
        if (c.isPrint() && m_cons.produto() && !m_cons.AceitaTeclaQuantidade(c))
            return true;
    }
    return false;
}

void TfrmAtendimento::escape(QWidget *alvo)
{
    const bool c = m_tipo == QLatin1String("C");
    const bool p = m_tipo == QLatin1String("P");
    if (alvo == m_edProduto) {
        if (!saiDoDocumento())
            m_edProduto->setFocus();
        return;
    }
    if (alvo == m_grade) {
        m_edProduto->setFocus();
        return;
    }
    if (alvo == m_edtRenomeia) {
        fechaRenomeia(false);
        return;
    }
    if (alvo == m_edQuant) {
        if (modoKit())
            LimpaTela();
        else if (c || p)
            m_editComanda->setFocus();
        else
            m_edCliente->setFocus();
        return;
    }
    if (alvo == m_edMesa || alvo == m_edNumOcupante) {
        mesaSai();
        return;
    }
    close();
}

// Esc in the product field: in C and P the new items print first (with
// [ATENDIMENTO] Imprime) and the number field waits for the next number; a
// quote is cleared. False when a ticket failed: the document stays on
// screen, and the next try prints what is still unprinted.
bool TfrmAtendimento::saiDoDocumento()
{
    if (!imprimeAoSair())
        return false;
    const bool comNumero = m_tipo == QLatin1String("C") || m_tipo == QLatin1String("P");
    if (comNumero) {
        limpaDocumento();
        m_editComanda->setFocus();
    } else if (documentoNaTela() || modoKit()) {
        LimpaTela();
    } else {
        m_edCliente->setFocus();
    }
    limpaProduto();
    return true;
}

bool TfrmAtendimento::documentoNaTela() const { return m_lanc.cabecalho() && !m_itens.isEmpty(); }

// Leaving a comanda or pre-sale prints its new items first (with
// [ATENDIMENTO] Imprime); false when a ticket failed.
bool TfrmAtendimento::imprimeAoSair()
{
    const bool comNumero = m_tipo == QLatin1String("C") || m_tipo == QLatin1String("P");
    if (!documentoNaTela() || !comNumero || !m_config.sImprime || !ImprimeQuelvo)
        return true;
    return ImprimeQuelvo(*this);
}

void TfrmAtendimento::tmRefreshTimer()
{
    if (m_config.TempoRefreshComandaMinutos <= 0)
        return;
    // Never under a box or dialog, nor while the attendant is working; a
    // document left on an idle screen is left as Esc leaves it.
    const bool ocioso = !QApplication::activeModalWidget() &&
                        m_ultimaAtividade.secsTo(m_relogio()) >= qint64(m_config.TempoRefreshComandaMinutos) * 60;
    if (ocioso && imprimeAoSair())
        LimpaTela();
    ComandasAbertas();
}

// ---- Product line -------------------------------------------------------------

bool TfrmAtendimento::quantidadeVazia() const
{
    const auto q = m_cons.leQuantidade(m_edQuant->text());
    return !q || *q <= Valor();
}

void TfrmAtendimento::aplicaQuantidadePadrao()
{
    if (const auto padrao = m_cons.QuantidadePadrao())
        m_edQuant->setText(*padrao);
    if (!m_edQuant->text().isEmpty())
        m_edQuant->selectAll();
}

void TfrmAtendimento::produtoEnter()
{
    const QString texto = m_edProduto->text().trimmed();
    if (texto.isEmpty())
        return;
    const int codCli = m_lanc.ClientePreco(dadosCliente());
    bool achou = false;
    try {
        if (texto == QLatin1String("0")) {
            TFrmPesquisaProd pesquisa(DM(), this, m_relogio().date());
            pesquisa.exec();
            if (pesquisa.CodProd().isEmpty()) {
                m_edProduto->setFocus();
                return;
            }
            m_edProduto->setText(pesquisa.CodProd());
            achou = m_cons.BuscaProduto(pesquisa.CodProd(), codCli);
        } else {
            achou = m_cons.ProdutoDigitado(texto, codCli);
        }
    } catch (const Error &e) {
        MensagemErro(e.message());
        achou = false;
    }
    const auto &prod = m_cons.produto();
    m_edDescricao->setText(achou && prod ? prod->descricao : QString());
    m_edUnidade->setText(achou && prod ? prod->unidade : QString());
    m_edEstoque->setText(achou && prod ? prod->estoque.texto(3, m_locale.decimalPoint().at(0)) : QString());
    m_edQuant->setText(m_cons.quantidadeCodigo() ? m_cons.quantidadeCodigo()->texto(3, m_locale.decimalPoint().at(0))
                                                 : QString());
    if (!achou) {
        foca(m_edProduto);
        return;
    }
    m_edProduto->setText(m_cons.campoProduto());
    const bool precoManual = m_tipo == QLatin1String("D") && m_config.MostraPreco;
    const QChar sep = m_locale.decimalPoint().at(0);
    if (texto == QLatin1String("0")) {
        if (precoManual) {
            m_edPreco->setText(m_cons.ConsultaPrecoProduto(codCli).texto(2, sep));
            foca(m_edPreco);
        } else {
            foca(m_edQuant);
            BuscaPeso();
        }
        return;
    }
    // The product field is left: the scale weighs the product first (a
    // barcode is then recorded with the weight).
    BuscaPeso();
    if (!m_cons.produto())
        return;
    if (texto.size() >= 8) {
        if (precoManual) {
            m_edPreco->clear();
            foca(m_edPreco);
            return;
        }
        if (quantidadeVazia())
            aplicaQuantidadePadrao();
        gravaItem();
        return;
    }
    foca(m_edQuant);
    if (quantidadeVazia()) {
        if (precoManual) {
            m_edPreco->setText(m_cons.ConsultaPrecoProduto(codCli).texto(2, sep));
            foca(m_edPreco);
        } else {
            aplicaQuantidadePadrao();
        }
    }
}

// The price of a quote item, typed (mode D with [ORÇAMENTO] MostrarPreco);
// empty, its message shown, when it is not a positive number.
std::optional<Valor> TfrmAtendimento::precoDigitado()
{
    const auto preco = Valor::deTexto(m_edPreco->text().trimmed(), m_locale.decimalPoint().at(0));
    if (preco && *preco > Valor())
        return preco;
    MensagemAtencao(QStringLiteral("Produto Deve Possuir um Preço Maior Que Zero"));
    foca(m_edPreco);
    return std::nullopt;
}

void TfrmAtendimento::precoEnter()
{
    if (!m_cons.produto()) {
        foca(m_edProduto);
        return;
    }
    if (!precoDigitado())
        return;
    if (quantidadeVazia())
        aplicaQuantidadePadrao();
    foca(m_edQuant);
}

// The scale's weight into the quantity (see BalancaAtendimento::BuscaPeso).
void TfrmAtendimento::BuscaPeso()
{
    if (m_lendoBalanca)
        return;
    m_lendoBalanca = true;
    const Valor quantidade = m_cons.leQuantidade(m_edQuant->text()).value_or(Valor());
    const BalancaAtendimento::Resultado r = m_balanca.BuscaPeso(m_config, m_cons.produto(), quantidade);
    m_lendoBalanca = false;
    switch (r.acao) {
    case BalancaAtendimento::Resultado::Acao::Peso:
        m_edQuant->setText(r.peso.texto(3, m_locale.decimalPoint().at(0)));
        break;
    case BalancaAtendimento::Resultado::Acao::ProdutoFechado:
        limpaDadosProduto();
        return;
    case BalancaAtendimento::Resultado::Acao::Nenhuma:
        break;
    }
    if (r.focaQuantidade)
        foca(m_edQuant);
}

void TfrmAtendimento::quantidadeEnter()
{
    if (!m_cons.produto()) {
        m_edProduto->setFocus();
        return;
    }
    if (m_cons.VerificaQuantidade(m_edQuant->text())) {
        foca(m_edQuant);
        return;
    }
    gravaItem();
}

void TfrmAtendimento::gravaItem()
{
    // A number the screen refused (range, blocked) takes no item: it is
    // checked again, with its message, until it is corrected.
    if (!m_numeroValido && !m_editComanda->text().trimmed().isEmpty()) {
        InicializaComanda();
        if (!m_numeroValido)
            return;
    }
    EntradaItem e;
    e.quantidade = m_edQuant->text();
    if (m_edPreco->isVisibleTo(this)) {
        // The typed price is the item's; one that is not a positive number
        // records nothing.
        e.precoManual = precoDigitado();
        if (!e.precoManual)
            return;
    }
    e.cliente = dadosCliente();
    e.mesa = m_mesa;
    e.ocupantes = m_ocupantes;
    e.tela = periodoAbertas();

    using S = ItemGravado::Situacao;
    const int documentoAntes = m_lanc.cabecalho() ? m_lanc.cabecalho()->documento : 0;
    const ItemGravado r = m_lanc.InsereComanda(m_cons, e);
    switch (r.situacao) {
    case S::SemNumero:
        focoDocumento();
        return;
    case S::QuantidadeInvalida:
    case S::EstoqueInsuficiente:
        foca(m_edQuant);
        return;
    case S::Bloqueada:
        LimpaTela();
        return;
    case S::DocumentoInvalido:
        m_edDocumento->setFocus();
        return;
    case S::ContatoInvalido:
        m_edContato->setFocus();
        return;
    case S::SemEstoque:
    case S::EmFechamento:
    case S::Erro:
        m_edProduto->setFocus();
        return;
    case S::Gravado:
    case S::SemAtendente:
    case S::SemCliente:
        break;
    }
    // An item on a header already open changed only its final hour, which
    // the recording keeps; a new header, or an item taken back, is read again.
    if (!r.gravado() || r.documento != documentoAntes) {
        try {
            m_lanc.AbreCabecalho();
        } catch (const Error &err) {
            MensagemErro(err.message());
        }
    }
    // Grid, total and the comanda's open-list row, read together.
    const int numero = r.numComanda > 0 ? r.numComanda : m_lanc.numero();
    const auto &cab = m_lanc.cabecalho();
    TelaComanda tela;
    bool lida = r.tela.has_value();
    if (lida) {
        tela = *r.tela;
    } else {
        try {
            tela = m_lanc.LeTela(cab ? cab->documento : 0, numero, periodoAbertas());
            lida = true;
        } catch (const Error &err) {
            MensagemErro(err.message());
        }
    }
    mostraItens(tela.itens);
    for (int i = 0; i < m_itens.size(); ++i)
        if (m_itens.at(i).autonum == r.autonum)
            m_grade->selectRow(i);
    mostraTotal(tela.total);
    if (!lida)
        m_lbTotal->clear();
    if (r.numComanda > 0) {
        m_lbNumComanda->setText(numeroFormatado(r.numComanda));
        if (modoKit())
            m_lblNumeroKit->setText(NumeroKit(r.numComanda));
    }
    if (lida)
        poeAberta(numero, tela.aberta);
    limpaProduto();
    m_edProduto->setFocus();
}

// ---- Item grid ------------------------------------------------------------------

void TfrmAtendimento::observacaoItem()
{
    const auto item = itemSelecionado();
    if (!item || !PedeObservacao)
        return;
    const std::optional<QString> texto = PedeObservacao(*item);
    bool ok = false;
    try {
        ok = m_lanc.GravaObservacao(item->autonum, texto);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    if (ok) {
        const int linha = m_grade->currentIndex().row();
        mostraItens();
        if (linha >= 0 && linha < m_itens.size())
            m_grade->selectRow(linha);
        mostraObservacao();
    }
    m_edProduto->setFocus();
}

void TfrmAtendimento::identificaAtendente()
{
    const auto item = itemSelecionado();
    if (!item)
        return;
    const int linha = m_grade->currentIndex().row();
    try {
        m_lanc.InsereAtendente(*item);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    mostraItens();
    mostraTotal();
    // The item keeps its place; the label shows its attendant as stored.
    if (linha >= 0 && linha < m_itens.size())
        m_grade->selectRow(linha);
    foca(m_edProduto);
    const auto atual = itemSelecionado();
    MostraFunc(atual ? atual->codVend : 0);
}

void TfrmAtendimento::reabreComanda()
{
    if (!documentoNaTela() || !m_config.BloquearItemMesaFechada) {
        m_edProduto->setFocus();
        return;
    }
    try {
        m_lanc.ReabreComanda([this] {
            int func = 0;
            return IdentificaFuncionario(DM(), CODLOJA(), m_geral, QStringLiteral("Autorizar Reabertura Comanda"),
                                         true, QStringLiteral("CHK_SANGRIAS"), &func);
        });
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    m_edProduto->setFocus();
}

// ---- Table --------------------------------------------------------------------

void TfrmAtendimento::mesaIdentifica()
{
    if (!m_lanc.cabecalho() || m_lanc.cabecalho()->documento <= 0)
        return;
    m_pnMesa->show();
    m_edMesa->setFocus();
    m_edMesa->selectAll();
}

void TfrmAtendimento::mesaGrava()
{
    const int mesa = m_edMesa->text().toInt();
    const int ocupantes = m_edNumOcupante->text().toInt();
    m_mesa = mesa ? std::optional<int>(mesa) : std::nullopt;
    m_ocupantes = ocupantes ? std::optional<int>(ocupantes) : std::nullopt;
    if (m_config.sCartaoMesa) {
        m_lanc.InsereMesa(m_mesa, m_ocupantes);
        if (m_mesa)
            m_dbMesa->setText(QString::number(*m_mesa));
    }
    mesaSai();
}

void TfrmAtendimento::mesaSai()
{
    m_pnMesa->hide();
    m_edMesa->clear();
    m_edNumOcupante->clear();
    m_edProduto->setFocus();
}

// ---- Generated numbers ------------------------------------------------------------

void TfrmAtendimento::geraNumero()
{
    int numero = 0;
    try {
        numero = m_lanc.MaxNumComandaDav();
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_editComanda->setText(QString::number(numero));
    m_numeroDoPrograma = true;
    m_lbNumComanda->setText(numeroFormatado(numero));
    using A = LancamentoComanda::Abertura;
    A a = A::SemNumero;
    try {
        a = m_lanc.AbreNumeroGerado(numero);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_ultimoAberto = m_lanc.campoNumero();
    m_numeroValido = a == A::Aberta || a == A::Nova;
    if (a == A::Bloqueada) {
        LimpaTela();
        return;
    }
    mostraItens();
    mostraTotal();
}

// ---- Customer of quotes and pre-sales ----------------------------------------------

// Every key in the customer code forgets the identified customer; any key
// but Enter also clears what the previous customer filled in.
void TfrmAtendimento::clienteTecla(QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return; // held for the next key, not typed
    default:
        break;
    }
    m_lanc.EsqueceCliente();
    if (!TeclaEnter(k))
        limpaDadosCliente();
}

void TfrmAtendimento::clienteEnter()
{
    const QString texto = m_edCliente->text().trimmed();
    if (texto.isEmpty()) {
        if (!m_config.ModoSenhaCliente) {
            geraNumero();
            m_cbTipo->setFocus();
        }
        return;
    }
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    if (!numero) {
        m_edCliente->clear();
        return;
    }
    if (codigo == 0) {
        m_pnPesquisaCliente->Abre();
        return;
    }
    if (codigo < 0) {
        Mensagem(QStringLiteral("Código inválido."));
        m_edCliente->clear();
        m_edCliente->setFocus();
        return;
    }
    std::optional<ClienteEncontrado> c;
    try {
        c = m_lanc.BuscaCliente(codigo);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    if (!c) {
        Mensagem(QStringLiteral("Nenhum cliente encontrado."));
        m_edCliente->clear();
        m_edCliente->setFocus();
        return;
    }
    preencheCliente(*c);
    geraNumero();
    if (m_config.ModoSenhaCliente)
        m_edProduto->setFocus();
    else
        m_cbTipo->setFocus();
}

void TfrmAtendimento::preencheCliente(const ClienteEncontrado &c)
{
    m_edCliente->setText(QString::number(c.codCli));
    m_cbTipo->setCurrentIndex(c.juridica ? 1 : 0);
    m_edDocumento->setText(c.documento);
    m_edContato->setText(c.nome);
    m_edTelefone->setText(LancamentoComanda::TelefoneFormatado(c.telefone));
    m_edDataEntrega->setDate(m_relogio().date());
}

// ---- Kits ------------------------------------------------------------------------

bool TfrmAtendimento::modoKit() const { return m_tipo == QLatin1String("K") || m_tipo == QLatin1String("T"); }

// A kit's type is its letter: the screen and the recording follow it.
void TfrmAtendimento::trocaTipo(const QString &letra)
{
    m_tipo = letra;
    m_lanc.setTipoDoc(letra);
}

int TfrmAtendimento::DocumentoAberto() const
{
    const auto &cab = m_lanc.cabecalho();
    return cab ? cab->documento : 0;
}

void TfrmAtendimento::montaKit(QBoxLayout *esquerda)
{
    m_grpKit = new QGroupBox(QStringLiteral("Kit de produtos"), this);
    m_grpKit->setObjectName(QStringLiteral("GrpKitProdutos"));
    auto *g = new QGridLayout(m_grpKit);
    g->addWidget(new QLabel(QStringLiteral("Nome do  kit"), m_grpKit), 0, 0);
    m_edNomeKit = campo("edNomeKit", m_grpKit);
    LimitaAoTamanho(m_edNomeKit, QStringLiteral("CMD_NOTA"), QStringLiteral("CONTATO"));
    m_edNomeKit->setMinimumWidth(larguraPara(m_edNomeKit, QStringLiteral("CESTA DE NATAL GRANDE")));
    g->addWidget(m_edNomeKit, 1, 0);
    m_btRenomeiaKit = new QPushButton(QStringLiteral("..."), m_grpKit);
    m_btRenomeiaKit->setObjectName(QStringLiteral("btRenomeiaKit"));
    m_btRenomeiaKit->setToolTip(QStringLiteral("Renomear Kit"));
    m_btRenomeiaKit->setFocusPolicy(Qt::NoFocus);
    g->addWidget(m_btRenomeiaKit, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo do Kit"), m_grpKit), 0, 2);
    m_cbTipoKit = new QComboBox(m_grpKit);
    m_cbTipoKit->setObjectName(QStringLiteral("cbTipoKit"));
    m_cbTipoKit->addItems({QStringLiteral("Temporario"), QStringLiteral("Permanente")});
    g->addWidget(m_cbTipoKit, 1, 2);
    m_btPesquisarKit = new QPushButton(QStringLiteral("Pesquisar Kit"), m_grpKit);
    m_btPesquisarKit->setObjectName(QStringLiteral("btPesquisarKit"));
    m_btPesquisarKit->setFocusPolicy(Qt::NoFocus);
    g->addWidget(m_btPesquisarKit, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("NÚMERO:"), m_grpKit), 0, 4);
    m_lblNumeroKit = new QLabel(QStringLiteral("000000"), m_grpKit);
    m_lblNumeroKit->setObjectName(QStringLiteral("lblNumeroKit"));
    QFont f = m_lblNumeroKit->font();
    f.setBold(true);
    m_lblNumeroKit->setFont(f);
    g->addWidget(m_lblNumeroKit, 1, 4);
    m_imgAlerta = new QPushButton(QStringLiteral("!"), m_grpKit);
    m_imgAlerta->setObjectName(QStringLiteral("imgProdutosReajustados"));
    m_imgAlerta->setToolTip(QStringLiteral("Produtos Reajustados"));
    m_imgAlerta->setFocusPolicy(Qt::NoFocus);
    m_imgAlerta->setStyleSheet(QStringLiteral("background-color: red; color: white; font-weight: bold;"));
    m_imgAlerta->hide();
    g->addWidget(m_imgAlerta, 1, 5);
    g->setColumnStretch(6, 1);
    esquerda->addWidget(m_grpKit);
    m_grpKit->hide();
    connect(m_btPesquisarKit, &QPushButton::clicked, this, &TfrmAtendimento::PesquisaKit);
    connect(m_btRenomeiaKit, &QPushButton::clicked, this, &TfrmAtendimento::renomeiaKit);
    connect(m_imgAlerta, &QPushButton::clicked, this, [this] {
        if (ManutencaoPrecoKit)
            ManutencaoPrecoKit(*this);
    });

    m_pnRenomeia = new QGroupBox(QStringLiteral("Renomear Kit"), this);
    m_pnRenomeia->setObjectName(QStringLiteral("pnRenomeiaKit"));
    m_pnRenomeia->setAutoFillBackground(true);
    auto *r = new QGridLayout(m_pnRenomeia);
    m_edtRenomeia = campo("edtRenomeiaKit", m_pnRenomeia);
    LimitaAoTamanho(m_edtRenomeia, QStringLiteral("CMD_NOTA"), QStringLiteral("CONTATO"));
    m_edtRenomeia->setMinimumWidth(larguraPara(m_edtRenomeia, QStringLiteral("CESTA DE NATAL GRANDE")));
    r->addWidget(m_edtRenomeia, 0, 0, 1, 2);
    auto *gravar = new QPushButton(QStringLiteral("Gravar"), m_pnRenomeia);
    gravar->setObjectName(QStringLiteral("btGravarRenomeia"));
    auto *sair = new QPushButton(QStringLiteral("Sair"), m_pnRenomeia);
    sair->setObjectName(QStringLiteral("btSairRenomeia"));
    r->addWidget(gravar, 1, 0);
    r->addWidget(sair, 1, 1);
    m_pnRenomeia->adjustSize();
    m_pnRenomeia->hide();
    connect(gravar, &QPushButton::clicked, this, [this] { fechaRenomeia(true); });
    connect(sair, &QPushButton::clicked, this, [this] { fechaRenomeia(false); });
}

void TfrmAtendimento::kitNomeEnter()
{
    if (m_cbTipoKit->currentIndex() == 0)
        trocaTipo(QStringLiteral("T"));
    m_cbTipoKit->setFocus();
}

// A new kit: its letter by the type chosen, the next number of the kit block.
void TfrmAtendimento::kitTipoEnter()
{
    if (m_edNomeKit->text().trimmed().isEmpty()) {
        MensagemAtencao(QStringLiteral("Informe o nome do Kit"));
        m_edNomeKit->setFocus();
        return;
    }
    trocaTipo(m_cbTipoKit->currentIndex() == 1 ? QStringLiteral("K") : QStringLiteral("T"));
    m_numeroValido = false;
    geraNumero();
    if (!m_numeroValido)
        return;
    m_lblNumeroKit->setText(NumeroKit(m_lanc.numero()));
    m_pnMesa->hide();
    foca(m_edProduto);
}

void TfrmAtendimento::renomeiaKit()
{
    if (m_edNomeKit->text().isEmpty())
        return;
    m_pnRenomeia->move(160, 200);
    m_edtRenomeia->setText(m_edNomeKit->text());
    m_pnRenomeia->show();
    m_pnRenomeia->raise();
    foca(m_edtRenomeia);
}

void TfrmAtendimento::fechaRenomeia(bool grava)
{
    const QString nome = m_edtRenomeia->text().trimmed();
    if (grava && !nome.isEmpty() && DocumentoAberto() > 0) {
        try {
            if (m_kits.Renomeia(DocumentoAberto(), nome)) {
                m_lanc.AbreCabecalho();
                ComandasAbertas();
                m_edNomeKit->setText(nome);
            }
        } catch (const Error &e) {
            MensagemErro(e.message());
        }
    }
    m_pnRenomeia->hide();
    m_edtRenomeia->clear();
    m_edNomeKit->setFocus();
}

void TfrmAtendimento::PesquisaKit()
{
    m_pnLocalizaKit->Abre();
}

// The kit chosen opens by its own header (number, store and type), whether
// or not the open list shows it.
void TfrmAtendimento::RetornaPesquisa(const KitEncontrado &kit)
{
    m_pnLocalizaKit->hide();
    m_pnLocalizaKit->fechaResultados();
    if (kit.chkBaixa == QLatin1String("T")) {
        MensagemAtencao(QStringLiteral("Kit já baixado!"));
        m_edNomeKit->setFocus();
        return;
    }
    limpaDocumento();
    limpaProduto();
    trocaTipo(kit.tipoDoc == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("K"));
    m_edNomeKit->setText(kit.contato);
    m_cbTipoKit->setCurrentIndex(kit.tipoDoc == QLatin1String("T") ? 0 : 1);
    m_lblNumeroKit->setText(NumeroKit(kit.numComanda));
    m_editComanda->setText(QString::number(kit.numComanda));
    m_numeroDoPrograma = true;
    InicializaComanda();
    m_pnMesa->hide();
}

void TfrmAtendimento::GerarNovoKit(const std::optional<KitEncontrado> &kit)
{
    if (!kit) {
        MensagemAtencao(QStringLiteral("Nenhum Kit foi selecionado!"));
        m_pnLocalizaKit->valor()->setFocus();
        return;
    }
    if (ReplicaKit)
        ReplicaKit(*this, *kit);
    m_pnLocalizaKit->valor()->setFocus();
}

void TfrmAtendimento::imprimeKit()
{
    const std::optional<QString> copias =
        Entrada(QStringLiteral("Impressão de Kit"), QStringLiteral("Informe o número de cópias:  "), QStringLiteral("1"));
    if (!copias)
        return;
    bool ok = false;
    const int n = copias->trimmed().toInt(&ok);
    if (!ok) {
        Mensagem(QStringLiteral("Número de copias inválido!"));
        return;
    }
    if (n > 0 && ImprimeKit)
        ImprimeKit(*this, n);
}

void TfrmAtendimento::AlertaPcoDifKit()
{
    bool difere = false;
    try {
        difere = m_kits.AlertaPcoDifKit();
    } catch (const Error &) {
        // The next tick asks again.
    }
    m_imgAlerta->setVisible(difere);
}

void TfrmAtendimento::tmAlertaKitTimer()
{
    m_tmAlertaKit->stop();
    AlertaPcoDifKit();
    if (modoKit())
        m_tmAlertaKit->start();
}

} // namespace quelvo
