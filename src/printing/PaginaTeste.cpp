#include "PaginaTeste.h"

#include "Error.h"
#include "pos/ImpressoraPos.h"
#include "pos/QrCodeImagem.h"
#include "TelaImpressao.h"
#include "uDMImpressao.h"

namespace quelvo {

namespace {

const QString Titulo = QStringLiteral("TESTE DE IMPRESSAO");
const QString Acentos = QStringLiteral("ÁÉÍÓÚ ÂÊÔ ÃÕ Ç àèìòù");
const QString Negrito = QStringLiteral("Texto em negrito");
const QString Centralizado = QStringLiteral("Texto centralizado");

} // namespace

QString PaginaTeste::TextoQr(const QString &descricao, const QString &porta)
{
    return QStringLiteral("QUELVO TESTE ") + descricao + QStringLiteral(" ") + porta;
}

QStringList PaginaTeste::LinhasPos(const QString &descricao, const QString &porta)
{
    return {QStringLiteral("</ce><n>") + Titulo + QStringLiteral("</n>"),
            QStringLiteral("</ae>") + QString(40, QLatin1Char('=')),
            QStringLiteral("Impressora: ") + pos::escapar(descricao),
            QStringLiteral("Porta: ") + pos::escapar(porta),
            QString(40, QLatin1Char('-')),
            Acentos,
            QStringLiteral("<n>") + Negrito + QStringLiteral("</n>"),
            QStringLiteral("</ce>") + Centralizado,
            QStringLiteral("<qrcode>") + pos::escapar(TextoQr(descricao, porta)) + QStringLiteral("</qrcode>"),
            QStringLiteral("</ae>") + QString(40, QLatin1Char('='))};
}

void PaginaTeste::Desenhar(TelaImpressao &tela, const QString &descricao, const QString &porta)
{
    const QFont normal = fonteMonoespacada();
    QFont negrito = normal;
    negrito.setBold(true);
    const int largura = tela.larguraPagina();
    int y = 0;
    const auto escreve = [&](const QString &texto, const QFont &fonte, bool centro) {
        tela.definirFonte(fonte);
        const int x = centro ? std::max(0, (largura - tela.larguraTexto(texto)) / 2) : 0;
        tela.escreverTexto(x, y, texto);
        y += tela.alturaTexto(QStringLiteral("A"));
    };
    escreve(Titulo, negrito, true);
    escreve(QString(40, QLatin1Char('=')), normal, false);
    escreve(QStringLiteral("Impressora: ") + descricao, normal, false);
    escreve(QStringLiteral("Porta: ") + porta, normal, false);
    escreve(QString(40, QLatin1Char('-')), normal, false);
    escreve(Acentos, normal, false);
    escreve(Negrito, negrito, false);
    escreve(Centralizado, normal, true);

    // The QR code a third of the page wide, with a quiet zone around it.
    const QImage qr = pos::imagemQrCode(TextoQr(descricao, porta), 4);
    const int altura = tela.alturaTexto(QStringLiteral("A"));
    const int lado = std::max(largura / 3, 1);
    y += altura;
    if (!qr.isNull())
        tela.desenharImagem((largura - lado) / 2, y, lado, qr);
    y += lado + altura;
    escreve(QString(40, QLatin1Char('=')), normal, false);
}

QString PaginaTeste::Imprimir(TDMImpressao &impressao, const QString &descricao, const QString &porta)
{
    try {
        const bool daEstacao = !porta.isEmpty() && porta == impressao.config().posprinter_impressora;
        if (daEstacao || pos::ehPortaPos(porta)) {
            QStringList linhas = LinhasPos(descricao, porta);
            impressao.ConfigurarACBrPos(porta, TDMImpressao::PrefixoPorta(porta), 40);
            impressao.ImprimirACBrPos(linhas);
            return QString();
        }
        std::unique_ptr<TelaImpressao> tela = impressao.AbrirTela(porta);
        tela->iniciarDocumento();
        Desenhar(*tela, descricao, porta);
        tela->terminarDocumento();
        return impressao.ultimoPdf();
    } catch (const Error &e) {
        throw Error(QStringLiteral("Problemas ao realizar impressão ") + e.message());
    }
}

} // namespace quelvo
