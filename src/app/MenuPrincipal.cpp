#include "MenuPrincipal.h"

#include <QStringList>

namespace quelvo {

namespace {
MenuPrincipal::Item item(const char *nome, const QString &titulo, const char *pai = "")
{
    return {QLatin1String(nome), titulo, QLatin1String(pai)};
}
} // namespace

const QList<MenuPrincipal::Item> &MenuPrincipal::itens()
{
    static const QList<Item> todos = {
        item("Cadastro1", QStringLiteral("Cadastro")),
        item("ListadeImpresso1", QStringLiteral("Cadastrar Lista"), "Cadastro1"),
        item("Impressoras1", QStringLiteral("Impressoras"), "Cadastro1"),
        item("MontarListadeImpresso1", QStringLiteral("Vincular Departamento"), "Cadastro1"),
        item("erminais1", QStringLiteral("Cadastrar Terminais"), "Cadastro1"),
        Item{QStringLiteral("N1"), QStringLiteral("-"), QStringLiteral("Cadastro1"), true},
        item("ObservaoParaItem1", QStringLiteral("Observação"), "Cadastro1"),
        item("Quelvo1", QStringLiteral("Quelvo")),
        item("Oramento11", QStringLiteral("Orçamento")),
        item("PreVenda11", QStringLiteral("Pre Venda")),
        item("kitdeProdutos1", QStringLiteral("Kit")),
        item("ManutenodePreoKit1", QStringLiteral("Kit de Produtos"), "kitdeProdutos1"),
        item("ManutenodePreoKit2", QStringLiteral("Manutenção de Preço Kit"), "kitdeProdutos1"),
        item("Relatrio1", QStringLiteral("Relatório"), "kitdeProdutos1"),
        item("Kit1", QStringLiteral("Kit"), "Relatrio1"),
        item("BloqueioComanda1", QStringLiteral("Bloqueio Comanda")),
        item("Relatrios1", QStringLiteral("Relatórios")),
        item("RastreamentodeComandas1", QStringLiteral("Rastreamento de Comandas"), "Relatrios1"),
        item("Oramento1", QStringLiteral("Orçamento"), "Relatrios1"),
        item("ImprimeOramento1", QStringLiteral("Imprime Orçamento"), "Relatrios1"),
        item("Cancelamentos1", QStringLiteral("Cancelamentos"), "Relatrios1"),
        item("ProdutividadePorFuncionrio1", QStringLiteral("Produtividade Por Funcionário"), "Relatrios1"),
        item("erminais2", QStringLiteral("Terminais"), "Relatrios1"),
        item("RelatriodoCondomnio1", QStringLiteral("Relatório do Condomínio"), "Relatrios1"),
        item("RelatriodeTicketmdioporMesa1", QStringLiteral("Relatório de Ticket médio por Mesa"), "Relatrios1"),
        item("AnlisedeProdutoPorMesa1", QStringLiteral("Análise de Produto"), "Relatrios1"),
        item("RelatriodeComandasAbertas1", QStringLiteral("Relatório de Comandas Abertas"), "Relatrios1"),
        item("ProdutosVendidos1", QStringLiteral("Produtos Vendidos"), "Relatrios1"),
        item("AtualizarSistema1", QStringLiteral("Atualizar Sistema")),
    };
    return todos;
}

MenuPrincipal::MenuPrincipal()
{
    for (const Item &i : itens())
        m_estados.insert(i.nome, Estado{true, true, i.titulo});
    // Shown only in condominium mode.
    m_estados[QStringLiteral("RelatriodoCondomnio1")].visivel = false;
}

const MenuPrincipal::Estado &MenuPrincipal::estado(const QString &nome) const
{
    static const Estado nenhum{false, false, QString()};
    const auto it = m_estados.constFind(nome);
    return it == m_estados.cend() ? nenhum : *it;
}

bool MenuPrincipal::aplicaAtivacao(const TConfigGeral &c)
{
    if (c.ModoCondominio) {
        m_estados[QStringLiteral("Oramento11")].titulo = QStringLiteral("Lançamento");
        m_estados[QStringLiteral("Oramento1")].titulo = QStringLiteral("Lançamento");
        m_estados[QStringLiteral("RelatriodoCondomnio1")].visivel = true;
        m_estados[QStringLiteral("Quelvo1")].habilitado = false;
    }
    if (c.AbreAtendimentoInicializacao) {
        for (const char *n : {"Oramento11", "kitdeProdutos1", "Cadastro1", "PreVenda11", "BloqueioComanda1", "Relatrios1"})
            m_estados[QLatin1String(n)].habilitado = false;
    }
    m_estados[QStringLiteral("Oramento11")].visivel = c.HabilitaOrcamento;
    m_estados[QStringLiteral("PreVenda11")].visivel = c.HabilitaPrevenda;
    m_estados[QStringLiteral("Quelvo1")].visivel = c.HabilitaQuelvo;
    m_estados[QStringLiteral("kitdeProdutos1")].visivel = c.HabilitaKitProd;
    return c.AbreAtendimentoInicializacao;
}

int VersaoInstalada(const QString &versao)
{
    QString digitos;
    const QStringList partes = versao.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i)
        digitos += QString::number(i < partes.size() ? partes.at(i).toInt() : 0);
    return digitos.toInt();
}

} // namespace quelvo
