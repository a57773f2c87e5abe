#pragma once

#include "LeitorBiometrico.h"
#include "StationSettings.h"

#include <QString>

namespace quelvo {

class TDMTULMA;

// The rules of the customer identification dialog (TFrmSenhaCli): confirms
// that the customer typed on the order screen is present, by the customer's
// password or fingerprint. The customer is fixed by the caller (codCli).
// Refusals are shown here; the dialog reads the outcome.
class IdentificacaoCliente
{
public:
    enum class Resultado
    {
        Continua, // the dialog stays open
        Sim,      // confirmed ("Yes", 6)
        Nao,      // refused ("No", 7)
    };

    IdentificacaoCliente(TDMTULMA &dm, const TConfigGeral &config);

    // Set by the caller before the dialog is shown.
    int codCli = 0;
    bool SolicitaSenha = false; // the typed password must match

    // The confirmed customer; 0 while there is none.
    int Cliente() const { return m_cliente; }
    QString sBarras() const { return m_barras; }
    // After a fingerprint match: the stored password, shown masked.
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
    // Both boxes disabled, the fingerprint path only.
    bool iniciaPelaBiometria() const;
    // The fingerprint path starts as soon as the dialog shows.
    bool biometriaAoMostrar() const;

    // Showing: loads codCli's badge and password. Nao, after the plain
    // message "Senha não cadastrada para este cliente!", when the customer
    // has no customer password.
    Resultado carrega();
    // Enter in the password box. The typed password is compared whenever
    // SolicitaSenha is set, fingerprint-first stations included; a wrong
    // one ("Senha Inválida!") keeps the dialog open.
    Resultado confirmaSenha(const QString &senha);
    // F8: the fingerprint path. A failed capture or another finger keeps the
    // dialog open. Throws quelvo::Error
    // "Erro ao identificar cliente por biometria! " + the reason.
    Resultado biometria(LeitorBiometrico &leitor = LeitorBiometrico::atual());

private:
    TDMTULMA &m_dm;
    TConfigGeral m_config;
    bool m_semLeitor = false;
    bool m_carregado = false;
    int m_cliente = 0;
    QString m_barras;
    QString m_senha;
    QString m_senhaArmazenada;
};

} // namespace quelvo
