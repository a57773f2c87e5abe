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
    // Code 39 barcodes: bar height in dots, narrow bar width in dots, and
    // the text printed below the bars.
    int barrasAltura = 80;
    int barrasLargura = 2;
    bool barrasMostrarCodigo = true;
    // On ports the printer answers on (TCP, serial), a job counts as printed
    // only once the printer answers the status request sent after it (see
    // ImpressoraPos::imprimir). Off for printers that cannot answer.
    bool pedirStatus = true;
};

// Where a job's bytes go. Opened on ativar(), kept open between jobs.
class PortaPos
{
public:
    virtual ~PortaPos() = default;
    virtual void abrir() = 0;                           // throws quelvo::Error
    virtual void escrever(const QByteArray &bytes) = 0; // throws quelvo::Error
    virtual void fechar() = 0;

    // Ports that carry the printer's answers back (TCP, serial). The others
    // (spooler, file) report what their API reports and nothing more; the
    // calls below are made only when this is true.
    virtual bool respondeStatus() const { return false; }
    // Throws away what the printer has sent so far: automatic status, late
    // answers.
    virtual void descartarRecebidos() {}
    // Writes on the connection the last job went out on, never on a new one:
    // the answer has to come from the printer that has the job. Throws
    // quelvo::Error with the reason alone ("a impressora fechou a conexão").
    virtual void enviarNaConexao(const QByteArray &bytes);
    // What the printer sends within `limiteMs`; empty when nothing came.
    // Throws quelvo::Error with the reason alone when the connection is gone.
    virtual QByteArray receber(int limiteMs);
    // How long `bytes` still take on the line after escrever() has handed
    // them over (a serial line drains at its baud rate).
    virtual int msNaLinha(qsizetype bytes) const;
    // After a job that was not confirmed: drops the connection or the
    // buffers, so that the next job starts clean and a late answer is never
    // taken for its own.
    virtual void abandonar() {}

    // The port for a name as configured (see ConfiguracaoPos::porta).
    static std::unique_ptr<PortaPos> criar(const QString &porta, const QString &pastaBase);
};

// True for the names that are ports of the ESC/POS path rather than OS
// printer names: COM1..COM99, /dev/..., and the RAW:, TCP:, FILE: prefixes.
bool ehPortaPos(const QString &nome);

// Tag text of a job, translated to the model's bytes. Tags: <n> </n> bold,
// </ce> centre (and </ae> left), <qrcode>...</qrcode>,
// <code39>...</code39> (see textoCode39Valido()), </corte> (feed
// linhasEntreCupons lines, then the configured cut). Text encoding below.
// Text that comes from the database goes through escapar() first, so that a
// product called "<n>" prints as written.
//
// Lines are separated by CR LF (a lone LF or CR also ends a line); each line
// that holds text, and each empty line, ends with one LF in the output; a
// line that holds only tags adds no blank line. A tag that is not one of the
// above prints as text. Control characters in the text print as "?", so text
// can never carry a printer command. Text is code page 850, ISO 8859-1 on
// Daruma (the only table its reference lists). The contents of <qrcode> are bytes of
// ISO 8859-1, or of UTF-8 when a character has no place there (dadosQrCode()
// in QrCodeImagem.h). A job starts with the model's initialise, code page 850
// and line spacing (espacoEntreLinhas in 1/180 inch, converted to the
// model's unit) commands, where the model has them; a cut or a QR code
// starts on a line of its own.
// A barcode starts on a line of its own too.
// Throws quelvo::Error for a QR code with more data than a symbol holds, and
// for a Code 39 text the symbology cannot carry.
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
    //
    // On a port that answers (PortaPos::respondeStatus) and with pedirStatus
    // on, the model's status request follows the job, and the job counts as
    // printed only when the answer comes. Throws "Não foi possível confirmar
    // a impressão na porta <porta>: " + why when the printer closes the
    // connection, says it is offline, or stays silent for LimiteRespostaMs
    // (plus the time the job takes on a serial line). A printer that answers
    // the model's real-time request (pedidoVida, asked every IntervaloVidaMs)
    // is still printing and is waited for, up to LimiteTrabalhoMs in all:
    // impact printers answer the status only when the ticket is out. After a
    // failure the port is dropped; the trace holds the request and the answer
    // or the failure.
    void imprimir(const QString &textoComTags);

    static constexpr int LimiteRespostaMs = 3000;
    static constexpr int IntervaloVidaMs = 1000;
    static constexpr int LimiteTrabalhoMs = 60000;

private:
    void confirmar(qsizetype tamanhoJob, const QString &arquivoLog);

    ConfiguracaoPos m_config;
    std::unique_ptr<PortaPos> m_porta;
};

} // namespace quelvo::pos
