#include "PortaSpooler.h"

#include "Error.h"

#include <cups/cups.h>

namespace quelvo::pos {

namespace {

class PortaSpoolerCups final : public PortaPos
{
public:
    PortaSpoolerCups(QString nome, QString fila) : m_nome(std::move(nome)), m_fila(std::move(fila)) {}

    // Checks that the spooler answers and knows the queue; a job has its own
    // connection, so nothing stays open between jobs.
    void abrir() override
    {
        Conexao http = conectar(QStringLiteral("abrir"));
        cups_dest_t *destino = cupsGetNamedDest(http.get(), m_filaUtf8.constData(), nullptr);
        if (!destino)
            throw Error(
                QStringLiteral(
                    "Não foi possível abrir a porta %1: a impressora \"%2\" não existe no spooler (%3)")
                    .arg(m_nome, m_fila, servidor()));
        cupsFreeDests(1, destino);
    }

    void escrever(const QByteArray &bytes) override
    {
        Conexao http = conectar(QStringLiteral("escrever na"));
        const int job = cupsCreateJob(http.get(), m_filaUtf8.constData(), "Quelvo", 0, nullptr);
        if (job == 0)
            throw erroEscrita();
        if (cupsStartDocument(http.get(), m_filaUtf8.constData(), job, "Quelvo", CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE) {
            const Error erro = erroEscrita();
            cupsCancelJob2(http.get(), m_filaUtf8.constData(), job, 0);
            throw erro;
        }
        const bool escrito =
            bytes.isEmpty() ||
            cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
        const ipp_status_t fim = cupsFinishDocument(http.get(), m_filaUtf8.constData());
        if (!escrito || fim > IPP_STATUS_OK_EVENTS_COMPLETE) {
            const Error erro = erroEscrita();
            cupsCancelJob2(http.get(), m_filaUtf8.constData(), job, 0);
            throw erro;
        }
    }

    void fechar() override {}

private:
    struct Fechar
    {
        void operator()(http_t *http) const { httpClose(http); }
    };
    using Conexao = std::unique_ptr<http_t, Fechar>;

    static QString servidor()
    {
        return QStringLiteral("%1:%2").arg(QString::fromUtf8(cupsServer())).arg(ippPort());
    }

    Conexao conectar(const QString &acao) const
    {
        Conexao http(
            httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr));
        if (!http)
            throw Error(QStringLiteral("Não foi possível %1 porta %2: o spooler não responde (%3)")
                            .arg(acao, m_nome, servidor()));
        return http;
    }

    Error erroEscrita() const
    {
        return Error(QStringLiteral("Não foi possível escrever na porta %1: %2")
                         .arg(m_nome, QString::fromUtf8(cupsLastErrorString())));
    }

    QString m_nome;
    QString m_fila;
    QByteArray m_filaUtf8 = m_fila.toUtf8();
};

} // namespace

std::unique_ptr<PortaPos> criarPortaSpooler(const QString &nome, const QString &fila)
{
    return std::make_unique<PortaSpoolerCups>(nome, fila);
}

} // namespace quelvo::pos
