/*
 * Supplies the shared pieces of the report windows. TRadioGroup is a group box of radio buttons
 * chosen by position. Free helpers build code and date edits, restrict typing to digits and read a
 * field as an integer. TFrmRelPadrao is the base dialog: its constructor builds two tool bars, the
 * code range and the ordering group, and derived windows extend the vertical body through Corpo().
 * showEvent installs the dialog as event filter on every child widget, so eventFilter sees each
 * key press: Esc rejects, and Enter presses a focused tool button or goes to the virtual EnterEm.
 * A process-wide clock function, empty by default, lets Agora return a fixed time.
 */
#include "uRelPadrao.h"

#include "Error.h"
#include "TecladoPadrao.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quelvo {

// ---- Radio group ---------------------------------------------------------------

TRadioGroup::TRadioGroup(const QString &titulo, const QString &nome, QWidget *parent)
    : QGroupBox(titulo, parent), m_grupo(new QButtonGroup(this)), m_grade(new QGridLayout(this))
{
    setObjectName(nome);
    // idClicked fires on clicks, not on setChecked, so setItems and setItemIndex never emit
    // clicado.
    connect(m_grupo, &QButtonGroup::idClicked, this, [this] { emit clicado(); });
}

void TRadioGroup::setItems(const QStringList &itens, int colunas)
{
    // Replacing the items deletes the old buttons, so ids restart at 0 and match the new
    // positions.
    qDeleteAll(m_botoes);
    m_botoes.clear();
    colunas = qMax(1, colunas);
    // Rows are the item count divided by columns, rounded up, and items fill each column top to
    // bottom. For example, 5 items in 2 columns give 3 rows, with item 3 at row 0 and column 1. An
    // empty list gives 0 rows, and the loop never divides by it.
    const int linhas = (int(itens.size()) + colunas - 1) / colunas;
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), this);
        b->setObjectName(objectName() + QLatin1Char('_') + QString::number(i));
        m_grupo->addButton(b, i);
        m_grade->addWidget(b, i % linhas, i / linhas);
        m_botoes << b;
    }
    // After a non-empty list ItemIndex is 0 rather than -1.
    if (!m_botoes.isEmpty())
        m_botoes.first()->setChecked(true);
}

int TRadioGroup::ItemIndex() const
{
    return m_grupo->checkedId();
}

void TRadioGroup::setItemIndex(int i)
{
    // An index out of range yields a null button and changes nothing.
    if (QRadioButton *b = m_botoes.value(i))
        b->setChecked(true);
}

void RG_Negrito(TRadioGroup *grupo)
{
    // With ItemIndex -1, as in an empty or unchecked group, every item is normal weight.
    for (int i = 0; i < grupo->quantidade(); ++i) {
        QFont f = grupo->botao(i)->font();
        f.setBold(i == grupo->ItemIndex());
        grupo->botao(i)->setFont(f);
    }
}

namespace {

class FiltroDigitos : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press. Keys without text, Backspace, Enter, Escape, Tab and
    // Ctrl or Alt combinations pass, as does one digit; any other text is dropped, including
    // multi-character text from a single event.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        if (t.isEmpty() || k->key() == Qt::Key_Backspace || TeclaEnter(k) || k->key() == Qt::Key_Escape ||
            k->key() == Qt::Key_Tab)
            return false;
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false; // copy, paste, shortcuts
        return !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'));
    }
};

std::function<QDateTime()> &relogio()
{
    // The clock is empty until DefinirRelogio sets it, and every report window shares it.
    static std::function<QDateTime()> r;
    return r;
}

} // namespace

void AceitaSomenteDigitos(QLineEdit *edit, bool somenteDigitos)
{
    const QString nome = QStringLiteral("FiltroDigitos");
    // Any filter already installed is found by its name and deleted, which removes it from the
    // edit. Repeated calls with true therefore keep one filter, and false leaves none.
    delete edit->findChild<QObject *>(nome, Qt::FindDirectChildrenOnly);
    if (!somenteDigitos)
        return;
    auto *f = new FiltroDigitos(edit);
    f->setObjectName(nome);
    edit->installEventFilter(f);
}

QLineEdit *NovoEditCodigo(const QString &nome, const QString &texto, int maximo, QWidget *parent)
{
    auto *e = new QLineEdit(texto, parent);
    e->setObjectName(nome);
    e->setMaxLength(maximo);
    return e;
}

qint64 InteiroDoCampo(const QLineEdit *campo)
{
    bool ok = false;
    // Surrounding spaces are trimmed first, so " 12 " reads as 12. Empty text, "1a" or a value
    // beyond qint64 throws, and the message quotes the untrimmed text.
    const qint64 n = campo->text().trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido").arg(campo->text()));
    return n;
}

QDateEdit *CriaEditData(const QString &nome, const QDate &data, QWidget *parent)
{
    auto *e = new QDateEdit(data, parent);
    e->setObjectName(nome);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    return e;
}

