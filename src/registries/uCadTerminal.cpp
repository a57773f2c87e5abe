#include "uCadTerminal.h"

#include "CadastroTerminal.h"
#include "Error.h"
#include "GrupoOpcoes.h"
#include "Mensagens.h"
#include "uPesquisaTerminal.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStatusBar>

namespace quelvo {

TfrmCadTerminal::TfrmCadTerminal(TDMTULMA &dm, QWidget *parent) : JanelaRegistro(dm, parent)
{
    setObjectName(QStringLiteral("frmCadTerminal"));
    setWindowTitle(QStringLiteral("Cadastrar Terminais"));
    CdsPadrao().configurar(QStringLiteral("CMD_TERMINAIS"), {QStringLiteral("COD_TERM")},
                           CadastroTerminal::selectRegistro(), {QVariant(QMetaType(QMetaType::Int))});

    QWidget *p = PanelCentral();
    auto *grade = new QGridLayout(p);
    auto rotulo = [&](const QString &texto, QWidget *campo, int linha, int coluna) {
        auto *l = new QLabel(texto, p);
        l->setBuddy(campo);
        grade->addWidget(l, linha, coluna);
        grade->addWidget(campo, linha, coluna + 1);
    };
    auto numero = [&](const char *nome, QValidator *validador) {
        auto *ed = new QLineEdit(p);
        ed->setObjectName(QLatin1String(nome));
        ed->setValidator(validador);
        return ed;
    };
    DBEdit1 = numero("DBEdit1", new QIntValidator(0, 32767, this));
    edDescricao = new QLineEdit(p);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    DBLookupLista = new QComboBox(p);
    DBLookupLista->setObjectName(QStringLiteral("DBLookupLista"));
    edLinhas = numero("edLinhas", new QIntValidator(0, 32767, this));
    edColunas = numero("edColunas", new QIntValidator(0, 32767, this));
    // Digits only (Backspace and Enter still work).
    DBEdit2 = numero("DBEdit2", new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));

    rotulo(QStringLiteral("Código"), DBEdit1, 0, 0);
    rotulo(QStringLiteral("Descrição"), edDescricao, 0, 2);
    rotulo(QStringLiteral("Lista"), DBLookupLista, 1, 0);
    rotulo(QStringLiteral("Cód. do Atalho"), DBEdit2, 1, 2);
    rotulo(QStringLiteral("Qtde Linhas"), edLinhas, 2, 0);
    rotulo(QStringLiteral("Qtde Colunas"), edColunas, 2, 2);

    const auto simNao = GrupoOpcoes::SimNao();
    rgAtivo = new GrupoOpcoes(QStringLiteral(" &Ativo "), QStringLiteral("rgAtivo"), simNao, p);
    rgBalanca = new GrupoOpcoes(QStringLiteral(" &Terminal Com Balança"), QStringLiteral("rgBalanca"), simNao, p);
    rgEnviaPcoBal = new GrupoOpcoes(QStringLiteral(" &Envia Preço Balança"), QStringLiteral("rgEnviaPcoBal"), simNao, p);
    rgMesa = new GrupoOpcoes(QStringLiteral(" &Identifica Mesa"), QStringLiteral("rgMesa"), simNao, p);
    rgImprime = new GrupoOpcoes(QStringLiteral("Imprime"), QStringLiteral("rgImprime"), simNao, p);
    rgVendedor = new GrupoOpcoes(QStringLiteral("Vendedor"), QStringLiteral("rgVendedor"), simNao, p);
    rgIdentificaVendedor = new GrupoOpcoes(QStringLiteral("Identificação Vendedor"), QStringLiteral("rgIdentificaVendedor"),
                                           {{QStringLiteral("Uma vez no inicio"), QStringLiteral("T")},
                                            {QStringLiteral("Por Comanda"), QStringLiteral("F")}},
                                           p);
    rgSenhaVendedor = new GrupoOpcoes(QStringLiteral("Senha Para Vendedor"), QStringLiteral("rgSenhaVendedor"), simNao, p);
    const QList<GrupoOpcoes *> grupos = {rgAtivo, rgBalanca, rgEnviaPcoBal, rgMesa,
                                         rgImprime, rgVendedor, rgIdentificaVendedor, rgSenhaVendedor};
    for (int i = 0; i < grupos.size(); ++i)
        grade->addWidget(grupos.at(i), 3 + i / 2, (i % 2) * 2, 1, 2);

