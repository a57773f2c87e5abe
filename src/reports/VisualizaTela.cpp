/*
 * Shows a band report as a scrollable preview that can page through, print and save as PDF.
 * PreviaRelatorio lays out the pages once, through montar, when it is built. It hands them to
 * FolhasPrevia, a fixed-size widget that stacks the pages with gaps and paints only those inside
 * the repaint area. The page number shown is worked out from the scroll position and refreshed on
 * every scroll. Printing and the PDF go back to the report with the rows rather than reusing the
 * laid-out pages. VisualizaNaTela opens the preview modal and maximised over the active window.
 */
#include "VisualizaTela.h"

#include "Mensagens.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quelvo {

// The pages one under the other, each drawn only when part of it is to be
// painted.
class FolhasPrevia : public QWidget
{
public:
    static constexpr int Espaco = 12; // pixels around each page

    // Pixels per millimetre come from the logical DPI: at 96 dpi that is about 3.78, so a page 210
    // wide becomes 794 pixels. The height keeps room for one page even with none, so the widget
    // never has zero height.
    FolhasPrevia(const RelatorioBandas &relatorio, QList<RelatorioBandas::Pagina> paginas, QWidget *pai)
        : QWidget(pai), m_relatorio(relatorio), m_paginas(std::move(paginas))
    {
        m_pontosPorMm = logicalDpiX() / 25.4;
        const QSizeF mm = m_relatorio.paginaMm();
        m_folha = QSize(qRound(mm.width() * m_pontosPorMm), qRound(mm.height() * m_pontosPorMm));
        setFixedSize(m_folha.width() + 2 * Espaco,
                     int(qMax<qsizetype>(1, m_paginas.size())) * (m_folha.height() + Espaco) + Espaco);
    }

    int quantidade() const { return int(m_paginas.size()); }
    int desenhadas() const { return m_desenhadas; }
    int topoDa(int indice) const { return Espaco + indice * (m_folha.height() + Espaco); }
    // The half-gap offset makes a y in the gap above a page count as that page; the result is
    // clamped to the existing pages.
    int indiceEm(int y) const { return qBound(0, (y - Espaco / 2) / (m_folha.height() + Espaco), quantidade() - 1); }

protected:
    void paintEvent(QPaintEvent *evento) override
    {
        QPainter pintor(this);
        // The dark fill goes first, so the gaps and an empty report show dark.
        pintor.fillRect(evento->rect(), palette().dark());
        if (m_paginas.isEmpty())
            return;
        const int de = indiceEm(evento->rect().top());
        const int ate = indiceEm(evento->rect().bottom());
        for (int i = de; i <= ate; ++i) {
            const QRect folha(QPoint(Espaco, topoDa(i)), m_folha);
            // Pages in the index range whose frame misses the repaint area, as when only a gap
            // needs repainting, are skipped.
            if (!folha.intersects(evento->rect()))
                continue;
            pintor.fillRect(folha, Qt::white);
            pintor.setPen(Qt::black);
            pintor.drawRect(folha.adjusted(0, 0, -1, -1));
            pintor.save();
            pintor.translate(folha.topLeft());
            // The clip keeps each page's bands from drawing over the neighbouring pages.
            pintor.setClipRect(QRect(QPoint(0, 0), m_folha));
            m_relatorio.desenhar(pintor, m_paginas.at(i), m_pontosPorMm);
            pintor.restore();
            // Every paint of a page counts, repeats included.
            ++m_desenhadas;
        }
    }

private:
    // Only a reference is held, so the report passed in must outlive this widget.
    const RelatorioBandas &m_relatorio;
    const QList<RelatorioBandas::Pagina> m_paginas;
    double m_pontosPorMm = 96 / 25.4;
    QSize m_folha;
    int m_desenhadas = 0;
};

