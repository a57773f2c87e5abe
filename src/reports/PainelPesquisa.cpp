#include "PainelPesquisa.h"

#include "Error.h"
#include "Mensagens.h"
#include "UFrmPadrao.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace quelvo {

PainelPesquisa::PainelPesquisa(const QList<ModeloLinhas::Coluna> &colunas, QString colunaCodigo, QWidget *parent)
    : QFrame(parent), m_modelo(new ModeloLinhas(this)), m_colunaCodigo(std::move(colunaCodigo))
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *p = new QGridLayout(this);
    lbPesquisa = new QLabel(this);
    lbPesquisa->setObjectName(QStringLiteral("lbPesquisa"));
    EditPesquisa = new QLineEdit(this);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    connect(EditPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int cursor = EditPesquisa->cursorPosition();
        const QString m = t.toUpper();
        if (m != t) {
            EditPesquisa->setText(m);
            EditPesquisa->setCursorPosition(cursor);
        }
    });
    m_modelo->definirColunas(colunas);
    DBGrid = GradeSomenteLeitura(m_modelo, this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    connect(DBGrid, &QTableView::doubleClicked, this, &PainelPesquisa::DBGridDblClick);
    btSairPesquisaCliente = new QPushButton(QStringLiteral("Sair"), this);
    btSairPesquisaCliente->setObjectName(QStringLiteral("btSairPesquisaCliente"));
    btSairPesquisaCliente->setToolTip(QStringLiteral("Sair"));
    connect(btSairPesquisaCliente, &QPushButton::clicked, this, &QWidget::hide);
    p->addWidget(lbPesquisa, 0, 0);
    p->addWidget(EditPesquisa, 0, 1);
    p->addWidget(btSairPesquisaCliente, 0, 2);
    p->addWidget(DBGrid, 1, 0, 1, 3);
    resize(420, 260);
    hide();
}

void PainelPesquisa::Abre(const QString &rotulo, Busca busca)
{
    m_busca = std::move(busca);
    lbPesquisa->setText(rotulo);
    m_modelo->limpar();
    EditPesquisa->clear();
    show();
    raise();
    EditPesquisa->setFocus();
}

bool PainelPesquisa::Pesquisa()
{
    if (!m_busca)
        return false;
    try {
        const TabelaDados t = m_busca(EditPesquisa->text());
        QList<QVariantList> linhas;
        for (int i = 0; i < t.quantidadeLinhas(); ++i)
            linhas << t.linha(i);
        m_modelo->definirLinhas(t.colunas(), linhas);
        if (linhas.isEmpty())
            return false;
        EntraNaGrade(DBGrid);
        return true;
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
}

bool PainelPesquisa::Enter(QWidget *controle)
{
    if (controle == EditPesquisa)
        Pesquisa();
    else if (controle == DBGrid)
        DBGridDblClick();
    else
        return false;
    return true;
}

void PainelPesquisa::DBGridDblClick()
{
    const QModelIndex atual = DBGrid->currentIndex();
    if (!atual.isValid())
        return;
    const QString codigo = m_modelo->valor(atual.row(), m_colunaCodigo).toString();
    hide();
    emit escolhido(codigo);
}

} // namespace quelvo
