#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace quelvo {

class TRestPadrao;

// The program-wide settings record. The main window fills the first fields at
// creation and the station switches through HabilitaMenus at every activation.
struct TConfigGeral
{
    QString CNPJ; // store identification for web calls; the station leaves it empty
    QString Appname;
    QString SiglaApp;
    bool LogExtenso = false;
    bool Weblog = false;
    QString AgentUser;
    int VerApp = 0;
    TRestPadrao *REST = nullptr; // the REST module, living for the whole run

    // From Atendimento.ini (HabilitaMenus).
    bool AbreAtendimentoInicializacao = false;
    bool HabilitaOrcamento = false;
    bool HabilitaPrevenda = false;
    bool HabilitaQuelvo = false;
    bool HabilitaBiometria = false;
    bool HabilitaKitProd = false;
    bool SoBioIni = false;
    bool SoBioFun = false;
    bool SoBioCli = false;
    bool ModoCondominio = false;
    bool CondominioImpColunas = false;
    // Not read by HabilitaMenus and therefore always false: the price field of
    // the quote screen follows TConfigAtendimento::MostraPreco ([ORÇAMENTO]
    // MostrarPreco), which the order screen reads itself. Nothing reads this one.
    bool MostrarPreco = false;
    QString PrefixoComanda;
    bool ForcarEscPos = false;
    QString impressora_padrao;
    QString posprinter_impressora;
    QString posprinter_modelo;
    QString posprinter_corte;
    int posprinter_avanco = 0;
    int posprinter_qrcode = 0;
    // [POSPRINTER] PortasSemStatus: ports (as written in the printer
    // registry, ";" between them) whose printers cannot answer the status
    // request; their jobs count as printed once written.
    QStringList posprinter_portas_sem_status;
    QString MensagemAdicionalConferencia;

    bool operator==(const TConfigGeral &) const = default;
};

// The order screen's settings, read by InicializaQuelvo each time an order
// screen is created or shown.
struct TConfigAtendimento
{
    bool Balanca = false;
    QString ModeloBal;
    // [BALANCA] Porta: n is "COMn"; a device path (/dev/ttyUSB0) as written.
    QString PortaBal;
    int SpeedBal = 0;
    int ParBal = 0;
    int DataBal = 0;
    int StopBal = 0;
    bool EnviaENQ = false;
    bool lPrint = false;
    bool lAcrescimo = false;
    int iCrtMin = 0;
    int iCrtMax = 0;
    int NumeroTerminal = 0;
    bool sCartaoMesa = false;
    bool sImprime = false;
    bool AtendenteAutomatico = false;
    int CodCliente = 0;
    int CodClientePre = 0;
    int LimiteQuantidadeVenda = 0;
    bool SenhaAtendente = false;
    bool ExibeValorTotal = false;
    bool ImpNuvriPrinter = false;
    // [ATENDIMENTO] TaxaServico in thousandths of a percent (12,5 -> 12500),
    // rounded half away from zero at the third decimal: money has three
    // decimals and never passes through binary floating point. Stored as
    // written, 0 and negatives included; the comanda management window charges
    // 10% when it is not above 0.
    qint64 TaxaServicoMilesimos = 0;
    int TempoRefreshComandaMinutos = 0;
    int HoraInicial = 0;
    int HoraFinal = 0;
    bool BloquearItemMesaFechada = false;
    bool GerenciaComanda = false;
    bool QuantidadePadraoAutomatica = false;
    bool MostrarPedidoDelivery = false;
    int CodClienteKit = 0;
    int Qtde_Espaco_Imp_Kit = 0;
    int Tempo_Impressao = 0;
    QString Modelo_Imp;
    bool ModoSenhaCliente = false;
    bool ForcarSenha = false;
    bool CliCompleto = false;
    bool MostraEstoq = false;
    bool ConsidEstoq = false;
    bool MostraPreco = false;
    bool ImpColunas = false;
    QString ImpFonteNome;
    int ImpFonteTamanho = 0;
    bool ImpFonteNegrito = false;

    bool operator==(const TConfigAtendimento &) const = default;
};

// Rules shared by both readers:
//  - a switch is on only when its value, with the letters a-z upper-cased, is
//    "SIM". Blanks after the value count, so "SIM " is off; blanks between '='
//    and the value do not;
//  - a default applies only when the key is missing; a key present with an
//    empty value reads as empty (a switch as off);
//  - a whole number kept as text that is not one throws quelvo::Error, e.g.
//    "'abc' não é um valor inteiro válido (Atendimento.ini, [ATENDIMENTO] CartaoMax)",
//    and the keys after it are not read (those before it are already set).
// When Atendimento.ini is not in `pasta` nothing is read and the record keeps
// what it held; the result says whether the file was read.

// The keys of the main window.
bool HabilitaMenus(TConfigGeral &config, const QString &pasta);

// The keys of the order screen. [ATENDIMENTO] TaxaServico is read with the
// decimal separator of `locale`.
bool InicializaQuelvo(TConfigAtendimento &config, const QString &pasta,
                      const QLocale &locale = QLocale::system());

// Start-up: writes [KIT] Modelo=Bematech into Atendimento.ini (creating the
// file when missing) unless the key is there. Never overwrites; any error is
// ignored.
void CriaTags(const QString &pasta);

} // namespace quelvo
