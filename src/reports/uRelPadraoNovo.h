#pragma once

#include "uRelPadrao.h"

class QTableView;

namespace quelvo {

class ModeloLinhas;

// The report window with a period, a result grid, "Executar" and "Gerar
// Excel", and the wait panel "Aguarde...". Each report overrides Executa,
// which the three buttons call with the pressed one after showing the
// panel: validate, open the rows, hide the panel, then preview (Visualizar),
// show them in the grid (Executar) or export them (Excel).
class TFrmRelPadraoNovo : public TFrmRelPadrao
{
    Q_OBJECT
public:
    enum class Botao
    {
        Visualizar,
        Executar,
        Excel
    };

    TFrmRelPadraoNovo(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    QAction *TBExecutar = nullptr;
    QAction *TBExcel = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QDateEdit *edDataIni = nullptr;
    QDateEdit *edDataFin = nullptr;
    QTableView *cxGrid1 = nullptr;
    QLabel *pnAguarde = nullptr;

    // Exports the rows with ExportaExcel under the title when there is at
    // least one; an error comes back as "Erro ao gerar excel " + message.
    void GerarExcel(const TabelaDados *dados, const QString &Titulo);
    // Shows the rows in the grid, its columns as wide as their texts.
    void MostraNaGrade(const TabelaDados &dados);
    // Puts the rows, their labels and formatted texts into a grid's model.
    static void MostraNaGrade(const TabelaDados &dados, ModeloLinhas &modelo);
    // How a written spreadsheet is opened (the desktop's application by
    // default; tests set their own).
    static void DefinirAbridor(std::function<bool(const QString &)> abrir);
    // The button of "Executar" on the bar.
    QWidget *BotaoExecutar() const;

public slots:
    void ToolButton2Click() override;
    void TBExecutarClick();
    void TBExcelClick();

protected:
    virtual void Executa(Botao) {}
    bool EnterEm(QWidget *controle) override;
    void MostraAguarde();
    void EscondeAguarde();

private:
    ModeloLinhas *m_modelo;
};

} // namespace quelvo
