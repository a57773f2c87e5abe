#include "uPesquisaCliente.h"

#include "Error.h"
#include "Mensagens.h"
#include "TamanhoColuna.h"
#include "TecladoPadrao.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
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

} // namespace

TPesquisaCliente::TPesquisaCliente(Pesquisa pesquisa, QWidget *parent)
    : QGroupBox(QStringLiteral("Consulta de Cliente"), parent), m_pesquisa(std::move(pesquisa))
{
    setObjectName(QStringLiteral("pnPesquisaCliente"));
    setAutoFillBackground(true);
    auto *corpo = new QVBoxLayout(this);
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("edPesquisaCliente"));
    LimitaAoTamanho(m_nome, QStringLiteral("CLIENTE"), QStringLiteral("NOME"));
    corpo->addWidget(m_nome);
    m_modelo = new QStandardItemModel(0, 2, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral(" Nome do Cliente")});
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("dbgPesquisaCliente"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(m_grade, 1);
    auto *sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btSairPesquisaCliente"));
    corpo->addWidget(sair, 0, Qt::AlignRight);
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { escolhe(i.row()); });
    connect(sair, &QPushButton::clicked, this, [this] {
        hide();
        emit saiu();
    });
    m_nome->installEventFilter(this);
    m_grade->installEventFilter(this);
    resize(480, 320);
    hide();
}

void TPesquisaCliente::Abre()
{
    if (QWidget *p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
    m_modelo->removeRows(0, m_modelo->rowCount());
    m_achados.clear();
    m_nome->clear();
    show();
    raise();
    m_nome->setFocus();
}

void TPesquisaCliente::pesquisa()
{
    if (!m_pesquisa)
        return;
    QList<ClienteEncontrado> achados;
    try {
        achados = m_pesquisa(m_nome->text().trimmed());
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_achados = achados;
    m_modelo->removeRows(0, m_modelo->rowCount());
    for (const ClienteEncontrado &c : m_achados)
        m_modelo->appendRow({celula(QString::number(c.codCli)), celula(c.nome)});
    if (m_achados.isEmpty()) {
        Mensagem(QStringLiteral("Nenhum cliente encontrado."));
        m_nome->setFocus();
        return;
    }
    m_grade->setFocus();
    m_grade->selectRow(0);
}

void TPesquisaCliente::escolhe(int linha)
{
    if (linha < 0 || linha >= m_achados.size())
        return;
    const ClienteEncontrado c = m_achados.at(linha);
    hide();
    emit escolhido(c);
}

bool TPesquisaCliente::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    return tecla(alvo, static_cast<QKeyEvent *>(evento));
}

bool TPesquisaCliente::tecla(QObject *alvo, const QKeyEvent *k)
{
    const bool enter = TeclaEnter(k);
    if (!enter)
        return false;
    if (alvo == m_nome) {
        pesquisa();
        return true;
    }
    if (alvo == m_grade) {
        escolhe(m_grade->currentIndex().row());
        return true;
    }
    return false;
}

} // namespace quelvo
