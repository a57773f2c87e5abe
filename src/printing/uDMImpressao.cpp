#include "uDMImpressao.h"

#include "Error.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>

namespace quelvo {

namespace {

TDMImpressao *g_instancia = nullptr;

QString cauda(const QString &nome)
{
    const qsizetype barra = nome.lastIndexOf(QLatin1Char('\\'));
    return barra < 0 ? QString() : nome.mid(barra + 1);
}

} // namespace

TDMImpressao::TDMImpressao(TConfigGeral config, QString pasta) : m_config(std::move(config)), m_pasta(std::move(pasta))
{
    if (!m_pasta.isEmpty() && !m_pasta.endsWith(QLatin1Char('/')) && !m_pasta.endsWith(QLatin1Char('\\')))
        m_pasta += QLatin1Char('/');
    if (!g_instancia)
        g_instancia = this;
}

TDMImpressao::~TDMImpressao()
{
    ACBrPosPrinter1.desativar();
    if (g_instancia == this)
        g_instancia = nullptr;
}

TDMImpressao *TDMImpressao::instance()
{
    return g_instancia;
}

QStringList TDMImpressao::ImpressorasInstaladas() const
{
    return m_lista ? m_lista() : QPrinterInfo::availablePrinterNames();
}

QString TDMImpressao::PortaRealImpressao(const QString &PortaBancoDados) const
{
    return PortaRealImpressao(PortaBancoDados, ImpressorasInstaladas());
}

QString TDMImpressao::PortaRealImpressao(const QString &PortaBancoDados, const QStringList &instaladas)
{
    const QString chave = PortaBancoDados.contains(QLatin1Char('\\')) ? cauda(PortaBancoDados) : PortaBancoDados;
    for (const QString &instalada : instaladas)
        if (chave == cauda(instalada) || chave == instalada)
            return instalada;
    return QString();
}

QString TDMImpressao::PrefixoPorta(const QString &nome)
{
    if (nome.startsWith(QLatin1String("COM")) && nome.size() <= 5)
        return QString();
    for (const char *jaEndereco : {"/dev/", "RAW:", "TCP:", "FILE:"})
        if (nome.startsWith(QLatin1String(jaEndereco)))
            return QString();
    return QStringLiteral("RAW");
}

bool TDMImpressao::PortaSemStatus(const QString &porta) const
{
    return m_config.posprinter_portas_sem_status.contains(porta.trimmed(), Qt::CaseInsensitive);
}

QString TDMImpressao::ArquivoLog() const
{
    return ArquivoNaPasta(QStringLiteral("ACBrPosLog.txt"), m_pasta);
}

void TDMImpressao::ConfigurarACBrPos(const QString &nome, const QString &prefixo, int colunas)
{
    try {
        ACBrPosPrinter1.desativar();
        vModelo = m_config.posprinter_modelo.toUpper();
        vCorte = m_config.posprinter_corte.toUpper();
        vAvanco = m_config.posprinter_avanco;

        pos::ConfiguracaoPos c;
        c.corte = vCorte == QLatin1String("TOTAL") ? pos::TipoCorte::Total : pos::TipoCorte::Parcial;
        c.modelo = pos::modeloDoNome(vModelo);
        c.porta = prefixo.isEmpty() ? nome : prefixo + QLatin1Char(':') + nome;
        c.pastaBase = m_pasta;
        c.arquivoLog = ArquivoLog();
        c.colunas = colunas;
        c.linhasEntreCupons = 5;
        c.espacoEntreLinhas = 20;
        c.qrLarguraModulo = 4;
        c.qrNivelErro = 0;
        c.pedirStatus = !PortaSemStatus(nome) && !PortaSemStatus(c.porta);
        ACBrPosPrinter1.configurar(c);
        if (!ACBrPosPrinter1.ativa())
            ACBrPosPrinter1.ativar();
    } catch (const Error &e) {
        throw Error(QStringLiteral("Erro ao configurar ACBrPos: ") + e.message());
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao configurar ACBrPos: ") + QString::fromLocal8Bit(e.what()));
    }
}

QString TDMImpressao::ImprimirACBrPos(QStringList &texto)
{
    try {
        for (int i = 0; i < vAvanco; ++i)
            texto << QString();
        texto << QStringLiteral("</corte>");
        ACBrPosPrinter1.imprimir(texto.join(QStringLiteral("\r\n")));
    } catch (const Error &e) {
        throw Error(QStringLiteral("Erro ao imprimir ACBrPos: ") + e.message());
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao imprimir ACBrPos: ") + QString::fromLocal8Bit(e.what()));
    }
    return QStringLiteral("Impressão finalizada.");
}

void TDMImpressao::ImprimirTexto(QStringList &linhas, const QString &impressora)
{
    const bool daEstacao = !impressora.isEmpty() && impressora == m_config.posprinter_impressora;
    if (daEstacao || pos::ehPortaPos(impressora)) {
        ConfigurarACBrPos(impressora, PrefixoPorta(impressora), 40);
        ImprimirACBrPos(linhas);
        return;
    }
    ImprimirImpressoraSistema(linhas, impressora, fonteMonoespacada());
}

void TDMImpressao::ImprimirLinhasPos(const QStringList &linhas, const QString &porta)
{
    QStringList texto;
    texto.reserve(linhas.size() + vAvanco + 1);
    for (const QString &l : linhas)
        texto << pos::escapar(l);
    ConfigurarACBrPos(porta, PrefixoPorta(porta), 40);
    ImprimirACBrPos(texto);
}

std::unique_ptr<TelaImpressao> TDMImpressao::AbrirTela(const QString &impressora)
{
    const QString real = PortaRealImpressao(impressora);
    m_ultimoPdf.clear();
    QString pdf;
    if (real.isEmpty() && impressora.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0) {
        const QString pastaPdf = ArquivoNaPasta(QStringLiteral("impressoes"), m_pasta);
        if (!QDir().mkpath(pastaPdf))
            throw Error(QStringLiteral("Não foi possível criar a pasta ") + pastaPdf);
        const QString base = pastaPdf + QLatin1Char('/') +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
        pdf = base + QStringLiteral(".pdf");
        for (int n = 2; QFileInfo::exists(pdf); ++n)
            pdf = base + QStringLiteral("-%1.pdf").arg(n);
        m_ultimoPdf = pdf;
    }
    if (m_fabrica)
        return m_fabrica(real, pdf);
    return criarTelaImpressora(real, pdf);
}

void TDMImpressao::EscreverLinhas(TelaImpressao &tela, const QStringList &linhas)
{
    const int altura = tela.alturaTexto(QStringLiteral("A"));
    const int pagina = tela.alturaPagina();
    int y = 0;
    const auto quebra = [&] {
        // A line that would not fit starts a new page; on a page shorter than
        // one line the line is written anyway, so nothing loops.
        if (y > 0 && y + altura > pagina) {
            tela.novaPagina();
            y = 0;
        }
    };
    for (const QString &linha : linhas) {
        quebra();
        tela.escreverTexto(0, y, linha);
        y += altura;
    }
    for (int i = 0; i < LinhasAvancoPapel; ++i) {
        quebra();
        y += altura;
        tela.escreverTexto(0, y, QStringLiteral("   "));
    }
}

void TDMImpressao::ImprimirImpressoraSistema(QStringList &linhas, const QString &impressora,
                                             const std::optional<QFont> &fonte)
{
    std::unique_ptr<TelaImpressao> tela = AbrirTela(impressora);
    tela->iniciarDocumento();
    if (fonte)
        tela->definirFonte(*fonte);
    const QStringList job = linhas;
    linhas.clear();
    EscreverLinhas(*tela, job);
    tela->terminarDocumento();
}

} // namespace quelvo
