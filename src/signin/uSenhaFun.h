#pragma once

#include "IdentificacaoFuncionario.h"
#include "UFrmPadrao.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace quelvo {

// "Identifica Funcionário": identifies an employee by code and password, by
// badge or by fingerprint (F8), for the screens that need an authorised
// employee. The rules are IdentificacaoFuncionario's; callers usually go
// through IdentificaFuncionario (Identificacao.h).
//
//   TFrmSenhaFun frm(dm, codLoja, config);
//   frm.checkPermissao = true; frm.sNivel = "CHK_SANGRIAS";
//   frm.setSolicitaSenha(true); frm.setMudaCaption(" Senha de Funcionário");
//   if (frm.executa() == TFrmSenhaFun::Yes) use(frm.Funcionario());
class TFrmSenhaFun : public TFrmPadrao
{
    Q_OBJECT
    Q_PROPERTY(int Funcionario READ Funcionario)
    Q_PROPERTY(bool SolicitaSenha READ SolicitaSenha WRITE setSolicitaSenha)
    Q_PROPERTY(QString MudaCaption READ windowTitle WRITE setMudaCaption)

public:
    // The modal results.
    enum Resultado
    {
        Yes = 6,
        No = 7,
    };

    TFrmSenhaFun(TDMTULMA &dm, int codLoja, const TConfigGeral &config, QWidget *parent = nullptr);
    ~TFrmSenhaFun() override;

    bool checkPermissao = false;
    QString sNivel; // SENHA flag column that must hold "T"

    int Funcionario() const { return m_iFunc; }
    bool SolicitaSenha() const { return m_chekSenha; }
    void setSolicitaSenha(bool solicita) { m_chekSenha = solicita; }
    // Replaces the caption when the text is not empty.
    void setMudaCaption(const QString &caption);

    // Shows the dialog modally: Yes when identified and authorised, else No.
    int executa();

    void done(int resultado) override;
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    bool teclas(QWidget *alvo, class QKeyEvent *tecla);
    void sincroniza();
    void edCodigoEnter();
    void edCodigoExit();
    void edCodigoChange(const QString &texto);
    void edSenhaEnter();
    void Biometria();
    void Timer1Timer();

    IdentificacaoFuncionario m_regras;
    int m_iFunc = 0;
    bool m_chekSenha = false;
    bool m_ModResult = false;
    bool m_saindo = false;
    QLineEdit *m_edCodigo;
    QLineEdit *m_edSenha;
    QLabel *m_DBText1;
    QLabel *m_pnCod;
    QTimer *m_Timer1;
    QLabel *m_lbBiometria;
    bool m_capturando = false;
};

} // namespace quelvo
