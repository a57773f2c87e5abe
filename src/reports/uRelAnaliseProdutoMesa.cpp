#include "uRelAnaliseProdutoMesa.h"

#include "Error.h"
#include "Mensagens.h"
#include "PainelPesquisa.h"
#include "RelatoriosMesa.h"
#include "SomenteDigitos.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace quelvo {

TFrmRelAnaliseProdutoMesa::TFrmRelAnaliseProdutoMesa(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadraoNovo(dm, codLoja, std::move(rsocial), parent)
{
    setObjectName(QStringLiteral("FrmRelAnaliseProdutoMesa"));
    setWindowTitle(QStringLiteral("Análise de Produto"));
    resize(638, 420);
    ToolButton1->setEnabled(false);
    ToolButton6->setEnabled(false);
    ToolButton6->setVisible(false);
    ToolButton3->setVisible(false);
    Separador3->setVisible(false);
    TBExcel->setEnabled(false);
    TBExcel->setVisible(false);
    RGOrdem->hide();

    GroupBox4->setTitle(QStringLiteral(" Código Produto: "));
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(EdInicial), static_cast<QWidget *>(EdFinal)}) {
        w->setEnabled(false);
        w->hide();
    }
    auto *g = static_cast<QGridLayout *>(GroupBox4->layout());
    edProd = new QLineEdit(GroupBox4);
    edProd->setObjectName(QStringLiteral("edProd"));
    edProdBotao = new QPushButton(QStringLiteral("..."), GroupBox4);
    edProdBotao->setObjectName(QStringLiteral("edProdBotao"));
    edProdBotao->setFocusPolicy(Qt::NoFocus);
    connect(edProdBotao, &QPushButton::clicked, this, &TFrmRelAnaliseProdutoMesa::edProdButtonClick);
    DBEdit1 = new QLineEdit(GroupBox4);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setReadOnly(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    g->addWidget(new QLabel(QStringLiteral("Cod. Produto"), GroupBox4), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), GroupBox4), 2, 2);
    g->addWidget(edProd, 3, 0);
    g->addWidget(edProdBotao, 3, 1);
    g->addWidget(DBEdit1, 3, 2, 1, 2);
    // The description gets the room the hidden code range leaves.
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 3);
    setTabOrder(edDataFin, edProd);

    pnPesquisaCliente = new PainelPesquisa(
        {{QStringLiteral("COD_PROD"), QStringLiteral("Código")},
         {QStringLiteral("DESCRICAO"), QStringLiteral(" Descrição do Produto")}},
        QStringLiteral("COD_PROD"), this);
    pnPesquisaCliente->setObjectName(QStringLiteral("pnPesquisaCliente"));
    pnPesquisaCliente->resize(433, 248);
    connect(pnPesquisaCliente, &PainelPesquisa::escolhido, this, &TFrmRelAnaliseProdutoMesa::escolhe);
}

bool TFrmRelAnaliseProdutoMesa::EnterEm(QWidget *controle)
{
    if (controle == edProd) {
        edProdKeyDown();
        return true;
    }
    if (controle == pnPesquisaCliente->EditPesquisa) {
        if (!pnPesquisaCliente->Pesquisa())
            Mensagem(QStringLiteral("Nenhum produto foi encontrado."));
        return true;
    }
    return pnPesquisaCliente->Enter(controle) || TFrmRelPadraoNovo::EnterEm(controle);
}

void TFrmRelAnaliseProdutoMesa::edProdButtonClick()
{
    const QPoint em = edProd->mapTo(this, QPoint(0, 0));
    pnPesquisaCliente->move(em.x(), em.y() + 55);
    pnPesquisaCliente->Abre(QStringLiteral("Digite o Nome do Cliente e Tecle [ ENTER ] "),
                            [this](const QString &texto) { return RelatoriosMesa::PesquisaProdutos(DM(), texto); });
}

void TFrmRelAnaliseProdutoMesa::edProdKeyDown()
{
    const QString texto = edProd->text().trimmed();
    bool ok = texto.isEmpty();
    const qint64 codigo = ok ? 0 : texto.toLongLong(&ok);
    const auto limpa = [this] {
        edProd->clear();
        DBEdit1->clear();
        edProd->setFocus();
    };
    if (!ok)
        return limpa();
    if (codigo == 0)
        return edProdButtonClick();
    if (codigo < 0) {
        Mensagem(QStringLiteral("Código inválido."));
        return limpa();
    }
    try {
        if (const auto descricao = RelatoriosMesa::ProdutoAtivo(DM(), codigo)) {
            edProd->setText(QString::number(codigo));
            DBEdit1->setText(*descricao);
            BotaoExecutar()->setFocus(Qt::TabFocusReason);
            return;
        }
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    Mensagem(QStringLiteral("Nenhum produto foi encontrado."));
    limpa();
}

void TFrmRelAnaliseProdutoMesa::escolhe(const QString &codigo)
{
    edProd->setText(codigo);
    for (int i = 0; i < pnPesquisaCliente->Modelo()->quantidade(); ++i)
        if (pnPesquisaCliente->Modelo()->valor(i, QStringLiteral("COD_PROD")).toString() == codigo)
            DBEdit1->setText(pnPesquisaCliente->Modelo()->valor(i, QStringLiteral("DESCRICAO")).toString());
    edDataIni->setFocus();
}

void TFrmRelAnaliseProdutoMesa::Executa(Botao botao)
{
    if (botao == Botao::Visualizar) {
        if (m_dados && !m_dados->vazia())
            Visualizar(RelatoriosMesa(DM(), RSOCIAL(), Agora()).RelatorioAnaliseProduto(), *m_dados);
        EscondeAguarde();
        return;
    }
    const auto recusa = [this](const QString &texto, QWidget *campo) {
        EscondeAguarde();
        campo->setFocus();
        MensagemErro(texto);
    };
    bool ok = false;
    const qint64 produto = SomenteDigitos(edProd->text()).toLongLong(&ok);
    if (!ok)
        return recusa(QStringLiteral("O Produto não foi informado!"), edProd);
    if (!edDataIni->date().isValid())
        return recusa(QStringLiteral("Data incial inválida!"), edDataIni);
    if (!edDataFin->date().isValid())
        return recusa(QStringLiteral("Data incial inválida!"), edDataFin);
    try {
        m_dados = RelatoriosMesa(DM(), RSOCIAL(), Agora()).AnaliseProduto(produto, edDataIni->date(), edDataFin->date());
        MostraNaGrade(*m_dados);
    } catch (const Error &e) {
        m_dados.reset();
        MensagemErro(e.message());
    }
    EscondeAguarde();
}

} // namespace quelvo
