#include "TelaImpressao.h"

#include "Error.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace quelvo {

QFont fonteMonoespacada(const QString &familia, int pontos, bool negrito)
{
    QFont f;
    // Consolas first; where it is missing the system's fixed-pitch font keeps
    // the columns of a 40-column job aligned.
    f.setFamilies({familia, QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    if (pontos > 0)
        f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

TelaPintor::TelaPintor(QPaintDevice *dispositivo) : m_dispositivo(dispositivo) {}

TelaPintor::~TelaPintor()
{
    if (m_pintor && m_pintor->isActive())
        m_pintor->end();
}

QString TelaPintor::motivoFalha() const
{
    return QStringLiteral("Não foi possível iniciar a impressão.");
}

void TelaPintor::iniciarDocumento()
{
    m_pintor = std::make_unique<QPainter>();
    if (!m_pintor->begin(m_dispositivo)) {
        m_pintor.reset();
        throw Error(motivoFalha());
    }
    m_fonte = m_pintor->font();
    m_pintor->setPen(Qt::black);
}

void TelaPintor::terminarDocumento()
{
    if (m_pintor && m_pintor->isActive() && !m_pintor->end())
        throw Error(motivoFalha());
    m_pintor.reset();
}

void TelaPintor::novaPagina()
{
    avancarPagina();
}

QFont TelaPintor::fonte() const
{
    return m_fonte;
}

void TelaPintor::definirFonte(const QFont &fonte)
{
    m_fonte = fonte;
    if (m_pintor)
        m_pintor->setFont(fonte);
}

int TelaPintor::alturaTexto(const QString &texto)
{
    Q_UNUSED(texto); // one line of the font, whatever its letters
    return QFontMetrics(m_fonte, m_dispositivo).height();
}

int TelaPintor::larguraTexto(const QString &texto)
{
    return QFontMetrics(m_fonte, m_dispositivo).horizontalAdvance(texto);
}

int TelaPintor::alturaPagina()
{
    return m_dispositivo->height();
}

int TelaPintor::larguraPagina()
{
    return m_dispositivo->width();
}

void TelaPintor::escreverTexto(int x, int y, const QString &texto)
{
    if (!m_pintor)
        throw Error(motivoFalha());
    m_pintor->drawText(x, y + QFontMetrics(m_fonte, m_dispositivo).ascent(), texto);
}

void TelaPintor::desenharImagem(int x, int y, int lado, const QImage &imagem)
{
    if (!m_pintor)
        throw Error(motivoFalha());
    // Modules stay square and sharp: no smoothing when scaling.
    m_pintor->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_pintor->drawImage(QRect(x, y, lado, lado), imagem);
}

namespace {

// Owns the printer the painter draws on; built before the painter part.
struct ImpressoraQt
{
    QPrinter printer{QPrinter::HighResolution};
};

class TelaImpressora final : private ImpressoraQt, public TelaPintor
{
public:
    TelaImpressora(const QString &nome, const QString &arquivoPdf) : TelaPintor(&printer)
    {
        if (!arquivoPdf.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(arquivoPdf);
            m_nome = arquivoPdf;
            return;
        }
        m_nome = nome.isEmpty() ? QPrinterInfo::defaultPrinterName() : nome;
        if (!m_nome.isEmpty())
            printer.setPrinterName(m_nome);
    }

protected:
    bool avancarPagina() override
    {
        printer.newPage();
        return true;
    }
    QString motivoFalha() const override
    {
        if (m_nome.isEmpty())
            return QStringLiteral("Nenhuma impressora instalada.");
        return QStringLiteral("Não foi possível imprimir em ") + m_nome;
    }

private:
    QString m_nome;
};

} // namespace

std::unique_ptr<TelaImpressao> criarTelaImpressora(const QString &nomeImpressora, const QString &arquivoPdf)
{
    return std::make_unique<TelaImpressora>(nomeImpressora, arquivoPdf);
}

} // namespace quelvo