PreviaRelatorio::PreviaRelatorio(const RelatorioBandas &relatorio, const TabelaDados &dados, QWidget *pai)
    : QDialog(pai), m_relatorio(relatorio), m_dados(dados)
{
    setObjectName(QStringLiteral("ppViewer"));
    setWindowTitle(m_relatorio.titulo);
    auto *barra = new QToolBar(this);
    m_rolagem = new QScrollArea(this);
    m_rolagem->setAlignment(Qt::AlignHCenter);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    // The bands point into this window's own copy of the report and rows.
    m_folhas = new FolhasPrevia(m_relatorio, m_relatorio.montar(m_dados), m_rolagem);
    m_rolagem->setWidget(m_folhas);
    m_pagina = new QLabel(this);

    // Pages are numbered from 1 here; irPara clamps whatever it is given.
    barra->addAction(QStringLiteral("Primeira"), this, [this] { irPara(1); });
    barra->addAction(QStringLiteral("Anterior"), this, [this] { irPara(paginaAtual() - 1); });
    barra->addWidget(m_pagina);
    barra->addAction(QStringLiteral("Próxima"), this, [this] { irPara(paginaAtual() + 1); });
    barra->addAction(QStringLiteral("Última"), this, [this] { irPara(paginas()); });
    barra->addSeparator();
    barra->addAction(QStringLiteral("Imprimir"), this, [this] { imprimirEscolhendo(); });
    barra->addAction(QStringLiteral("Salvar PDF"), this, [this] { salvarPdf(); });
    barra->addAction(QStringLiteral("Fechar"), this, &QDialog::reject);
    // A tool bar's buttons take no focus; here Tab reaches them and Enter or
    // Space presses them, so every button works without the mouse.
    for (QAction *acao : barra->actions())
        if (QWidget *botao = barra->widgetForAction(acao); qobject_cast<QToolButton *>(botao))
            botao->setFocusPolicy(Qt::TabFocus);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(barra);
    l->addWidget(m_rolagem, 1);
    connect(m_rolagem->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { mostraPagina(); });
    mostraPagina();
    m_rolagem->setFocus();
}

PreviaRelatorio::~PreviaRelatorio() = default;

int PreviaRelatorio::paginas() const { return m_folhas->quantidade(); }

int PreviaRelatorio::paginaAtual() const
{
    // Adding Espaco undoes irPara's offset: a scroll value of topoDa(i) − Espaco/2 maps back to
    // page i + 1, and value 0 maps to page 1.
    return paginas() ? m_folhas->indiceEm(m_rolagem->verticalScrollBar()->value() + FolhasPrevia::Espaco) + 1 : 0;
}

void PreviaRelatorio::irPara(int pagina)
{
    if (paginas() == 0)
        return;
    // The page top is placed half a gap below the top of the view.
    m_rolagem->verticalScrollBar()->setValue(m_folhas->topoDa(qBound(1, pagina, paginas()) - 1) -
                                             FolhasPrevia::Espaco / 2);
    // setValue emits valueChanged only when the value changes, so the label is refreshed here as
    // well.
    mostraPagina();
}

int PreviaRelatorio::paginasDesenhadas() const { return m_folhas->desenhadas(); }

bool PreviaRelatorio::imprimir(QPrinter &impressora) const { return m_relatorio.imprimir(impressora, m_dados); }

void PreviaRelatorio::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Home && evento->modifiers() == Qt::NoModifier) {
        irPara(1);
        return;
    }
    if (evento->key() == Qt::Key_End && evento->modifiers() == Qt::NoModifier) {
        irPara(paginas());
        return;
    }
    // The keypad modifier is ignored, so the keypad Enter also presses the focused tool button;
    // otherwise the key goes to QDialog.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto *botao = qobject_cast<QToolButton *>(focusWidget())) {
            botao->click();
            return;
        }
    }
    if (evento->matches(QKeySequence::Print)) {
        imprimirEscolhendo();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void PreviaRelatorio::imprimirEscolhendo()
{
    QPrinter impressora(QPrinter::HighResolution);
    // The printer starts with the report's paper size and orientation and no margins, which the
    // print dialog then shows.
    impressora.setPageLayout(QPageLayout(m_relatorio.tamanho, m_relatorio.orientacao, QMarginsF(0, 0, 0, 0)));
    impressora.setDocName(m_relatorio.titulo);
    QPrintDialog escolha(&impressora, this);
    // A cancelled print dialog returns without a message; only a failed print reports, naming the
    // printer.
    if (escolha.exec() != QDialog::Accepted)
        return;
    if (!imprimir(impressora))
        MensagemErro(QStringLiteral("Não foi possível imprimir em ") + impressora.printerName());
}

void PreviaRelatorio::salvarPdf()
{
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"),
                                                         m_relatorio.titulo + QStringLiteral(".pdf"),
                                                         QStringLiteral("PDF (*.pdf)"));
    // A cancelled save dialog gives an empty name and nothing is written.
    if (arquivo.isEmpty())
        return;
    QString erro;
    if (!m_relatorio.gravarPdf(m_dados, arquivo, &erro))
        MensagemErro(erro);
}

void PreviaRelatorio::mostraPagina()
{
    m_pagina->setText(QStringLiteral(" Página %1 de %2 ").arg(paginaAtual()).arg(paginas()));
}

void VisualizaNaTela(const RelatorioBandas &relatorio, const TabelaDados &dados)
{
    // The dialog lives on the stack and exec blocks until it is closed.
    PreviaRelatorio previa(relatorio, dados, QApplication::activeWindow());
    previa.setWindowState(Qt::WindowMaximized);
    previa.exec();
}

} // namespace quelvo
