#include "uRelRastreamentoComanda.h"

#include "Error.h"
#include "Exportacao.h"
#include "Mensagens.h"
#include "RastreamentoComanda.h"
#include "SomenteDigitos.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quelvo {

TfrmRastreamentoComanda::TfrmRastreamentoComanda(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadrao(dm, codLoja, std::move(rsocial), parent)
{
    setObjectName(QStringLiteral("frmRastreamentoComanda"));
    setWindowTitle(QStringLiteral("Rastreamento de Comanda"));
    ToolButton3->setVisible(false);
    Separador3->setVisible(false);
    GroupBox4->setTitle(QStringLiteral(" Comanda: "));
    Label3->setText(QStringLiteral("Comanda"));
    EdInicial->setMaxLength(20);
    EdInicial->clear();
    Label4->hide();
    EdFinal->hide();
    RGOrdem->hide();
    const QDate hoje = Agora().date();
    GroupBox1 = GrupoPeriodo(QStringLiteral("GroupBox1"), &Inicial, &Final, hoje, hoje,
                             QStringLiteral("Inicial"), QStringLiteral("Final"));
    Corpo()->addWidget(GroupBox1);
}

void TfrmRastreamentoComanda::ToolButton2Click()
{
    try {
        bool ok = false;
        const int comanda = SomenteDigitos(EdInicial->text()).toInt(&ok);
        if (!ok) {
            EdInicial->setFocus();
            throw Error(QStringLiteral("Comanda não informada!"));
        }
        const QDate de = LeData(Inicial->text());
        const QDate ate = LeData(Final->text());
        for (QDateEdit *e : {Inicial, Final})
            if (!LeData(e->text()).isValid()) {
                e->setFocus();
                throw Error(QStringLiteral("Data incial inválida!"));
            }
        RastreamentoComanda rel(DM(), RSOCIAL(), Agora());
        RelatorioMontado r{rel.Consulta(comanda, de, ate), rel.Relatorio(Inicial->text(), Final->text())};
        if (r.dados.vazia()) {
            Mensagem(QStringLiteral("Nenhum Registro foi encontrado."));
            return;
        }
        Visualizar(r.relatorio, r.dados);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

} // namespace quelvo
