#pragma once

#include "pos/ImpressoraPos.h"
#include "StationFiles.h"
#include "StationSettings.h"
#include "TelaImpressao.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quelvo {

// The print output service: the one place that knows how a finished text job
// reaches paper, through the station's ESC/POS driver or an OS printer.
// Created once at start and alive for the whole run; jobs run one at a time
// on the caller's thread.
class TDMImpressao
{
public:
    // The installed OS printers, in the system's order.
    using ListaImpressoras = std::function<QStringList()>;
    // The page of the OS printer with that exact name (empty: the default
    // printer), or of a PDF file when the second text is not empty.
    using FabricaTela = std::function<std::unique_ptr<TelaImpressao>(const QString &impressora, const QString &arquivoPdf)>;

    explicit TDMImpressao(TConfigGeral config = {}, QString pasta = PastaExecutavel());
    ~TDMImpressao();
    TDMImpressao(const TDMImpressao &) = delete;
    TDMImpressao &operator=(const TDMImpressao &) = delete;

    // The main window hands over the settings it re-reads at activation.
    void setConfig(const TConfigGeral &config) { m_config = config; }
    const TConfigGeral &config() const { return m_config; }
    const QString &pasta() const { return m_pasta; }

    // For tests and the registry windows: where the printer list and the
    // pages come from (QPrinterInfo and QPrinter by default).
    void setImpressorasInstaladas(ListaImpressoras lista) { m_lista = std::move(lista); }
    void setFabricaTela(FabricaTela fabrica) { m_fabrica = std::move(fabrica); }
    QStringList ImpressorasInstaladas() const;

    // The installed printer that a name kept in CMD_IMPRESSAO.PORTA_IMPRESSAO
    // stands for: the key is the name's text after its last backslash (the
    // whole name when it has none), and the first installed printer whose
    // tail or whole name equals the key wins (exact, case-sensitive). Empty
    // when none does.
    QString PortaRealImpressao(const QString &PortaBancoDados) const;
    static QString PortaRealImpressao(const QString &PortaBancoDados, const QStringList &instaladas);

    // The prefix a port name gets for ConfigurarACBrPos: empty for serial
    // ports (COM1..COM99, /dev/...) and for names that already say how to
    // reach the printer (RAW:, TCP:, FILE:); "RAW" (the spooler queue of that
    // name) for every other name.
    static QString PrefixoPorta(const QString &nome);

    // Reconfigures the driver for the port `nome` (or prefixo:nome) from
    // [POSPRINTER] modelo, corte and avanco, and activates it. A port listed
    // in [POSPRINTER] PortasSemStatus (any letter case) is not asked for the
    // status after its jobs. Throws quelvo::Error "Erro ao configurar
    // ACBrPos: " + why.
    void ConfigurarACBrPos(const QString &nome, const QString &prefixo, int colunas);
    // Appends vAvanco empty lines and "</corte>" to texto (the caller's list
    // changes), prints it on the configured driver and answers
    // "Impressão finalizada.". On TCP and serial ports that means the
    // printer answered the status request after the job. Throws
    // quelvo::Error "Erro ao imprimir ACBrPos: " + why.
    QString ImprimirACBrPos(QStringList &texto);

    // A finished 40-column text job for the printer chosen for it. The
    // station's receipt printer ([POSPRINTER] impressora, exact name) and any
    // port name (pos::ehPortaPos) print through the ESC/POS driver, the
    // lines taken as tag text; any other name prints on the OS printer that
    // PortaRealImpressao finds (the default printer when none), in
    // "Consolas". Returns when the job has been handed over; throws
    // quelvo::Error.
    void ImprimirTexto(QStringList &linhas, const QString &impressora);

    // The ESC/POS path of a job whose text comes from the database: each
    // line is escaped (pos::escapar), then the port kind rule, feed and cut.
    void ImprimirLinhasPos(const QStringList &linhas, const QString &porta);

    // The OS-printer path: the lines, one per text height of "A", new pages
    // as needed, 13 lines of three blanks to feed the paper, the end of the
    // document. With `fonte` the page uses it, otherwise the printer's own.
    // The caller's list is emptied.
    void ImprimirImpressoraSistema(QStringList &linhas, const QString &impressora,
                                   const std::optional<QFont> &fonte);

    // The page of the printer a stored name stands for. A name "PDF" (any
    // case) that is not an installed printer writes a PDF file in the folder
    // "impressoes" of the station folder.
    std::unique_ptr<TelaImpressao> AbrirTela(const QString &impressora);
    // The PDF file the last AbrirTela opened; empty when it opened a printer.
    const QString &ultimoPdf() const { return m_ultimoPdf; }

    // True when the port is in [POSPRINTER] PortasSemStatus.
    bool PortaSemStatus(const QString &porta) const;

    // Writes the lines at x = 0 from the top, with page breaks, then the 13
    // feed lines. The document must have begun.
    static void EscreverLinhas(TelaImpressao &tela, const QStringList &linhas);

    // The trace file of the ESC/POS driver, in the station folder.
    QString ArquivoLog() const;

    pos::ImpressoraPos ACBrPosPrinter1;
    QString vCorte;
    QString vModelo;
    int vAvanco = 0;

    // The instance the program created, or null.
    static TDMImpressao *instance();

private:
    TConfigGeral m_config;
    QString m_pasta;
    ListaImpressoras m_lista;
    FabricaTela m_fabrica;
    QString m_ultimoPdf;
};

// The 13 lines of three blanks that feed a roll past its tear-off edge.
inline constexpr int LinhasAvancoPapel = 13;

} // namespace quelvo
