#pragma once

#include "Mensagens.h"

#include <QList>
#include <QString>

namespace quelvo::test {

// Scripted boxes: installed for the lifetime of the object, records every box
// shown and answers questions from a queue ("No" when the queue is empty).
class MensagensRoteiro final : public Mensagens
{
public:
    struct Caixa
    {
        Tipo tipo;
        QString titulo;
        QString texto;
        bool operator==(const Caixa &) const = default;
    };

    MensagensRoteiro() { Mensagens::instalar(this); }
    ~MensagensRoteiro() override { Mensagens::instalar(nullptr); }

    bool mostrar(Tipo tipo, const QString &titulo, const QString &texto) override
    {
        caixas << Caixa{tipo, titulo, texto};
        if (tipo != Tipo::Pergunta)
            return true;
        return respostas.isEmpty() ? false : respostas.takeFirst();
    }

    // Input boxes: recorded as questions; answered from the queue of
    // texts (cancelled when it is empty).
    std::optional<QString> entrada(const QString &titulo, const QString &texto, const QString &) override
    {
        caixas << Caixa{Tipo::Pergunta, titulo, texto};
        if (entradas.isEmpty())
            return std::nullopt;
        return entradas.takeFirst();
    }

    // Texts shown, in order.
    QStringList textos() const
    {
        QStringList out;
        for (const Caixa &c : caixas)
            out << c.texto;
        return out;
    }
    void limpar() { caixas.clear(); }

    QList<Caixa> caixas;
    QList<bool> respostas; // answers to the next questions, true = "Yes"
    QStringList entradas;  // what is typed in the next input boxes
};

} // namespace quelvo::test
