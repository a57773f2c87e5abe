#pragma once

#include "RelatorioBandas.h"

#include <QDialog>

class QLabel;
class QPrinter;
class QScrollArea;

namespace quelvo {

class FolhasPrevia;

// The screen preview of a report: maximised, at 100 % zoom; from it the user
// prints on any of the station's printers or saves a PDF file. The pages are
// laid out at once and drawn as they come into view, so the first shows
// without waiting for a report of a thousand pages to be drawn whole.
// Keys: Page Up/Down and the arrows scroll, Home and End go to the first and
// last page, Ctrl+P prints, Esc closes; Tab walks the tool bar's buttons and
// Enter presses the one in focus.
class PreviaRelatorio : public QDialog
{
    Q_OBJECT
public:
    PreviaRelatorio(const RelatorioBandas &relatorio, const TabelaDados &dados, QWidget *pai = nullptr);
    ~PreviaRelatorio() override;

    int paginas() const;
    // The page at the top of the view, from 1.
    int paginaAtual() const;
    void irPara(int pagina);
    // Pages drawn on the screen so far (a page drawn again counts again).
    int paginasDesenhadas() const;
    // Every page on the printer.
    bool imprimir(QPrinter &impressora) const;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void imprimirEscolhendo();
    void salvarPdf();
    void mostraPagina();

    RelatorioBandas m_relatorio;
    TabelaDados m_dados;
    FolhasPrevia *m_folhas = nullptr;
    QScrollArea *m_rolagem = nullptr;
    QLabel *m_pagina = nullptr;
};

void VisualizaNaTela(const RelatorioBandas &relatorio, const TabelaDados &dados);

} // namespace quelvo
