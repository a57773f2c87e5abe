#include "uRelProdutFunc.h"

#include "Error.h"
#include "Mensagens.h"
#include "ProdutividadeFuncionario.h"
#include "uPesquisaFunc.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>

namespace quelvo {

TfrmRelProdutFunc::TfrmRelProdutFunc(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadraoNovo(dm, codLoja, std::move(rsocial), parent)
{
    setObjectName(QStringLiteral("frmRelProdutFunc"));
    setWindowTitle(QStringLiteral("Relatório de Produtividade por Funcionário"));
    GroupBox4->setTitle(QStringLiteral(" Funcionário: "));
    connect(ToolButton3, &QAction::triggered, this, &TfrmRelProdutFunc::ToolButton3Click);
}

void TfrmRelProdutFunc::ToolButton3Click()
{
    const QString codigo = TfrmPesquisaFunc::Escolhe(DM(), CODLOJA(), this);
    EdInicial->setText(codigo);
    EdFinal->setText(codigo);
}

void TfrmRelProdutFunc::Executa(Botao botao)
{
    const auto recusa = [this](const QString &texto, QWidget *campo) {
        EscondeAguarde();
        MensagemAtencao(texto);
        campo->setFocus();
    };
    bool okIni = false, okFin = false;
    const qint64 ini = EdInicial->text().trimmed().toLongLong(&okIni);
    const qint64 fin = EdFinal->text().trimmed().toLongLong(&okFin);
    if (!okIni || !okFin)
        return recusa(QStringLiteral("Funcionário inválido!"), okIni ? EdFinal : EdInicial);
    if (!edDataIni->date().isValid())
        return recusa(QStringLiteral("Data Inicial inválido!"), edDataIni);
    if (!edDataFin->date().isValid())
        return recusa(QStringLiteral("Data Final inválido!"), edDataFin);
    try {
        ProdutividadeFuncionario rel(DM(), RSOCIAL(), Agora());
        m_dados = rel.Consulta(CODLOJA(), ini, fin, edDataIni->date(), edDataFin->date());
        EscondeAguarde();
        switch (botao) {
        case Botao::Excel:
            GerarExcel(&*m_dados, windowTitle());
            break;
        case Botao::Visualizar:
            Visualizar(rel.Relatorio(), *m_dados);
            break;
        case Botao::Executar:
            MostraNaGrade(*m_dados);
            break;
        }
    } catch (const Error &e) {
        EscondeAguarde();
        MensagemErro(e.message());
    }
}

} // namespace quelvo
