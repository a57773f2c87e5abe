#include "uLocalizaOrcamento.h"

#include "Error.h"
#include "TamanhoColuna.h"
#include "TecladoPadrao.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

namespace {

QStandardItem *celula(const QString &texto)
{
    auto *c = new QStandardItem(texto);
    c->setEditable(false);
    return c;
}

QString dataBr(const QDateTime &t) { return t.isValid() ? t.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString hora(const QDateTime &t) { return t.isValid() ? t.time().toString(QStringLiteral("hh:mm:ss")) : QString(); }

} // namespace

TLocalizaOrcamento::TLocalizaOrcamento(Pesquisa pesquisa, QWidget *parent)
    : QGroupBox(QStringLiteral("Localizar Orçamento"), parent), m_pesquisa(std::move(pesquisa))
{
    setObjectName(QStringLiteral("pnLocaliza"));
    setAutoFillBackground(true);
    auto *corpo = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Pesquisa Por"), this);
    grupo->setObjectName(QStringLiteral("rgPesquisa"));
    auto *linha = new QHBoxLayout(grupo);
    auto *botoes = new QButtonGroup(this);
    const struct
    {
        const char *nome;
        const char *texto;
    } tipos[] = {{"rbOrcamento", "&Orçamento"}, {"rbNome", "&Nome"}, {"rbCpf", "&CPF"}, {"rbCnpj", "CN&PJ"}};
    for (const auto &t : tipos) {
        auto *r = new QRadioButton(QString::fromUtf8(t.texto), grupo);
        r->setObjectName(QLatin1String(t.nome));
        botoes->addButton(r);
        linha->addWidget(r);
        m_tipos << r;
        connect(r, &QRadioButton::toggled, this, [this](bool ligado) {
            if (ligado)
                trocaTipo();
        });
    }
    corpo->addWidget(grupo);
    m_valor = new QLineEdit(this);
    m_valor->setObjectName(QStringLiteral("edLocaliza"));
    corpo->addWidget(m_valor);
    m_modelo = new QStandardItemModel(0, 6, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Contato"), QStringLiteral("Orçamento"),
                                         QStringLiteral("Data"), QStringLiteral("H. Inicial"),
                                         QStringLiteral("H. Final"), QStringLiteral("Status")});
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("dbgLocaliza"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    corpo->addWidget(m_grade, 1);
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { escolhe(i.row()); });
    m_valor->installEventFilter(this);
    m_grade->installEventFilter(this);
    resize(560, 320);
    hide();
}

void TLocalizaOrcamento::Abre()
{
    if (QWidget *p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
    m_modelo->removeRows(0, m_modelo->rowCount());
    m_achados.clear();
    if (m_tipos.first()->isChecked())
        trocaTipo();
    else
        m_tipos.first()->setChecked(true);
    show();
    raise();
    m_valor->setFocus();
}

PesquisaOrcamento TLocalizaOrcamento::tipo() const
{
    for (int i = 0; i < m_tipos.size(); ++i)
        if (m_tipos.at(i)->isChecked())
            return static_cast<PesquisaOrcamento>(i);
    return PesquisaOrcamento::Numero;
}

void TLocalizaOrcamento::trocaTipo()
{
    m_valor->setValidator(nullptr);
    m_valor->setInputMask(QString());
    switch (tipo()) {
    case PesquisaOrcamento::Numero:
        m_valor->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,20}")), m_valor));
        break;
    case PesquisaOrcamento::Nome:
        LimitaAoTamanho(m_valor, QStringLiteral("CMD_NOTA"), QStringLiteral("CONTATO"));
        break;
    case PesquisaOrcamento::Cpf:
        m_valor->setInputMask(QStringLiteral("000.000.000-00;_"));
        break;
    case PesquisaOrcamento::Cnpj:
        m_valor->setInputMask(QStringLiteral("00.000.000/0000-00;_"));
        break;
    }
    m_valor->clear();
    m_valor->setFocus();
}

void TLocalizaOrcamento::pesquisa()
{
    if (m_valor->text().trimmed().isEmpty() || !m_pesquisa)
        return;
    QList<OrcamentoEncontrado> achados;
    try {
        achados = m_pesquisa(tipo(), m_valor->text());
    } catch (const Error &) {
        return; // the list stays as it was
    }
    m_achados = achados;
    m_modelo->removeRows(0, m_modelo->rowCount());
    for (const OrcamentoEncontrado &o : m_achados)
        m_modelo->appendRow({celula(o.contato), celula(QString::number(o.numComanda)), celula(dataBr(o.data)),
                             celula(hora(o.hora)), celula(hora(o.horaFinal)), celula(o.status)});
    if (!m_achados.isEmpty())
        m_grade->selectRow(0);
}

int TLocalizaOrcamento::numeroDaLinha(int linha) const
{
    return linha >= 0 && linha < m_achados.size() ? m_achados.at(linha).numComanda : 0;
}

void TLocalizaOrcamento::escolhe(int linha)
{
    const int numero = numeroDaLinha(linha);
    if (numero <= 0)
        return;
    hide();
    emit escolhido(numero);
}

bool TLocalizaOrcamento::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    return tecla(alvo, static_cast<QKeyEvent *>(evento));
}

bool TLocalizaOrcamento::tecla(QObject *alvo, const QKeyEvent *k)
{
    const bool enter = TeclaEnter(k);
    if (alvo == m_valor) {
        if (k->key() == Qt::Key_Escape) {
            hide();
            return true;
        }
        if (enter) {
            pesquisa();
            return true;
        }
    } else if (alvo == m_grade && enter) {
        escolhe(m_grade->currentIndex().row());
        return true;
    }
    return false;
}

} // namespace quelvo
