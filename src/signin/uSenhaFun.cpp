#include "uSenhaFun.h"

#include "CaixaSenha.h"
#include "Error.h"
#include "Mensagens.h"
#include "ProgressoBiometria.h"
#include "RotuloElidido.h"
#include "TecladoPadrao.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace quelvo {

namespace {
// Focus that comes and goes with a message box or a pop-up is not the person
// moving between the boxes.
bool movimentoDaPessoa(const QFocusEvent *e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}
} // namespace

TFrmSenhaFun::TFrmSenhaFun(TDMTULMA &dm, int codLoja, const TConfigGeral &config, QWidget *parent)
    : TFrmPadrao(dm, codLoja, parent), m_regras(dm, codLoja, config)
{
    setObjectName(QStringLiteral("FrmSenhaFun"));
    setWindowTitle(QStringLiteral("Identifica Funcionário"));
    for (Botao b : {Botao::Novo, Botao::Salvar, Botao::Alterar, Botao::Cancelar, Botao::Deletar, Botao::Visulizar,
                    Botao::Imprimir, Botao::Sair, Botao::Favoritos, Botao::MenuArquivo, Botao::MenuEditar,
                    Botao::MenuPesquisar, Botao::MenuRelatorio})
        OcultaBotao(b);

    // No record set here: the boxes live outside the base's edit panel.
    PanelCentral()->hide();
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnDados"));
    auto *grade = new QGridLayout(painel);
    auto *lbCodigo = new QLabel(QStringLiteral("Código"), painel);
    lbCodigo->setObjectName(QStringLiteral("lbCodigo"));
    m_edCodigo = new QLineEdit(painel);
    m_edCodigo->setObjectName(QStringLiteral("edCodigo"));
    m_edCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edCodigo));
    lbCodigo->setBuddy(m_edCodigo);
    auto *lbSenha = new QLabel(QStringLiteral("Senha"), painel);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    m_edSenha = new QLineEdit(painel);
    m_edSenha->setObjectName(QStringLiteral("edSenha"));
    m_edSenha->setEchoMode(QLineEdit::Password);
    m_edSenha->setMaxLength(6);
    lbSenha->setBuddy(m_edSenha);
    // The name beside the code, with room for a whole name as people
    // write it; a longer one is cut at its end.
    auto *nome = new RotuloElidido(painel);
    m_DBText1 = nome;
    m_DBText1->setObjectName(QStringLiteral("DBText1"));
    m_DBText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont negrito = m_DBText1->font();
    negrito.setBold(true);
    m_DBText1->setFont(negrito);
    m_DBText1->setMinimumWidth(QFontMetrics(negrito).horizontalAdvance(QString(30, QLatin1Char('N'))));
    // Wide enough for a badge's digits.
    const int largura = m_edCodigo->fontMetrics().horizontalAdvance(QString(16, QLatin1Char('0')));
    m_edCodigo->setFixedWidth(largura);
    m_edSenha->setFixedWidth(largura);
    grade->addWidget(lbCodigo, 0, 0);
    grade->addWidget(m_edCodigo, 0, 1);
    grade->addWidget(m_DBText1, 0, 2);
    grade->addWidget(lbSenha, 1, 0);
    grade->addWidget(m_edSenha, 1, 1);
    m_lbBiometria = criaRotuloBiometria(painel);
    grade->addWidget(m_lbBiometria, 2, 0, 1, 3);
    grade->setColumnStretch(2, 1);
    LayoutCliente()->insertWidget(0, painel);
    setTabOrder(m_edCodigo, m_edSenha);

    // A scanned badge is not shown: "******" covers the box.
    m_pnCod = new QLabel(QStringLiteral("******"), painel);
    m_pnCod->setObjectName(QStringLiteral("pnCod"));
    m_pnCod->setAutoFillBackground(true);
    m_pnCod->setFrameShape(QFrame::Panel);
    m_pnCod->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pnCod->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pnCod->hide();

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(1000);
    m_Timer1->setSingleShot(true);
    connect(m_Timer1, &QTimer::timeout, this, &TFrmSenhaFun::Timer1Timer);

    connect(m_edCodigo, &QLineEdit::textChanged, this, &TFrmSenhaFun::edCodigoChange);
    m_edCodigo->installEventFilter(this);
    Teclado()->definirAntes([this](QWidget *alvo, QKeyEvent *tecla) { return teclas(alvo, tecla); });

    // As small as its boxes: the base window's size is for record windows.
    resize(sizeHint());
}

TFrmSenhaFun::~TFrmSenhaFun() = default;

void TFrmSenhaFun::setMudaCaption(const QString &caption)
{
    if (!caption.isEmpty())
        setWindowTitle(caption);
}

int TFrmSenhaFun::executa()
{
    exec();
    return result() == Yes ? Yes : No;
}

void TFrmSenhaFun::done(int resultado)
{
    m_Timer1->stop();
    TFrmPadrao::done(resultado);
    if (LeitorBiometrico *leitor = LeitorBiometrico::existente())
        leitor->fecha();
}

