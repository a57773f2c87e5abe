#pragma once

#include "Balanca.h"
#include "ConsultaProduto.h"
#include "StationSettings.h"
#include "Valor.h"

namespace quelvo {

// The scale of one order screen: when a weight is read, what is sent, and the
// question after a reading without a stable weight.
class BalancaAtendimento
{
public:
    // Port and model from [BALANCA] Porta and Modelo, applied once per
    // screen: the first reading applies them, later readings keep them.
    // A model name the driver does not know keeps the current one (Toledo).
    void ConfiguraBalanca(const TConfigAtendimento &config);
    bool IsBalancaConfigurada() const { return m_configurada; }
    const balanca::ConfiguracaoBalanca &configuracao() const { return m_balanca.configuracao(); }

    struct Resultado
    {
        enum class Acao {
            Nenhuma,        // nothing to change
            Peso,           // the weight goes into the quantity
            ProdutoFechado, // "No" to the question: the product is dropped
        };
        Acao acao = Acao::Nenhuma;
        Valor peso;
        // The attendant asked for a new reading: the quantity takes the focus
        // even when nothing came of it.
        bool focaQuantidade = false;
    };

    // Reads the weight for the loaded product when the scale is on ([BALANCA]
    // Ativo), the product is sold by "KG" (exactly) and `quantidade` (the
    // quantity field; 0 when empty) is not above 0. The port is opened for
    // the reading and closed after it; with [BALANCA] ENQ the price per
    // kilogram goes first. No stable weight asks "Ler o peso novamente da
    // balança?": "Yes" reads again, "No" drops the product. A port error ends
    // the reading silently.
    Resultado BuscaPeso(const TConfigAtendimento &config, const std::optional<ProdutoCarregado> &produto,
                        Valor quantidade);

private:
    // One reading: the stable weight, 0 for none; throws quelvo::Error.
    Valor BuscaPesoAcbr(const TConfigAtendimento &config, const ProdutoCarregado &produto);

    balanca::Balanca m_balanca;
    bool m_configurada = false;
};

} // namespace quelvo
