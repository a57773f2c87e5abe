#pragma once

#include "TabelaDados.h"
#include "uRelPadraoNovo.h"

#include <optional>

namespace quelvo {

// "Relatório de Produtividade por Funcionário": a seller range and a
// period; the items registered and cancelled per seller, in the grid, on a
// page or in a spreadsheet.
class TfrmRelProdutFunc : public TFrmRelPadraoNovo
{
    Q_OBJECT
public:
    TfrmRelProdutFunc(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    // The rows of the last run (CdsRelPadrao), none before it.
    const std::optional<TabelaDados> &CdsRelPadrao() const { return m_dados; }

public slots:
    void ToolButton3Click();

protected:
    void Executa(Botao botao) override;

private:
    std::optional<TabelaDados> m_dados;
};

} // namespace quelvo
