#include "UPesq_Produto.h"

#include "UFrmPadrao.h"

#include "Error.h"
#include "Mensagens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace quelvo {

namespace {
enum Coluna { Codigo, Descricao, Unidade, Barras, Preco, Estoque };
}

TFrmPesquisaProd::TFrmPesquisaProd(TDMTULMA &dm, QWidget *owner, QDate hoje)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_pesquisa(dm, hoje)
{
    setObjectName(QStringLiteral("FrmPesquisaProd"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(1, 1, 1, 1);

    // The top panel carries the title and drags the window.
    m_topo = new QFrame(this);
    m_topo->setObjectName(QStringLiteral("pnTopo"));
    m_topo->setFrameShape(QFrame::StyledPanel);
    auto *topo = new QHBoxLayout(m_topo);
    auto *titulo = new QLabel(QStringLiteral("Pesquisa de Produtos"), m_topo);
    titulo->setObjectName(QStringLiteral("lbTitulo"));
    m_sair = new QPushButton(QStringLiteral("Sair"), m_topo);
    m_sair->setObjectName(QStringLiteral("btSair"));
    m_sair->setFocusPolicy(Qt::NoFocus);
    m_sair->setAutoDefault(false);
    topo->addWidget(titulo, 1);
    topo->addWidget(m_sair);
    raiz->addWidget(m_topo);
    m_topo->installEventFilter(this);
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);

    const QLocale local;
    const auto valor = [local](const QVariant &v) { return PesquisaProduto::formataValor(v.toLongLong(), local); };
    const auto quantidade = [local](const QVariant &v) {
        return PesquisaProduto::formataQuantidade(v.toLongLong(), local);
    };
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    m_modelo = new ModeloLinhas(this);
    m_modelo->definirColunas({{QStringLiteral("COD_PROD"), QStringLiteral("Código"), {}, direita},
                              {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                              {QStringLiteral("FLG_UNIDADE_VENDA"), QStringLiteral("Unid.")},
                              {QStringLiteral("CODIGO_BARRAS"), QStringLiteral("Código de barras")},
                              {QStringLiteral("PRECO"), QStringLiteral("Preço"), valor, direita},
                              {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), quantidade, direita}});
    m_grade = GradeSomenteLeitura(m_modelo, this);
    m_grade->setTabKeyNavigation(false);
    m_grade->horizontalHeader()->setStretchLastSection(false);
    m_grade->horizontalHeader()->setSectionResizeMode(Descricao, QHeaderView::Stretch);
    // Room for the caption and the longest value each column shows.
    const std::pair<int, const char *> maiores[] = {
        {Codigo, "999999"}, {Unidade, "Unid."}, {Barras, "78912345678901"}, {Preco, "99.999,99"}, {Estoque, "99.999,999"}};
    const QFontMetrics fm = m_grade->fontMetrics();
    const QFontMetrics fmCab = m_grade->horizontalHeader()->fontMetrics();
    for (const auto &[coluna, maior] : maiores) {
        const QString cabecalho = m_modelo->headerData(coluna, Qt::Horizontal).toString();
        m_grade->setColumnWidth(coluna, std::max(fm.horizontalAdvance(QLatin1String(maior)),
                                                 fmCab.horizontalAdvance(cabecalho)) + 24);
    }
    m_grade->installEventFilter(this);
    raiz->addWidget(m_grade, 1);
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            escolher(i.row());
    });

    m_status = new QLabel(QStringLiteral("Pesquisa: "), this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setFrameShape(QFrame::StyledPanel);
    raiz->addWidget(m_status);

    // Zero time: it fires once the events already queued are handled, so
    // keys typed during a slow search make one search of the whole text.
    m_pendente = new QTimer(this);
    m_pendente->setSingleShot(true);
    m_pendente->setInterval(0);
    connect(m_pendente, &QTimer::timeout, this, &TFrmPesquisaProd::pesquisar);

    resize(760, 440);
}

void TFrmPesquisaProd::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const QWidget *dono = parentWidget() ? parentWidget()->window() : nullptr;
    if (dono)
        move(dono->geometry().center() - rect().center());
    m_grade->setFocus(Qt::OtherFocusReason);
}

bool TFrmPesquisaProd::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == m_grade && evento->type() == QEvent::KeyPress)
        return tecla(static_cast<QKeyEvent *>(evento));
    if (alvo == m_topo) {
        auto *m = static_cast<QMouseEvent *>(evento);
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton) {
                m_arrastando = true;
                m_arrasto = m->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (m_arrastando) {
                move(m->globalPosition().toPoint() - m_arrasto);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease: m_arrastando = false; break;
        default: break;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

bool TFrmPesquisaProd::tecla(QKeyEvent *tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (m_pendente->isActive())
            pesquisar();
        const QModelIndex atual = m_grade->currentIndex();
        if (atual.isValid())
            escolher(atual.row());
        return true;
    }
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Backspace:
        if (!m_texto.isEmpty()) {
            m_texto.chop(1);
            pesquisaEmSeguida();
        }
        return true;
    default: break;
    }
    const QString t = tecla->text();
    if (t.size() == 1 && t.at(0) >= QLatin1Char(' ') && t.at(0) <= QLatin1Char('z') &&
        !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m_texto += t.toUpper();
        pesquisaEmSeguida();
        return true;
    }
    return false; // arrows and page keys move in the grid
}

bool TFrmPesquisaProd::PesquisaPendente() const { return m_pendente->isActive(); }

void TFrmPesquisaProd::pesquisaEmSeguida()
{
    m_status->setText(QStringLiteral("Pesquisa: ") + m_texto);
    m_pendente->start();
}

void TFrmPesquisaProd::pesquisar()
{
    m_pendente->stop();
    m_status->setText(QStringLiteral("Pesquisa: ") + m_texto);
    try {
        m_linhas = m_pesquisa.pesquisar(m_texto);
    } catch (const Error &e) {
        m_linhas.clear();
        MensagemErro(e.message());
    }
    QList<QVariantList> linhas;
    linhas.reserve(m_linhas.size());
    for (const ProdutoPesquisado &p : std::as_const(m_linhas))
        linhas << QVariantList{p.codProd, p.descricao, p.unidade, p.barras, p.precoMilesimos, p.estoqueMilesimos};
    m_modelo->definirLinhas({QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("FLG_UNIDADE_VENDA"), QStringLiteral("CODIGO_BARRAS"),
                             QStringLiteral("PRECO"), QStringLiteral("ESTOQUE")},
                            linhas);
    const int proxima = PesquisaProduto::linhaMaisProxima(m_linhas, m_texto);
    if (proxima >= 0) {
        m_grade->setCurrentIndex(m_modelo->index(proxima, 0));
        m_grade->scrollTo(m_modelo->index(proxima, 0));
    }
}

void TFrmPesquisaProd::escolher(int linha)
{
    if (linha < 0 || linha >= m_linhas.size())
        return;
    m_codProd = QString::number(m_linhas.at(linha).codProd);
    accept();
}

} // namespace quelvo
