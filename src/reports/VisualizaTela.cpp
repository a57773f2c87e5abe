#include "VisualizaTela.h"

#include <QApplication>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

namespace quelvo {

void VisualizaNaTela(const RelatorioBandas &relatorio, const TabelaDados &dados)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(QPageLayout(relatorio.tamanho, relatorio.orientacao, QMarginsF(0, 0, 0, 0)));
    impressora.setDocName(relatorio.titulo);
    QPrintPreviewDialog previa(&impressora, QApplication::activeWindow());
    previa.setObjectName(QStringLiteral("ppViewer"));
    previa.setWindowTitle(relatorio.titulo);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [&](QPrinter *p) { relatorio.imprimir(*p, dados); });
    if (auto *w = previa.findChild<QPrintPreviewWidget *>()) {
        w->setZoomMode(QPrintPreviewWidget::CustomZoom);
        w->setZoomFactor(1.0);
    }
    previa.setWindowState(Qt::WindowMaximized);
    previa.exec();
}

} // namespace quelvo
