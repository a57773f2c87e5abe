#include "uPesquisaObsCmd.h"

#include "Error.h"
#include "Mensagens.h"
#include "ObservacaoComanda.h"
#include "uPesquisaObs.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelvo {

TfrmPesquisaObsCmd::TfrmPesquisaObsCmd(TDMTULMA &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmPesquisaObsCmd"));
    setWindowTitle(QStringLiteral("Observação"));
    auto *layout = new QVBoxLayout(this);

    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    auto *salvar = barra->addAction(QStringLiteral("Salvar"));
    salvar->setObjectName(QStringLiteral("TBSalvar"));
    salvar->setToolTip(QStringLiteral("Salvar registro"));
    salvar->setStatusTip(QStringLiteral("Salvar registro"));
    connect(salvar, &QAction::triggered, this, &TfrmPesquisaObsCmd::TBSalvarClick);

    auto *grupo = new QGroupBox(QStringLiteral("Observação"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto *linha = new QHBoxLayout(grupo);
    m_edObs = new QLineEdit(grupo);
    m_edObs->setObjectName(QStringLiteral("edObs"));
    m_edObs->setMaxLength(ObservacaoComanda::TamanhoMaximo());
    m_btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), grupo);
    m_btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    // Enter in the box confirms; it never presses the button.
    m_btnPesquisar->setAutoDefault(false);
    linha->addWidget(m_edObs, 1);
    linha->addWidget(m_btnPesquisar);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    auto *painel0 = new QLabel(QStringLiteral("[ Esc = Sair ]"), status);
    painel0->setObjectName(QStringLiteral("StatusPainel0"));
    auto *painel1 = new QLabel(QStringLiteral("  Enter para Salvar"), status);
    painel1->setObjectName(QStringLiteral("StatusPainel1"));
    status->addWidget(painel0);
    status->addWidget(painel1, 1);

    layout->addWidget(barra);
    layout->addWidget(grupo);
    layout->addWidget(status);
    setFixedSize(604, 135);

    connect(m_btnPesquisar, &QPushButton::clicked, this, &TfrmPesquisaObsCmd::btnPesquisarClick);
    connect(m_edObs, &QLineEdit::returnPressed, this, &TfrmPesquisaObsCmd::edObsEnter);
}

std::optional<QString> TfrmPesquisaObsCmd::Observacao(TDMTULMA &dm, QWidget *parent)
{
    TfrmPesquisaObsCmd frm(dm, parent);
    if (frm.exec() != QDialog::Accepted)
        return std::nullopt;
    return frm.PObservacao();
}

void TfrmPesquisaObsCmd::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_edObs->setFocus(Qt::OtherFocusReason);
}

void TfrmPesquisaObsCmd::btnPesquisarClick()
{
    int codigo = 0;
    {
        TfrmPesqCmdObs pesquisa(m_dm, this);
        pesquisa.exec();
        codigo = pesquisa.CodPesquisa();
    }
    if (codigo > 0) {
        try {
            const QString texto = ObservacaoComanda::textoObservacao(m_dm, codigo);
            // A ready-made text is taken whole, even beyond what may be typed.
            m_edObs->setMaxLength(qMax(ObservacaoComanda::TamanhoMaximo(), int(texto.size())));
            m_edObs->setText(texto);
        } catch (const Error &e) {
            MensagemErro(e.message());
        }
    }
    activateWindow();
    m_edObs->setFocus(Qt::OtherFocusReason);
}

void TfrmPesquisaObsCmd::edObsEnter()
{
    try {
        if (const auto texto = ObservacaoComanda::textoAoConfirmar(m_edObs->text()))
            m_sObservacao = *texto;
        accept();
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("Erro ao gravar observação! ") + e.message());
    }
}

void TfrmPesquisaObsCmd::TBSalvarClick()
{
    m_sObservacao = m_edObs->text();
    accept();
}

} // namespace quelvo
