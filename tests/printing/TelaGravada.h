#pragma once

#include "Error.h"
#include "TelaImpressao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace quelvo::test {

// A page that records what the print service does on it: every text with its
// position, new pages, the font. Each text line is `altura` dots high.
class TelaGravada final : public TelaImpressao
{
public:
    struct Texto
    {
        int pagina = 0;
        int x = 0;
        int y = 0;
        QString texto;
        bool operator==(const Texto &) const = default;
    };
    // What every page of one run recorded, shared by the pages it opened.
    struct Registro
    {
        struct Job
        {
            QString impressora; // the installed name asked for (empty = default)
            QString arquivoPdf;
            QFont fonte;
            QList<Texto> textos;
            bool terminado = false;
            int paginas = 1;
            QStringList linhas() const
            {
                QStringList out;
                for (const Texto &t : textos)
                    out << t.texto;
                return out;
            }
        };
        QList<Job> jobs;
        int altura = 10;
        int alturaPagina = 100000;
        QString falhaAoIniciar; // a printer that refuses the job
    };

    TelaGravada(std::shared_ptr<Registro> registro, const QString &impressora, const QString &pdf)
        : m_reg(std::move(registro)), m_impressora(impressora), m_pdf(pdf)
    {
    }

    void iniciarDocumento() override
    {
        if (!m_reg->falhaAoIniciar.isEmpty())
            throw Error(m_reg->falhaAoIniciar);
        m_reg->jobs << Registro::Job{m_impressora, m_pdf, m_fonte, {}, false, 1};
    }
    void terminarDocumento() override { job().terminado = true; }
    void novaPagina() override { ++job().paginas; }
    QFont fonte() const override { return m_fonte; }
    void definirFonte(const QFont &fonte) override
    {
        m_fonte = fonte;
        job().fonte = fonte;
    }
    int alturaTexto(const QString &) override { return m_reg->altura; }
    int larguraTexto(const QString &texto) override { return int(texto.size()) * 5; }
    int alturaPagina() override { return m_reg->alturaPagina; }
    int larguraPagina() override { return 200; }
    void escreverTexto(int x, int y, const QString &texto) override
    {
        job().textos << Texto{job().paginas, x, y, texto};
    }
    void desenharImagem(int, int, int, const QImage &) override {}

private:
    Registro::Job &job() { return m_reg->jobs.last(); }

    std::shared_ptr<Registro> m_reg;
    QString m_impressora;
    QString m_pdf;
    QFont m_fonte;
};

} // namespace quelvo::test
