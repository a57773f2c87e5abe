#include "StationSettings.h"

#include "Error.h"
#include "IniFile.h"
#include "StationFiles.h"

#include <QFileInfo>

#include <limits>
#include <optional>

namespace quelvo {

namespace {

const QString Atendimento = QStringLiteral("ATENDIMENTO");
const QString Balanca = QStringLiteral("BALANCA");
const QString Biometria = QStringLiteral("Biometria");
const QString Impressao = QStringLiteral("IMPRESSAO");
const QString Kit = QStringLiteral("KIT");
const QString Orcamento = QStringLiteral("ORÇAMENTO");
const QString PosPrinter = QStringLiteral("POSPRINTER");
const QString SemAcrescimo = QStringLiteral("SEM_ACRESCIMO");

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString upperAZ(QString s)
{
    for (QChar &c : s) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return s;
}

// A whole number: optional sign and decimal digits, nothing else.
std::optional<int> strictInt(QStringView s)
{
    qsizetype i = 0;
    const bool negative = !s.isEmpty() && s[0] == u'-';
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+'))
        ++i;
    if (i == s.size())
        return std::nullopt;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            return std::nullopt;
        v = v * 10 + (s[i].unicode() - u'0');
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

// A decimal with the given separator (no group separators, no exponent), in
// thousandths rounded half away from zero.
std::optional<qint64> strictThousandths(QStringView s, QStringView separator)
{
    qsizetype i = 0;
    const bool negative = !s.isEmpty() && s[0] == u'-';
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+'))
        ++i;
    qint64 whole = 0;
    qsizetype wholeDigits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++wholeDigits) {
        if (wholeDigits == 12)
            return std::nullopt;
        whole = whole * 10 + (s[i].unicode() - u'0');
    }
    qint64 fraction = 0;
    qsizetype fractionDigits = 0;
    bool roundUp = false;
    if (!separator.isEmpty() && s.mid(i).startsWith(separator)) {
        for (i += separator.size(); i < s.size() && isDigit(s[i]); ++i, ++fractionDigits) {
            if (fractionDigits < 3)
                fraction = fraction * 10 + (s[i].unicode() - u'0');
            else if (fractionDigits == 3)
                roundUp = s[i] >= u'5';
        }
    }
    if (i != s.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    for (qsizetype d = fractionDigits; d < 3; ++d)
        fraction *= 10;
    const qint64 v = whole * 1000 + fraction + (roundUp ? 1 : 0);
    return negative ? -v : v;
}

// Reads keys of one ini file by the station's rules; conversion errors name
// the file, section and key so that a technician finds the line.
class Leitor
{
public:
    explicit Leitor(const QString &caminho) : m_ini(IniFile::load(caminho)) {}

    QString texto(const QString &secao, const QString &chave, const QString &padrao) const
    {
        return m_ini.value(secao, chave).value_or(padrao);
    }

    QString maiusculo(const QString &secao, const QString &chave, const QString &padrao) const
    {
        return upperAZ(texto(secao, chave, padrao));
    }

    // Trailing blanks are kept, so "SIM " is not "SIM".
    bool sim(const QString &secao, const QString &chave, bool padrao) const
    {
        const auto v = m_ini.value(secao, chave, IniFile::TrailingBlanks::Keep);
        return v ? upperAZ(*v) == u"SIM" : padrao;
    }

    int inteiroTexto(const QString &secao, const QString &chave, const QString &padrao) const
    {
        const QString v = texto(secao, chave, padrao);
        if (const auto n = strictInt(v))
            return *n;
        throw erro(QStringLiteral("'%1' não é um valor inteiro válido"), v, secao, chave);
    }

    int inteiro(const QString &secao, const QString &chave, int padrao) const
    {
        const auto v = m_ini.value(secao, chave);
        const auto n = v ? strictInt(*v) : std::nullopt;
        return n.value_or(padrao);
    }

    qint64 milesimos(const QString &secao, const QString &chave, const QString &padrao,
                     const QLocale &locale) const
    {
        const QString v = texto(secao, chave, padrao);
        if (const auto n = strictThousandths(v, locale.decimalPoint()))
            return *n;
        throw erro(QStringLiteral("'%1' não é um valor de ponto flutuante válido"), v, secao, chave);
    }

    // 0 when the key is missing or is not a whole number.
    int inteiroOuZero(const QString &secao, const QString &chave) const
    {
        const auto v = m_ini.value(secao, chave);
        const auto n = v ? strictInt(v->trimmed()) : std::nullopt;
        return n.value_or(0);
    }

private:
    static Error erro(const QString &modelo, const QString &valor, const QString &secao, const QString &chave)
    {
        return Error(modelo.arg(valor) +
                     QStringLiteral(" (%1, [%2] %3)").arg(ArquivoAtendimento, secao, chave));
    }

    IniFile m_ini;
};

std::optional<Leitor> abreAtendimento(const QString &pasta)
{
    const QString caminho = ArquivoNaPasta(ArquivoAtendimento, pasta);
    if (!QFileInfo(caminho).isFile())
        return std::nullopt;
    return Leitor(caminho);
}

} // namespace

bool HabilitaMenus(TConfigGeral &c, const QString &pasta)
{
    const auto ini = abreAtendimento(pasta);
    if (!ini)
        return false;
    c.impressora_padrao = ini->texto(Atendimento, QStringLiteral("impressora_padrao"), QString());
    c.PrefixoComanda = ini->texto(Atendimento, QStringLiteral("PrefixoComanda"), QString());
    c.ForcarEscPos = ini->sim(Atendimento, QStringLiteral("ForcarEscPos"), false);
    c.AbreAtendimentoInicializacao =
        ini->sim(Atendimento, QStringLiteral("AbreAtendimentoInicializacao"), false);
    c.HabilitaOrcamento = ini->sim(Atendimento, QStringLiteral("HabilitaOrcamento"), false);
    c.HabilitaPrevenda = ini->sim(Atendimento, QStringLiteral("HabilitaPrevenda"), false);
    c.HabilitaQuelvo = ini->sim(Atendimento, QStringLiteral("HabilitaQuelvo"), true);
    c.HabilitaBiometria = ini->sim(Biometria, QStringLiteral("HabilitaBiometria"), true);
    c.HabilitaKitProd = ini->sim(Kit, QStringLiteral("HabilitaKitProd"), true);
    c.SoBioIni = ini->sim(Biometria, QStringLiteral("SoBioIni"), true);
    c.SoBioFun = ini->sim(Biometria, QStringLiteral("SoBioFun"), true);
    c.SoBioCli = ini->sim(Biometria, QStringLiteral("SoBioCli"), true);
    c.ModoCondominio = ini->sim(Atendimento, QStringLiteral("Condominio"), false);
    c.CondominioImpColunas = ini->sim(Atendimento, QStringLiteral("CondominioImpColunas"), false);
    c.posprinter_impressora = ini->texto(PosPrinter, QStringLiteral("impressora"), QString());
    c.posprinter_modelo = ini->texto(PosPrinter, QStringLiteral("modelo"), QStringLiteral("EPSON"));
    c.posprinter_corte = ini->texto(PosPrinter, QStringLiteral("corte"), QStringLiteral("PARCIAL"));
    c.posprinter_avanco = ini->inteiroTexto(PosPrinter, QStringLiteral("avanco"), QStringLiteral("2"));
    c.posprinter_qrcode = ini->inteiroTexto(PosPrinter, QStringLiteral("qrcode"), QStringLiteral("25"));
    c.posprinter_portas_sem_status.clear();
    for (const QString &porta :
         ini->texto(PosPrinter, QStringLiteral("PortasSemStatus"), QString()).split(u';'))
        if (!porta.trimmed().isEmpty())
            c.posprinter_portas_sem_status << porta.trimmed();
    c.MensagemAdicionalConferencia =
        ini->texto(Atendimento, QStringLiteral("MensagemAdicionalConferencia"), QString());
    return true;
}

bool InicializaQuelvo(TConfigAtendimento &c, const QString &pasta, const QLocale &locale)
{
    const auto ini = abreAtendimento(pasta);
    if (!ini)
        return false;
    c.Balanca = ini->sim(Balanca, QStringLiteral("Ativo"), false);
    c.ModeloBal = ini->maiusculo(Balanca, QStringLiteral("Modelo"), QStringLiteral("Toledo"));
    // Porta: the number n of COMn, or a device path as the printer ports take.
    if (const QString porta = ini->texto(Balanca, QStringLiteral("Porta"), QStringLiteral("1")).trimmed();
        porta.startsWith(QLatin1String("/dev/")))
        c.PortaBal = porta;
    else
        c.PortaBal = QStringLiteral("COM%1").arg(ini->inteiroTexto(Balanca, QStringLiteral("Porta"), QStringLiteral("1")));
    c.SpeedBal = ini->inteiroTexto(Balanca, QStringLiteral("Velocidade"), QStringLiteral("6"));
    c.ParBal = ini->inteiroTexto(Balanca, QStringLiteral("Paridade"), QStringLiteral("0"));
    c.DataBal = ini->inteiroTexto(Balanca, QStringLiteral("Bits"), QStringLiteral("3"));
    c.StopBal = ini->inteiroTexto(Balanca, QStringLiteral("StopBits"), QStringLiteral("0"));
    c.EnviaENQ = ini->sim(Balanca, QStringLiteral("ENQ"), true);
    c.lPrint = ini->sim(Impressao, QStringLiteral("Ativo"), true);
    c.lAcrescimo = ini->sim(Atendimento, QStringLiteral("Acrescimo"), true);
    c.iCrtMin = ini->inteiroTexto(Atendimento, QStringLiteral("CartaoMIn"), QStringLiteral("1"));
    c.iCrtMax = ini->inteiroTexto(Atendimento, QStringLiteral("CartaoMax"), QStringLiteral("100"));
    c.NumeroTerminal = ini->inteiro(Atendimento, QStringLiteral("NumeroTerminal"), 0);
    c.sCartaoMesa = ini->sim(Atendimento, QStringLiteral("CartaoMesa"), false);
    c.sImprime = ini->sim(Atendimento, QStringLiteral("Imprime"), false);
    c.AtendenteAutomatico = ini->sim(Atendimento, QStringLiteral("AtendenteAutomatico"), false);
    c.CodCliente = ini->inteiro(Atendimento, QStringLiteral("CodigoCliente"), 0);
    c.CodClientePre = ini->inteiro(Atendimento, QStringLiteral("CodigoClientePre"), 0);
    c.LimiteQuantidadeVenda = ini->inteiro(Atendimento, QStringLiteral("LimiteQuantidadeVenda"), 0);
    c.SenhaAtendente = ini->sim(Atendimento, QStringLiteral("SenhaAtendente"), false);
    c.ExibeValorTotal = ini->sim(Atendimento, QStringLiteral("ExibeValorTotal"), false);
    c.ImpNuvriPrinter = ini->sim(Atendimento, QStringLiteral("ImpNuvriPrinter"), false);
    c.TaxaServicoMilesimos =
        ini->milesimos(Atendimento, QStringLiteral("TaxaServico"), QStringLiteral("10"), locale);
    c.TempoRefreshComandaMinutos =
        ini->inteiroOuZero(Atendimento, QStringLiteral("TempoRefreshComandaMinutos"));
    c.HoraInicial = ini->inteiroTexto(SemAcrescimo, QStringLiteral("HoraInicial"), QStringLiteral("-1"));
    c.HoraFinal = ini->inteiroTexto(SemAcrescimo, QStringLiteral("HoraFinal"), QStringLiteral("1000"));
    c.BloquearItemMesaFechada = ini->sim(Atendimento, QStringLiteral("BloquearItemMesaFechada"), true);
    c.GerenciaComanda = ini->sim(Atendimento, QStringLiteral("GerenciaComanda"), true);
    c.QuantidadePadraoAutomatica = ini->sim(Atendimento, QStringLiteral("QuantidadePadraoAutomatica"), true);
    c.MostrarPedidoDelivery = ini->sim(Atendimento, QStringLiteral("MostrarPedidoDelivery"), true);
    c.CodClienteKit = ini->inteiro(Kit, QStringLiteral("SEQUENCIAL_KIT"), 0);
    c.Qtde_Espaco_Imp_Kit = ini->inteiroTexto(Kit, QStringLiteral("Qtde_Espaco_Imp"), QStringLiteral("1"));
    c.Tempo_Impressao = ini->inteiroTexto(Kit, QStringLiteral("Intervalo_impressao"), QStringLiteral("1"));
    c.Modelo_Imp = ini->maiusculo(Kit, QStringLiteral("MODELO"), QStringLiteral("BEMATECH"));
    c.ModoSenhaCliente = ini->sim(Atendimento, QStringLiteral("SenhaCliente"), false);
    c.ForcarSenha = ini->sim(Atendimento, QStringLiteral("ForcarSenha"), false);
    c.CliCompleto = ini->sim(Impressao, QStringLiteral("ClienteCompleto"), false);
    c.MostraEstoq = ini->sim(Orcamento, QStringLiteral("MostrarEstoque"), false);
    c.ConsidEstoq = ini->sim(Orcamento, QStringLiteral("ConsiderarEstoque"), false);
    c.MostraPreco = ini->sim(Orcamento, QStringLiteral("MostrarPreco"), false);
    c.ImpColunas = ini->sim(Impressao, QStringLiteral("ImpColunas"), false);
    c.ImpFonteNome = ini->texto(Impressao, QStringLiteral("ImpFonteNome"), QStringLiteral("Consolas"));
    c.ImpFonteTamanho = ini->inteiroTexto(Impressao, QStringLiteral("ImpFonteTamanho"), QStringLiteral("8"));
    c.ImpFonteNegrito = ini->sim(Impressao, QStringLiteral("ImpFonteNegrito"), false);
    return true;
}

void CriaTags(const QString &pasta)
{
    try {
        const QString caminho = ArquivoNaPasta(ArquivoAtendimento, pasta);
        if (!ExisteChaveIni(caminho, Kit, QStringLiteral("Modelo")))
            GravarIni(ArquivoAtendimento, Kit, QStringLiteral("Modelo"), QStringLiteral("Bematech"), pasta);
    } catch (const Error &) {
        // A station whose folder cannot be written still starts.
    }
}

} // namespace quelvo