// ---- Window ---------------------------------------------------------------------

void TFrmRelPadrao::DefinirRelogio(std::function<QDateTime()> r)
{
    // An empty function brings Agora back to the current time.
    relogio() = std::move(r);
}

QDateTime TFrmRelPadrao::Agora()
{
    return relogio() ? relogio()() : QDateTime::currentDateTime();
}

// The window has a title, a system menu and a close button, and is fixed-size on Windows. m_rel is
// built from the same data module and store code.
TFrmRelPadrao::TFrmRelPadrao(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm), m_codLoja(codLoja), m_rsocial(std::move(rsocial)), m_rel(dm, codLoja)
{
    setObjectName(QStringLiteral("FrmRelPadrao"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(2);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pnSis = new QLabel(QStringLiteral("Sistema ZELTO"), ToolBar1);
    pnSis->setObjectName(QStringLiteral("pnSis"));
    pnSis->setStyleSheet(QStringLiteral("color: grey;"));

    PopSair = new QMenu(this);
    PopSair->setObjectName(QStringLiteral("PopSair"));
    // Alt+F4 and "Sair" both end in reject(); "Procurar" gets no handler here.
    QAction *sair = PopSair->addAction(QStringLiteral("Sair"), this, &TFrmRelPadrao::TBSairClick);
    sair->setObjectName(QStringLiteral("Sair"));
    sair->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    PopPesquisar = new QMenu(this);
    PopPesquisar->setObjectName(QStringLiteral("PopPesquisar"));
    QAction *procurar = PopPesquisar->addAction(QStringLiteral("Procurar"));
    procurar->setObjectName(QStringLiteral("Procurar"));
    procurar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));

    ToolButton1 = ToolBar1->addAction(QStringLiteral(" &Arquivo"));
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setMenu(PopSair);
    ToolButton1->setVisible(false);
    ToolButton6 = ToolBar1->addAction(QStringLiteral(" &Pesquisar"));
    ToolButton6->setObjectName(QStringLiteral("ToolButton6"));
    ToolButton6->setMenu(PopPesquisar);
    // A widget on a tool bar is shown and hidden through the action addWidget returns, which
    // showEvent uses.
    m_acaoPnSis = ToolBar1->addWidget(pnSis);
    // InstantPopup makes a click open the menu directly, instead of requiring the arrow.
    for (QAction *a : {ToolButton1, ToolButton6})
        if (auto *b = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(a)))
            b->setPopupMode(QToolButton::InstantPopup);
    raiz->addWidget(ToolBar1);

    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolButton3 = ToolBar2->addAction(QStringLiteral("Pesquisar"));
    ToolButton3->setObjectName(QStringLiteral("ToolButton3"));
    ToolButton3->setToolTip(QStringLiteral("Pesquisar"));
    Separador3 = ToolBar2->addSeparator();
    ToolButton2 = ToolBar2->addAction(QStringLiteral("Visualizar"));
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setToolTip(QStringLiteral("Executar Relatório"));
    // The lambda calls the virtual slot, so a derived window's override runs; the base version
    // does nothing.
    connect(ToolButton2, &QAction::triggered, this, [this] { ToolButton2Click(); });
    // The hidden separator marks where NovoBotao inserts, keeping added buttons after "Visualizar"
    // and before "Sair".
    SeparadorSair = ToolBar2->addSeparator();
    SeparadorSair->setVisible(false);
    TBSair = ToolBar2->addAction(QStringLiteral("Sair"));
    TBSair->setObjectName(QStringLiteral("TBSair"));
    TBSair->setToolTip(QStringLiteral("Sair"));
    TBSair->setVisible(false);
    connect(TBSair, &QAction::triggered, this, &TFrmRelPadrao::TBSairClick);
    raiz->addWidget(ToolBar2);

    auto *meio = new QWidget(this);
    m_corpo = new QVBoxLayout(meio);
    // Stretch 1 gives the body all spare height between the bars and the status bar.
    raiz->addWidget(meio, 1);

    GroupBox4 = new QGroupBox(QStringLiteral(" Código: "), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto *g4 = new QGridLayout(GroupBox4);
    Label3 = new QLabel(QStringLiteral("Inicial"), GroupBox4);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("Final"), GroupBox4);
    Label4->setObjectName(QStringLiteral("Label4"));
    EdInicial = new QLineEdit(QStringLiteral("1"), GroupBox4);
    EdInicial->setObjectName(QStringLiteral("EdInicial"));
    EdInicial->setMaxLength(8);
    EdFinal = new QLineEdit(QStringLiteral("99999999"), GroupBox4);
    EdFinal->setObjectName(QStringLiteral("EdFinal"));
    EdFinal->setMaxLength(8);
    // The range defaults to 1..99999999 with at most 8 digits.
    AceitaSomenteDigitos(EdInicial);
    AceitaSomenteDigitos(EdFinal);
    g4->addWidget(Label3, 0, 0);
    g4->addWidget(Label4, 0, 1);
    g4->addWidget(EdInicial, 1, 0);
    g4->addWidget(EdFinal, 1, 1);
    m_corpo->addWidget(GroupBox4);

    RGOrdem = new TRadioGroup(QStringLiteral(" Ordem:"), QStringLiteral("RGOrdem"), this);
    RGOrdem->setItems({QStringLiteral("Alfabética"), QStringLiteral("Numérica")}, 2);
    // The handler bolds whichever ordering is now chosen.
    connect(RGOrdem, &TRadioGroup::clicado, this, [this] { RG_Negrito(RGOrdem); });
    m_corpo->addWidget(RGOrdem);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(QStringLiteral(" Esc = [ Sair ]"), StatusBar1));
    raiz->addWidget(StatusBar1);
}

