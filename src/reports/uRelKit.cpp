#include "uRelKit.h"

#include "Error.h"
#include "Mensagens.h"
#include "ModeloLinhas.h"
#include "uPesqKits.h"

#include <QAction>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

TFrmRelKit::TFrmRelKit(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadraoNovo(dm, codLoja, std::move(rsocial), parent), m_analitico(new ModeloLinhas(this))
{
    setObjectName(QStringLiteral("FrmRelKit"));
    setWindowTitle(QStringLiteral("Relatório de Kits"));
    // Kit numbers of the higher blocks have nine or ten digits.
    EdInicial->setMaxLength(10);
    EdFinal->setMaxLength(10);
    RGOrdem->setItems({QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    RGOrdem->setItemIndex(0);
    grdAnalitico = new QTableView(this);
    grdAnalitico->setObjectName(QStringLiteral("grdAnalitico"));
    grdAnalitico->setModel(m_analitico);
    grdAnalitico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnalitico->verticalHeader()->hide();
    grdAnalitico->hide();
    Corpo()->addWidget(grdAnalitico, 1);
    connect(ToolButton3, &QAction::triggered, this, &TFrmRelKit::ToolButton3Click);
}

void TFrmRelKit::ToolButton3Click()
{
    TFrmPesqKits pesquisa(DM(), CODLOJA(), [this](int numero) {
        EdInicial->setText(QString::number(numero));
        EdFinal->setText(QString::number(numero));
    }, this);
    pesquisa.exec();
}

void TFrmRelKit::Executa(Botao botao)
{
    bool ok = false;
    const qint64 inicial = EdInicial->text().toLongLong(&ok);
    if (!ok) {
        EscondeAguarde();
        MensagemAtencao(QStringLiteral("Grupo financeiro inválido!"));
        EdInicial->setFocus();
        return;
    }
    const qint64 final = EdFinal->text().toLongLong(&ok);
    if (!ok) {
        EscondeAguarde();
        MensagemAtencao(QStringLiteral("Grupo fFinanceiro inválido!"));
        EdFinal->setFocus();
        return;
    }
    const bool sintetico = RGOrdem->ItemIndex() == 1;
    RelKit rel(DM(), RSOCIAL(), Agora());
    RelKit::Filtro f;
    f.docIni = inicial;
    f.docFin = final;
    f.loja = CODLOJA();
    f.dataIni = edDataIni->date();
    f.dataFin = edDataFin->date();
    TabelaDados dados;
    try {
        dados = sintetico ? rel.sqlRelKitSintetico(f) : rel.sqlRelKitAnalitico(f);
    } catch (const Error &e) {
        EscondeAguarde();
        MensagemErro(e.message());
        return;
    }
    EscondeAguarde();
    // The chosen form's grid in front.
    QTableView *grade = sintetico ? cxGrid1 : grdAnalitico;
    cxGrid1->setVisible(sintetico);
    grdAnalitico->setVisible(!sintetico);
    if (dados.vazia()) {
        if (sintetico)
            MostraNaGrade(dados);
        else
            m_analitico->limpar();
        MensagemAtencao(QStringLiteral("Nenhum Registro Encontrado!"));
        return;
    }
    try {
        switch (botao) {
        case Botao::Excel:
            GerarExcel(&dados, QStringLiteral("Relatório de Kits"));
            break;
        case Botao::Visualizar:
            Visualizar(sintetico ? rel.ppRelPadrao() : rel.ppRelAnalitico(), dados);
            break;
        case Botao::Executar:
            if (sintetico)
                MostraNaGrade(dados);
            else
                MostraNaGrade(dados, *m_analitico);
            grade->resizeColumnsToContents();
            break;
        }
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

} // namespace quelvo
