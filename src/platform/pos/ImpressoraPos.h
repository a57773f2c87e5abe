#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace quelvo::pos {

// Receipt-printer protocols. Anything not named here prints as EscPosEpson.
enum class Modelo { EscPosEpson, EscBematech, EscDaruma, EscGPrinter };
enum class TipoCorte { Parcial, Total };

// "BEMATECH", "DARUMA", "GERTEC" in any letter case; anything else is Epson.
Modelo modeloDoNome(const QString &nome);

struct ConfiguracaoPos
{
    Modelo modelo = Modelo::EscPosEpson;
    TipoCorte corte = TipoCorte::Parcial;
    // COMn, /dev/tty..., RAW:queue, TCP:host:port, FILE:path (a relative path
    // is taken inside pastaBase). COMn is /dev/ttyS(n-1) on Linux. Serial
    // lines run at 9600 baud, 8N1, without flow control; TCP waits 3 s for
    // the connection.
    QString porta;
    QString pastaBase;
    // Trace of every job (appended; a relative name is taken inside
    // pastaBase); empty = no trace. A trace that cannot be written never
    // stops a job.
    QString arquivoLog;
    // The width callers lay their text out in; the printer wraps longer lines.
    int colunas = 40;
    int linhasEntreCupons = 5;
    int espacoEntreLinhas = 20;
    // QR codes: module size and error level (0 = L .. 3 = H).
    int qrLarguraModulo = 4;
    int qrNivelErro = 0;
};

// Where a job's bytes go. Opened on ativar(), kept open between jobs.
class PortaPos
{
public:
    virtual ~PortaPos() = default;
    virtual void abrir() = 0;                           // throws quelvo::Error
    virtual void escrever(const QByteArray &bytes) = 0; // throws quelvo::Error
    virtual void fechar() = 0;

    // The port for a name as configured (see ConfiguracaoPos::porta).
    static std::unique_ptr<PortaPos> criar(const QString &porta, const QString &pastaBase);
};

// True for the names that are ports of the ESC/POS path rather than OS
// printer names: COM1..COM99, /dev/..., and the RAW:, TCP:, FILE: prefixes.
bool ehPortaPos(const QString &nome);

// Tag text of a job, translated to the model's bytes. Tags: <n> </n> bold,
// </ce> centre (and </ae> left), <qrcode>...</qrcode>, </corte> (feed
// linhasEntreCupons lines, then the configured cut). Text is code page 850.
// Text that comes from the database goes through escapar() first, so that a
// product called "<n>" prints as written.
//
// Lines are separated by CR LF (a lone LF or CR also ends a line); each line
// that holds text, and each empty line, ends with one LF in the output; a
// line that holds only tags adds no blank line. A tag that is not one of the
// above prints as text. Control characters in the text print as "?", so text
// can never carry a printer command. The contents of <qrcode> are bytes of
// ISO 8859-1, or of UTF-8 when a character has no place there (dadosQrCode()
// in QrCodeImagem.h). A job starts with the model's initialise, code page 850
// and line spacing (espacoEntreLinhas dots) commands; a cut or a QR code
// starts on a line of its own.
// Throws quelvo::Error for a QR code with more data than a symbol holds.
QByteArray traduzir(const QString &textoComTags, const ConfiguracaoPos &config);
// "&", "<" and ">" written as "&amp;", "&lt;" and "&gt;", which traduzir()
// prints as the characters themselves.
QString escapar(const QString &texto);

// The driver: one configuration, one open port while active.
class ImpressoraPos
{
public:
    ImpressoraPos();
    ~ImpressoraPos();

    void configurar(const ConfiguracaoPos &config); // deactivates first
    const ConfiguracaoPos &configuracao() const;
    void ativar();    // opens the port; throws quelvo::Error
    void desativar(); // closes it
    bool ativa() const;

    // Translates and writes the whole text (lines joined with CR LF by the
    // caller); appends the job to the trace. Throws quelvo::Error, also when
    // the driver is not active.
    void imprimir(const QString &textoComTags);

private:
    ConfiguracaoPos m_config;
    std::unique_ptr<PortaPos> m_porta;
};

} // namespace quelvo::pos
