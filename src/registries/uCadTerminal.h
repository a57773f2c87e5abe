#pragma once

#include "JanelaRegistro.h"

class QComboBox;
class QLineEdit;

namespace quelvo {

class GrupoOpcoes;

// "Cadastrar Terminais": the stations of the shop (CMD_TERMINAIS), their
// print list and options. The main window opens it modally:
//
//   TfrmCadTerminal::abrir(this, *dm);
class TfrmCadTerminal : public JanelaRegistro
{
    Q_OBJECT
public:
    explicit TfrmCadTerminal(TDMTULMA &dm, QWidget *parent = nullptr);

    // Creates the window, shows it modally and frees it.
    static void abrir(QWidget *pai, TDMTULMA &dm);

    // Shows the station of that code (nothing when there is none).
    void CarregaTerminal(int codigo);

public slots:
    void TBSalvarClick() override;
    void TBVisulizarClick() override;

protected:
    bool ValidaSalvar() override;
    void NovoPadrao() override;
    QString TextoGravado(GravaRegistro::Resultado r) const override;

    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void carregaListas();
    void RegistroExiste();
    void trataVendedor();

    QLineEdit *DBEdit1;
    QLineEdit *edDescricao;
    QComboBox *DBLookupLista;
    QLineEdit *edLinhas;
    QLineEdit *edColunas;
    QLineEdit *DBEdit2;
    GrupoOpcoes *rgAtivo;
    GrupoOpcoes *rgBalanca;
    GrupoOpcoes *rgEnviaPcoBal;
    GrupoOpcoes *rgMesa;
    GrupoOpcoes *rgImprime;
    GrupoOpcoes *rgVendedor;
    GrupoOpcoes *rgIdentificaVendedor;
    GrupoOpcoes *rgSenhaVendedor;
};

} // namespace quelvo
