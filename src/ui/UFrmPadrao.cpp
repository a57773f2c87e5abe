#include "UFrmPadrao.h"

#include "Error.h"
#include "Mensagens.h"
#include "TecladoPadrao.h"
#include "uDMTULMA.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quelvo {

namespace {
int chave(TFrmPadrao::Botao b) { return int(b); }
} // namespace

QString TFrmPadrao::TextoSalveOuCancele()
{
    return QStringLiteral("Atenção!\rÉ necessário que Salve ou Cancele\ro Registro antes de sair!");
}

QString TFrmPadrao::TextoNenhumAlterado() { return QStringLiteral("Nenhum registro alterado!"); }

TFrmPadrao::TFrmPadrao(TDMTULMA &dm, int codLoja, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_codLoja(codLoja), m_cdsPadrao(new RegistroPadrao(dm, this)),
      m_cdsConfig(new RegistroPadrao(dm, this)), m_cdsLoja(new RegistroPadrao(dm, this))
{
    setObjectName(QStringLiteral("FrmPadrao"));
    m_cdsPadrao->setObjectName(QStringLiteral("CdsPadrao"));
    m_cdsConfig->setObjectName(QStringLiteral("CdsConfig"));
    m_cdsLoja->setObjectName(QStringLiteral("CdsLoja"));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Upper toolbar: the menu buttons and, when none of them shows, pnSis.
    m_menus = new QToolBar(this);
    m_menus->setObjectName(QStringLiteral("ToolBarMenu"));
    m_coolBar = new QToolBar(this);
    m_coolBar->setObjectName(QStringLiteral("CoolBar"));
    m_coolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    raiz->addWidget(m_menus);
    raiz->addWidget(m_coolBar);

    novoBotao(Botao::Novo, "TBNovo", QStringLiteral("Novo"), QStringLiteral("Novo registro"), &TFrmPadrao::TBNovoClick);
    novoBotao(Botao::Salvar, "TBSalvar", QStringLiteral("Salvar"), QStringLiteral("Salvar registro"), &TFrmPadrao::TBSalvarClick);
    novoBotao(Botao::Alterar, "TBAlterar", QStringLiteral("Alterar"), QStringLiteral("Alterar registro"), &TFrmPadrao::TBAlterarClick);
    novoBotao(Botao::Cancelar, "TBCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar registro"), &TFrmPadrao::TBCancelarClick);
    novoBotao(Botao::Deletar, "TBDeletar", QStringLiteral("Deletar"), QStringLiteral("Deletar registro"), &TFrmPadrao::TBDeletarClick);
    novoBotao(Botao::Visulizar, "TBVisulizar", QStringLiteral("Pesquisar"), QStringLiteral("Pesquisar registros"), &TFrmPadrao::TBVisulizarClick);
    novoBotao(Botao::Imprimir, "TBImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), &TFrmPadrao::TBImprimirClick);
    novoBotao(Botao::Sair, "TBSair", QStringLiteral("Sair"), QStringLiteral("Sair"), &TFrmPadrao::TBSairClick)->setVisible(false);
    m_coolBar->addSeparator();
    novoBotao(Botao::Favoritos, "BtFavoritos", QStringLiteral("Favoritos"), QStringLiteral("Adicionar ao Favoritos"),
              &TFrmPadrao::BtFavoritosClick);

    // The pop-up menus: the same commands under the upper menu buttons.
    struct Comando
    {
        Botao botao;
        const char *nome;
        const char *texto;
        void (TFrmPadrao::*slot)();
    };
    struct Menu
    {
        Botao botao;
        const char *nome;
        QString titulo;
        QList<Comando> comandos;
    };
    const QList<Menu> menus = {
        {Botao::MenuArquivo, "btArquivo", QStringLiteral(" &Arquivo"),
         {{Botao::Sair, "mnSair", "Sair", &TFrmPadrao::TBSairClick}}},
        {Botao::MenuEditar,
         "btEditar",
         QStringLiteral("  &Editar "),
         {{Botao::Novo, "mnNovo", "Novo", &TFrmPadrao::TBNovoClick},
          {Botao::Salvar, "mnSalvar", "Salvar", &TFrmPadrao::TBSalvarClick},
          {Botao::Alterar, "mnAlterar", "Alterar", &TFrmPadrao::TBAlterarClick},
          {Botao::Cancelar, "mnCancelar", "Cancelar", &TFrmPadrao::TBCancelarClick},
          {Botao::Deletar, "mnDeletar", "Deletar", &TFrmPadrao::TBDeletarClick}}},
        {Botao::MenuPesquisar, "btPesquisar", QStringLiteral("&Pesquisar"),
         {{Botao::Visulizar, "mnPesquisar", "Pesquisar", &TFrmPadrao::TBVisulizarClick}}},
        {Botao::MenuRelatorio, "btRelatorio", QStringLiteral(" &Relatório"),
         {{Botao::Imprimir, "mnVisualizar", "Visualizar", &TFrmPadrao::TBImprimirClick}}},
    };
    for (const Menu &m : menus) {
        auto *popup = new QMenu(this);
        popup->setObjectName(QStringLiteral("Popup") + QLatin1String(m.nome).mid(2));
        for (const Comando &c : m.comandos) {
            QAction *a = popup->addAction(QString::fromUtf8(c.texto));
            a->setObjectName(QLatin1String(c.nome));
            connect(a, &QAction::triggered, this, c.slot);
            m_comandos.insert(chave(c.botao), a);
        }
        auto *botao = new QToolButton(m_menus);
        botao->setObjectName(QLatin1String(m.nome));
        botao->setText(m.titulo);
        botao->setMenu(popup);
        botao->setPopupMode(QToolButton::InstantPopup);
        botao->setFocusPolicy(Qt::NoFocus);
        m_acoes.insert(chave(m.botao), m_menus->addWidget(botao));
    }
    auto *mola = new QWidget(m_menus);
    mola->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_menus->addWidget(mola);
    m_pnSis = new QLabel(QStringLiteral("Sistema Zelto"), m_menus);
    m_pnSis->setObjectName(QStringLiteral("pnSis"));
    m_menus->addWidget(m_pnSis)->setVisible(false);

    m_layoutCliente = new QVBoxLayout;
    m_layoutCliente->setContentsMargins(4, 4, 4, 4);
    m_panelCentral = new QFrame(this);
    m_panelCentral->setObjectName(QStringLiteral("PanelCentral"));
    m_panelCentral->setFrameShape(QFrame::StyledPanel);
    m_layoutCliente->addWidget(m_panelCentral, 1);
    raiz->addLayout(m_layoutCliente, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_paineis[i] = new QLabel(m_status);
        m_paineis[i]->setObjectName(QStringLiteral("StatusPainel%1").arg(i));
        m_status->addWidget(m_paineis[i], i == 1 ? 1 : 0);
    }
    m_paineis[0]->setText(QStringLiteral("[ Esc = Sair ]"));
    m_paineis[2]->setMinimumWidth(100);
    raiz->addWidget(m_status);
    resize(720, 480);

    connect(m_cdsPadrao, &RegistroPadrao::estadoMudou, this, &TFrmPadrao::atualizaEstado);
    connect(m_cdsPadrao, &RegistroPadrao::dadosMudaram, this, &TFrmPadrao::atualizaEstado);

    m_teclado = TecladoPadrao::instalar(this);

    // The store's rows; a failure only leaves them closed.
    m_cdsConfig->configurar(QStringLiteral("CONFIGURACAO"), {QStringLiteral("COD_LOJA")},
                            QStringLiteral("SELECT * FROM CONFIGURACAO WHERE COD_LOJA = ?"), {codLoja});
    m_cdsLoja->configurar(QStringLiteral("LOJA"), {QStringLiteral("COD_LOJA")},
                          QStringLiteral("SELECT * FROM LOJA WHERE COD_LOJA = ?"), {codLoja});
    for (RegistroPadrao *r : {m_cdsConfig, m_cdsLoja}) {
        try {
            r->abrir();
        } catch (const Error &) {
            r->fechar();
        }
    }
    TrataPage(false);
    atualizaEstado();
}

TFrmPadrao::~TFrmPadrao() = default;

QAction *TFrmPadrao::novoBotao(Botao b, const char *nome, const QString &texto, const QString &dica,
                                void (TFrmPadrao::*slot)())
{
    QAction *a = m_coolBar->addAction(texto);
    a->setObjectName(QLatin1String(nome) + QStringLiteral("Acao"));
    a->setToolTip(dica);
    a->setStatusTip(dica);
    connect(a, &QAction::triggered, this, slot);
    if (QWidget *w = m_coolBar->widgetForAction(a)) {
        w->setObjectName(QLatin1String(nome));
        w->setFocusPolicy(Qt::NoFocus);
    }
    m_acoes.insert(chave(b), a);
    return a;
}

QAction *TFrmPadrao::Acao(Botao b) const { return m_acoes.value(chave(b)); }

void TFrmPadrao::OcultaBotao(Botao b, bool oculto)
{
    if (QAction *a = Acao(b))
        a->setVisible(!oculto);
    atualizaPnSis();
}

QLabel *TFrmPadrao::PainelStatus(int i) const { return i >= 0 && i < 3 ? m_paineis[i] : nullptr; }

void TFrmPadrao::atualizaPnSis()
{
    bool algumMenu = false;
    for (Botao b : {Botao::MenuArquivo, Botao::MenuEditar, Botao::MenuPesquisar, Botao::MenuRelatorio})
        algumMenu = algumMenu || Acao(b)->isVisible();
    const QList<QAction *> acoes = m_menus->actions();
    for (QAction *a : acoes)
        if (m_menus->widgetForAction(a) == m_pnSis)
            a->setVisible(!algumMenu);
}

void TFrmPadrao::atualizaEstado()
{
    switch (m_cdsPadrao->estado()) {
    case RegistroPadrao::Estado::Editando: m_paineis[2]->setText(QStringLiteral(" Alterando...")); break;
    case RegistroPadrao::Estado::Inserindo: m_paineis[2]->setText(QStringLiteral(" Inserindo...")); break;
    default: m_paineis[2]->clear(); break;
    }
    m_panelCentral->setEnabled(m_cdsPadrao->editandoOuInserindo());
    TrataBotao();
}

void TFrmPadrao::TrataBotao()
{
    const bool edicao = m_cdsPadrao->editandoOuInserindo();
    const bool imprimir = !edicao && m_cdsPadrao->quantidade() > 0;
    const QList<std::pair<Botao, bool>> estados = {
        {Botao::Novo, !edicao},     {Botao::Salvar, edicao},     {Botao::Alterar, !edicao},
        {Botao::Cancelar, edicao},  {Botao::Deletar, !edicao},   {Botao::Visulizar, !edicao},
        {Botao::Imprimir, imprimir}, {Botao::Sair, !edicao},
    };
    for (const auto &[b, habilitado] : estados) {
        if (QAction *a = m_acoes.value(chave(b)))
            a->setEnabled(habilitado);
        if (QAction *c = m_comandos.value(chave(b)))
            c->setEnabled(habilitado);
    }
}

void TFrmPadrao::TrataPage(bool habilitado)
{
    const QList<QTabWidget *> abas = findChildren<QTabWidget *>();
    for (QTabWidget *t : abas)
        for (int i = 0; i < t->count(); ++i)
            t->widget(i)->setEnabled(habilitado);
}

void TFrmPadrao::TrataDataEdit()
{
    const QList<QDateEdit *> datas = findChildren<QDateEdit *>();
    for (QDateEdit *d : datas) {
        d->setCalendarPopup(true);
        d->setToolTip(QStringLiteral("Clique para ver o Calendário"));
        QCalendarWidget *c = d->calendarWidget();
        c->setWindowTitle(QStringLiteral("Selecione a Data"));
        c->setFirstDayOfWeek(Qt::Sunday);
        QTextCharFormat fimDeSemana;
        fimDeSemana.setForeground(Qt::red);
        c->setWeekdayTextFormat(Qt::Sunday, fimDeSemana);
        c->setWeekdayTextFormat(Qt::Saturday, fimDeSemana);
    }
}

bool TFrmPadrao::Salvar()
{
    try {
        m_cdsPadrao->salvar();
        return true;
    } catch (const Error &e) {
        // The record keeps its insert or edit: the person corrects or cancels.
        MensagemErro(e.message());
        return false;
    }
}

void TFrmPadrao::TBNovoClick()
{
    RegistroPadrao &r = *m_cdsPadrao;
    if (!r.aberto() || r.editandoOuInserindo())
        return;
    r.inserir();
    TrataPage(true);
}

void TFrmPadrao::TBSalvarClick()
{
    RegistroPadrao &r = *m_cdsPadrao;
    if (r.estado() == RegistroPadrao::Estado::Inserindo) {
        if (r.temColuna(QStringLiteral("COD_LOJA")))
            r.definirValor(QStringLiteral("COD_LOJA"), m_codLoja);
        if (!Salvar())
            return;
    } else if (r.estado() == RegistroPadrao::Estado::Editando) {
        if (!r.modificado()) {
            r.cancelar();
            Mensagem(TextoNenhumAlterado());
        } else if (!Salvar()) {
            return;
        }
    } else {
        return;
    }
    TrataPage(false);
}

void TFrmPadrao::TBAlterarClick()
{
    RegistroPadrao &r = *m_cdsPadrao;
    if (r.estado() != RegistroPadrao::Estado::Navegando || r.vazio() || r.atual() < 0)
        return;
    r.editar();
    TrataPage(true);
}

void TFrmPadrao::TBCancelarClick()
{
    if (!m_cdsPadrao->editandoOuInserindo())
        return;
    m_cdsPadrao->cancelar();
    TrataPage(false);
}

void TFrmPadrao::TBDeletarClick() {}
void TFrmPadrao::TBVisulizarClick() {}
void TFrmPadrao::TBImprimirClick() {}
void TFrmPadrao::BtFavoritosClick() {}

void TFrmPadrao::TBSairClick() { close(); }

void TFrmPadrao::done(int resultado)
{
    if (m_cdsPadrao->editandoOuInserindo()) {
        MensagemAtencao(TextoSalveOuCancele(), QStringLiteral("Informação"));
        return;
    }
    QDialog::done(resultado);
    m_cdsPadrao->fechar();
    m_cdsConfig->fechar();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
}

void TFrmPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        TrataDataEdit();
        if (isWindow()) {
            const QWidget *dono = parentWidget() ? parentWidget()->window() : nullptr;
            const QRect area = dono ? dono->geometry()
                                    : (screen() ? screen()->availableGeometry() : QRect());
            if (area.isValid())
                move(area.center() - rect().center());
        }
    }
    atualizaPnSis();
    try {
        if (!m_cdsConfig->aberto())
            m_cdsConfig->abrir();
    } catch (const Error &) {
        m_cdsConfig->fechar();
    }
    if (m_cdsPadrao->configurado() && !m_cdsPadrao->aberto()) {
        try {
            m_cdsPadrao->abrir();
        } catch (const Error &err) {
            MensagemErro(err.message());
        }
    }
}

bool TFrmPadrao::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->move(sub->x(), TopoAoAtivar());
        else if (isWindow())
            move(x(), TopoAoAtivar());
    }
    return QDialog::event(e);
}

QTableView *GradeSomenteLeitura(QAbstractItemModel *modelo, QWidget *pai)
{
    auto *grade = new QTableView(pai);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

void EntraNaGrade(QTableView *grade)
{
    grade->setFocus(Qt::OtherFocusReason);
    if (!grade->currentIndex().isValid() && grade->model()->rowCount() > 0)
        grade->setCurrentIndex(grade->model()->index(0, 0));
    if (grade->currentIndex().isValid())
        grade->scrollTo(grade->currentIndex());
}

} // namespace quelvo
