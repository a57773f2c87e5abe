#include "uRelCancelamentos.h"

#include "Cancelamentos.h"
#include "Error.h"
#include "Exportacao.h"
#include "Mensagens.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quelvo {

TFrmRelCancelamentos::TFrmRelCancelamentos(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadrao(dm, codLoja, std::move(rsocial), parent)
{
    setObjectName(QStringLiteral("FrmRelCancelamentos"));
    setWindowTitle(QStringLiteral("Relatório de Cancelamentos "));
    ToolButton3->setVisible(false);
    Separador3->setVisible(false);
    GroupBox4->hide();
    RGOrdem->setTitle(QStringLiteral(" Tipo:"));
    RGOrdem->setItems({QStringLiteral("Por Comandas"), QStringLiteral("Por Itens")}, 2);

    const QDate hoje = Agora().date();
    GroupBox1 = GrupoPeriodo(QStringLiteral("GroupBox1"), &Inicial, &Final, LeData(PrimeiroDiaMes(hoje)),
                             LeData(UltimoDiaMes(hoje)), QStringLiteral("Inicial"), QStringLiteral("Final"));
    Corpo()->insertWidget(0, GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral(" Comanda/ Pedido: "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g = new QGridLayout(GroupBox2);
    edCmdIni = new QLineEdit(QStringLiteral("1"), GroupBox2);
    edCmdIni->setObjectName(QStringLiteral("edCmdIni"));
    edCmdIni->setMaxLength(8);
    edCmdFim = new QLineEdit(QStringLiteral("99999999"), GroupBox2);
    edCmdFim->setObjectName(QStringLiteral("edCmdFim"));
    edCmdFim->setMaxLength(8);
    AceitaSomenteDigitos(edCmdIni);
    AceitaSomenteDigitos(edCmdFim);
    g->addWidget(new QLabel(QStringLiteral("Inicial"), GroupBox2), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Final"), GroupBox2), 0, 1);
    g->addWidget(edCmdIni, 1, 0);
    g->addWidget(edCmdFim, 1, 1);
    Corpo()->insertWidget(1, GroupBox2);

    try {
        if (const auto maior = Cancelamentos(dm, RSOCIAL(), Agora()).MaiorComanda())
            edCmdFim->setText(QString::number(*maior));
    } catch (const Error &) {
        edCmdFim->setText(QStringLiteral("999999"));
    }
}

void TFrmRelCancelamentos::showEvent(QShowEvent *e)
{
    TFrmRelPadrao::showEvent(e);
    Inicial->setFocus();
}

void TFrmRelCancelamentos::ToolButton2Click()
{
    for (QDateEdit *e : {Inicial, Final})
        if (!LeData(e->text()).isValid()) {
            Mensagem(QStringLiteral("Data inválida!"));
            e->setFocus();
            return;
        }
    qint64 cmd[2] = {};
    int i = 0;
    for (QLineEdit *e : {edCmdIni, edCmdFim}) {
        bool ok = false;
        cmd[i++] = e->text().toInt(&ok);
        if (!ok) {
            MensagemAtencao(QStringLiteral("Documento inválido!"));
            e->setFocus();
            return;
        }
    }
    try {
        const QString filtro = QStringLiteral("Período: ") + Inicial->text() + QStringLiteral(" a ") +
                               Final->text() + QStringLiteral("  Comanda: ") + edCmdIni->text() +
                               QStringLiteral(" a ") + edCmdFim->text();
        const auto tipo =
            RGOrdem->ItemIndex() == 1 ? Cancelamentos::Tipo::PorItens : Cancelamentos::Tipo::PorComandas;
        Cancelamentos rel(DM(), RSOCIAL(), Agora());
        const TabelaDados dados =
            rel.Consulta(tipo, LeData(Inicial->text()), LeData(Final->text()), cmd[0], cmd[1]);
        if (dados.vazia()) {
            Mensagem(QStringLiteral("Nenhum registro foi encontrado!"));
            return;
        }
        QString razao;
        if (tipo == Cancelamentos::Tipo::PorItens) {
            const TabelaDados loja = Rel().Loja();
            if (!loja.vazia())
                razao = loja.valor(0, QStringLiteral("RAZAO_SOCIAL")).toString();
        }
        Visualizar(rel.Relatorio(tipo, filtro, razao), dados);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

} // namespace quelvo
