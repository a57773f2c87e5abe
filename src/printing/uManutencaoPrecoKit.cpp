#include "uManutencaoPrecoKit.h"

#include "Error.h"
#include "Mensagens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelvo {

namespace {

QStandardItem *celula(const QString &texto, bool direita = false)
{
    auto *c = new QStandardItem(texto);
    c->setEditable(false);
    if (direita)
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

} // namespace

TfrmManutencaoPrecoKit::TfrmManutencaoPrecoKit(TDMTULMA &dm, int codLoja, QLocale locale, QWidget *parent,
                                               Relogio relogio)
    : TFrmPadrao(dm, codLoja, parent), m_kits(dm, codLoja, std::move(relogio)), m_locale(std::move(locale))
{
    setObjectName(QStringLiteral("frmManutencaoPrecoKit"));
    setWindowTitle(QStringLiteral("Manutenção de Preço do Kit"));
    for (QToolBar *t : findChildren<QToolBar *>())
        t->hide();
    PanelCentral()->setEnabled(true);
    auto *layout = new QVBoxLayout(PanelCentral());
    auto *botoes = new QHBoxLayout;
    auto *pesquisar = new QPushButton(QStringLiteral("Pesquisar"), PanelCentral());
    pesquisar->setObjectName(QStringLiteral("btPesquisar"));
    auto *atualizar = new QPushButton(QStringLiteral("Atualizar Kits"), PanelCentral());
    atualizar->setObjectName(QStringLiteral("btAtualizarKits"));
    auto *sair = new QPushButton(QStringLiteral("Sair"), PanelCentral());
    sair->setObjectName(QStringLiteral("btSair"));
    for (QPushButton *b : {pesquisar, atualizar, sair})
        botoes->addWidget(b);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    auto *aviso = new QLabel(QStringLiteral("Apenas os Kits permanentes serão atualizados."), PanelCentral());
    QFont f = aviso->font();
    f.setBold(true);
    aviso->setFont(f);
    layout->addWidget(aviso);
    m_modelo = new QStandardItemModel(0, 6, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Descrição"),
                                         QStringLiteral("Cod. Prod"), QStringLiteral("Descrição"),
                                         QStringLiteral("Pco. Kit"), QStringLiteral("Pco. Cad.\\ Promoção")});
    m_grade = new QTableView(PanelCentral());
    m_grade->setObjectName(QStringLiteral("dbgPrecos"));
    m_grade->setModel(m_modelo);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grade, 1);
    connect(pesquisar, &QPushButton::clicked, this, &TfrmManutencaoPrecoKit::Pesquisa);
    connect(atualizar, &QPushButton::clicked, this, &TfrmManutencaoPrecoKit::AtualizarKits);
    connect(sair, &QPushButton::clicked, this, &TfrmManutencaoPrecoKit::close);
    resize(760, 420);
}

void TfrmManutencaoPrecoKit::Pesquisa()
{
    QList<PrecoKitDiferente> lista;
    try {
        lista = m_kits.PrecosDiferentes();
    } catch (const Error &) {
        return; // the list stays as it was
    }
    m_pesquisado = true;
    m_lista = lista;
    m_modelo->removeRows(0, m_modelo->rowCount());
    const QChar sep = m_locale.decimalPoint().at(0);
    for (const PrecoKitDiferente &p : std::as_const(m_lista))
        m_modelo->appendRow({celula(QString::number(p.numComanda), true), celula(p.contato),
                             celula(QString::number(p.codProd), true), celula(p.descricao),
                             celula(p.precoKit.texto(2, sep), true), celula(p.precoAtual.texto(2, sep), true)});
    m_grade->resizeColumnsToContents();
    if (m_lista.isEmpty())
        MensagemAtencao(QStringLiteral("Não existem produtos com diferença de preço. "));
}

void TfrmManutencaoPrecoKit::AtualizarKits()
{
    if (!m_pesquisado || m_lista.isEmpty()) {
        MensagemAtencao(QStringLiteral("Nehum regitro foi encontrado!"));
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja atualizar agora?"), QStringLiteral("Atualização de produtos em kit")))
        return;
    try {
        m_kits.AtualizaPrecos(m_lista);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    Mensagem(QStringLiteral("Registro(s) atualizado(s) com sucesso!"));
    m_lista.clear();
    m_pesquisado = false;
    m_modelo->removeRows(0, m_modelo->rowCount());
}

} // namespace quelvo
