#include "uLocalizaKit.h"

#include "Error.h"
#include "Mensagens.h"
#include "TamanhoColuna.h"
#include "TecladoPadrao.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

namespace {

QStandardItem *celula(const QString &texto, Qt::Alignment alinha = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *c = new QStandardItem(texto);
    c->setEditable(false);
    c->setTextAlignment(alinha);
    return c;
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

TLocalizaKit::TLocalizaKit(Pesquisa pesquisa, Itens itens, QLocale locale, QWidget *parent)
    : QGroupBox(QStringLiteral("Pesquisar Kit"), parent), m_pesquisa(std::move(pesquisa)), m_itens(std::move(itens)),
      m_locale(std::move(locale))
{
    setObjectName(QStringLiteral("pnLocalizaKit"));
    setAutoFillBackground(true);
    auto *corpo = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Pesquisa Por"), this);
    grupo->setObjectName(QStringLiteral("rgPesquisaKit"));
    auto *linha = new QHBoxLayout(grupo);
    auto *botoes = new QButtonGroup(this);
    const struct
    {
        const char *nome;
        const char *texto;
    } tipos[] = {{"rbKitNome", "&Por Ocorrência (Nome) "},
                 {"rbKitDescricao", "&Por Descrição do Produto"},
                 {"rbKitCodigo", "&Por Código do Produto"}};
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
    m_valor->setObjectName(QStringLiteral("edLocalizaKit"));
    corpo->addWidget(m_valor);
    m_modelo = new QStandardItemModel(0, 4, this);
    m_modelo->setHorizontalHeaderLabels(
        {QStringLiteral(" Kit"), QStringLiteral("Nome"), QStringLiteral("DATA"), QStringLiteral("Total")});
    m_grade = grade("dbgKits", m_modelo, this);
    corpo->addWidget(m_grade, 2);
    corpo->addWidget(new QLabel(QStringLiteral("Itens do Kit"), this));
    m_modeloItens = new QStandardItemModel(0, 5, this);
    m_modeloItens->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                              QStringLiteral("Un."), QStringLiteral("Quant."),
                                              QStringLiteral("Total")});
    m_gradeItens = grade("dbgItensKit", m_modeloItens, this);
    m_gradeItens->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_gradeItens->horizontalHeader()->setStretchLastSection(false);
    corpo->addWidget(m_gradeItens, 1);
    auto *rodape = new QHBoxLayout;
    for (const char *t : {" Duplo Clique para selecionar", " Esc para sair", "[ F5 - Gerar Novo Kit]"})
        rodape->addWidget(new QLabel(QString::fromUtf8(t), this));
    corpo->addLayout(rodape);
    connect(m_grade, &QTableView::doubleClicked, this, [this] { escolhe(); });
    connect(m_gradeItens, &QTableView::doubleClicked, this, [this] { escolhe(); });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraItens(); });
    m_tipos.first()->setChecked(true);
    resize(640, 420);
    hide();
}

void TLocalizaKit::Abre()
{
    if (QWidget *p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2 + 10);
    show();
    raise();
    m_valor->setFocus();
    m_valor->selectAll();
}

PesquisaKit TLocalizaKit::tipo() const
{
    for (int i = 0; i < m_tipos.size(); ++i)
        if (m_tipos.at(i)->isChecked())
            return static_cast<PesquisaKit>(i);
    return PesquisaKit::Nome;
}

void TLocalizaKit::trocaTipo()
{
    fechaResultados();
    m_valor->clear();
    m_valor->setFocus();
    const bool nome = tipo() == PesquisaKit::Nome;
    m_modelo->setHorizontalHeaderLabels({nome ? QStringLiteral("Número") : QStringLiteral("Nome Kit"),
                                         nome ? QStringLiteral("Nome kit") : QStringLiteral("Descrição Produto"),
                                         QStringLiteral("DATA"), QStringLiteral("Total")});
}

void TLocalizaKit::fechaResultados()
{
    m_aberto = false;
    m_achados.clear();
    m_modelo->removeRows(0, m_modelo->rowCount());
    m_modeloItens->removeRows(0, m_modeloItens->rowCount());
}

void TLocalizaKit::pesquisa()
{
    if (m_valor->text().trimmed().isEmpty() || !m_pesquisa)
        return;
    QList<KitEncontrado> achados;
    try {
        achados = m_pesquisa(tipo(), m_valor->text());
    } catch (const Error &) {
        return; // the results stay as they were
    }
    fechaResultados();
    m_aberto = true;
    m_achados = achados;
    const bool nome = tipo() == PesquisaKit::Nome;
    const QChar sep = m_locale.decimalPoint().at(0);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    for (const KitEncontrado &k : std::as_const(m_achados))
        m_modelo->appendRow({nome ? celula(QString::number(k.numComanda), direita) : celula(k.contato),
                             celula(nome ? k.contato : k.descricao),
                             celula(k.data.isValid() ? k.data.date().toString(QStringLiteral("dd/MM/yyyy")) : QString()),
                             celula(k.total.texto(2, sep), direita)});
    m_grade->resizeColumnsToContents();
    if (m_achados.isEmpty()) {
        m_valor->setFocus();
        MensagemAtencao(QStringLiteral("Nehum registro encontrado!"));
        return;
    }
    m_grade->setFocus();
    m_grade->selectRow(0);
}

std::optional<KitEncontrado> TLocalizaKit::atual() const
{
    const QModelIndex i = m_grade->currentIndex();
    if (!m_aberto || !i.isValid() || i.row() >= m_achados.size())
        return std::nullopt;
    return m_achados.at(i.row());
}

void TLocalizaKit::mostraItens()
{
    m_modeloItens->removeRows(0, m_modeloItens->rowCount());
    const auto kit = atual();
    if (!kit || !m_itens)
        return;
    QList<ItemKit> itens;
    try {
        itens = m_itens(kit->documento);
    } catch (const Error &) {
        return;
    }
    const QChar sep = m_locale.decimalPoint().at(0);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    for (const ItemKit &i : itens)
        m_modeloItens->appendRow({celula(QString::number(i.codProd), direita), celula(i.descricao), celula(i.unidade),
                                  celula(i.qtde.texto(3, sep), direita), celula(i.total.texto(2, sep), direita)});
}

void TLocalizaKit::escolhe()
{
    const auto kit = atual();
    if (!kit)
        return;
    hide();
    fechaResultados();
    emit escolhido(*kit);
}

bool TLocalizaKit::tecla(QObject *alvo, const QKeyEvent *k)
{
    const bool grade = alvo == m_grade || alvo == m_gradeItens;
    if (alvo != m_valor && !grade)
        return false;
    if (k->key() == Qt::Key_F5 && k->type() == QEvent::KeyPress) {
        emit gerarNovo(atual(), grade);
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        hide();
        emit saiu(alvo == m_valor);
        return true;
    }
    if (TeclaEnter(k)) {
        if (alvo == m_valor)
            pesquisa();
        else if (alvo == m_grade)
            escolhe();
        return true;
    }
    return false;
}

} // namespace quelvo
