#include "Identificacao.h"

#include "uSenhaCli.h"
#include "uSenhaFun.h"

#include <QApplication>

namespace quelvo {

namespace {

class IdentificacaoQt final : public Identificacao
{
public:
    bool funcionario(TDMTULMA &dm, int codLoja, const TConfigGeral &config, const PedidoFuncionario &pedido,
                     int *funcionario) override
    {
        TFrmSenhaFun dialogo(dm, codLoja, config, QApplication::activeWindow());
        dialogo.checkPermissao = !pedido.coluna.isEmpty();
        dialogo.sNivel = pedido.coluna;
        dialogo.setSolicitaSenha(pedido.senha);
        dialogo.setMudaCaption(pedido.caption);
        const bool sim = dialogo.executa() == TFrmSenhaFun::Yes;
        if (funcionario)
            *funcionario = sim ? dialogo.Funcionario() : 0;
        return sim;
    }

    bool cliente(TDMTULMA &dm, int codLoja, const TConfigGeral &config, int codCliEsperado, int *cliente) override
    {
        TFrmSenhaCli dialogo(dm, codLoja, config, QApplication::activeWindow());
        dialogo.checkPermissao = false;
        dialogo.setSolicitaSenha(true);
        dialogo.codCli = codCliEsperado;
        const bool sim = dialogo.executa() == TFrmSenhaCli::Yes;
        if (cliente)
            *cliente = sim ? dialogo.Cliente() : 0;
        return sim;
    }
};

Identificacao *g_instalada = nullptr;

} // namespace

Identificacao &Identificacao::atual()
{
    static IdentificacaoQt qt;
    return g_instalada ? *g_instalada : qt;
}

void Identificacao::instalar(Identificacao *identificacao) { g_instalada = identificacao; }

bool IdentificaFuncionario(TDMTULMA &dm, int codLoja, const TConfigGeral &config, const QString &caption,
                           bool senha, const QString &coluna, int *funcionario)
{
    int codigo = 0;
    const bool sim = Identificacao::atual().funcionario(dm, codLoja, config, {caption, senha, coluna}, &codigo);
    if (funcionario)
        *funcionario = sim ? codigo : 0;
    return sim;
}

bool IdentificaCliente(TDMTULMA &dm, int codLoja, const TConfigGeral &config, int codCliEsperado, int *cliente)
{
    int codigo = 0;
    bool sim = codCliEsperado > 0 && Identificacao::atual().cliente(dm, codLoja, config, codCliEsperado, &codigo);
    // Only the customer asked for counts as confirmed.
    sim = sim && codigo == codCliEsperado;
    if (cliente)
        *cliente = sim ? codigo : 0;
    return sim;
}

} // namespace quelvo