// Esc and the window's close button: "No". During a capture they end the
// capture, whose outcome then closes the dialog as usual.
void TFrmSenhaFun::reject()
{
    if (m_capturando)
        LeitorBiometrico::atual().cancela();
    else
        done(No);
}

void TFrmSenhaFun::sincroniza()
{
    m_regras.SolicitaSenha = m_chekSenha;
    m_regras.checkPermissao = checkPermissao;
    m_regras.sNivel = sNivel;
}

void TFrmSenhaFun::showEvent(QShowEvent *e)
{
    TFrmPadrao::showEvent(e);
    m_ModResult = false;
    m_edCodigo->clear();
    // Without a reader the station works as one without fingerprints.
    const bool semLeitor = m_regras.verificaLeitor();
    PainelStatus(1)->setText(m_regras.biometriaHabilitada() ? QStringLiteral(" [ F8 = Biometria ]") : QString());
    if (semLeitor)
        QTimer::singleShot(0, this, [] { LeitorBiometrico::atual().avisaAusente(); });
    const bool soBiometria = m_regras.iniciaPelaBiometria();
    m_edCodigo->setEnabled(!soBiometria);
    m_edSenha->setEnabled(!soBiometria);
    if (soBiometria)
        QTimer::singleShot(0, this, &TFrmSenhaFun::Biometria);
    else
        m_edCodigo->setFocus(Qt::OtherFocusReason);
}

bool TFrmSenhaFun::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == m_edCodigo) {
        if (evento->type() == QEvent::FocusIn && movimentoDaPessoa(static_cast<QFocusEvent *>(evento)))
            edCodigoEnter();
        else if (evento->type() == QEvent::FocusOut && movimentoDaPessoa(static_cast<QFocusEvent *>(evento)))
            edCodigoExit();
    }
    return TFrmPadrao::eventFilter(alvo, evento);
}

bool TFrmSenhaFun::teclas(QWidget *alvo, QKeyEvent *tecla)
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

void TFrmSenhaFun::edCodigoEnter()
{
    m_pnCod->hide();
    m_edCodigo->clear();
    m_DBText1->clear();
    m_regras.limpa();
    m_iFunc = 0;
}

void TFrmSenhaFun::edCodigoChange(const QString &texto)
{
    if (IdentificacaoFuncionario::eCracha(texto)) {
        m_pnCod->setGeometry(m_edCodigo->geometry());
        m_pnCod->raise();
        m_pnCod->show();
    } else {
        m_pnCod->hide();
    }
}

void TFrmSenhaFun::edCodigoExit()
{
    if (m_saindo || !isVisible())
        return;
    m_saindo = true;
    sincroniza();
    IdentificacaoFuncionario::Resultado r = IdentificacaoFuncionario::Resultado::Continua;
    try {
        r = m_regras.saiCodigo(m_edCodigo->text());
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    m_saindo = false;
    m_DBText1->setText(m_regras.nome());
    switch (r) {
    case IdentificacaoFuncionario::Resultado::Nao:
        done(No);
        break;
    case IdentificacaoFuncionario::Resultado::Sim:
        m_iFunc = m_regras.Funcionario();
        done(Yes);
        break;
    case IdentificacaoFuncionario::Resultado::Continua:
        if (m_regras.Funcionario() != 0)
            m_edSenha->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void TFrmSenhaFun::edSenhaEnter()
{
    sincroniza();
    IdentificacaoFuncionario::Resultado r = IdentificacaoFuncionario::Resultado::Continua;
    try {
        r = m_regras.confirmaSenha(m_edSenha->text());
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    if (r == IdentificacaoFuncionario::Resultado::Sim) {
        m_iFunc = m_regras.Funcionario();
        done(Yes);
    } else if (m_regras.Funcionario() == 0) {
        m_edCodigo->setFocus(Qt::TabFocusReason);
    } else {
        m_edSenha->selectAll();
        m_edSenha->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmSenhaFun::Biometria()
{
    if (m_Timer1->isActive() || m_capturando)
        return;
    sincroniza();
    IdentificacaoFuncionario::Resultado r = IdentificacaoFuncionario::Resultado::Continua;
    try {
        const CapturaNoDialogo captura(m_capturando, m_lbBiometria);
        r = m_regras.biometria();
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    if (r == IdentificacaoFuncionario::Resultado::Continua)
        return;
    if (r == IdentificacaoFuncionario::Resultado::Sim) {
        m_iFunc = m_regras.Funcionario();
        const QSignalBlocker semPainel(m_edCodigo);
        m_edCodigo->setText(QString::number(m_iFunc));
        m_edSenha->setText(m_regras.senhaArmazenada());
        m_DBText1->setText(m_regras.nome());
    }
    // The finger's outcome stays on screen for a moment before the dialog closes.
    m_ModResult = r == IdentificacaoFuncionario::Resultado::Nao;
    m_Timer1->start();
}

void TFrmSenhaFun::Timer1Timer() { done(m_ModResult ? No : Yes); }

} // namespace quelvo
