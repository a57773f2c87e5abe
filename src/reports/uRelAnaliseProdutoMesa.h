#pragma once

#include "TabelaDados.h"
#include "uRelPadraoNovo.h"

#include <optional>

namespace quelvo {

class PainelPesquisa;

// "Análise de Produto": one product and a period; per day how often it was
// ordered at tables, the quantity and the clients of those documents.
class TFrmRelAnaliseProdutoMesa : public TFrmRelPadraoNovo
{
    Q_OBJECT
public:
    TFrmRelAnaliseProdutoMesa(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    const std::optional<TabelaDados> &CdsRelPadrao() const { return m_dados; }

    QLineEdit *edProd = nullptr;
    QPushButton *edProdBotao = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    PainelPesquisa *pnPesquisaCliente = nullptr;

public slots:
    // Enter in edProd.
    void edProdKeyDown();
    void edProdButtonClick();

protected:
    void Executa(Botao botao) override;
    bool EnterEm(QWidget *controle) override;

private:
    void escolhe(const QString &codigo);

    std::optional<TabelaDados> m_dados;
};

} // namespace quelvo
