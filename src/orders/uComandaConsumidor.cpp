#include "uComandaConsumidor.h"

#include "Error.h"
#include "Mensagens.h"
#include "TamanhoColuna.h"
#include "TecladoPadrao.h"
#include "uPesquisaCmdConsumidor.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace quelvo {

namespace {

class Maiusculas final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

// Focus that comes and goes with a message box is not the person moving on.
bool movimentoDaPessoa(const QFocusEvent *e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

const QString Selecao = QStringLiteral("SELECT ID, COD_LOJA, NUM_COMANDA, DATA, HORA, CONTATO, DOCUMENTO_CONSUMIDOR, "
                                       "TELEFONE FROM CMD_CONSUMIDOR WHERE ID = ?");

} // namespace

TfrmConsumidorComanda::TfrmConsumidorComanda(TDMTULMA &dm, int codLoja, QWidget *parent)
    : TFrmPadrao(dm, codLoja, parent), m_regras(dm, codLoja)
{
    setObjectName(QStringLiteral("frmConsumidorComanda"));
    setWindowTitle(QStringLiteral("Consumidor Comanda"));
    OcultaBotao(Botao::Imprimir);
    OcultaBotao(Botao::Favoritos);
    CdsPadrao().configurar(QStringLiteral("CMD_CONSUMIDOR"), {QStringLiteral("ID")}, Selecao, {0});

    auto *layout = new QVBoxLayout(PanelCentral());
    auto *grupo = new QGroupBox(QStringLiteral("Consumidor"), PanelCentral());
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    layout->addWidget(grupo);
    auto *grade = new QGridLayout(grupo);
    auto campo = [&](const char *nome, const QString &rotulo, int linha, int coluna, const char *campoBanco) {
        auto *r = new QLabel(rotulo, grupo);
        auto *e = new QLineEdit(grupo);
        e->setObjectName(QLatin1String(nome));
        if (campoBanco)
            LimitaAoTamanho(e, QStringLiteral("CMD_CONSUMIDOR"), QLatin1String(campoBanco));
        r->setBuddy(e);
        grade->addWidget(r, linha, coluna);
        grade->addWidget(e, linha, coluna + 1);
        return e;
    };
    m_EditCodigo = campo("EditCodigo", QStringLiteral("&Comanda"), 0, 0, nullptr);
    m_EditCodigo->setMaxLength(9); // NUM_COMANDA is an int: nine digits always fit
    m_EditCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_EditCodigo));
    m_edData = campo("edData", QStringLiteral("Data"), 0, 2, nullptr);
    m_edHora = campo("edHora", QStringLiteral("Hora"), 0, 4, nullptr);
    m_EditNome = campo("EditNome", QStringLiteral("&Contato"), 1, 0, "CONTATO");
    m_EditNome->setValidator(new Maiusculas(m_EditNome));
    m_EditTelefone = campo("EditTelefone", QStringLiteral("Telefone"), 2, 0, "TELEFONE");
    m_DBEdit1 = campo("DBEdit1", QStringLiteral("Documento"), 2, 2, "DOCUMENTO_CONSUMIDOR");
    for (QLineEdit *e : {m_edData, m_edHora}) {
        e->setEnabled(false);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    setTabOrder(m_EditCodigo, m_EditNome);
    setTabOrder(m_EditNome, m_EditTelefone);
    setTabOrder(m_EditTelefone, m_DBEdit1);

    m_EditCodigo->installEventFilter(this);
    Teclado()->definirAntes([this](QWidget *alvo, QKeyEvent *tecla) { return teclas(alvo, tecla); });
    connect(&CdsPadrao(), &RegistroPadrao::dadosMudaram, this, [this] {
        if (!CdsPadrao().editandoOuInserindo())
            mostraRegistro();
    });
    resize(491, 188);
}

void TfrmConsumidorComanda::showEvent(QShowEvent *e)
{
    TFrmPadrao::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        TBNovoClick();
    }
}

