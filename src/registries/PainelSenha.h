#pragma once

#include <QString>

namespace quelvo {

class TDMTULMA;

// The main window's sign-in panel in front of the comanda blocking window:
// a supervisor types the code and password, and only an employee whose
// SENHA row has CHK_SANGRIAS "T" goes on.
class PainelSenha
{
public:
    explicit PainelSenha(TDMTULMA &dm);

    // The name shown beside the code box as it is typed; empty for an empty
    // box, a text that is not a code, or a code without employee.
    QString nome(const QString &codigoTexto) const;
    // The panel's OK: true when the blocking window may open. A refusal is
    // shown here: "Código de funcionário inválido!" for a code that is not a
    // number, "Senha Inválida" for an empty or wrong password or a code
    // without password, "Funcionário sem permissão" without CHK_SANGRIAS "T".
    bool confirma(const QString &codigoTexto, const QString &senha) const;
    // Both throw quelvo::Error when the database fails.

    // Longest password the panel's box takes.
    static constexpr int TamanhoSenha = 8;

private:
    TDMTULMA &m_dm;
};

} // namespace quelvo
