#pragma once

#include "ImpressoraPos.h"

#include <QFile>

namespace quelvo::pos {

// Jobs appended to a file: for printers shared as a device file and for
// keeping the bytes of a job.
class PortaArquivo final : public PortaPos
{
public:
    PortaArquivo(QString nome, const QString &caminho);

    void abrir() override;
    void escrever(const QByteArray &bytes) override;
    void fechar() override;

private:
    QString m_nome;
    QFile m_arquivo;
};

} // namespace quelvo::pos
