#pragma once

#include "JanelaRegistro.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QTableView;

namespace quelvo {

class ModeloLinhas;

// "Impressoras ": the printers of the shop (CMD_IMPRESSAO): a name for people
// and the installed printer or port that prints. The main window opens it
// modally after the employee's sign-in:
//
//   TfrmPortaImpressao::abrir(this, *dm, [](const QString &descricao, const QString &porta) { ... });
class TfrmPortaImpressao : public JanelaRegistro
{
    Q_OBJECT
public:
    using PaginaTeste = std::function<void(const QString &descricao, const QString &porta)>;

    explicit TfrmPortaImpressao(TDMTULMA &dm, QWidget *parent = nullptr);

    // Creates the window, shows it modally and frees it.
    static void abrir(QWidget *pai, TDMTULMA &dm, PaginaTeste paginaTeste = {});

    // "Página de teste": prints a test page on the printer shown; nothing
    // when unset.
    PaginaTeste ImprimePaginaTeste;

    // Shows the printer of that code (nothing for 0 or a code not found).
    void CarregaImpressora(int codigo);

public slots:
    void TBVisulizarClick() override;
    void TBPaginaTesteClick();

protected:
    bool ValidaSalvar() override;
    void NovoPadrao() override;
    void RegistroMudou() override;
    void showEvent(QShowEvent *e) override;

private:
    void carregaGrade();
    void carregaPortas();
    void trataPaginaTeste();

    QLineEdit *edDescricao;
    QComboBox *cbPorta;
    QTableView *DBGrid1;
    ModeloLinhas *m_grade;
    QAction *m_paginaTeste;
};

} // namespace quelvo
