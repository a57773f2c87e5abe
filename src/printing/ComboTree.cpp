#include "ComboTree.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace quelvo {

namespace {
constexpr int PapelCodigo = Qt::UserRole;
} // namespace

ArvoreComboTree::ArvoreComboTree(QWidget *parent) : QTreeWidget(parent)
{
    setWindowFlags(Qt::Popup);
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { emit escolhido(item); });
}

bool ArvoreComboTree::procura(const QString &texto)
{
    QTreeWidgetItem *atual = currentItem();
    if (!atual)
        atual = topLevelItem(0);
    if (!atual)
        return false;
    QTreeWidgetItem *pai = atual->parent();
    const int total = pai ? pai->childCount() : topLevelItemCount();
    const int inicio = pai ? pai->indexOfChild(atual) : indexOfTopLevelItem(atual);
    // From the current node on, then from the first one.
    for (int n = 0; n < total; ++n) {
        const int i = (inicio + n) % total;
        QTreeWidgetItem *item = pai ? pai->child(i) : topLevelItem(i);
        if (item->text(0).contains(texto, Qt::CaseInsensitive)) {
            setCurrentItem(item);
            scrollToItem(item);
            return true;
        }
    }
    return false;
}

void ArvoreComboTree::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (currentItem())
            emit escolhido(currentItem());
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Backspace:
        m_busca.chop(1);
        return;
    default:
        break;
    }
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // What was typed so far, or this character alone when nothing holds it all.
        if (!procura(m_busca + t)) {
            m_busca.clear();
            if (!procura(t))
                return;
        }
        m_busca += t;
        return;
    }
    m_busca.clear();
    QTreeWidget::keyPressEvent(e);
}

TComboTree::TComboTree(QWidget *parent) : QWidget(parent)
{
    auto *linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edComboTree"));
    m_edit->setReadOnly(true);
    m_botao = new QToolButton(this);
    m_botao->setObjectName(QStringLiteral("btComboTree"));
    m_botao->setArrowType(Qt::DownArrow);
    m_botao->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(m_edit, 1);
    linha->addWidget(m_botao);
    setFocusProxy(m_edit);

    m_arvore = new ArvoreComboTree(this);
    m_arvore->setObjectName(QStringLiteral("arvoreComboTree"));
    connect(m_botao, &QToolButton::clicked, this, &TComboTree::abre);
    connect(m_arvore, &ArvoreComboTree::escolhido, this, &TComboTree::escolhe);
    m_edit->installEventFilter(this);
}

QString TComboTree::textoNo(const QString &departamento, const QString &subdepartamento)
{
    return subdepartamento.isEmpty() ? departamento : departamento + QStringLiteral(" / ") + subdepartamento;
}

void TComboTree::definirArvore(const QList<NoDepartamento> &departamentos)
{
    m_departamentos = departamentos;
    m_arvore->clear();
    for (const NoDepartamento &d : departamentos) {
        auto *item = new QTreeWidgetItem(m_arvore, QStringList{d.descricao});
        item->setData(0, PapelCodigo, d.codigo);
        for (const NoDepartamento &s : d.filhos) {
            auto *filho = new QTreeWidgetItem(item, QStringList{s.descricao});
            filho->setData(0, PapelCodigo, s.codigo);
        }
    }
}

void TComboTree::definirValor(const QVariant &depart, const QVariant &subdepart)
{
    QString texto;
    for (const NoDepartamento &d : std::as_const(m_departamentos)) {
        if (depart.isNull() || d.codigo != depart.toInt())
            continue;
        QString sub;
        for (const NoDepartamento &s : d.filhos)
            if (!subdepart.isNull() && s.codigo == subdepart.toInt())
                sub = s.descricao;
        texto = textoNo(d.descricao, sub);
        break;
    }
    m_edit->setText(texto);
}

QString TComboTree::texto() const { return m_edit->text(); }

bool TComboTree::aberta() const { return m_arvore->isVisible(); }

void TComboTree::abre()
{
    if (aberta()) {
        m_arvore->setFocus(Qt::PopupFocusReason);
        return;
    }
    m_arvore->limpaBusca();
    if (!m_arvore->currentItem() && m_arvore->topLevelItemCount() > 0)
        m_arvore->setCurrentItem(m_arvore->topLevelItem(0));
    const QPoint canto = mapToGlobal(QPoint(0, height()));
    m_arvore->setGeometry(canto.x(), canto.y(), qMax(width(), 240), 260);
    m_arvore->show();
    m_arvore->setFocus(Qt::PopupFocusReason);
}

void TComboTree::fecha() { m_arvore->close(); }

void TComboTree::escolhe(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QTreeWidgetItem *pai = item->parent();
    const int depart = (pai ? pai : item)->data(0, PapelCodigo).toInt();
    const int subdepart = pai ? item->data(0, PapelCodigo).toInt() : 0;
    m_edit->setText(pai ? textoNo(pai->text(0), item->text(0)) : item->text(0));
    fecha();
    m_edit->setFocus(Qt::OtherFocusReason);
    emit selecionado(depart, subdepart);
}

bool TComboTree::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == m_edit && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Down) {
        abre();
        return true;
    }
    return QWidget::eventFilter(alvo, evento);
}

} // namespace quelvo
