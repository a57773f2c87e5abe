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
    // is taken inside pastaBase).
    QString porta;
    QString pastaBase;
    // Trace of every job (appended); empty = no trace.
    QString arquivoLog;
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
QByteArray traduzir(const QString &textoComTags, const ConfiguracaoPos &config);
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
    // caller); appends the job to the trace. Throws quelvo::Error.
    void imprimir(const QString &textoComTags);

private:
    ConfiguracaoPos m_config;
    std::unique_ptr<PortaPos> m_porta;
};

} // namespace quelvo::pos
