#pragma once

#include "TabelaDados.h"
#include "uRelPadraoNovo.h"

#include <optional>

class QTabWidget;

namespace quelvo {

class GraficoRelatorio;

// "Relatório de Ticket Médio por Mesa": a table range and a period; per day
// and table the clients, the amount and the amount per client, in the grid
// ("Executar"), on a page ("Visualizar", of the last run) and as a chart of
// the amount and the clients per day.
class TfrmuRelTicketMedioMesa : public TFrmRelPadraoNovo
{
    Q_OBJECT
public:
    TfrmuRelTicketMedioMesa(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    const std::optional<TabelaDados> &CdsRelPadrao() const { return m_dados; }
    QTabWidget *Abas = nullptr;
    GraficoRelatorio *Grafico = nullptr;

protected:
    void Executa(Botao botao) override;

private:
    std::optional<TabelaDados> m_dados;
};

// The result grid and a chart tab beside it.
QTabWidget *AbasResultado(TFrmRelPadraoNovo &janela, QVBoxLayout *corpo, GraficoRelatorio **grafico);

} // namespace quelvo
