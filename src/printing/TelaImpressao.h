#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace quelvo {

// A printer's page as the print service draws on it: begin a document, write
// text at a position, measure text, new page, end. Positions and sizes are in
// the device's own units (dots), y growing down, a text's y its top.
class TelaImpressao
{
public:
    virtual ~TelaImpressao() = default;

    // Throws quelvo::Error when the printer cannot take a job.
    virtual void iniciarDocumento() = 0;
    virtual void terminarDocumento() = 0;
    virtual void novaPagina() = 0;

    virtual QFont fonte() const = 0;
    virtual void definirFonte(const QFont &fonte) = 0;
    virtual int alturaTexto(const QString &texto) = 0;
    virtual int larguraTexto(const QString &texto) = 0;
    virtual int alturaPagina() = 0;
    virtual int larguraPagina() = 0;

    virtual void escreverTexto(int x, int y, const QString &texto) = 0;
    virtual void desenharImagem(int x, int y, int lado, const QImage &imagem) = 0;
};

// The fixed-pitch font of text jobs: "Consolas", or the system's fixed-pitch
// font where Consolas is not installed.
QFont fonteMonoespacada(const QString &familia = QStringLiteral("Consolas"), int pontos = 0, bool negrito = false);

// Draws with a QPainter on any paint device: an OS printer, a PDF writer, an
// image. The device is not owned and must outlive the document.
class TelaPintor : public TelaImpressao
{
public:
    explicit TelaPintor(QPaintDevice *dispositivo);
    ~TelaPintor() override;

    void iniciarDocumento() override;
    void terminarDocumento() override;
    void novaPagina() override;

    QFont fonte() const override;
    void definirFonte(const QFont &fonte) override;
    int alturaTexto(const QString &texto) override;
    int larguraTexto(const QString &texto) override;
    int alturaPagina() override;
    int larguraPagina() override;

    void escreverTexto(int x, int y, const QString &texto) override;
    void desenharImagem(int x, int y, int lado, const QImage &imagem) override;

protected:
    // What the device needs for a new page (a printer feeds one); an image
    // has only one page and keeps drawing over it.
    virtual bool avancarPagina() { return false; }
    // Why the device refused to begin.
    virtual QString motivoFalha() const;

private:
    QPaintDevice *m_dispositivo;
    std::unique_ptr<QPainter> m_pintor;
    QFont m_fonte;
};

// The OS printer of that name; an empty or unknown name gives the default
// printer. With `arquivoPdf` the job goes to that PDF file instead.
std::unique_ptr<TelaImpressao> criarTelaImpressora(const QString &nomeImpressora,
                                                   const QString &arquivoPdf = QString());

} // namespace quelvo
