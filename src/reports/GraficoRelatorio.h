#pragma once

#include "Grafico.h"

#include <QWidget>

class QChartView;
class QPushButton;

namespace quelvo {

// The chart tab of a report window: the chart of the last result, saved as
// a PNG picture or printed.
class GraficoRelatorio : public QWidget
{
    Q_OBJECT
public:
    explicit GraficoRelatorio(QWidget *parent = nullptr);

    void Mostra(const DadosGrafico &dados);
    const DadosGrafico &Dados() const { return m_dados; }
    // The chart as a picture of that size; false when it cannot be written.
    bool GravaPng(const QString &arquivo, const QSize &tamanho = QSize(1000, 600)) const;

    QChartView *Visao() const { return m_visao; }
    QPushButton *btSalvarPng = nullptr;
    QPushButton *btImprimir = nullptr;

public slots:
    void SalvarPngClick();
    void ImprimirClick();

private:
    QChartView *m_visao;
    DadosGrafico m_dados;
};

} // namespace quelvo
