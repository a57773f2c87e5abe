#pragma once

#include "TabelaDados.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace quelvo {

// What an element of a band sees when its text is worked out: the table,
// the row it stands on (for a group header the group's first row, for a
// footer its last), the rows its sums cover, and the page it lands on.
struct Contexto
{
    const TabelaDados *dados = nullptr;
    int linha = -1;
    int de = 0;   // first row of the sums
    int ate = -1; // last row of the sums
    int pagina = 0;
    int paginas = 0; // known once the whole report is laid out

    QVariant valor(const QString &campo) const;
    QString texto(const QString &campo) const; // in the column's format
    // The column summed over rows de..ate, exactly.
    Valor soma(const QString &campo) const;
};

using TextoDe = std::function<QString(const Contexto &)>;
using CondicaoDe = std::function<bool(const Contexto &)>;

// Arial and Courier New as the layouts name them: Liberation Sans and
// Liberation Mono, with the same metrics, where those are installed.
QFont fonteArial(double pontos, bool negrito = false);
QFont fonteCourier(double pontos, bool negrito = false);

// One thing drawn in a band, placed in millimetres from the band's top left.
struct Elemento
{
    enum class Tipo
    {
        Texto,
        Linha,
        Imagem
    };
    Tipo tipo = Tipo::Texto;
    QRectF caixa;
    TextoDe texto;
    QFont fonte = fonteArial(8);
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QColor cor = Qt::black;
    QImage imagem;
    CondicaoDe visivel;
};

// A horizontal strip of the page: title, page header and footer, group
// header and footer, detail, summary.
class Banda
{
public:
    Banda() = default;
    explicit Banda(double alturaMm) : altura(alturaMm) {}

    double altura = 0;
    // Worked out per row where the band grows (a second line when there is
    // an observation); the fixed height otherwise.
    std::function<double(const Contexto &)> alturaDe;
    // The whole band is left out when this says no.
    CondicaoDe visivel;
    QList<Elemento> elementos;

    bool vazia() const { return elementos.isEmpty() && altura <= 0; }
    double alturaPara(const Contexto &c) const { return alturaDe ? alturaDe(c) : altura; }

    // Builders; x, y, w and h in millimetres within the band. Each returns
    // the element for further settings (colour, a condition).
    Elemento &texto(double x, double y, double w, double h, const QString &texto,
                    const QFont &fonte = fonteArial(8), Qt::Alignment alinhamento = Qt::AlignLeft);
    Elemento &formula(double x, double y, double w, double h, TextoDe texto,
                      const QFont &fonte = fonteArial(8), Qt::Alignment alinhamento = Qt::AlignLeft);
    // The row's value; zeros pads an integer ("00000").
    Elemento &campo(double x, double y, double w, double h, const QString &campo,
                    const QFont &fonte = fonteArial(8), Qt::Alignment alinhamento = Qt::AlignLeft,
                    Formato formato = Formato::Auto, int zeros = 0);
    // The sum of the column over the band's rows, "0.00" unless told.
    Elemento &soma(double x, double y, double w, double h, const QString &campo,
                   const QFont &fonte = fonteArial(8), Qt::Alignment alinhamento = Qt::AlignRight,
                   int casas = 2);
    Elemento &linha(double x1, double y, double x2);
    Elemento &imagem(double x, double y, double w, double h, const QImage &imagem);
};

// A break on a key: its header opens the rows of one key, its footer closes
// them; an outer group's break closes and opens every inner one too.
struct Grupo
{
    QString campo; // the key, a column ...
    TextoDe chave; // ... or worked out from the row
    Banda cabecalho;
    Banda rodape;
    bool novaPagina = false; // each group on a page of its own
};

// A page report declared in code and laid out in two passes: the first
// places the bands on pages, the second draws them knowing the page count.
class RelatorioBandas
{
public:
    QString titulo; // the document's title (PDF, print job)
    QPageSize tamanho = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    double margem = 6.35; // every side, mm

    Banda tituloRel;       // once, at the top of the first page
    Banda cabecalhoPagina; // every page
    QList<Grupo> grupos;   // outermost first
    Banda detalhe;         // once per row
    Banda sumario;         // once, after the last row
    Banda rodapePagina;    // at the foot of every page

    // The page size in millimetres, with the orientation applied.
    QSizeF paginaMm() const;
    // The width between the margins.
    double larguraUtil() const { return paginaMm().width() - 2 * margem; }

    struct Colocada
    {
        const Banda *banda;
        double y; // mm from the page's top
        Contexto contexto;
    };
    using Pagina = QList<Colocada>;

    // First pass: which band goes where. Page numbers are filled in.
    QList<Pagina> montar(const TabelaDados &dados) const;
    // Second pass: one page onto a painter whose device has `pontosPorMm`
    // dots per millimetre, its origin at the paper's corner.
    void desenhar(QPainter &pintor, const Pagina &pagina, double pontosPorMm) const;
    // Every page onto a paged device (a PDF writer, a printer), which gets
    // this report's page size and orientation. False when it refuses.
    bool desenhar(QPagedPaintDevice &dispositivo, const TabelaDados &dados) const;
    // A PDF file; false with the reason when it cannot be written.
    bool gravarPdf(const TabelaDados &dados, const QString &arquivo, QString *erro = nullptr) const;
    // On a printer (the preview hands its own).
    bool imprimir(QPrinter &impressora, const TabelaDados &dados) const;
};

} // namespace quelvo
