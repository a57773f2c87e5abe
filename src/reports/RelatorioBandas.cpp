#include "RelatorioBandas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

namespace quelvo {

QVariant Contexto::valor(const QString &campo) const
{
    return dados && linha >= 0 && linha < dados->quantidadeLinhas() ? dados->valor(linha, campo) : QVariant();
}

QString Contexto::texto(const QString &campo) const
{
    return dados && linha >= 0 && linha < dados->quantidadeLinhas() ? dados->texto(linha, campo) : QString();
}

Valor Contexto::soma(const QString &campo) const
{
    Valor total;
    if (!dados)
        return total;
    const int c = dados->coluna(campo);
    for (int i = qMax(0, de); c >= 0 && i <= ate && i < dados->quantidadeLinhas(); ++i)
        total += Valor::deBanco(dados->valor(i, c));
    return total;
}

QFont fonteArial(double pontos, bool negrito)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QFont fonteCourier(double pontos, bool negrito)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// ---- Band builders ---------------------------------------------------------

Elemento &Banda::formula(double x, double y, double w, double h, TextoDe texto, const QFont &fonte,
                         Qt::Alignment alinhamento)
{
    Elemento e;
    e.caixa = QRectF(x, y, w, h);
    e.texto = std::move(texto);
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    elementos << e;
    return elementos.last();
}

Elemento &Banda::texto(double x, double y, double w, double h, const QString &texto, const QFont &fonte,
                       Qt::Alignment alinhamento)
{
    return formula(
        x, y, w, h, [texto](const Contexto &) { return texto; }, fonte, alinhamento);
}

Elemento &Banda::campo(double x, double y, double w, double h, const QString &campo, const QFont &fonte,
                       Qt::Alignment alinhamento, Formato formato, int zeros)
{
    return formula(
        x, y, w, h,
        [campo, formato, zeros](const Contexto &c) {
            if (formato == Formato::Auto && zeros == 0)
                return c.texto(campo);
            return formatar(c.valor(campo), formato, zeros);
        },
        fonte, alinhamento);
}

Elemento &Banda::soma(double x, double y, double w, double h, const QString &campo, const QFont &fonte,
                      Qt::Alignment alinhamento, int casas)
{
    return formula(
        x, y, w, h,
        [campo, casas](const Contexto &c) { return c.soma(campo).texto(casas, QLatin1Char(',')); }, fonte,
        alinhamento);
}

Elemento &Banda::linha(double x1, double y, double x2)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Linha;
    e.caixa = QRectF(x1, y, x2 - x1, 0);
    elementos << e;
    return elementos.last();
}

Elemento &Banda::imagem(double x, double y, double w, double h, const QImage &imagem)
{
    Elemento e;
    e.tipo = Elemento::Tipo::Imagem;
    e.caixa = QRectF(x, y, w, h);
    e.imagem = imagem;
    elementos << e;
    return elementos.last();
}

// ---- Layout ------------------------------------------------------------------

QSizeF RelatorioBandas::paginaMm() const
{
    const QSizeF s = tamanho.size(QPageSize::Millimeter);
    return orientacao == QPageLayout::Landscape ? s.transposed() : s;
}

namespace {

QString chaveGrupo(const Grupo &g, const TabelaDados &dados, int linha)
{
    if (g.chave) {
        Contexto c;
        c.dados = &dados;
        c.linha = c.de = c.ate = linha;
        return g.chave(c);
    }
    return dados.valor(linha, g.campo).toString();
}

} // namespace

