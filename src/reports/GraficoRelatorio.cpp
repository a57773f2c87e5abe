#include "GraficoRelatorio.h"

#include "Mensagens.h"
#include "RelPadrao.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

namespace quelvo {

namespace {

QChart *novoGrafico(const DadosGrafico &d)
{
    auto *chart = new QChart;
    chart->setTitle(d.titulo);
    chart->setAnimationOptions(QChart::NoAnimation);
    // The axes' numbers as the grid and the pages write them (1.500,00).
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    auto *barras = new QBarSeries;
    auto *conjunto = new QBarSet(d.nomeValores);
    for (double v : d.valores)
        *conjunto << v;
    barras->append(conjunto);
    chart->addSeries(barras);
    auto *linha = new QLineSeries;
    linha->setName(d.nomeContagem);
    linha->setPointsVisible(true);
    for (int i = 0; i < d.contagem.size(); ++i)
        linha->append(i, d.contagem.at(i));
    chart->addSeries(linha);

    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(d.categorias);
    chart->addAxis(eixoX, Qt::AlignBottom);
    barras->attachAxis(eixoX);
    linha->attachAxis(eixoX);
    auto *eixoValores = new QValueAxis;
    eixoValores->setTitleText(d.nomeValores);
    eixoValores->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(eixoValores, Qt::AlignLeft);
    barras->attachAxis(eixoValores);
    auto *eixoContagem = new QValueAxis;
    eixoContagem->setTitleText(d.nomeContagem);
    eixoContagem->setLabelFormat(QStringLiteral("%.0f")); // "%d" writes nothing once localised
    chart->addAxis(eixoContagem, Qt::AlignRight);
    linha->attachAxis(eixoContagem);
    double maiorValor = 1, maiorContagem = 1;
    for (double v : d.valores)
        maiorValor = qMax(maiorValor, v);
    for (double v : d.contagem)
        maiorContagem = qMax(maiorContagem, v);
    // After the series are attached, which set ranges of their own.
    eixoValores->setRange(0, maiorValor * 1.1);
    eixoValores->applyNiceNumbers();
    eixoContagem->setRange(0, std::ceil(maiorContagem * 1.1));
    eixoContagem->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace

GraficoRelatorio::GraficoRelatorio(QWidget *parent) : QWidget(parent), m_visao(new QChartView(this))
{
    setObjectName(QStringLiteral("Grafico"));
    m_visao->setObjectName(QStringLiteral("ChartView"));
    m_visao->setRenderHint(QPainter::Antialiasing);
    // Room for the axes and the labels of a month of days.
    m_visao->setMinimumSize(560, 320);
    btSalvarPng = new QPushButton(QStringLiteral("Salvar PNG"), this);
    btSalvarPng->setObjectName(QStringLiteral("btSalvarPng"));
    btImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btImprimir->setObjectName(QStringLiteral("btImprimirGrafico"));
    connect(btSalvarPng, &QPushButton::clicked, this, &GraficoRelatorio::SalvarPngClick);
    connect(btImprimir, &QPushButton::clicked, this, &GraficoRelatorio::ImprimirClick);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btSalvarPng);
    botoes->addWidget(btImprimir);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_visao, 1);
    l->addLayout(botoes);
    Mostra({});
}

void GraficoRelatorio::Mostra(const DadosGrafico &dados)
{
    m_dados = dados;
    QChart *antigo = m_visao->chart();
    m_visao->setChart(novoGrafico(dados));
    delete antigo;
}

bool GraficoRelatorio::GravaPng(const QString &arquivo, const QSize &tamanho) const
{
    QChartView visao;
    visao.setRenderHint(QPainter::Antialiasing);
    visao.setChart(novoGrafico(m_dados));
    visao.resize(tamanho);
    return visao.grab().save(arquivo, "PNG");
}

void GraficoRelatorio::SalvarPngClick()
{
    const QString arquivo = QFileDialog::getSaveFileName(
        this, QStringLiteral("Salvar gráfico"), QDir(PastaRelatorios()).filePath(QStringLiteral("grafico.png")),
        QStringLiteral("PNG (*.png)"));
    if (arquivo.isEmpty())
        return;
    if (!GravaPng(arquivo))
        MensagemAtencao(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo);
}

void GraficoRelatorio::ImprimirClick()
{
    QPrinter impressora;
    impressora.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QPainter pintor(&impressora);
    m_visao->render(&pintor);
}

} // namespace quelvo
