#include "uPesquisa.h"

#include "Error.h"
#include "Mensagens.h"
#include "TecladoPadrao.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

TFrmPesquisa::TFrmPesquisa(TDMTULMA &dm, int codLoja, QWidget *parent) : TFrmPadrao(dm, codLoja, parent)
{
    setObjectName(QStringLiteral("FrmPesquisa"));
    for (Botao b : {Botao::Novo, Botao::Salvar, Botao::Alterar, Botao::Cancelar, Botao::Deletar, Botao::Visulizar,
                    Botao::Imprimir, Botao::Sair, Botao::Favoritos})
        OcultaBotao(b);
    PainelStatus(1)->setText(QStringLiteral("  Enter para pesquisar"));

    // The search has no edit panel: its controls stay usable while browsing.
    PanelCentral()->hide();
    auto *pnPesquisa = new QFrame(this);
    pnPesquisa->setObjectName(QStringLiteral("pnPesquisa"));
    auto *linha = new QHBoxLayout(pnPesquisa);
    linha->setContentsMargins(0, 0, 0, 0);
    auto *rotulo = new QLabel(QStringLiteral("Pesquisar por "), pnPesquisa);
    rotulo->setObjectName(QStringLiteral("lbPesquisa"));
    m_editPesquisa = new QLineEdit(pnPesquisa);
    m_editPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    rotulo->setBuddy(m_editPesquisa);
    linha->addWidget(rotulo);
    linha->addWidget(m_editPesquisa, 1);
    LayoutCliente()->insertWidget(0, pnPesquisa);

    m_modelo = new ModeloLinhas(this);
    m_grade = GradeSomenteLeitura(m_modelo, this);
    LayoutCliente()->insertWidget(1, m_grade, 1);
    setTabOrder(m_editPesquisa, m_grade);

    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            DBGrid1Escolha(i.row());
    });
    Teclado()->definirAntes([this](QWidget *alvo, QKeyEvent *tecla) { return teclas(alvo, tecla); });
    resize(560, 420);
}

int TFrmPesquisa::LinhaAtual() const
{
    const QModelIndex i = m_grade->currentIndex();
    return i.isValid() ? i.row() : -1;
}

bool TFrmPesquisa::teclas(QWidget *alvo, QKeyEvent *tecla)
{
    const bool enter = TeclaEnter(tecla);
    if (alvo == m_editPesquisa) {
        if (tecla->key() == Qt::Key_Down) {
            EntraNaGrade(m_grade);
            return true;
        }
        if (enter) {
            EditPesquisaEnter();
            return true;
        }
    } else if (enter && (alvo == m_grade || alvo == m_grade->viewport())) {
        if (LinhaAtual() >= 0)
            DBGrid1Escolha(LinhaAtual());
        return true;
    }
    return false;
}

void TFrmPesquisa::Pesquisa(const QString &tabela, const QString &coluna, const QString &texto)
{
    PesquisaRegistros::Pedido pedido;
    pedido.tabela = tabela;
    pedido.coluna = coluna;
    pedido.texto = texto;
    pedido.filtrar = !m_editPesquisa->text().isEmpty();
    pedido.loja = CODLOJA();
    ResultadoPesquisa r;
    try {
        r = PesquisaRegistros::pesquisar(DM(), pedido);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_modelo->definirLinhas(r.colunas, r.linhas);
    if (!r.linhas.isEmpty())
        m_grade->setCurrentIndex(m_modelo->index(0, 0));
    if (pedido.filtrar && r.linhas.isEmpty()) {
        Mensagem(PesquisaRegistros::textoNadaEncontrado(texto));
        m_editPesquisa->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmPesquisa::showEvent(QShowEvent *e)
{
    TFrmPadrao::showEvent(e);
    m_editPesquisa->setFocus(Qt::OtherFocusReason);
}

} // namespace quelvo
