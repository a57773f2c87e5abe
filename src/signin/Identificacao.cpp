#include "Identificacao.h"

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

} // namespace quelvo
