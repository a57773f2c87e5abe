#include "PortaArquivo.h"

#include "Error.h"

namespace quelvo::pos {

PortaArquivo::PortaArquivo(QString nome, const QString &caminho) : m_nome(std::move(nome)), m_arquivo(caminho)
{
}

void PortaArquivo::abrir()
{
    if (m_arquivo.isOpen())
        return;
    if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Error(
            QStringLiteral("Não foi possível abrir a porta %1: %2").arg(m_nome, m_arquivo.errorString()));
}

void PortaArquivo::escrever(const QByteArray &bytes)
{
    abrir();
    if (m_arquivo.write(bytes) != bytes.size() || !m_arquivo.flush())
        throw Error(
            QStringLiteral("Não foi possível escrever na porta %1: %2").arg(m_nome, m_arquivo.errorString()));
}

void PortaArquivo::fechar()
{
    m_arquivo.close();
}

} // namespace quelvo::pos
