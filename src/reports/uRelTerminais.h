#pragma once

#include "Terminais.h"
#include "uRelPadrao.h"

#include <optional>

class QPushButton;
class QTabWidget;

namespace quelvo {

class GraficoRelatorio;
class PainelPesquisa;

// The station report: sellers, stations, period, form, order and state;
// a search panel fills the seller or station range from a name. The chart
// tab shows the amount and the lines per station of the last run.
class TFrmRelTerminais : public TFrmRelPadrao
{
    Q_OBJECT
public:
    TFrmRelTerminais(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    QAction *ToolButton7 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *edTermIni = nullptr;
    QLineEdit *edTermFin = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QDateEdit *edDataIni = nullptr;
    QDateEdit *edDataFin = nullptr;
    TRadioGroup *Listar = nullptr;
    TRadioGroup *Filtrar = nullptr;
    PainelPesquisa *pnPesquisa = nullptr;
    QTabWidget *Abas = nullptr;
    GraficoRelatorio *Grafico = nullptr;

    // The filter as the fields hold it; a code that is not an integer
    // throws quelvo::Error.
    Terminais::Filtro Filtro() const;
    // The rows of the last run.
    const std::optional<TabelaDados> &Resultado() const { return m_dados; }

public slots:
    void ToolButton2Click() override;
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    bool EnterEm(QWidget *controle) override;

private:
    bool m_pesquisaTerminais = false;
    std::optional<TabelaDados> m_dados;
};

} // namespace quelvo
