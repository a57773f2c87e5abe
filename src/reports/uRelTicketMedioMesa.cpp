#include "uRelTicketMedioMesa.h"

#include "Error.h"
#include "GraficoRelatorio.h"
#include "Mensagens.h"
#include "RelatoriosMesa.h"
#include "SomenteDigitos.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace quelvo {

QTabWidget *AbasResultado(TFrmRelPadraoNovo &janela, QVBoxLayout *corpo, GraficoRelatorio **grafico)
{
    auto *abas = new QTabWidget(&janela);
    abas->setObjectName(QStringLiteral("Abas"));
    corpo->removeWidget(janela.cxGrid1);
    abas->addTab(janela.cxGrid1, QStringLiteral("Resultado"));
    *grafico = new GraficoRelatorio(abas);
    abas->addTab(*grafico, QStringLiteral("Gráfico"));
    corpo->addWidget(abas, 1);
    return abas;
}

TfrmuRelTicketMedioMesa::TfrmuRelTicketMedioMesa(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelPadraoNovo(dm, codLoja, std::move(rsocial), parent)
{
    setObjectName(QStringLiteral("frmuRelTicketMedioMesa"));
    setWindowTitle(QStringLiteral("Relatório de Ticket Médio por Mesa"));
    resize(483, 441);
    ToolButton1->setEnabled(false);
    ToolButton6->setEnabled(false);
    ToolButton3->setVisible(false);
    Separador3->setVisible(false);
    TBExcel->setEnabled(false);
    TBExcel->setVisible(false);
    GroupBox4->setTitle(QStringLiteral(" Mesa: "));
    RGOrdem->hide();
    Abas = AbasResultado(*this, Corpo(), &Grafico);
}

void TfrmuRelTicketMedioMesa::Executa(Botao botao)
{
    if (botao == Botao::Visualizar) {
        // Of the rows of the last run; nothing before one.
        if (m_dados && !m_dados->vazia())
            Visualizar(RelatoriosMesa(DM(), RSOCIAL(), Agora()).RelatorioTicketMedio(), *m_dados);
        EscondeAguarde();
        return;
    }
    const auto recusa = [this](const QString &texto, QWidget *campo) {
        EscondeAguarde();
        campo->setFocus();
        MensagemErro(texto);
    };
    bool okIni = false, okFin = false;
    const qint64 ini = SomenteDigitos(EdInicial->text()).toLongLong(&okIni);
    if (!okIni)
        return recusa(QStringLiteral("O número da mesa não foi informado!"), EdInicial);
    const qint64 fin = SomenteDigitos(EdFinal->text()).toLongLong(&okFin);
    if (!okFin)
        return recusa(QStringLiteral("O número da mesa não foi informado!"), EdFinal);
    if (!edDataIni->date().isValid())
        return recusa(QStringLiteral("Data incial inválida!"), edDataIni);
    if (!edDataFin->date().isValid())
        return recusa(QStringLiteral("Data incial inválida!"), edDataFin);
    try {
        m_dados = RelatoriosMesa(DM(), RSOCIAL(), Agora()).TicketMedio(ini, fin, edDataIni->date(), edDataFin->date());
        MostraNaGrade(*m_dados);
        Grafico->Mostra(GraficoTicketPorDia(*m_dados));
    } catch (const Error &e) {
        m_dados.reset();
        MensagemErro(e.message());
    }
    EscondeAguarde();
}

} // namespace quelvo
