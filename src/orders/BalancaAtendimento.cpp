#include "BalancaAtendimento.h"

#include "Error.h"
#include "Mensagens.h"

namespace quelvo {

void BalancaAtendimento::ConfiguraBalanca(const TConfigAtendimento &config)
{
    if (m_configurada)
        return;
    balanca::ConfiguracaoBalanca c = m_balanca.configuracao();
    c.porta = config.PortaBal;
    c.velocidade = 9600;
    if (const auto modelo = balanca::modeloBalancaDoNome(config.ModeloBal))
        c.modelo = *modelo;
    m_balanca.configurar(c);
    m_configurada = true;
}

Valor BalancaAtendimento::BuscaPesoAcbr(const TConfigAtendimento &config, const ProdutoCarregado &produto)
{
    struct Fecha
    {
        balanca::Balanca &b;
        ~Fecha() { b.desativar(); }
    } fecha{m_balanca};
    m_balanca.ativar();
    if (config.EnviaENQ)
        m_balanca.enviarPreco(produto.preco);
    return m_balanca.lerPeso().pesoEstavel();
}

BalancaAtendimento::Resultado BalancaAtendimento::BuscaPeso(const TConfigAtendimento &config,
                                                            const std::optional<ProdutoCarregado> &produto,
                                                            Valor quantidade)
{
    ConfiguraBalanca(config);
    Resultado r;
    if (!produto || !config.Balanca || !produto->pesavel() || quantidade > Valor())
        return r;
    for (;;) {
        Valor peso;
        try {
            peso = BuscaPesoAcbr(config, *produto);
        } catch (const Error &) {
            return r; // the attendant types the weight
        }
        if (peso >= Valor::milesimos(1)) {
            r.acao = Resultado::Acao::Peso;
            r.peso = peso;
            r.focaQuantidade = true;
            return r;
        }
        if (!Pergunta(QStringLiteral("Ler o peso novamente da balança?"), QStringLiteral("Confirmação"))) {
            r.acao = Resultado::Acao::ProdutoFechado;
            r.focaQuantidade = false;
            return r;
        }
        r.focaQuantidade = true;
    }
}

} // namespace quelvo
