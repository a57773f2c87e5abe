#include "uRelTerminais.h"

#include "Error.h"
#include "GraficoRelatorio.h"
#include "Mensagens.h"
#include "PainelPesquisa.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quelvo {

namespace {

QPushButton *botaoPesquisa(const QString &nome, QWidget *pai)
{
    auto *b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TFrmRelTerminais::TFrmRelTerminais(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadrao(dm, codLoja, std::move(rsocial), parent)
{
    setObjectName(QStringLiteral("FrmRelTerminais"));
    setWindowTitle(QStringLiteral(" "));
    ToolButton6->setVisible(false);
    OrdemEmNegritoAoAbrir = false;
    ToolButton3->setVisible(false);
    Separador3->setVisible(false);
    ToolButton7 = NovoBotao(QStringLiteral("ToolButton7"), QStringLiteral("Gerar Excel"));
    ToolButton7->setVisible(false);

    GroupBox4->setTitle(QStringLiteral(" Funcionário: "));
    EdFinal->setMaxLength(20);
    EdFinal->setText(QStringLiteral("9999"));
    for (QLineEdit *e : {EdInicial, EdFinal})
        AceitaSomenteDigitos(e, false);
    SpeedButton1 = botaoPesquisa(QStringLiteral("SpeedButton1"), GroupBox4);
    static_cast<QGridLayout *>(GroupBox4->layout())->addWidget(SpeedButton1, 1, 2);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrmRelTerminais::SpeedButton1Click);

    GroupBox2 = new QGroupBox(QStringLiteral(" Terminal "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2 = new QGridLayout(GroupBox2);
    edTermIni = NovoEditCodigo(QStringLiteral("edTermIni"), QStringLiteral("0"), 20, GroupBox2);
    edTermFin = NovoEditCodigo(QStringLiteral("edTermFin"), QStringLiteral("99999"), 20, GroupBox2);
    SpeedButton2 = botaoPesquisa(QStringLiteral("SpeedButton2"), GroupBox2);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFrmRelTerminais::SpeedButton2Click);
    g2->addWidget(new QLabel(QStringLiteral("Inicial"), GroupBox2), 0, 0);
    g2->addWidget(new QLabel(QStringLiteral("Final"), GroupBox2), 0, 1);
    g2->addWidget(edTermIni, 1, 0);
    g2->addWidget(edTermFin, 1, 1);
    g2->addWidget(SpeedButton2, 1, 2);
    Corpo()->insertWidget(1, GroupBox2);

    const QDate hoje = Agora().date();
    GroupBox1 = GrupoPeriodo(QStringLiteral("GroupBox1"), &edDataIni, &edDataFin, hoje.addDays(-30), hoje,
                             QStringLiteral("edDataIni"), QStringLiteral("edDataFin"));
    Corpo()->insertWidget(2, GroupBox1);

    RGOrdem->setTitle(QStringLiteral(" Ordem: "));
    RGOrdem->setItems({QStringLiteral("Hora"), QStringLiteral("Comanda")});
    Listar = new TRadioGroup(QStringLiteral(" &Listar: "), QStringLiteral("Listar"), this);
    Listar->setItems({QStringLiteral("Analítico"), QStringLiteral("Sintético")}, 2);
    Filtrar = new TRadioGroup(QStringLiteral(" Filtrar: "), QStringLiteral("Filtrar"), this);
    Filtrar->setItems({QStringLiteral("Baixados/Abertos"), QStringLiteral("Apenas Abertos"),
                       QStringLiteral("Apenas Baixados"), QStringLiteral("Cancelados")},
                      2);
    auto *opcoes = new QHBoxLayout;
    Corpo()->removeWidget(RGOrdem);
    opcoes->addWidget(RGOrdem);
    opcoes->addWidget(Listar);
    opcoes->addWidget(Filtrar);
    Corpo()->addLayout(opcoes);

    // The filters on the first tab, the chart of the last run on the second.
    Abas = new QTabWidget(this);
    Abas->setObjectName(QStringLiteral("Abas"));
    auto *filtros = new QWidget(Abas);
    auto *l = new QVBoxLayout(filtros);
    while (Corpo()->count() > 0) {
        QLayoutItem *item = Corpo()->takeAt(0);
        if (QLayout *sub = item->layout()) {
            l->addLayout(sub); // the item is the layout itself: it moves, it is not deleted
            continue;
        }
        if (item->widget())
            l->addWidget(item->widget());
        delete item;
    }
    Abas->addTab(filtros, QStringLiteral("Filtros"));
    Grafico = new GraficoRelatorio(Abas);
    Abas->addTab(Grafico, QStringLiteral("Gráfico"));
    Corpo()->addWidget(Abas, 1);

    pnPesquisa = new PainelPesquisa({{QStringLiteral("COD_FUNC"), QStringLiteral("Código")},
                                     {QStringLiteral("NOME"), QStringLiteral(" Nome do Funcionário")}},
                                    QStringLiteral("COD_FUNC"), this);
    pnPesquisa->setObjectName(QStringLiteral("pnPesquisa"));
    pnPesquisa->resize(329, 185);
    connect(pnPesquisa, &PainelPesquisa::escolhido, this, [this](const QString &codigo) {
        QLineEdit *ini = m_pesquisaTerminais ? edTermIni : EdInicial;
        QLineEdit *fin = m_pesquisaTerminais ? edTermFin : EdFinal;
        ini->setText(codigo);
        fin->setText(codigo);
    });
}

bool TFrmRelTerminais::EnterEm(QWidget *controle)
{
    // The window itself does nothing with Enter.
    return pnPesquisa->Enter(controle) ||
           EnterNaOrdem(controle, {EdInicial, EdFinal, edTermIni, edTermFin, edDataIni, edDataFin});
}

void TFrmRelTerminais::SpeedButton1Click()
{
    m_pesquisaTerminais = false;
    pnPesquisa->move(20, 10);
    pnPesquisa->Abre(QStringLiteral("Funcionário"), [this](const QString &texto) {
        return PesquisaNomes(DM(), CODLOJA(), BuscaNomes::Funcionarios, texto);
    });
}

void TFrmRelTerminais::SpeedButton2Click()
{
    m_pesquisaTerminais = true;
    pnPesquisa->move(20, 10);
    pnPesquisa->Abre(QStringLiteral("Terminal"), [this](const QString &texto) {
        return PesquisaNomes(DM(), CODLOJA(), BuscaNomes::Terminais, texto);
    });
}

Terminais::Filtro TFrmRelTerminais::Filtro() const
{
    Terminais::Filtro f;
    f.listar = Terminais::Listar(qMax(0, Listar->ItemIndex()));
    f.ordem = Terminais::Ordem(qMax(0, RGOrdem->ItemIndex()));
    f.filtrar = Terminais::Filtrar(qMax(0, Filtrar->ItemIndex()));
    f.funcIni = InteiroDoCampo(EdInicial);
    f.funcFin = InteiroDoCampo(EdFinal);
    f.termIni = InteiroDoCampo(edTermIni);
    f.termFin = InteiroDoCampo(edTermFin);
    f.textoTermIni = edTermIni->text();
    f.dataIni = edDataIni->date();
    f.dataFin = edDataFin->date();
    return f;
}

void TFrmRelTerminais::ToolButton2Click()
{
    try {
        const Terminais::Filtro f = Filtro();
        Terminais rel(DM(), Agora());
        m_dados = rel.Consulta(f);
        Grafico->Mostra(GraficoTerminais(*m_dados, f.listar == Terminais::Listar::Analitico));
        Visualizar(rel.Relatorio(f), *m_dados);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

} // namespace quelvo