QList<RelatorioBandas::Pagina> RelatorioBandas::montar(const TabelaDados &dados) const
{
    const double alturaPagina = paginaMm().height();
    const double fundo = alturaPagina - margem - rodapePagina.altura;
    const int n = dados.quantidadeLinhas();

    QList<Pagina> paginas;
    Pagina atual;
    double y = margem;
    double inicioCorpo = margem;
    Contexto ultimo; // the context of the last band placed, for the page's header and footer
    ultimo.dados = &dados;
    ultimo.linha = n > 0 ? 0 : -1;

    const auto colocaSemQuebra = [&](const Banda &b, const Contexto &c) {
        if (b.visivel && !b.visivel(c))
            return;
        atual << Colocada{&b, y, c};
        y += b.alturaPara(c);
    };
    const auto iniciaPagina = [&](const Contexto &c) {
        atual.clear();
        y = margem;
        if (paginas.isEmpty() && !tituloRel.vazia())
            colocaSemQuebra(tituloRel, c);
        if (!cabecalhoPagina.vazia())
            colocaSemQuebra(cabecalhoPagina, c);
        inicioCorpo = y;
    };
    const auto fechaPagina = [&] {
        if (!rodapePagina.vazia())
            atual << Colocada{&rodapePagina, alturaPagina - margem - rodapePagina.altura, ultimo};
        paginas << atual;
    };
    const auto coloca = [&](const Banda &b, const Contexto &c) {
        if (b.vazia() || (b.visivel && !b.visivel(c)))
            return;
        const double h = b.alturaPara(c);
        if (y + h > fundo + 1e-6 && y > inicioCorpo + 1e-6) {
            fechaPagina();
            iniciaPagina(c);
        }
        atual << Colocada{&b, y, c};
        y += h;
        ultimo = c;
    };

    iniciaPagina(ultimo);

    const int niveis = int(grupos.size());
    QList<int> inicio(niveis, 0);
    // Each row's key at each level, worked out once; fim[g][i] is the last
    // row of the group of level g that row i belongs to.
    QList<QStringList> chaves(niveis);
    QList<QList<int>> fim(niveis, QList<int>(n));
    for (int g = 0; g < niveis; ++g) {
        chaves[g].reserve(n);
        for (int i = 0; i < n; ++i)
            chaves[g] << chaveGrupo(grupos.at(g), dados, i);
    }
    for (int i = n - 1; i >= 0; --i) {
        bool mesmo = i + 1 < n;
        for (int g = 0; g < niveis; ++g) {
            mesmo = mesmo && chaves.at(g).at(i) == chaves.at(g).at(i + 1);
            fim[g][i] = mesmo ? fim.at(g).at(i + 1) : i;
        }
    }
    const auto fimDoGrupo = [&](int nivel, int de) { return fim.at(nivel).at(de); };
    const auto fechaGrupos = [&](int desde, int ultimaLinha) {
        for (int g = niveis - 1; g >= desde; --g) {
            Contexto c{&dados, ultimaLinha, inicio.at(g), ultimaLinha};
            coloca(grupos.at(g).rodape, c);
        }
    };

    for (int i = 0; i < n; ++i) {
        int quebra = niveis;
        for (int g = 0; g < niveis && i > 0; ++g) {
            if (fim.at(g).at(i - 1) == i - 1) {
                quebra = g;
                break;
            }
        }
        if (i > 0 && quebra < niveis)
            fechaGrupos(quebra, i - 1);
        bool novaNestaLinha = false;
        for (int g = (i == 0 ? 0 : quebra); g < niveis; ++g) {
            inicio[g] = i;
            Contexto c{&dados, i, i, fimDoGrupo(g, i)};
            // One new page per row: an inner group that starts a page too
            // stays under the outer one's header.
            if (grupos.at(g).novaPagina && i > 0 && !novaNestaLinha && y > inicioCorpo + 1e-6) {
                fechaPagina();
                iniciaPagina(c);
                novaNestaLinha = true;
            }
            coloca(grupos.at(g).cabecalho, c);
        }
        coloca(detalhe, Contexto{&dados, i, i, i});
    }
    if (n > 0)
        fechaGrupos(0, n - 1);
    coloca(sumario, Contexto{&dados, n - 1, 0, n - 1});
    fechaPagina();

    for (int p = 0; p < paginas.size(); ++p)
        for (Colocada &c : paginas[p]) {
            c.contexto.pagina = p + 1;
            c.contexto.paginas = int(paginas.size());
        }
    return paginas;
}

// ---- Drawing -------------------------------------------------------------------

namespace {

// The text cut at the box's width, as a printed label cuts it.
QString cabeNaLargura(const QString &texto, const QFontMetricsF &m, double largura)
{
    QString t = texto;
    while (!t.isEmpty() && m.horizontalAdvance(t) > largura + 0.5)
        t.chop(1);
    return t;
}

} // namespace

void RelatorioBandas::desenhar(QPainter &pintor, const Pagina &pagina, double pontosPorMm) const
{
    const auto mm = [pontosPorMm](const QRectF &r) {
        return QRectF(r.x() * pontosPorMm, r.y() * pontosPorMm, r.width() * pontosPorMm,
                      r.height() * pontosPorMm);
    };
    for (const Colocada &b : pagina) {
        for (const Elemento &e : b.banda->elementos) {
            if (e.visivel && !e.visivel(b.contexto))
                continue;
            const QRectF caixa = mm(e.caixa.translated(margem, b.y));
            switch (e.tipo) {
            case Elemento::Tipo::Linha:
                pintor.setPen(QPen(e.cor, 0.25 * pontosPorMm));
                pintor.drawLine(caixa.topLeft(), caixa.topRight());
                break;
            case Elemento::Tipo::Imagem:
                pintor.drawImage(caixa, e.imagem);
                break;
            case Elemento::Tipo::Texto: {
                pintor.setFont(e.fonte);
                pintor.setPen(e.cor);
                const QFontMetricsF m(e.fonte, pintor.device());
                const QString t = cabeNaLargura(e.texto ? e.texto(b.contexto) : QString(), m, caixa.width());
                Qt::Alignment a = e.alinhamento;
                if (!(a & Qt::AlignVertical_Mask))
                    a |= Qt::AlignVCenter;
                pintor.drawText(caixa, int(a | Qt::TextSingleLine | Qt::TextDontClip), t);
                break;
            }
            }
        }
    }
}

bool RelatorioBandas::desenhar(QPagedPaintDevice &dispositivo, const TabelaDados &dados) const
{
    dispositivo.setPageLayout(
        QPageLayout(tamanho, orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    const QList<Pagina> paginas = montar(dados);
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        return false;
    const double pontosPorMm = dispositivo.logicalDpiX() / 25.4;
    for (int i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            dispositivo.newPage();
        desenhar(pintor, paginas.at(i), pontosPorMm);
    }
    return pintor.end();
}

bool RelatorioBandas::gravarPdf(const TabelaDados &dados, const QString &arquivo, QString *erro) const
{
    QPdfWriter pdf(arquivo);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Quelvo"));
    pdf.setResolution(300);
    if (desenhar(pdf, dados))
        return true;
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo);
    return false;
}

bool RelatorioBandas::imprimir(QPrinter &impressora, const TabelaDados &dados) const
{
    impressora.setFullPage(true);
    impressora.setDocName(titulo);
    return desenhar(impressora, dados);
}

} // namespace quelvo
