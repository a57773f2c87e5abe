#include "ImpressoraPos.h"

#include "Error.h"
#include "StationFiles.h"

#include <QDateTime>
#include <QFile>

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
    } catch (const Error &e) {
        registrar(arquivoLog, cabecalho(m_config.porta, QStringLiteral("ERRO: %1").arg(e.message())));
        throw;
    }
}

} // namespace quelvo::pos
