#include "JanelaPesquisaRegistro.h"

#include "Error.h"
#include "Mensagens.h"
#include "PesquisaLista.h"
#include "TecladoPadrao.h"
#include "TecladoRegistro.h"
#include "UFrmPadrao.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

JanelaPesquisaRegistro::JanelaPesquisaRegistro(TDMTULMA &dm, const Definicao &definicao, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_def(definicao)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto *pnSis = new QLabel(QStringLiteral("Sistema Zelto"), this);
    pnSis->setObjectName(QStringLiteral("pnSis"));
    pnSis->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnSis->setStyleSheet(QStringLiteral("color: gray; padding: 2px 6px;"));
    raiz->addWidget(pnSis);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 6);
    auto *rotulo = new QLabel(QStringLiteral("Pesquisar por Descrição"), this);
    rotulo->setObjectName(QStringLiteral("lbPesquisa"));
    m_editPesquisa = new QLineEdit(this);
    m_editPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    rotulo->setBuddy(m_editPesquisa);
    connect(m_editPesquisa, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString alto = texto.toUpper();
        if (alto == texto)
            return;
        const int cursor = m_editPesquisa->cursorPosition();
        m_editPesquisa->setText(alto);
        m_editPesquisa->setCursorPosition(cursor);
    });
    corpo->addWidget(rotulo);
    corpo->addWidget(m_editPesquisa);

    m_modelo = new ModeloLinhas(this);
    m_grade = GradeSomenteLeitura(m_modelo, this);
    m_grade->setObjectName(QStringLiteral("DBGrid"));
    corpo->addWidget(m_grade, 1);
    raiz->addLayout(corpo, 1);
    setTabOrder(m_editPesquisa, m_grade);
    connect(m_grade, &QTableView::doubleClicked, this, [this] { escolhe(); });

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    auto *esc = new QLabel(QStringLiteral("[ Esc = Sair ]"), status);
    esc->setObjectName(QStringLiteral("StatusPainel0"));
    auto *enter = new QLabel(QStringLiteral("  Enter para pesquisar"), status);
    enter->setObjectName(QStringLiteral("StatusPainel1"));
    status->addWidget(esc);
    status->addWidget(enter, 1);
    raiz->addWidget(status);

    m_teclado = new TecladoRegistro(this);
    m_teclado->definirEnterMoveFoco(false);
    m_teclado->definirEsquerdaVolta(false);
    m_teclado->definirAntes([this](QWidget *alvo, QKeyEvent *tecla) { return teclas(alvo, tecla); });
    resize(560, 420);
}

bool JanelaPesquisaRegistro::teclas(QWidget *alvo, QKeyEvent *tecla)
{
    const bool enter = TeclaEnter(tecla);
    if (alvo == m_editPesquisa) {
        if (tecla->key() == Qt::Key_Down) {
            EntraNaGrade(m_grade);
            return true;
        }
        if (enter) {
            PesquisaLista(m_def.tabela, m_def.campo, m_editPesquisa->text());
            return true;
        }
    } else if (enter && (alvo == m_grade || alvo == m_grade->viewport())) {
        escolhe();
        return true;
    }
    return false;
}

void JanelaPesquisaRegistro::escolhe()
{
    const QModelIndex i = m_grade->currentIndex();
    if (i.isValid())
        Codigo = m_modelo->valor(i.row(), m_def.codigo).toInt();
    close();
}

void JanelaPesquisaRegistro::PesquisaLista(const QString &Tabela, const QString &Campo, const QString &EdPesquisa)
{
    ResultadoPesquisa r;
    try {
        r = PesquisaLista::pesquisar(m_dm, {Tabela, Campo, EdPesquisa, m_def.ordem});
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_modelo->definirLinhas(r.colunas, r.linhas);
    if (!r.linhas.isEmpty())
        m_grade->setCurrentIndex(m_modelo->index(0, 0));
    if (!EdPesquisa.isEmpty() && r.linhas.isEmpty()) {
        Mensagem(PesquisaRegistros::textoNadaEncontrado(EdPesquisa));
        m_editPesquisa->setFocus(Qt::OtherFocusReason);
    }
}

void JanelaPesquisaRegistro::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    PesquisaLista(m_def.tabela, m_def.campo, QString());
    m_editPesquisa->setFocus(Qt::OtherFocusReason);
}

} // namespace quelvo
