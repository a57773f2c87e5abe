#include "Grafico.h"

namespace quelvo {

DadosGrafico GraficoTicketPorDia(const TabelaDados &ticket)
{
    DadosGrafico g;
    g.titulo = QStringLiteral("Ticket Médio por Mesa");
    g.nomeValores = QStringLiteral("Total vendido");
    g.nomeContagem = QStringLiteral("Clientes");
    for (int i = 0; i < ticket.quantidadeLinhas(); ++i) {
        const QString dia = ticket.texto(i, QStringLiteral("DATA"));
        if (g.categorias.isEmpty() || g.categorias.last() != dia) {
            g.categorias << dia;
            g.valores << 0;
            g.contagem << 0;
        }
        g.valores.last() += double(Valor::deBanco(ticket.valor(i, QStringLiteral("TOTAL"))).emMilesimos()) / 1000.0;
        g.contagem.last() += ticket.valor(i, QStringLiteral("OCUPANTES")).toDouble();
    }
    return g;
}

DadosGrafico GraficoTerminais(const TabelaDados &linhas, bool analitico)
{
    DadosGrafico g;
    g.titulo = QStringLiteral("Vendas por Terminal");
    g.nomeValores = QStringLiteral("Total");
    g.nomeContagem = analitico ? QStringLiteral("Itens") : QStringLiteral("Comandas");
    for (const Terminais::PorTerminal &t : Terminais::Totais(linhas)) {
        g.categorias << t.terminal;
        g.valores << double(t.total.emMilesimos()) / 1000.0;
        g.contagem << double(t.registros);
    }
    return g;
}

} // namespace quelvo
