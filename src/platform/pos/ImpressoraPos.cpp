#include "ImpressoraPos.h"

#include "ComandosModelo.h"
#include "Error.h"
#include "StationFiles.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace quelvo::pos {

namespace {

// The bytes of a job as readable text: printable ASCII as it is, a line feed
// as "\n" that also ends the trace line, everything else as \xHH.
QByteArray legivel(const QByteArray &bytes)
{
    QByteArray s;
    s.reserve(bytes.size() * 2);
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u == '\n')
            s += "\\n\n";
        else if (u == '\\')
            s += "\\\\";
        else if (u >= 0x20 && u < 0x7F)
            s += b;
        else
            s += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
    }
    if (!s.endsWith('\n'))
        s += '\n';
    return s;
}

// The trace never stops a job: a file that cannot be written is skipped.
void registrar(const QString &arquivo, const QByteArray &registro)
{
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(registro);
}

QByteArray cabecalho(const QString &porta, const QString &evento)
{
    return QStringLiteral("-- %1 %2 %3\n")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")), porta, evento)
        .toUtf8();
}

} // namespace

ImpressoraPos::ImpressoraPos() = default;

ImpressoraPos::~ImpressoraPos()
{
    desativar();
}

void ImpressoraPos::configurar(const ConfiguracaoPos &config)
{
    desativar();
    m_config = config;
}

const ConfiguracaoPos &ImpressoraPos::configuracao() const
{
    return m_config;
}

void ImpressoraPos::ativar()
{
    if (m_porta)
        return;
    auto porta = PortaPos::criar(m_config.porta, m_config.pastaBase);
    porta->abrir();
    m_porta = std::move(porta);
}

void ImpressoraPos::desativar()
{
    if (!m_porta)
        return;
    m_porta->fechar();
    m_porta.reset();
}

bool ImpressoraPos::ativa() const
{
    return m_porta != nullptr;
}

void ImpressoraPos::imprimir(const QString &textoComTags)
{
    if (!m_porta)
        throw Error(QStringLiteral("A impressora da porta %1 não está ativa.").arg(m_config.porta));
    const QByteArray bytes = traduzir(textoComTags, m_config);
    const QString arquivoLog = m_config.arquivoLog.isEmpty() || m_config.pastaBase.isEmpty()
                                   ? m_config.arquivoLog
                                   : ArquivoNaPasta(m_config.arquivoLog, m_config.pastaBase);
    registrar(arquivoLog,
              cabecalho(m_config.porta, QStringLiteral("%1 bytes").arg(bytes.size())) + legivel(bytes));
    try {
        m_porta->escrever(bytes);
        if (m_porta->respondeStatus()) {
            if (m_config.pedirStatus)
                confirmar(bytes.size(), arquivoLog);
            else
                registrar(arquivoLog,
                          cabecalho(m_config.porta,
                                    QStringLiteral("status não pedido (desligado para esta porta)")));
        }
    } catch (const Error &e) {
        registrar(arquivoLog, cabecalho(m_config.porta, QStringLiteral("ERRO: %1").arg(e.message())));
        throw;
    }
}

void ImpressoraPos::confirmar(qsizetype tamanhoJob, const QString &arquivoLog)
{
    const ComandosModelo &cmd = comandosDoModelo(m_config.modelo);
    const auto falha = [this](const QString &motivo) {
        m_porta->abandonar();
        return Error(QStringLiteral("Não foi possível confirmar a impressão na porta %1: %2")
                         .arg(m_config.porta, motivo));
    };
    try {
        m_porta->descartarRecebidos();
        registrar(arquivoLog,
                  cabecalho(m_config.porta, QStringLiteral("pedido de status")) + legivel(cmd.pedidoStatus));
        m_porta->enviarNaConexao(cmd.pedidoStatus);
    } catch (const Error &e) {
        throw falha(e.message());
    }

    QElapsedTimer relogio;
    relogio.start();
    // Silence is counted from the request, or from the printer's last sign
    // of life; the first wait also covers the job still on a serial line.
    qint64 ultimoSinal = 0;
    qint64 ultimoPedidoVida = 0;
    qint64 silencioMaximo = LimiteRespostaMs + m_porta->msNaLinha(tamanhoJob + cmd.pedidoStatus.size());
    int sinais = 0;
    QByteArray recebidos;
    for (;;) {
        const LeituraStatus s = cmd.lerStatus(recebidos);
        if (!s.resposta.isEmpty()) {
            registrar(arquivoLog,
                      cabecalho(m_config.porta, QStringLiteral("resposta do status")) + legivel(s.resposta));
            return;
        }
        if (s.foraDeLinha)
            throw falha(
                QStringLiteral("a impressora está fora de linha (sem papel, com a tampa aberta ou em erro)"));
        const qint64 agora = relogio.elapsed();
        if (s.sinaisDeVida > sinais) {
            sinais = s.sinaisDeVida;
            ultimoSinal = agora;
            silencioMaximo = LimiteRespostaMs;
        }
        if (agora - ultimoSinal >= silencioMaximo)
            throw falha(QStringLiteral("a impressora não respondeu em %1 s").arg(LimiteRespostaMs / 1000));
        if (agora >= LimiteTrabalhoMs)
            throw falha(
                QStringLiteral("a impressora não terminou o trabalho em %1 s").arg(LimiteTrabalhoMs / 1000));
        qint64 proximo = std::min(ultimoSinal + silencioMaximo, qint64(LimiteTrabalhoMs));
        if (!cmd.pedidoVida.isEmpty()) {
            const qint64 vida = std::max(ultimoSinal, ultimoPedidoVida) + IntervaloVidaMs;
            if (agora >= vida) {
                try {
                    m_porta->enviarNaConexao(cmd.pedidoVida);
                } catch (const Error &e) {
                    throw falha(e.message());
                }
                ultimoPedidoVida = agora;
                continue;
            }
            proximo = std::min(proximo, vida);
        }
        try {
            recebidos += m_porta->receber(int(std::max<qint64>(proximo - agora, 1)));
        } catch (const Error &e) {
            throw falha(e.message());
        }
    }
}

} // namespace quelvo::pos