void TfrmConsumidorComanda::abre(int id)
{
    CdsPadrao().fechar();
    CdsPadrao().definirBinds({id});
    try {
        CdsPadrao().abrir();
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    mostraRegistro();
    TrataBotao();
}

void TfrmConsumidorComanda::TBNovoClick()
{
    if (CdsPadrao().editandoOuInserindo())
        return;
    abre(0);
    if (!CdsPadrao().aberto())
        return;
    TFrmPadrao::TBNovoClick();
    m_novo = ConsumidorComanda::novo();
    for (QLineEdit *e : {m_EditCodigo, m_EditNome, m_EditTelefone, m_DBEdit1})
        e->clear();
    m_edData->setText(m_novo.data.toString(QStringLiteral("dd/MM/yyyy")));
    m_edHora->setText(m_novo.hora.toString(QStringLiteral("HH:mm:ss")));
    m_EditCodigo->setFocus(Qt::OtherFocusReason);
}

ConsumidorComanda::Vinculo TfrmConsumidorComanda::digitado() const
{
    ConsumidorComanda::Vinculo v = m_novo;
    v.numComanda = m_EditCodigo->text();
    v.contato = m_EditNome->text();
    v.telefone = m_EditTelefone->text();
    v.documento = m_DBEdit1->text();
    return v;
}

void TfrmConsumidorComanda::mostraRegistro()
{
    const RegistroPadrao &r = CdsPadrao();
    const bool linha = r.aberto() && !r.vazio() && r.atual() >= 0;
    const QVariant numero = linha ? r.valor(QStringLiteral("NUM_COMANDA")) : QVariant();
    m_EditCodigo->setText(numero.isNull() ? QString() : QString::number(numero.toLongLong()));
    m_EditNome->setText(linha ? r.valor(QStringLiteral("CONTATO")).toString() : QString());
    m_EditTelefone->setText(linha ? r.valor(QStringLiteral("TELEFONE")).toString() : QString());
    m_DBEdit1->setText(linha ? r.valor(QStringLiteral("DOCUMENTO_CONSUMIDOR")).toString() : QString());
    const std::optional<ConsumidorComanda::Vinculo> v =
        linha ? m_regras.carrega(r.valor(QStringLiteral("ID")).toInt()) : std::nullopt;
    m_edData->setText(v ? ConsumidorComanda::textoData(v->data) : QString());
    m_edHora->setText(v ? ConsumidorComanda::textoHora(v->hora) : QString());
}

bool TfrmConsumidorComanda::VerificaComandaUsada()
{
    try {
        return m_regras.VerificaComandaUsada(m_EditCodigo->text());
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
}

bool TfrmConsumidorComanda::grava()
{
    RegistroPadrao &r = CdsPadrao();
    const ConsumidorComanda::Vinculo v = digitado();
    ConsumidorComanda::Campo foco = ConsumidorComanda::Campo::Nenhum;
    try {
        if (r.estado() == RegistroPadrao::Estado::Inserindo) {
            const std::optional<int> id = m_regras.grava(v, &foco);
            if (id) {
                // The link is read back by its ID, so that a delete removes this one.
                r.cancelar();
                TrataPage(false);
                abre(*id);
                return true;
            }
        } else if (r.estado() == RegistroPadrao::Estado::Editando) {
            if (m_regras.valida(v, &foco)) {
                r.definirValor(QStringLiteral("NUM_COMANDA"), v.numComanda.toInt());
                r.definirValor(QStringLiteral("CONTATO"), v.contato.toUpper());
                r.definirValor(QStringLiteral("TELEFONE"), v.telefone);
                r.definirValor(QStringLiteral("DOCUMENTO_CONSUMIDOR"), v.documento);
                TFrmPadrao::TBSalvarClick();
                return !r.editandoOuInserindo();
            }
        }
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
    if (foco == ConsumidorComanda::Campo::Comanda)
        m_EditCodigo->setFocus(Qt::OtherFocusReason);
    else if (foco == ConsumidorComanda::Campo::Contato)
        m_EditNome->setFocus(Qt::OtherFocusReason);
    return false;
}

void TfrmConsumidorComanda::TBSalvarClick() { grava(); }

void TfrmConsumidorComanda::TBCancelarClick()
{
    TFrmPadrao::TBCancelarClick();
    mostraRegistro();
}

void TfrmConsumidorComanda::TBDeletarClick()
{
    RegistroPadrao &r = CdsPadrao();
    if (r.estado() != RegistroPadrao::Estado::Navegando || r.vazio() || r.atual() < 0)
        return;
    const int id = r.valor(QStringLiteral("ID")).toInt();
    try {
        m_regras.exclui(id);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    abre(0);
}

void TfrmConsumidorComanda::TBVisulizarClick()
{
    if (CdsPadrao().editandoOuInserindo())
        return;
    int id = 0;
    {
        TfrmPesquisaCmdConsumidor pesquisa(DM(), CODLOJA(), this);
        pesquisa.exec();
        id = pesquisa.CodPesquisa();
    }
    activateWindow();
    abre(id);
}

bool TfrmConsumidorComanda::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == m_EditCodigo && evento->type() == QEvent::FocusOut &&
        movimentoDaPessoa(static_cast<QFocusEvent *>(evento)) && CdsPadrao().editandoOuInserindo() && isVisible()) {
        // The warning shows; the attendant may go on typing.
        if (!m_verificacaoPendente) {
            m_verificacaoPendente = true;
            QTimer::singleShot(0, this, [this] {
                m_verificacaoPendente = false;
                VerificaComandaUsada();
            });
        }
    }
    return TFrmPadrao::eventFilter(alvo, evento);
}

bool TfrmConsumidorComanda::teclas(QWidget *alvo, QKeyEvent *tecla)
{
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    if (alvo == m_EditCodigo) {
        m_EditNome->setFocus(Qt::TabFocusReason);
    } else if (alvo == m_EditNome) {
        m_EditTelefone->setFocus(Qt::TabFocusReason);
    } else if (alvo == m_EditTelefone) {
        m_DBEdit1->setFocus(Qt::TabFocusReason);
    } else if (alvo == m_DBEdit1) {
        if (grava()) {
            MensagemAtencao(QStringLiteral("Comanda vinculada com secesso!"));
            TBNovoClick();
        }
    } else {
        return false;
    }
    return true;
}

} // namespace quelvo
