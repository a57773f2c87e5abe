#include "PaginaPadrao.h"

namespace quelvo {

QString TextoImpressoEm(const QDateTime &quando)
{
    return quando.toString(QStringLiteral("dd/MM/yy hh:mm"));
}

void PaginaPadrao::aplicar(RelatorioBandas &r) const
{
    const double largura = r.larguraUtil();
    Banda &c = r.cabecalhoPagina;
    c = Banda();
    double y = 0;
    if (empresa)
        c.formula(0, y, largura, 4, empresa, fonteArial(8), Qt::AlignHCenter);
    y += 4;
    c.texto(30, y, largura - 60, 5.5, titulo, fonteArial(10, true), Qt::AlignHCenter);
    c.formula(
        largura - 30, y, 30, 5.5,
        [rotulo = rotuloPagina](const Contexto &ctx) {
            return rotulo + QLatin1Char(' ') + QString::number(ctx.pagina);
        },
        fonteArial(10), Qt::AlignRight);
    y += 6;
    c.linha(0, y, largura);
    y += 0.5;
    for (const TextoDe &linha : linhasTitulo) {
        c.formula(0, y, largura, 4.5, linha, fonteArial(8), Qt::AlignHCenter);
        y += 4.5;
    }
    if (!legendas.isEmpty()) {
        c.linha(0, y, largura);
        y += 0.5;
        for (const Legenda &l : legendas)
            c.texto(l.x, y, l.largura, 4.5, l.texto, fonteLegendas, l.alinhamento);
        y += 4.5;
        c.linha(0, y, largura);
        y += 1;
    }
    c.altura = y;

    Banda &p = r.rodapePagina;
    p = Banda(6);
    p.linha(0, 0.5, largura);
    p.texto(0, 1.5, 30, 4, TextoImpressoEm(impressoEm), fonteArial(8), Qt::AlignHCenter);
    if (enderecoWeb) {
        QFont web = fonteArial(8);
        web.setUnderline(true);
        p.texto(largura / 2 - 40, 1.5, 80, 4, EnderecoWebFabricante, web, Qt::AlignHCenter).cor = Qt::blue;
    }
    p.texto(largura - 30, 1.5, 30, 4, QStringLiteral("Zelto"), fonteArial(8, true), Qt::AlignRight);
}

} // namespace quelvo
