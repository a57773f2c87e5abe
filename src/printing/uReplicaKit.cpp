#include "uReplicaKit.h"

#include "Error.h"
#include "Mensagens.h"
#include "TamanhoColuna.h"
#include "TecladoPadrao.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelvo {

TfrmReplicaKit::TfrmReplicaKit(TDMTULMA &dm, int codLoja, KitProdutos &kits, std::function<int()> proximoNumero,
                               const QString &sNomeKit, const QString &sNumero, const QString &sTipoKit,
                               const QString &sValor, const QString &sDocumento, QLocale locale, QWidget *parent)
    : TFrmPadrao(dm, codLoja, parent), m_kits(kits), m_proximoNumero(std::move(proximoNumero)),
      sDoc_Atual(sDocumento), m_locale(std::move(locale))
{
    setObjectName(QStringLiteral("frmReplicaKit"));
    setWindowTitle(QStringLiteral("Gerar Kit"));
    // Only saving and cancelling: the window's own two buttons.
    for (QToolBar *t : findChildren<QToolBar *>())
        t->hide();
    auto *layout = new QVBoxLayout(PanelCentral());
    PanelCentral()->setEnabled(true);

    auto *atual = new QGroupBox(QStringLiteral("Dados Kit Atual"), PanelCentral());
    auto *ga = new QGridLayout(atual);
    ga->addWidget(new QLabel(QStringLiteral("Nome do  kit"), atual), 0, 0);
    auto *nomeAtual = new QLineEdit(sNomeKit, atual);
    nomeAtual->setObjectName(QStringLiteral("edNomeKitAtual"));
    nomeAtual->setReadOnly(true);
    nomeAtual->setFocusPolicy(Qt::NoFocus);
    ga->addWidget(nomeAtual, 1, 0);
    ga->addWidget(new QLabel(QStringLiteral("Tipo do Kit"), atual), 0, 1);
    auto *tipo = new QLabel(sTipoKit, atual);
    tipo->setObjectName(QStringLiteral("lblTipoKit"));
    ga->addWidget(tipo, 1, 1);
    ga->addWidget(new QLabel(QStringLiteral("Número:"), atual), 0, 2);
    auto *numero = new QLabel(sNumero, atual);
    numero->setObjectName(QStringLiteral("lblNumeroAtual"));
    ga->addWidget(numero, 1, 2);
    ga->addWidget(new QLabel(QStringLiteral("Valor"), atual), 0, 3);
    auto *valor = new QLabel(sValor, atual);
    valor->setObjectName(QStringLiteral("lblValorAtual"));
    ga->addWidget(valor, 1, 3);
    layout->addWidget(atual);

    auto *novo = new QGroupBox(QStringLiteral("Novo Kit "), PanelCentral());
    auto *gn = new QGridLayout(novo);
    gn->addWidget(new QLabel(QStringLiteral("Nome do  kit"), novo), 0, 0);
    m_edNomeKit = new QLineEdit(sNomeKit, novo);
    m_edNomeKit->setObjectName(QStringLiteral("edNomeKit"));
    LimitaAoTamanho(m_edNomeKit, QStringLiteral("CMD_NOTA"), QStringLiteral("CONTATO"));
    gn->addWidget(m_edNomeKit, 1, 0);
    gn->addWidget(new QLabel(QStringLiteral("Tipo do Kit"), novo), 0, 1);
    m_cbTipoKit = new QComboBox(novo);
    m_cbTipoKit->setObjectName(QStringLiteral("cbTipoKit"));
    m_cbTipoKit->addItems({QStringLiteral("Temporario"), QStringLiteral("Permanente")});
    m_cbTipoKit->setCurrentIndex(1);
    gn->addWidget(m_cbTipoKit, 1, 1);
    gn->addWidget(new QLabel(QStringLiteral("Número:"), novo), 0, 2);
    m_lblNumeroKit = new QLabel(QStringLiteral("000000"), novo);
    m_lblNumeroKit->setObjectName(QStringLiteral("lblNumeroKit"));
    gn->addWidget(m_lblNumeroKit, 1, 2);
    gn->addWidget(new QLabel(QStringLiteral("Valor"), novo), 0, 3);
    m_lblValorNovoKit = new QLabel(QStringLiteral("0.00"), novo);
    m_lblValorNovoKit->setObjectName(QStringLiteral("lblValorNovoKit"));
    gn->addWidget(m_lblValorNovoKit, 1, 3);
    gn->setColumnStretch(0, 1);
    layout->addWidget(novo);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *salvar = new QPushButton(QStringLiteral("Salvar"), PanelCentral());
    salvar->setObjectName(QStringLiteral("btSalvar"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), PanelCentral());
    cancelar->setObjectName(QStringLiteral("btCancelar"));
    botoes->addWidget(salvar);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);
    connect(salvar, &QPushButton::clicked, this, &TfrmReplicaKit::btSalvarClick);
    connect(cancelar, &QPushButton::clicked, this, &TfrmReplicaKit::reject);

    m_edNomeKit->installEventFilter(this);
    m_cbTipoKit->installEventFilter(this);
    novoNumero();
    resize(560, 240);
}

void TfrmReplicaKit::novoNumero()
{
    if (!m_proximoNumero)
        return;
    try {
        m_numero = m_proximoNumero();
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_lblNumeroKit->setText(NumeroKit(m_numero));
}

void TfrmReplicaKit::showEvent(QShowEvent *e)
{
    TFrmPadrao::showEvent(e);
    PanelCentral()->setEnabled(true);
    m_edNomeKit->setFocus();
    m_edNomeKit->selectAll();
    try {
        m_lblValorNovoKit->setText(m_kits.ValorAtual(sDoc_Atual.toInt()).texto(2, m_locale.decimalPoint().at(0)));
    } catch (const Error &err) {
        MensagemErro(err.message());
    }
}

bool TfrmReplicaKit::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == m_edNomeKit && evento->type() == QEvent::FocusOut)
        novoNumero();
    // The type is chosen with the mouse or the arrow keys.
    if (alvo == m_cbTipoKit && evento->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(evento)->text();
        if (!t.isEmpty() && t.at(0).isLetterOrNumber())
            return true;
    }
    return TFrmPadrao::eventFilter(alvo, evento);
}

void TfrmReplicaKit::btSalvarClick()
{
    const QString nome = m_edNomeKit->text().trimmed().toUpper();
    if (nome.isEmpty()) {
        MensagemAtencao(QStringLiteral("Nome inválido!"));
        m_edNomeKit->setFocus();
        return;
    }
    const QString tipo = m_cbTipoKit->currentIndex() == 1 ? QStringLiteral("K") : QStringLiteral("T");
    try {
        m_gerado = m_kits.Replica(sDoc_Atual.toInt(), tipo, m_numero, nome, m_proximoNumero);
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("Erro ao gerar o kit ") + NumeroKit(m_numero) + QLatin1Char(' ') + e.message());
        return;
    }
    m_lblNumeroKit->setText(NumeroKit(m_gerado->numComanda));
    MensagemAtencao(QStringLiteral("Kit ") + NumeroKit(m_gerado->numComanda) + QStringLiteral(", gerado com sucesso! "));
    accept();
}

} // namespace quelvo