    VinculaInteiro(DBEdit1, QStringLiteral("COD_TERM"));
    VinculaTexto(edDescricao, QStringLiteral("DESCRICAO"), true);
    VinculaLista(DBLookupLista, QStringLiteral("COD_IMPRESSAO"));
    VinculaInteiro(edLinhas, QStringLiteral("LINHAS"));
    VinculaInteiro(edColunas, QStringLiteral("COLUNAS"));
    VinculaInteiro(DBEdit2, QStringLiteral("COD_ATALHOS"));
    VinculaOpcoes(rgAtivo, QStringLiteral("CHK_ATIVO"));
    VinculaOpcoes(rgBalanca, QStringLiteral("CHK_BALANCA"));
    VinculaOpcoes(rgEnviaPcoBal, QStringLiteral("CHK_ENVIA_PCO_BAL"));
    VinculaOpcoes(rgMesa, QStringLiteral("CHK_MESA"));
    VinculaOpcoes(rgImprime, QStringLiteral("CHK_IMPRIME"));
    VinculaOpcoes(rgVendedor, QStringLiteral("CHK_VEND_INI_IT"));
    VinculaOpcoes(rgIdentificaVendedor, QStringLiteral("CHK_IDENTIFICA_VEND_UMA_VEZ"));
    VinculaOpcoes(rgSenhaVendedor, QStringLiteral("CHK_SENHA_VEND"));
    connect(&CdsPadrao(), &RegistroPadrao::dadosMudaram, this, &TfrmCadTerminal::trataVendedor);
    connect(&CdsPadrao(), &RegistroPadrao::estadoMudou, this, &TfrmCadTerminal::trataVendedor);
    trataVendedor();

    DBEdit1->installEventFilter(this);
    auto *lembrete = new QLabel(CadastroTerminal::TextoLembreteCodigo(), StatusBar());
    lembrete->setObjectName(QStringLiteral("StatusPainel0"));
    StatusBar()->addWidget(lembrete, 1);
    resize(640, 420);
}

void TfrmCadTerminal::abrir(QWidget *pai, TDMTULMA &dm)
{
    TfrmCadTerminal frm(dm, pai);
    frm.exec();
}

void TfrmCadTerminal::showEvent(QShowEvent *e)
{
    JanelaRegistro::showEvent(e);
    if (!CdsPadrao().aberto())
        CarregaRegistro({QVariant(QMetaType(QMetaType::Int))});
}

bool TfrmCadTerminal::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        carregaListas();
    return JanelaRegistro::event(e);
}

void TfrmCadTerminal::carregaListas()
{
    QList<ListaImpressao> listas;
    try {
        listas = CadastroTerminal::listas(DM());
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    DBLookupLista->clear();
    for (const ListaImpressao &l : listas)
        DBLookupLista->addItem(l.descricao, l.codigo);
    MostraCampos();
}

void TfrmCadTerminal::trataVendedor()
{
    const bool vendedor = CdsPadrao().valor(QStringLiteral("CHK_VEND_INI_IT")).toString() == QLatin1String("T");
    rgIdentificaVendedor->setEnabled(vendedor);
    rgSenhaVendedor->setEnabled(vendedor);
}

void TfrmCadTerminal::CarregaTerminal(int codigo) { CarregaRegistro({codigo}); }

void TfrmCadTerminal::NovoPadrao()
{
    for (const char *c : {"CHK_ATIVO", "CHK_BALANCA", "CHK_ENVIA_PCO_BAL", "CHK_MESA", "CHK_IMPRIME"})
        DefineCampo(QLatin1String(c), QStringLiteral("F"));
    DBEdit1->setFocus(Qt::OtherFocusReason);
}

bool TfrmCadTerminal::ValidaSalvar()
{
    const CadastroTerminal::Falha falha = CadastroTerminal::valida(
        CdsPadrao().valor(QStringLiteral("DESCRICAO")).toString(), CdsPadrao().valor(QStringLiteral("COD_IMPRESSAO")));
    if (falha == CadastroTerminal::Falha::Nenhuma)
        return true;
    Mensagem(CadastroTerminal::texto(falha));
    (falha == CadastroTerminal::Falha::Descricao ? static_cast<QWidget *>(edDescricao) : DBLookupLista)
        ->setFocus(Qt::OtherFocusReason);
    return false;
}

QString TfrmCadTerminal::TextoGravado(GravaRegistro::Resultado r) const
{
    return r == GravaRegistro::Resultado::NadaFeito ? QString() : CadastroTerminal::TextoSucesso();
}

bool TfrmCadTerminal::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == DBEdit1 && evento->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            RegistroExiste();
    }
    return JanelaRegistro::eventFilter(alvo, evento);
}

void TfrmCadTerminal::RegistroExiste()
{
    if (!Editando())
        return;
    const QVariant emEdicao = CdsPadrao().estado() == RegistroPadrao::Estado::Editando
                                  ? CdsPadrao().valor(CdsPadrao().atual(), QStringLiteral("COD_TERM"))
                                  : QVariant();
    const std::optional<int> existente = CadastroTerminal::estacaoParaMostrar(DM(), DBEdit1->text(), emEdicao);
    if (!existente)
        return;
    TBCancelarClick();
    CarregaTerminal(*existente);
}

void TfrmCadTerminal::TBSalvarClick()
{
    if (!Editando() || !ValidaSalvar())
        return;
    const QVariant codigo = CdsPadrao().valor(QStringLiteral("COD_TERM"));
    // The station again as stored, with the values the database filled in.
    if (SequenciaSalvar() && !codigo.isNull())
        CarregaTerminal(codigo.toInt());
}

void TfrmCadTerminal::TBVisulizarClick()
{
    if (Editando())
        return;
    TfrmPesquisaTerminal pesquisa(DM(), this);
    pesquisa.exec();
    if (pesquisa.CodPesquisa() > 0)
        CarregaTerminal(pesquisa.CodPesquisa());
}

} // namespace quelvo
