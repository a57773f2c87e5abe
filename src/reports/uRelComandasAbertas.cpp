#include "uRelComandasAbertas.h"

#include "ComandasAbertas.h"
#include "Error.h"
#include "Mensagens.h"
#include "uDMImpressao.h"

#include <QAction>
#include <QLineEdit>

namespace quelvo {

TFrmRelComandasAbertas::TFrmRelComandasAbertas(TDMTULMA &dm, int codLoja, QString rsocial,
                                               TDMImpressao *impressao, QWidget *parent)
    : TFrmRelPadrao(dm, codLoja, std::move(rsocial), parent), m_impressao(impressao)
{
    setObjectName(QStringLiteral("FrmRelComandasAbertas"));
    setWindowTitle(QStringLiteral("Relatório de Comandas Abertas"));
    ToolButton1->setVisible(true);
    ToolButton3->setVisible(false);
    Separador3->setVisible(false);
    ToolButton8 = NovoBotao(QStringLiteral("ToolButton8"), QStringLiteral("Imprimir"));
    ToolButton9 = NovoBotao(QStringLiteral("ToolButton9"), QStringLiteral("QrCode"));
    connect(ToolButton8, &QAction::triggered, this, &TFrmRelComandasAbertas::ToolButton8Click);
    connect(ToolButton9, &QAction::triggered, this, &TFrmRelComandasAbertas::ToolButton9Click);
    GroupBox4->setTitle(QStringLiteral(" Comanda: "));
    EdFinal->setMaxLength(9);
    EdFinal->setText(QStringLiteral("999999999"));
    RGOrdem->hide();
    LblEmpresa = RSOCIAL();
}

bool TFrmRelComandasAbertas::EnterEm(QWidget *controle)
{
    if (controle == EdInicial) {
        EdFinal->setFocus();
        return true;
    }
    if (controle == EdFinal) {
        ToolButton2Click();
        return true;
    }
    return TFrmRelPadrao::EnterEm(controle);
}

std::optional<TabelaDados> TFrmRelComandasAbertas::Inicializa()
{
    qint64 numeros[2] = {};
    int i = 0;
    for (QLineEdit *e : {EdInicial, EdFinal}) {
        bool ok = false;
        numeros[i++] = e->text().toInt(&ok);
        if (!ok) {
            e->setFocus();
            MensagemErro(QStringLiteral("Comanda não informada!"));
            return std::nullopt;
        }
    }
    return ComandasAbertas(DM(), LblEmpresa, Agora()).Consulta(numeros[0], numeros[1], 1);
}

void TFrmRelComandasAbertas::executa(Saida saida)
{
    try {
        const std::optional<TabelaDados> dados = Inicializa();
        if (!dados)
            return;
        if (dados->vazia()) {
            Mensagem(QStringLiteral("Nenhuma comanda foi encontrada!"));
            return;
        }
        switch (saida) {
        case Saida::Pagina: {
            const RelatorioBandas r = ComandasAbertas(DM(), LblEmpresa, Agora()).Relatorio();
            Visualizar(r, *dados);
            break;
        }
        case Saida::Lista:
        case Saida::QrCode: {
            TDMImpressao *impressao = m_impressao ? m_impressao : TDMImpressao::instance();
            if (!impressao)
                return;
            ComandasAbertas::Imprime(*impressao, saida == Saida::Lista
                                                     ? ComandasAbertas::LinhasImpressao(*dados)
                                                     : ComandasAbertas::LinhasQrCode(
                                                           *dados, impressao->config().posprinter_qrcode));
            break;
        }
        }
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

void TFrmRelComandasAbertas::ToolButton2Click()
{
    executa(Saida::Pagina);
}

void TFrmRelComandasAbertas::ToolButton8Click()
{
    executa(Saida::Lista);
}

void TFrmRelComandasAbertas::ToolButton9Click()
{
    executa(Saida::QrCode);
}

} // namespace quelvo
