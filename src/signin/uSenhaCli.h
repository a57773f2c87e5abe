#pragma once

#include "IdentificacaoCliente.h"
#include "UFrmPadrao.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;

namespace quelvo {

// "Identifica CLIENTE": confirms that the customer typed on the order screen
// is present, by the customer's password or by fingerprint (F8). The
// customer is fixed by the caller; the rules are IdentificacaoCliente's.
// Callers usually go through IdentificaCliente (Identificacao.h).
//
//   TFrmSenhaCli frm(dm, codLoja, config);
//   frm.checkPermissao = false; frm.setSolicitaSenha(true); frm.codCli = 15;
//   if (frm.executa() == TFrmSenhaCli::Yes) use(frm.Cliente());
class TFrmSenhaCli : public TFrmPadrao
{
    Q_OBJECT
    Q_PROPERTY(int Cliente READ Cliente)
    Q_PROPERTY(bool SolicitaSenha READ SolicitaSenha WRITE setSolicitaSenha)

public:
    enum Resultado
    {
        Yes = 6,
        No = 7,
    };

    TFrmSenhaCli(TDMTULMA &dm, int codLoja, const TConfigGeral &config, QWidget *parent = nullptr);
    ~TFrmSenhaCli() override;

    int codCli = 0;              // the customer to confirm
    bool checkPermissao = false; // kept for the callers' sequence; customers have no permission flags
    QString sNivel;

    int Cliente() const { return m_iCli; }
    bool SolicitaSenha() const { return m_chekSenha; }
    void setSolicitaSenha(bool solicita) { m_chekSenha = solicita; }
    // The customer's badge barcode, loaded at show.
    QString sBarras() const { return m_regras.sBarras(); }

    // Shows the dialog modally: Yes when the customer was confirmed, else No.
    int executa();

    void done(int resultado) override;
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool teclas(QWidget *alvo, QKeyEvent *tecla);
    void carrega();
    void edSenhaEnter();
    void Biometria();
    void Timer1Timer();

    IdentificacaoCliente m_regras;
    int m_iCli = 0;
    bool m_chekSenha = false;
    QLineEdit *m_edCodigo;
    QLineEdit *m_edSenha;
    QTimer *m_Timer1;
    QLabel *m_lbBiometria;
    bool m_capturando = false;
};

} // namespace quelvo
