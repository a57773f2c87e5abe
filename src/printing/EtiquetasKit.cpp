#include "EtiquetasKit.h"

#include "Code39Imagem.h"
#include "Error.h"
#include "ImpressaoComanda.h"

#include <QPainter>

namespace quelvo {

namespace {

const QString NaoValido = QStringLiteral("***NÃO É VALIDO COMO CUPOM FISCAL***");
const QString Igual = QString(50, QLatin1Char('='));

// The drawn label's character grid in the font current on the painter:
// line r at y = r × the height of "A" + 5, column c at the width of c "O".
int PLin(const QPainter &p, int iRow) { return iRow * p.fontMetrics().height() + 5; }
int PCol(const QPainter &p, int iCol) { return p.fontMetrics().horizontalAdvance(QString(iCol, QLatin1Char('O'))); }

void escreve(QPainter &p, int coluna, int linha, const QString &texto)
{
    p.drawText(PCol(p, coluna), PLin(p, linha) + p.fontMetrics().ascent(), texto);
}

QFont fonte(QPainter &p, int pontos, bool negrito)
{
    QFont f = fonteArial(pontos, negrito);
    p.setFont(f);
    return f;
}

} // namespace

EtiquetasKit::EtiquetasKit(TConfigAtendimento config, QLocale locale, Espera espera)
    : m_config(std::move(config)), m_locale(std::move(locale)), m_espera(std::move(espera))
{
}

QString EtiquetasKit::TextoBarras(int numComanda)
{
    return QLatin1Char('C') + NumeroKit(numComanda);
}

QString EtiquetasKit::TextoQuantidade(const Valor &q) const
{
    const QChar sep = m_locale.decimalPoint().at(0);
    return q.emMilesimos() % 1000 == 0 ? q.texto(0, sep) : q.texto(3, sep);
}

QStringList EtiquetasKit::LinhasDescricao(const QString &descricao)
{
    const QString texto = ImpressaoComanda::RemoveAcentos(descricao.left(50)).trimmed();
    QStringList linhas;
    QString atual;
    for (const QString &palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString p = palavra;
        while (!p.isEmpty()) {
            const QString junto = atual.isEmpty() ? p : atual + QLatin1Char(' ') + p;
            if (junto.size() <= 32) {
                atual = junto;
                p.clear();
            } else if (atual.isEmpty()) {
                // A word longer than a line is cut.
                linhas << p.left(32);
                p = p.mid(32);
            } else {
                linhas << atual;
                atual.clear();
            }
        }
    }
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

bool EtiquetasKit::ImprimeKitDaruma(QPagedPaintDevice &dispositivo, const EtiquetaKit &kit)
{
    const int linhasItens = [&] {
        int n = 0;
        for (const ItemKit &i : kit.itens)
            n += i.descricao.size() > 30 ? 2 : 1;
        return n;
    }();
    // The label roll's width (the 50 "=" of size 8 fit); as long as the
    // label's lines.
    const double alturaMm = 115 + 4.0 * (linhasItens + m_config.Qtde_Espaco_Imp_Kit);
    dispositivo.setPageLayout(QPageLayout(QPageSize(QSizeF(86.254, alturaMm), QPageSize::Millimeter),
                                          QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    p.setPen(QPen(Qt::black, 10));
    fonte(p, 8, false);
    escreve(p, 2, 1, NaoValido);
    escreve(p, 2, 2, QStringLiteral("**NÃO É UM COMPROVANTE DE VENDA VALIDO**"));
    escreve(p, 2, 3, QStringLiteral("***EXIJA SEU CUPOM FISCAL****"));
    fonte(p, 10, true);
    escreve(p, 4, 5, kit.razao.left(25));
    fonte(p, 8, false);
    escreve(p, 1, 7, Igual);
    fonte(p, 8, true);
    escreve(p, 2, 8, QStringLiteral("NUMERO:"));
    escreve(p, 9, 8, QString::number(kit.numComanda));
    fonte(p, 8, false);
    escreve(p, 2, 10, QStringLiteral("KIT: ") + kit.contato.left(35));
    escreve(p, 2, 11, Igual);
    escreve(p, 2, 12,
            QStringLiteral("DATA: ") + kit.data.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                kit.hora.time().toString(QStringLiteral("hh:mm")));
    fonte(p, 8, true);
    escreve(p, 12, 13, QStringLiteral("KIT CONTEM"));
    fonte(p, 8, false);
    escreve(p, 1, 15, Igual);
    escreve(p, 2, 17, QStringLiteral("QTDE"));
    escreve(p, 8, 17, QStringLiteral("PRODUTO"));
    escreve(p, 1, 18, Igual);
    int linha = 19;
    for (const ItemKit &i : kit.itens) {
        escreve(p, 2, linha, TextoQuantidade(i.qtde));
        escreve(p, 8, linha, ImpressaoComanda::RemoveAcentos(i.descricao.left(30)));
        if (i.descricao.size() > 30)
            escreve(p, 8, ++linha, ImpressaoComanda::RemoveAcentos(i.descricao.mid(30, 30)));
        ++linha;
    }
    escreve(p, 1, linha, Igual);
    ++linha;
    // The total in size 14 on the grid of size 14.
    fonte(p, 8, false);
    const int yTotal = PLin(p, linha);
    fonte(p, 14, true);
    p.drawText(PCol(p, 1), yTotal + p.fontMetrics().ascent(), QStringLiteral("TOTAL:"));
    p.drawText(PCol(p, 6), yTotal + p.fontMetrics().ascent(), kit.total.texto(2, m_locale.decimalPoint().at(0)));
    const int yBarras = yTotal + p.fontMetrics().height() * 3 / 2;
    fonte(p, 8, false);
    // The barcode below the total, upright: from column 1 across 30 columns,
    // four lines high.
    const QImage barras = pos::imagemCode39(TextoBarras(kit.numComanda));
    const QRect caixa(PCol(p, 1), yBarras, PCol(p, 30), 4 * p.fontMetrics().height());
    p.drawImage(caixa, barras);
    linha = (caixa.bottom() - 5) / p.fontMetrics().height() + 1;
    for (int i = 0; i <= m_config.Qtde_Espaco_Imp_Kit; ++i)
        p.drawText(0, PLin(p, ++linha) + p.fontMetrics().ascent(), QStringLiteral("   "));
    const bool ok = p.end();
    if (m_espera)
        m_espera(m_config.Tempo_Impressao);
    return ok;
}

TabelaDados EtiquetasKit::DadosBematech(const EtiquetaKit &kit) const
{
    TabelaDados t(QStringList{QStringLiteral("QUANT"), QStringLiteral("DESCRICAO1"), QStringLiteral("DESCRICAO2")});
    for (const ItemKit &i : kit.itens) {
        const QStringList linhas = LinhasDescricao(i.descricao);
        t.adicionar({TextoQuantidade(i.qtde), linhas.value(0), linhas.value(1)});
    }
    return t;
}

RelatorioBandas EtiquetasKit::LayoutBematech(const EtiquetaKit &kit) const
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Kit %1").arg(kit.numComanda);
    r.tamanho = QPageSize(QSizeF(86.254, 1852.087), QPageSize::Millimeter);
    r.margem = 0;
    const auto courier = [](double pt, bool negrito) { return fonteCourier(pt, negrito); };
    const QString igual = Igual;
    r.tituloRel = Banda(13.229);
    Banda &h = r.cabecalhoPagina;
    h.altura = 59.267;
    h.texto(0.529, 0.265, 84.667, 4, NaoValido, courier(8, true));
    h.texto(0.529, 4.763, 84.667, 4, QStringLiteral("***NÃO É UM COMPROVANTE DE VENDA VALIDO***"), courier(8, true));
    h.texto(0.529, 9.260, 84.667, 4, QStringLiteral("***EXIJA SEU CUPOM FISCAL***"), courier(8, true));
    h.texto(0.265, 15.081, 74.613, 5, kit.razao.left(25), courier(10, true), Qt::AlignHCenter);
    h.texto(1.852, 21.431, 84, 4, igual, courier(8, false));
    h.texto(1.852, 25.400, 16, 5, QStringLiteral("Número: "), courier(10, true));
    h.texto(17.992, 25.400, 30, 5, QString::number(kit.numComanda), courier(8, true));
    h.texto(1.852, 30.956, 84.666, 4.5, QStringLiteral("KIT: ") + kit.contato.left(35), courier(9, true));
    h.texto(1.852, 35.719, 84, 4, igual, courier(8, false));
    h.texto(1.852, 39.952, 12.5, 5, QStringLiteral("Data: "), courier(10, true));
    h.formula(14.430, 39.952, 38.608, 5,
              [](const Contexto &) {
                  return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
              },
              courier(10, true), Qt::AlignHCenter);
    h.texto(27.252, 45.773, 40, 5, QStringLiteral("KIT CONTEM "), courier(10, true));
    h.texto(1.852, 49.742, 84, 4, igual, courier(8, false));
    h.texto(1.852, 52.917, 12, 4, QStringLiteral("Qtde"), courier(10, true));
    h.texto(14.023, 52.917, 30, 4, QStringLiteral("Produto"), courier(10, true));
    h.texto(1.852, 56.356, 84, 4, igual, courier(8, false));

    Banda &d = r.detalhe;
    d.altura = 4.233;
    d.alturaDe = [](const Contexto &c) { return c.texto(QStringLiteral("DESCRICAO2")).isEmpty() ? 4.233 : 2 * 4.233; };
    d.campo(1.852, 0, 12, 4.233, QStringLiteral("QUANT"), courier(9, true));
    d.campo(14.023, 0, 61.119, 4.233, QStringLiteral("DESCRICAO1"), courier(9, true));
    d.campo(14.023, 4.233, 61.119, 4.233, QStringLiteral("DESCRICAO2"), courier(9, true)).visivel =
        [](const Contexto &c) { return !c.texto(QStringLiteral("DESCRICAO2")).isEmpty(); };

    Banda &s = r.sumario;
    s.altura = 26.458;
    s.texto(1.852, 0, 84, 4, igual, courier(8, false));
    s.texto(0.265, 3.175, 84.666, 7, QStringLiteral("TOTAL: R$") + kit.total.texto(2, m_locale.decimalPoint().at(0)),
            courier(16, true));
    s.imagem(0.265, 11.113, 83.873, 13.758, pos::imagemCode39(TextoBarras(kit.numComanda)));
    return r;
}

bool EtiquetasKit::ImprimeKitBematech(QPagedPaintDevice &dispositivo, const EtiquetaKit &kit)
{
    bool ok = true;
    if (!kit.itens.isEmpty()) {
        try {
            ok = LayoutBematech(kit).desenhar(dispositivo, DadosBematech(kit));
        } catch (const Error &e) {
            throw Error(QStringLiteral("Problemas ao realizar impressão ") + e.message());
        }
    }
    if (m_espera)
        m_espera(m_config.Tempo_Impressao);
    return ok;
}

void EtiquetasKit::Imprime(const Dispositivo &novoDispositivo, const EtiquetaKit &kit, int copias)
{
    for (int i = 0; i < copias; ++i) {
        std::unique_ptr<QPagedPaintDevice> d = novoDispositivo();
        const bool ok = m_config.Modelo_Imp == QLatin1String("DARUMA") ? ImprimeKitDaruma(*d, kit)
                                                                        : ImprimeKitBematech(*d, kit);
        if (!ok)
            throw Error(QStringLiteral("Problemas ao realizar impressão ") +
                        QStringLiteral("a impressora recusou a etiqueta."));
    }
}

} // namespace quelvo
