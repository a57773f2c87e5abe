#pragma once

#include "LeitorBiometrico.h"
#include "StationSettings.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

namespace quelvo {

class TDMTULMA;

// The rules of the employee identification dialog (TFrmSenhaFun): an employee
// of the store, not on leave, identified by code, badge or fingerprint, with
// the password and one permission flag of the SENHA row checked as the caller
// asks. Every refusal is shown here (warning boxes); the dialog reads the
// outcome and moves the focus or closes.
class IdentificacaoFuncionario
{
public:
    enum class Resultado
    {
        Continua, // the dialog stays open
        Sim,      // identified and authorised ("Yes", 6)
        Nao,      // refused ("No", 7)
    };

    IdentificacaoFuncionario(TDMTULMA &dm, int codLoja, const TConfigGeral &config);

    // Set by the caller before the dialog is shown.
    bool SolicitaSenha = false; // the typed password must match
    bool checkPermissao = false;
    QString sNivel; // SENHA column that must hold "T" (CHK_...); empty = none

    // The identified employee; 0 while there is none.
    int Funcionario() const { return m_funcionario; }
    QString nome() const { return m_nome; }
    // After a fingerprint match: the employee's stored password (any store),
    // which the dialog shows masked in its password box.
    QString senhaArmazenada() const { return m_senhaArmazenada; }

    // Showing the dialog: a station set up for fingerprints whose reader is
    // missing works as one without them (typed code and password, no F8).
    // True when the reader is missing; the dialog then tells the person,
    // once per run (LeitorBiometrico::avisaAusente). Until this is asked the
    // reader counts as present.
    // Null: the reader of LeitorBiometrico::atual(), asked only when the
    // station uses fingerprints here.
    bool verificaLeitor(LeitorBiometrico *leitor = nullptr);
    bool semLeitor() const { return m_semLeitor; }

    // F8 can be used (status " [ F8 = Biometria ]").
    bool biometriaHabilitada() const;
    // The dialog starts on the fingerprint path with both boxes disabled.
    bool iniciaPelaBiometria() const;
    // More than 6 characters in the code box: a scanned badge.
    static bool eCracha(const QString &texto) { return texto.size() > 6; }

    // Entering the code box: whatever was identified is dropped.
    void limpa();
    // Leaving the code box. Continua with Funcionario() set: focus the
    // password box; Continua without: nothing was typed.
    Resultado saiCodigo(const QString &texto);
    // Enter in the password box. The password is compared whenever
    // SolicitaSenha is set; a wrong one ("Senha Inválida!") keeps the dialog open.
    Resultado confirmaSenha(const QString &senha);
    // F8: the fingerprint path. Throws quelvo::Error
    // "Erro ao identificar funcionário por biometria! " + the reason.
    Resultado biometria(LeitorBiometrico &leitor = LeitorBiometrico::atual());

    // The SENHA flag columns a caller may name, e.g. "CHK_SANGRIAS".
    static bool colunaPermissaoValida(const QString &coluna);

private:
    enum class Permissao
    {
        Autorizado,
        SemSenha,
        NaoAutorizado,
    };

    bool buscaFuncionario(const QVariant &codigo, const QString &cracha);
    void abreSenha();
    Permissao permissao() const;
    Resultado recusa(const QString &texto);

    TDMTULMA &m_dm;
    int m_codLoja;
    TConfigGeral m_config;
    bool m_semLeitor = false;
    int m_funcionario = 0;
    QString m_nome;
    QString m_senhaArmazenada;
    std::optional<QSqlRecord> m_senha; // the employee's SENHA row in the store
};

} // namespace quelvo
