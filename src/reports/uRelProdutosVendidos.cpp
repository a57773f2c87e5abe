#include "uRelProdutosVendidos.h"

#include "Error.h"
#include "Mensagens.h"
#include "TecladoPadrao.h"
#include "uDMImpressao.h"
#include "uPesquisaFunc.h"
#include "uRelPadrao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace quelvo {

namespace {

QTimeEdit *novaHora(const QString &nome, QWidget *pai)
{
    auto *t = new QTimeEdit(QTime(0, 0), pai);
    t->setObjectName(nome);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    t->setWrapping(true);
    return t;
}

} // namespace

TFrmRelProdutosVendidos::TFrmRelProdutosVendidos(TDMTULMA &dm, int codLoja, TDMImpressao &impressao, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_codLoja(codLoja), m_impressao(impressao)
{
    setObjectName(QStringLiteral("FrmRelProdutosVendidos"));
    setWindowTitle(QStringLiteral("Relatório de Produtos Vendidos"));
    auto *corpo = new QVBoxLayout(this);

    const QDate hoje = TFrmRelPadrao::Agora().date();
    auto *g1 = new QGroupBox(QStringLiteral(" Período: "), this);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto *l1 = new QGridLayout(g1);
    edDataIni = CriaEditData(QStringLiteral("edDataIni"), hoje, g1);
    edDataFin = CriaEditData(QStringLiteral("edDataFin"), hoje, g1);
    cxTimeEdit1 = novaHora(QStringLiteral("cxTimeEdit1"), g1);
    cxTimeEdit2 = novaHora(QStringLiteral("cxTimeEdit2"), g1);
    l1->addWidget(new QLabel(QStringLiteral("Inicial"), g1), 0, 0);
    l1->addWidget(new QLabel(QStringLiteral("Final"), g1), 0, 2);
    l1->addWidget(edDataIni, 1, 0);
    l1->addWidget(cxTimeEdit1, 1, 1);
    l1->addWidget(edDataFin, 1, 2);
    l1->addWidget(cxTimeEdit2, 1, 3);
    corpo->addWidget(g1);

    auto *g4 = new QGroupBox(QStringLiteral(" Funcionário: "), this);
    g4->setObjectName(QStringLiteral("GroupBox4"));
    auto *l4 = new QGridLayout(g4);
    EdInicial = NovoEditCodigo(QStringLiteral("EdInicial"), QStringLiteral("1"), 8, g4);
    EdFinal = NovoEditCodigo(QStringLiteral("EdFinal"), QStringLiteral("9999"), 20, g4);
    SpeedButton1 = new QPushButton(QStringLiteral("..."), g4);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmRelProdutosVendidos::SpeedButton1Click);
    l4->addWidget(new QLabel(QStringLiteral("Inicial"), g4), 0, 0);
    l4->addWidget(new QLabel(QStringLiteral("Final"), g4), 0, 2);
    l4->addWidget(EdInicial, 1, 0);
    l4->addWidget(SpeedButton1, 1, 1);
    l4->addWidget(EdFinal, 1, 2);
    corpo->addWidget(g4);

    Listar = new TRadioGroup(QStringLiteral(" Impressão "), QStringLiteral("Listar"), this);
    Listar->setItems({QStringLiteral("Produtos"), QStringLiteral("Departamentos"), QStringLiteral("Subdepartamentos")});
    corpo->addWidget(Listar);

    cbImpressora = new QComboBox(this);
    cbImpressora->setObjectName(QStringLiteral("cbImpressora"));
    const ProdutosVendidos::Impressoras lista = ProdutosVendidos::ListaImpressoras(dm, impressao.config());
    cbImpressora->addItems(lista.nomes);
    cbImpressora->setCurrentIndex(lista.selecionada);
    corpo->addWidget(cbImpressora);
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btImprimir->setObjectName(QStringLiteral("btImprimir"));
    btImprimir->setAutoDefault(false);
    connect(btImprimir, &QPushButton::clicked, this, &TFrmRelProdutosVendidos::btImprimirClick);
    corpo->addWidget(btImprimir);

    for (QWidget *w : {static_cast<QWidget *>(edDataIni), static_cast<QWidget *>(cxTimeEdit1),
                       static_cast<QWidget *>(edDataFin), static_cast<QWidget *>(cxTimeEdit2),
                       static_cast<QWidget *>(EdInicial), static_cast<QWidget *>(EdFinal),
                       static_cast<QWidget *>(cbImpressora), static_cast<QWidget *>(btImprimir)})
        w->installEventFilter(this);
}

void TFrmRelProdutosVendidos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    edDataIni->setFocus();
}

bool TFrmRelProdutosVendidos::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress || !TeclaEnter(static_cast<QKeyEvent *>(evento)))
        return QDialog::eventFilter(alvo, evento);
    // Enter walks the fields and stops on "Imprimir" without pressing it.
    const QList<QWidget *> ordem{edDataIni, cxTimeEdit1, edDataFin, cxTimeEdit2,
                                 EdInicial, EdFinal,     cbImpressora, btImprimir};
    const int i = int(ordem.indexOf(static_cast<QWidget *>(alvo)));
    if (i >= 0 && i + 1 < ordem.size())
        ordem.at(i + 1)->setFocus();
    return true;
}

void TFrmRelProdutosVendidos::SpeedButton1Click()
{
    const QString codigo = TfrmPesquisaFunc::Escolhe(m_dm, m_codLoja, this);
    EdInicial->setText(codigo);
    EdFinal->setText(codigo);
}

ProdutosVendidos::Filtro TFrmRelProdutosVendidos::Filtro() const
{
    ProdutosVendidos::Filtro f;
    f.listar = ProdutosVendidos::Listar(qMax(0, Listar->ItemIndex()));
    f.dataIni = edDataIni->date();
    f.dataFin = edDataFin->date();
    f.funcIni = InteiroDoCampo(EdInicial);
    f.funcFin = InteiroDoCampo(EdFinal);
    f.horaIni = cxTimeEdit1->time();
    f.horaFin = cxTimeEdit2->time();
    return f;
}

void TFrmRelProdutosVendidos::btImprimirClick()
{
    try {
        ProdutosVendidos(m_dm, m_codLoja).Imprime(m_impressao, Filtro(), cbImpressora->currentText());
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

} // namespace quelvo
