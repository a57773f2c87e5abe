#include "Balanca.h"

#include "Error.h"
#include "PortaSerialNome.h"

#include <QDeadlineTimer>

namespace quelvo::balanca {

void Balanca::configurar(const ConfiguracaoBalanca &config)
{
    desativar();
    m_config = config;
}

void Balanca::falha(const QString &oQue)
{
    const QString motivo = m_porta.error() == QSerialPort::DeviceNotFoundError
                               ? QStringLiteral("dispositivo %1 não encontrado").arg(DispositivoSerial(m_config.porta))
                               : m_porta.errorString();
    throw Error(QStringLiteral("%1 %2: %3").arg(oQue, m_config.porta, motivo));
}

void Balanca::ativar()
{
    if (m_porta.isOpen())
        return;
    const QString dispositivo = DispositivoSerial(m_config.porta);
    if (dispositivo.isEmpty())
        throw Error(QStringLiteral("Não foi possível abrir a porta da balança %1: nome de porta serial inválido")
                        .arg(m_config.porta));
    m_porta.setPortName(dispositivo);
    if (!m_porta.open(QIODevice::ReadWrite))
        falha(QStringLiteral("Não foi possível abrir a porta da balança"));
    const ProtocoloBalanca &p = protocoloBalanca(m_config.modelo);
    const bool ok = m_porta.setBaudRate(m_config.velocidade) && m_porta.setDataBits(p.bitsDados) &&
                    m_porta.setParity(p.paridade) && m_porta.setStopBits(p.bitsParada) &&
                    m_porta.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        try {
            falha(QStringLiteral("Não foi possível configurar a porta da balança"));
        } catch (...) {
            m_porta.close();
            throw;
        }
    }
    // What the scale sent while nobody listened is not an answer.
    m_porta.clear(QSerialPort::AllDirections);
}

void Balanca::desativar()
{
    if (m_porta.isOpen())
        m_porta.close();
}

void Balanca::escrever(const QByteArray &bytes, int limiteMs)
{
    if (!m_porta.isOpen())
        throw Error(QStringLiteral("A balança não está ativa"));
    const QDeadlineTimer prazo(limiteMs);
    if (m_porta.write(bytes) != bytes.size())
        falha(QStringLiteral("Não foi possível escrever na porta da balança"));
    while (m_porta.bytesToWrite() > 0) {
        if (!m_porta.waitForBytesWritten(int(std::max<qint64>(prazo.remainingTime(), 0)))) {
            m_porta.clear(QSerialPort::Output);
            if (m_porta.error() == QSerialPort::NoError || m_porta.error() == QSerialPort::TimeoutError)
                throw Error(QStringLiteral("A balança na porta %1 não recebeu os dados a tempo").arg(m_config.porta));
            falha(QStringLiteral("Não foi possível escrever na porta da balança"));
        }
    }
}

void Balanca::enviarPreco(Valor precoKg, int limiteMs)
{
    const ProtocoloBalanca &p = protocoloBalanca(m_config.modelo);
    if (!p.quadroPreco) {
        if (!m_porta.isOpen())
            throw Error(QStringLiteral("A balança não está ativa"));
        return;
    }
    const QByteArray quadro = p.quadroPreco(precoKg);
    if (!quadro.isEmpty())
        escrever(quadro, limiteMs);
}

LeituraPeso Balanca::lerPeso(int limiteMs)
{
    const QDeadlineTimer prazo(limiteMs);
    const ProtocoloBalanca &p = protocoloBalanca(m_config.modelo);
    if (m_porta.isOpen()) {
        // Whatever came before the request (an answer to the price, a late
        // answer) is not the weight asked for.
        m_porta.clear(QSerialPort::Input);
        m_porta.readAll();
    }
    escrever(p.pedidoPeso, int(std::max<qint64>(prazo.remainingTime(), 0)));

    QByteArray recebido;
    for (;;) {
        recebido += m_porta.readAll();
        if (std::optional<LeituraPeso> l = p.lerResposta(recebido)) {
            l->recebido = recebido;
            return *l;
        }
        const qint64 resta = prazo.remainingTime();
        if (resta <= 0)
            break;
        m_porta.clearError();
        if (!m_porta.waitForReadyRead(int(resta)) && m_porta.error() != QSerialPort::NoError &&
            m_porta.error() != QSerialPort::TimeoutError)
            falha(QStringLiteral("Não foi possível ler a porta da balança"));
    }
    LeituraPeso l;
    l.situacao = recebido.isEmpty() ? SituacaoPeso::SemResposta : SituacaoPeso::Invalida;
    l.recebido = recebido;
    return l;
}

} // namespace quelvo::balanca
