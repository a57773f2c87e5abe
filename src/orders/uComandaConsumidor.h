#pragma once

#include "ConsumidorComanda.h"
#include "UFrmPadrao.h"

class QKeyEvent;
class QLineEdit;

namespace quelvo {

// "Consumidor Comanda": records which consumer (contact, phone, document)
// holds a comanda number (CMD_CONSUMIDOR). Always in a new link after it
// shows and after each link written with Enter; the search loads a link to
// edit or delete. The rules are ConsumidorComanda's.
class TfrmConsumidorComanda : public TFrmPadrao
{
    Q_OBJECT

public:
    TfrmConsumidorComanda(TDMTULMA &dm, int codLoja, QWidget *parent = nullptr);

    // True when the number typed may be linked (the warning shows otherwise).
    bool VerificaComandaUsada();

    void TBNovoClick() override;
    void TBSalvarClick() override;
    void TBCancelarClick() override;
    void TBDeletarClick() override;
    void TBVisulizarClick() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    bool teclas(QWidget *alvo, QKeyEvent *tecla);
    // Writes the insert or the edit; false when refused.
    bool grava();
    void mostraRegistro();
    ConsumidorComanda::Vinculo digitado() const;
    void abre(int id);

    ConsumidorComanda m_regras;
    ConsumidorComanda::Vinculo m_novo;
    bool m_mostrado = false;
    bool m_verificacaoPendente = false;
    QLineEdit *m_EditCodigo;
    QLineEdit *m_EditNome;
    QLineEdit *m_EditTelefone;
    QLineEdit *m_DBEdit1;
    QLineEdit *m_edData;
    QLineEdit *m_edHora;
};

} // namespace quelvo
