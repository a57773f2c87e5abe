#pragma once

#include "RelKit.h"
#include "uRelPadraoNovo.h"

class QTableView;

namespace quelvo {

class ModeloLinhas;

// "Relatório de Kits": the open kits of a number range and a period, in an
// analytic grid (every item) or the synthetic grid (one line per kit), its
// page report or a spreadsheet. The search button picks one kit for both
// bounds.
class TFrmRelKit : public TFrmRelPadraoNovo
{
    Q_OBJECT
public:
    TFrmRelKit(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    QTableView *grdAnalitico = nullptr;

public slots:
    void ToolButton3Click();

protected:
    void Executa(Botao botao) override;

private:
    ModeloLinhas *m_analitico;
};

} // namespace quelvo
