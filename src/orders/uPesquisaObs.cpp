#include "uPesquisaObs.h"

#include "Error.h"
#include "Mensagens.h"
#include "ModeloLinhas.h"
#include "ObservacaoComanda.h"
#include "TamanhoColuna.h"
#include "UFrmPadrao.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>

namespace quelvo {

namespace {
// The search box shows what is typed in capitals.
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

const QString TabelaObs = QStringLiteral("CMD_OBS");
const QString CampoObs = QStringLiteral("OBSERVACAO");
} // namespace

TfrmPesqCmdObs::TfrmPesqCmdObs(TDMTULMA &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmPesqCmdObs"));
    setWindowTitle(QStringLiteral("Observação"));
    auto *layout = new QVBoxLayout(this);
    auto *rotulo = new QLabel(QStringLiteral("Pesquisar por Observação"), this);
    rotulo->setObjectName(QStringLiteral("lbPesquisa"));
    m_editPesquisa = new QLineEdit(this);
    m_editPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    m_editPesquisa->setValidator(new Maiusculas(m_editPesquisa));
    LimitaAoTamanho(m_editPesquisa, QStringLiteral("CMD_OBS"), QStringLiteral("OBSERVACAO"));
    rotulo->setBuddy(m_editPesquisa);
    m_modelo = new ModeloLinhas(this);
    m_modelo->definirColunas({{QStringLiteral("COD_OBS"), QStringLiteral("Código")},
                              {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")},
                              {QStringLiteral("ID_DEPARTAMENTO"), QStringLiteral("Depto.")},
                              {QStringLiteral("ID_SUB_DEPARTAMENTO"), QStringLiteral("Subdepto.")},
                              {QStringLiteral("CHK_ATIVO"), QStringLiteral("Ativo")}});
    m_grade = GradeSomenteLeitura(m_modelo, this);
    // Every caption whole; the observation takes the room left and ends
    // in "…" when longer.
    QHeaderView *cabecalho = m_grade->horizontalHeader();
    cabecalho->setStretchLastSection(false);
    cabecalho->setSectionResizeMode(QHeaderView::ResizeToContents);
    cabecalho->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grade->setTextElideMode(Qt::ElideRight);
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    auto *painel0 = new QLabel(QStringLiteral("[ Esc = Sair ]"), status);
    painel0->setObjectName(QStringLiteral("StatusPainel0"));
    auto *painel1 = new QLabel(QStringLiteral("  Enter para pesquisar"), status);
    painel1->setObjectName(QStringLiteral("StatusPainel1"));
    status->addWidget(painel0);
    status->addWidget(painel1, 1);
    layout->addWidget(rotulo);
    layout->addWidget(m_editPesquisa);
    layout->addWidget(m_grade, 1);
    layout->addWidget(status);
    setTabOrder(m_editPesquisa, m_grade);
    resize(499, 366);

    connect(m_editPesquisa, &QLineEdit::returnPressed, this,
            [this] { PesquisaLista(TabelaObs, CampoObs, m_editPesquisa->text()); });
    // A double click anywhere on the grid, rows or not; Enter on the grid
    // chooses the same way.
    m_grade->viewport()->installEventFilter(this);
    m_grade->installEventFilter(this);
}

bool TfrmPesqCmdObs::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == m_grade->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        DBGrid1DblClick();
        return true;
    }
    if (alvo == m_grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            DBGrid1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

void TfrmPesqCmdObs::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_editPesquisa->setFocus(Qt::OtherFocusReason);
    if (!m_listado) {
        m_listado = true;
        PesquisaLista(TabelaObs, CampoObs, QString());
    }
}

void TfrmPesqCmdObs::PesquisaLista(const QString &Tabela, const QString &Campo, const QString &EdPesquisa)
{
    ResultadoPesquisa r;
    try {
        r = ObservacaoComanda::PesquisaLista(m_dm, Tabela, Campo, EdPesquisa);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    m_modelo->definirLinhas(r.colunas, r.linhas);
    if (!r.linhas.isEmpty()) {
        m_grade->setCurrentIndex(m_modelo->index(0, 0));
    } else if (!EdPesquisa.isEmpty()) {
        Mensagem(PesquisaRegistros::textoNadaEncontrado(EdPesquisa));
        m_editPesquisa->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmPesqCmdObs::DBGrid1DblClick()
{
    const QModelIndex atual = m_grade->currentIndex();
    if (atual.isValid())
        m_codPesquisa = m_modelo->valor(atual.row(), QStringLiteral("COD_OBS")).toInt();
    accept();
}

} // namespace quelvo
