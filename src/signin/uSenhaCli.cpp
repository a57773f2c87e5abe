#include "uSenhaCli.h"

#include "CaixaSenha.h"
#include "Error.h"
#include "Mensagens.h"
#include "ProgressoBiometria.h"
#include "TecladoPadrao.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace quelvo {

TFrmSenhaCli::TFrmSenhaCli(TDMTULMA &dm, int codLoja, const TConfigGeral &config, QWidget *parent)
    : TFrmPadrao(dm, codLoja, parent), m_regras(dm, config)
{
    setObjectName(QStringLiteral("FrmSenhaCli"));
    setWindowTitle(QStringLiteral("Identifica CLIENTE"));
    for (Botao b : {Botao::Novo, Botao::Salvar, Botao::Alterar, Botao::Cancelar, Botao::Deletar, Botao::Visulizar,
                    Botao::Imprimir, Botao::Sair, Botao::Favoritos, Botao::MenuArquivo, Botao::MenuEditar,
                    Botao::MenuPesquisar, Botao::MenuRelatorio})
        OcultaBotao(b);

    PanelCentral()->hide();
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnDados"));
    auto *grade = new QGridLayout(painel);
    auto *lbCodigo = new QLabel(QStringLiteral("Código"), painel);
    lbCodigo->setObjectName(QStringLiteral("lbCodigo"));
    m_edCodigo = new QLineEdit(painel);
    m_edCodigo->setObjectName(QStringLiteral("edCodigo"));
    lbCodigo->setBuddy(m_edCodigo);
    auto *lbSenha = new QLabel(QStringLiteral("Senha"), painel);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    m_edSenha = new QLineEdit(painel);
    m_edSenha->setObjectName(QStringLiteral("edSenha"));
    m_edSenha->setEchoMode(QLineEdit::Password);
    m_edSenha->setMaxLength(6);
    lbSenha->setBuddy(m_edSenha);
    // Wide enough for a badge's digits.
    const int largura = m_edCodigo->fontMetrics().horizontalAdvance(QString(16, QLatin1Char('0')));
    m_edCodigo->setFixedWidth(largura);
    m_edSenha->setFixedWidth(largura);
    grade->addWidget(lbCodigo, 0, 0);
    grade->addWidget(m_edCodigo, 0, 1);
    grade->addWidget(lbSenha, 1, 0);
    grade->addWidget(m_edSenha, 1, 1);
    m_lbBiometria = criaRotuloBiometria(painel);
    grade->addWidget(m_lbBiometria, 2, 0, 1, 3);
    grade->setColumnStretch(2, 1);
    LayoutCliente()->insertWidget(0, painel);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(1000);
    m_Timer1->setSingleShot(true);
    connect(m_Timer1, &QTimer::timeout, this, &TFrmSenhaCli::Timer1Timer);

    Teclado()->definirAntes([this](QWidget *alvo, QKeyEvent *tecla) { return teclas(alvo, tecla); });

    // As small as its boxes (the base window's size is for record windows),
    // with the caption whole in the title bar.
    resize(qMax(sizeHint().width(), fontMetrics().horizontalAdvance(windowTitle()) + 8 * fontMetrics().height()),
           sizeHint().height());
}

TFrmSenhaCli::~TFrmSenhaCli() = default;

int TFrmSenhaCli::executa()
{
    exec();
    return result() == Yes ? Yes : No;
}

void TFrmSenhaCli::done(int resultado)
{
    m_Timer1->stop();
    TFrmPadrao::done(resultado);
    if (LeitorBiometrico *leitor = LeitorBiometrico::existente())
        leitor->fecha();
}

// Esc and the window's close button: "No". During a capture they end the
// capture only; the dialog stays open, as after any failed capture.
void TFrmSenhaCli::reject()
{
    if (m_capturando)
        LeitorBiometrico::atual().cancela();
    else
        done(No);
}

void TFrmSenhaCli::showEvent(QShowEvent *e)
{
    TFrmPadrao::showEvent(e);
    m_iCli = 0;
    m_edCodigo->clear();
    m_edSenha->clear();
    // Without a reader the station works as one without fingerprints.
    m_regras.verificaLeitor();
    PainelStatus(1)->setText(m_regras.biometriaHabilitada() ? QStringLiteral(" [ F8 = Biometria ]") : QString());
    // The lookup may show a message and close the dialog: after the show.
    QTimer::singleShot(0, this, &TFrmSenhaCli::carrega);
}

void TFrmSenhaCli::carrega()
{
    if (!isVisible())
        return;
    m_regras.codCli = codCli;
    m_regras.SolicitaSenha = m_chekSenha;
    IdentificacaoCliente::Resultado r = IdentificacaoCliente::Resultado::Nao;
    try {
        r = m_regras.carrega();
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    if (r == IdentificacaoCliente::Resultado::Nao) {
        done(No);
        return;
    }
    if (m_regras.semLeitor())
        LeitorBiometrico::atual().avisaAusente();
    const bool soBiometria = m_regras.iniciaPelaBiometria();
    m_edSenha->setEnabled(!soBiometria);
    if (!soBiometria) {
        m_edCodigo->setText(QString::number(codCli));
        m_edSenha->setFocus(Qt::OtherFocusReason);
    }
    // The customer is fixed by the caller.
    m_edCodigo->setEnabled(false);
    if (m_regras.biometriaAoMostrar())
        QTimer::singleShot(0, this, &TFrmSenhaCli::Biometria);
}

bool TFrmSenhaCli::teclas(QWidget *alvo, QKeyEvent *tecla)
{
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (tecla->key() == Qt::Key_F8 && mods == Qt::NoModifier) {
        if (m_regras.biometriaHabilitada())
            Biometria();
        return true;
    }
    if (alvo != m_edSenha)
        return false;
    if (TeclaEnter(tecla) &&
        (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        edSenhaEnter();
        return true;
    }
    return DigitaSenha(m_edSenha, tecla);
}

void TFrmSenhaCli::edSenhaEnter()
{
    if (m_Timer1->isActive())
        return;
    m_regras.SolicitaSenha = m_chekSenha;
    IdentificacaoCliente::Resultado r = IdentificacaoCliente::Resultado::Continua;
    try {
        r = m_regras.confirmaSenha(m_edSenha->text());
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    switch (r) {
    case IdentificacaoCliente::Resultado::Sim:
        m_iCli = m_regras.Cliente();
        done(Yes);
        break;
    case IdentificacaoCliente::Resultado::Nao:
        done(No);
        break;
    case IdentificacaoCliente::Resultado::Continua:
        m_edSenha->clear();
        m_edSenha->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void TFrmSenhaCli::Biometria()
{
    if (m_Timer1->isActive() || m_capturando || !isVisible())
        return;
    IdentificacaoCliente::Resultado r = IdentificacaoCliente::Resultado::Continua;
    try {
        const CapturaNoDialogo captura(m_capturando, m_lbBiometria);
        r = m_regras.biometria();
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    if (r != IdentificacaoCliente::Resultado::Sim)
        return; // a failed capture or another finger keeps the dialog open
    m_iCli = m_regras.Cliente();
    m_edCodigo->setText(QString::number(m_iCli));
    m_edSenha->setText(m_regras.senhaArmazenada());
    // The finger's outcome stays on screen for a moment before the dialog closes.
    m_Timer1->start();
}

void TFrmSenhaCli::Timer1Timer() { done(Yes); }

} // namespace quelvo
