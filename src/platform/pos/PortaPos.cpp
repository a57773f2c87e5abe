// Choosing the port for a configured name.

#include "Error.h"
#include "ImpressoraPos.h"
#include "PortaArquivo.h"
#include "PortaSerial.h"
#include "PortaSpooler.h"
#include "PortaSerialNome.h"
#include "PortaTcp.h"
#include "StationFiles.h"

namespace quelvo::pos {

namespace {

// A name no port answers to: every use says why.
class PortaInvalida final : public PortaPos
{
public:
    PortaInvalida(const QString &nome, const QString &motivo)
        : m_erro(QStringLiteral("Não foi possível abrir a porta %1: %2").arg(nome, motivo))
    {
    }

    void abrir() override { throw Error(m_erro); }
    void escrever(const QByteArray &) override { throw Error(m_erro); }
    void fechar() override {}

private:
    QString m_erro;
};

} // namespace

void PortaPos::enviarNaConexao(const QByteArray &)
{
    throw Error(QStringLiteral("a porta não recebe respostas da impressora"));
}

QByteArray PortaPos::receber(int)
{
    throw Error(QStringLiteral("a porta não recebe respostas da impressora"));
}

int PortaPos::msNaLinha(qsizetype) const
{
    return 0;
}

bool ehPortaPos(const QString &nome)
{
    return EhPortaCom(nome) || nome.startsWith(QLatin1String("/dev/")) || nome.startsWith(QLatin1String("RAW:")) ||
           nome.startsWith(QLatin1String("TCP:")) || nome.startsWith(QLatin1String("FILE:"));
}

std::unique_ptr<PortaPos> PortaPos::criar(const QString &porta, const QString &pastaBase)
{
    if (porta.isEmpty())
        return std::make_unique<PortaInvalida>(porta, QStringLiteral("nenhuma porta configurada"));
    if (EhPortaCom(porta))
        return std::make_unique<PortaSerial>(porta, DispositivoSerial(porta));
    if (porta.startsWith(QLatin1String("/dev/")))
        return std::make_unique<PortaSerial>(porta, porta);
    if (porta.startsWith(QLatin1String("RAW:"))) {
        const QString fila = porta.mid(4);
        if (fila.isEmpty())
            return std::make_unique<PortaInvalida>(porta, QStringLiteral("falta o nome da impressora"));
        return criarPortaSpooler(porta, fila);
    }
    if (porta.startsWith(QLatin1String("TCP:")))
        return std::make_unique<PortaTcp>(porta);
    if (porta.startsWith(QLatin1String("FILE:"))) {
        const QString arquivo = porta.mid(5);
        if (arquivo.isEmpty())
            return std::make_unique<PortaInvalida>(porta, QStringLiteral("falta o nome do arquivo"));
        const QString pasta = pastaBase.isEmpty() ? PastaExecutavel() : pastaBase;
        return std::make_unique<PortaArquivo>(porta, ArquivoNaPasta(arquivo, pasta));
    }
    return std::make_unique<PortaInvalida>(
        porta, QStringLiteral("tipo de porta desconhecido (use COMn, /dev/..., RAW:, TCP: ou FILE:)"));
}

} // namespace quelvo::pos
