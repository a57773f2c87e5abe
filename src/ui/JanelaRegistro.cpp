#include "JanelaRegistro.h"

#include "Error.h"
#include "GrupoOpcoes.h"
#include "Mensagens.h"
#include "TamanhoColuna.h"
#include "TecladoRegistro.h"
#include "uDMTULMA.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace quelvo {

namespace {

QVariant inteiroNulo() { return QVariant(QMetaType(QMetaType::Int)); }

// Upper-cases what was typed, keeping the cursor where it was.
QString maiusculo(QLineEdit *ed, const QString &texto)
{
    const QString alto = texto.toUpper();
    if (alto != texto) {
        const int cursor = ed->cursorPosition();
        ed->setText(alto);
        ed->setCursorPosition(cursor);
    }
    return alto;
}

} // namespace

JanelaRegistro::JanelaRegistro(TDMTULMA &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_cdsPadrao(new RegistroPadrao(dm, this))
{
    m_cdsPadrao->setObjectName(QStringLiteral("cdsPadrao"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto *pnSis = new QLabel(QStringLiteral("Sistema Zelto"), this);
    pnSis->setObjectName(QStringLiteral("pnSis"));
    pnSis->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnSis->setStyleSheet(QStringLiteral("color: gray; padding: 2px 6px;"));
    raiz->addWidget(pnSis);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    raiz->addWidget(m_toolBar);
    const struct
    {
        Botao botao;
        const char *nome;
        const char *texto;
        const char *dica;
        void (JanelaRegistro::*slot)();
    } botoes[] = {
        {Botao::Novo, "TBNovo", "Novo", "Novo registro", &JanelaRegistro::TBNovoClick},
        {Botao::Salvar, "TBSalvar", "Salvar", "Salvar registro", &JanelaRegistro::TBSalvarClick},
        {Botao::Alterar, "TBAlterar", "Alterar", "Alterar registro", &JanelaRegistro::TBAlterarClick},
        {Botao::Cancelar, "TBCancelar", "Cancelar", "Cancelar registro", &JanelaRegistro::TBCancelarClick},
        {Botao::Deletar, "TBDeletar", "Deletar", "Deletar registro", &JanelaRegistro::TBDeletarClick},
        {Botao::Visulizar, "TBVisulizar", "Pesquisar", "Pesquisar registros", &JanelaRegistro::TBVisulizarClick},
        {Botao::Sair, "TBSair", "Sair", "Sair", &JanelaRegistro::TBSairClick},
    };
    for (const auto &b : botoes) {
        QAction *a = NovoBotao(b.nome, QString::fromUtf8(b.texto), QString::fromUtf8(b.dica));
        connect(a, &QAction::triggered, this, b.slot);
        m_acoes.insert(int(b.botao), a);
    }

    m_layoutCliente = new QVBoxLayout;
    m_layoutCliente->setContentsMargins(4, 4, 4, 4);
    m_panelCentral = new QFrame(this);
    m_panelCentral->setObjectName(QStringLiteral("PanelCentral"));
    m_panelCentral->setFrameShape(QFrame::StyledPanel);
    m_layoutCliente->addWidget(m_panelCentral);
    raiz->addLayout(m_layoutCliente, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    raiz->addWidget(m_status);

    m_teclado = new TecladoRegistro(this);

    connect(m_cdsPadrao, &RegistroPadrao::estadoMudou, this, &JanelaRegistro::atualizaEstado);
    connect(m_cdsPadrao, &RegistroPadrao::dadosMudaram, this, &JanelaRegistro::MostraCampos);
    atualizaEstado();
}

JanelaRegistro::~JanelaRegistro() = default;

QAction *JanelaRegistro::NovoBotao(const char *nome, const QString &texto, const QString &dica)
{
    QAction *a = m_toolBar->addAction(texto);
    a->setObjectName(QLatin1String(nome) + QStringLiteral("Acao"));
    a->setToolTip(dica);
    a->setStatusTip(dica);
    if (QWidget *w = m_toolBar->widgetForAction(a)) {
        w->setObjectName(QLatin1String(nome));
        w->setFocusPolicy(Qt::NoFocus);
    }
    return a;
}

QAction *JanelaRegistro::Acao(Botao b) const { return m_acoes.value(int(b)); }

bool JanelaRegistro::RegistroMostrado() const
{
    return m_cdsPadrao->estado() == RegistroPadrao::Estado::Navegando && m_cdsPadrao->atual() >= 0;
}

void JanelaRegistro::TrataBotao()
{
    const bool edicao = Editando();
    for (Botao b : {Botao::Sair, Botao::Novo, Botao::Alterar, Botao::Deletar, Botao::Visulizar})
        Acao(b)->setEnabled(!edicao);
    for (Botao b : {Botao::Salvar, Botao::Cancelar})
        Acao(b)->setEnabled(edicao);
}

void JanelaRegistro::atualizaEstado()
{
    m_panelCentral->setEnabled(Editando());
    TrataBotao();
    MostraCampos();
}

void JanelaRegistro::MostraCampos()
{
    if (m_mostrando)
        return;
    m_mostrando = true;
    for (const auto &mostra : std::as_const(m_mostradores))
        mostra();
    m_mostrando = false;
}

void JanelaRegistro::DefineCampo(const QString &coluna, const QVariant &valor)
{
    if (m_mostrando || !Editando())
        return;
    m_mostrando = true; // the control shows what was typed already
    try {
        m_cdsPadrao->definirValor(coluna, valor);
    } catch (const Error &e) {
        m_mostrando = false;
        MensagemErro(e.message());
        return;
    }
    m_mostrando = false;
    MostraCampos(); // controls that depend on this value
}

void JanelaRegistro::VinculaTexto(QLineEdit *ed, const QString &coluna, bool maiusculas)
{
    LimitaAoTamanho(ed, m_cdsPadrao->tabela(), coluna);
    m_mostradores << [this, ed, coluna] {
        const QString t = m_cdsPadrao->valor(coluna).toString();
        if (ed->text() != t)
            ed->setText(t);
    };
    connect(ed, &QLineEdit::textEdited, this, [this, ed, coluna, maiusculas](const QString &texto) {
        DefineCampo(coluna, maiusculas ? maiusculo(ed, texto) : texto);
    });
}

void JanelaRegistro::VinculaInteiro(QLineEdit *ed, const QString &coluna)
{
    m_mostradores << [this, ed, coluna] {
        const QVariant v = m_cdsPadrao->valor(coluna);
        bool ok = false;
        const qlonglong mostrado = ed->text().trimmed().toLongLong(&ok);
        if (v.isNull() ? !ok : (ok && mostrado == v.toLongLong()))
            return; // what is typed already stands for the value
        ed->setText(v.isNull() ? QString() : QString::number(v.toLongLong()));
    };
    connect(ed, &QLineEdit::textEdited, this, [this, coluna](const QString &texto) {
        bool ok = false;
        const int n = texto.trimmed().toInt(&ok);
        DefineCampo(coluna, ok ? QVariant(n) : inteiroNulo());
    });
}

void JanelaRegistro::VinculaLista(QComboBox *cb, const QString &coluna)
{
    m_mostradores << [this, cb, coluna] {
        const QVariant v = m_cdsPadrao->valor(coluna);
        int indice = -1;
        for (int i = 0; !v.isNull() && i < cb->count(); ++i)
            if (!cb->itemData(i).isNull() && cb->itemData(i).toString() == v.toString())
                indice = i;
        if (cb->currentIndex() != indice)
            cb->setCurrentIndex(indice);
    };
    connect(cb, &QComboBox::activated, this, [this, cb, coluna](int i) {
        const QVariant v = cb->itemData(i);
        DefineCampo(coluna, v.isNull() ? inteiroNulo() : v);
    });
}

void JanelaRegistro::VinculaTextoCombo(QComboBox *cb, const QString &coluna, bool maiusculas)
{
    if (cb->lineEdit())
        LimitaAoTamanho(cb->lineEdit(), m_cdsPadrao->tabela(), coluna);
    m_mostradores << [this, cb, coluna] {
        const QString t = m_cdsPadrao->valor(coluna).toString();
        if (cb->currentText() != t)
            cb->setEditText(t);
    };
    connect(cb, &QComboBox::currentTextChanged, this, [this, cb, coluna, maiusculas](const QString &texto) {
        if (m_mostrando || !Editando())
            return;
        DefineCampo(coluna, maiusculas && cb->lineEdit() ? maiusculo(cb->lineEdit(), texto) : texto);
    });
}

void JanelaRegistro::VinculaOpcoes(GrupoOpcoes *grupo, const QString &coluna)
{
    m_mostradores << [this, grupo, coluna] { grupo->definirValor(m_cdsPadrao->valor(coluna)); };
    connect(grupo, &GrupoOpcoes::escolhido, this, [this, coluna](const QVariant &v) { DefineCampo(coluna, v); });
}

bool JanelaRegistro::CarregaRegistro(const QVariantList &binds)
{
    m_cdsPadrao->cancelar();
    m_cdsPadrao->definirBinds(binds);
    try {
        m_cdsPadrao->abrir();
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
    RegistroMudou();
    return true;
}

QString JanelaRegistro::TextoGravado(GravaRegistro::Resultado r) const
{
    switch (r) {
    case GravaRegistro::Resultado::Incluido: return TextoInclusao();
    case GravaRegistro::Resultado::Alterado: return TextoAlteracao();
    case GravaRegistro::Resultado::NadaAlterado: return TextoNenhumAlterado();
    case GravaRegistro::Resultado::NadaFeito: break;
    }
    return {};
}

bool JanelaRegistro::SequenciaSalvar()
{
    GravaRegistro::Resultado r;
    try {
        r = GravaRegistro::gravar(m_dm, *m_cdsPadrao, m_identidade);
    } catch (const Error &e) {
        // Nothing was stored: the record keeps what was typed, to correct or cancel.
        MensagemErro(e.message());
        return false;
    }
    const QString texto = TextoGravado(r);
    if (!texto.isEmpty())
        Mensagem(texto);
    RegistroMudou();
    return true;
}

bool JanelaRegistro::ExcluiRegistro()
{
    if (!RegistroMostrado())
        return false;
    try {
        m_cdsPadrao->excluir();
        m_cdsPadrao->abrir();
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
    Mensagem(TextoExclusao());
    RegistroMudou();
    return true;
}

void JanelaRegistro::TBNovoClick()
{
    if (!m_cdsPadrao->aberto() || Editando())
        return;
    try {
        m_cdsPadrao->inserir();
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    NovoPadrao();
}

void JanelaRegistro::TBSalvarClick()
{
    if (!Editando() || !ValidaSalvar())
        return;
    SequenciaSalvar();
}

void JanelaRegistro::TBAlterarClick()
{
    if (!RegistroMostrado())
        return;
    m_cdsPadrao->editar();
}

void JanelaRegistro::TBCancelarClick()
{
    if (!Editando())
        return;
    m_cdsPadrao->cancelar();
}

void JanelaRegistro::TBDeletarClick() { ExcluiRegistro(); }

void JanelaRegistro::done(int resultado)
{
    m_cdsPadrao->cancelar();
    QDialog::done(resultado);
}

} // namespace quelvo
