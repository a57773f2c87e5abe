#pragma once

#include "uRelPadrao.h"

#include <optional>

namespace quelvo {

class TDMImpressao;

// "Relatório de Comandas Abertas": a range of comanda numbers, as a page
// report, a receipt list or receipt QR codes.
class TFrmRelComandasAbertas : public TFrmRelPadrao
{
    Q_OBJECT
public:
    TFrmRelComandasAbertas(TDMTULMA &dm, int codLoja, QString rsocial, TDMImpressao *impressao,
                           QWidget *parent = nullptr);

    QAction *ToolButton8 = nullptr; // "Imprimir"
    QAction *ToolButton9 = nullptr; // "QrCode"
    QString LblEmpresa;

    // Validates the range and reads the rows; nothing after the error box.
    std::optional<TabelaDados> Inicializa();

public slots:
    void ToolButton2Click() override;
    void ToolButton8Click();
    void ToolButton9Click();

protected:
    bool EnterEm(QWidget *controle) override;

private:
    enum class Saida
    {
        Pagina,
        Lista,
        QrCode
    };
    void executa(Saida saida);
    TDMImpressao *m_impressao;
};

} // namespace quelvo