TFrmRelPadrao::~TFrmRelPadrao() = default;

QAction *TFrmRelPadrao::NovoBotao(const QString &nome, const QString &texto, const QString &dica)
{
    auto *a = new QAction(texto, this);
    a->setObjectName(nome);
    a->setToolTip(dica.isEmpty() ? texto : dica);
    // Buttons added in turn appear in that order, all before SeparadorSair. An empty tip falls
    // back to the button text.
    ToolBar2->insertAction(SeparadorSair, a);
    return a;
}

QGroupBox *TFrmRelPadrao::GrupoPeriodo(const QString &nome, QDateEdit **inicial, QDateEdit **final,
                                       const QDate &de, const QDate &ate, const QString &nomeInicial,
                                       const QString &nomeFinal)
{
    auto *g = new QGroupBox(QStringLiteral(" Período: "), this);
    g->setObjectName(nome);
    auto *l = new QGridLayout(g);
    *inicial = CriaEditData(nomeInicial, de, g);
    *final = CriaEditData(nomeFinal, ate, g);
    l->addWidget(new QLabel(QStringLiteral("Inicial"), g), 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Final"), g), 0, 1);
    l->addWidget(*inicial, 1, 0);
    l->addWidget(*final, 1, 1);
    return g;
}

void TFrmRelPadrao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A widget on a tool bar shows and hides through its action.
    m_acaoPnSis->setVisible(!ToolButton6->isVisible());
    if (OrdemEmNegritoAoAbrir && RGOrdem->ItemIndex() == 0)
        RG_Negrito(RGOrdem);
    // Each show keeps the horizontal position and puts the window's top at 150.
    move(x(), 150);
    // The bar's buttons are reached with Tab like any field, so the window
    // works from the keyboard alone: Enter or Space on a button presses it.
    // The window still opens on its first field.
    // (The menus of the upper bar have their own keys.)
    QList<QWidget *> botoes;
    for (QToolButton *b : ToolBar2->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        b->setFocusPolicy(Qt::TabFocus);
        botoes << b;
    }
    // The focus is moved only when nothing has it or a bar button has it. The walk goes along the
    // focus chain to the first visible, enabled, Tab-reachable widget that is not a bar button.
    if (!focusWidget() || botoes.contains(focusWidget()))
        for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
            if (!botoes.contains(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this); // installing twice keeps one filter
}

bool TFrmRelPadrao::EnterEm(QWidget *)
{
    // The key is always consumed; the focus moves to the next control.
    TecladoPadrao::proximoControle(this);
    return true;
}

bool TFrmRelPadrao::EnterNaOrdem(QWidget *controle, const QList<QWidget *> &ordem)
{
    // Matching by ancestry also counts Enter inside a compound field, such as a date box's inner
    // editor. For an order of A, B, C, Enter in B focuses C, and Enter in C runs ToolButton2Click.
    for (int i = 0; i < ordem.size(); ++i) {
        if (controle != ordem.at(i) && !ordem.at(i)->isAncestorOf(controle))
            continue;
        if (i + 1 < ordem.size())
            ordem.at(i + 1)->setFocus();
        else
            ToolButton2Click();
        return true;
    }
    return false;
}

bool TFrmRelPadrao::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(alvo, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    // Esc closes the window from whichever child receives it.
    if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (TeclaEnter(k))
        if (auto *botao = qobject_cast<QToolButton *>(alvo)) {
            // A button with a menu opens it instead of being clicked.
            if (botao->menu())
                botao->showMenu();
            else
                botao->click();
            return true;
        }
    // Menus are left out so Enter keeps choosing a menu item. When EnterEm returns false the key
    // goes on to the widget.
    if (TeclaEnter(k) && alvo->isWidgetType() && !qobject_cast<QMenu *>(alvo))
        return EnterEm(static_cast<QWidget *>(alvo));
    return QDialog::eventFilter(alvo, evento);
}

} // namespace quelvo
