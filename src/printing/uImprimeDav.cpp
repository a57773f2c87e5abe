#include "uImprimeDav.h"

#include "Error.h"
#include "ImprimeDav.h"
#include "Mensagens.h"
#include "TecladoPadrao.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelvo {

TfrmImprimeDav::TfrmImprimeDav(TDMTULMA &dm, int codLoja, bool clienteCompleto, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_codLoja(codLoja), m_clienteCompleto(clienteCompleto)
{
    setObjectName(QStringLiteral("frmImprimeDav"));
    setWindowTitle(QStringLiteral("Imprime Dav"));
    auto *raiz = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBNovo = barra->addAction(QStringLiteral("Imprimir"));
    TBNovo->setObjectName(QStringLiteral("TBNovo"));
    TBSair = barra->addAction(QStringLiteral("Sair"));
    TBSair->setObjectName(QStringLiteral("TBSair"));
    connect(TBNovo, &QAction::triggered, this, &TfrmImprimeDav::TBNovoClick);
    connect(TBSair, &QAction::triggered, this, &QDialog::reject);
    raiz->addWidget(barra);
    auto *grupo = new QGroupBox(QStringLiteral("Código Dav"), this);
    auto *g = new QGridLayout(grupo);
    edInicial = new QLineEdit(grupo);
    edInicial->setObjectName(QStringLiteral("edInicial"));
    edInicial->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Codigo"), grupo), 0, 0);
    g->addWidget(edInicial, 0, 1);
    raiz->addWidget(grupo);
}

void TfrmImprimeDav::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    edInicial->setFocus();
    edInicial->selectAll();
}

bool TfrmImprimeDav::eventFilter(QObject *alvo, QEvent *e)
{
    if (alvo == edInicial && e->type() == QEvent::KeyPress && TeclaEnter(static_cast<QKeyEvent *>(e))) {
        TBNovoClick();
        return true;
    }
    return QDialog::eventFilter(alvo, e);
}

void TfrmImprimeDav::TBNovoClick()
{
    try {
        bool ok = false;
        const qint64 numero = edInicial->text().trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Erro ao emitir o relatório: '%1' não é um valor inteiro válido")
                            .arg(edInicial->text()));
        ImprimeDav dav(m_dm, m_codLoja, m_clienteCompleto);
        if (const auto r = dav.Imprimir(numero))
            Visualizar(r->relatorio, r->dados);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

void TfrmImprimeDav::abrir(QWidget *pai, TDMTULMA &dm, int codLoja, bool clienteCompleto)
{
    TfrmImprimeDav janela(dm, codLoja, clienteCompleto, pai);
    janela.exec();
}

void TfrmImprimeDav::imprimir(TDMTULMA &dm, int codLoja, bool clienteCompleto, qint64 numero)
{
    TfrmImprimeDav janela(dm, codLoja, clienteCompleto);
    janela.edInicial->setText(QString::number(numero));
    janela.TBNovoClick();
}

} // namespace quelvo
