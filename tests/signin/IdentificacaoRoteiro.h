#pragma once

#include "Identificacao.h"

#include <QList>

namespace quelvo::test {

// Scripted employee and customer identification for tests of the windows that ask for
// it: installed for the lifetime of the object, records every request and
// answers from a queue (refused when the queue is empty).
class IdentificacaoRoteiro final : public Identificacao
{
public:
    struct Resposta
    {
        bool sim = false;
        int funcionario = 0;
    };

    IdentificacaoRoteiro() { Identificacao::instalar(this); }
    ~IdentificacaoRoteiro() override { Identificacao::instalar(nullptr); }

    bool funcionario(TDMTULMA &, int codLoja, const TConfigGeral &, const PedidoFuncionario &pedido,
                     int *funcionario) override
    {
        pedidos << pedido;
        lojas << codLoja;
        const Resposta r = respostas.isEmpty() ? Resposta{} : respostas.takeFirst();
        if (funcionario)
            *funcionario = r.sim ? r.funcionario : 0;
        return r.sim;
    }

    // Identified as `codigo` (or refused with sim = false).
    void responde(bool sim, int codigo = 0) { respostas << Resposta{sim, codigo}; }

    // Customers: records the customer asked for; "Yes" confirms that one.
    bool cliente(TDMTULMA &, int codLoja, const TConfigGeral &, int codCliEsperado, int *cliente) override
    {
        clientesPedidos << codCliEsperado;
        lojas << codLoja;
        const bool sim = respostasCliente.isEmpty() ? false : respostasCliente.takeFirst();
        if (cliente)
            *cliente = sim ? codCliEsperado : 0;
        return sim;
    }
    void respondeCliente(bool sim) { respostasCliente << sim; }

    QList<PedidoFuncionario> pedidos;
    QList<int> lojas;
    QList<Resposta> respostas;
    QList<int> clientesPedidos;
    QList<bool> respostasCliente;
};

} // namespace quelvo::test
