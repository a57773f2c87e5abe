#pragma once

#include <QString>

namespace quelvo {

class TDMTULMA;
struct TConfigGeral;

// What a caller asks of the employee identification.
struct PedidoFuncionario
{
    QString caption;  // replaces "Identifica Funcionário" when not empty
    bool senha = false; // the password must be typed and match
    QString coluna;   // SENHA flag that must hold "T", e.g. "CHK_SANGRIAS"; empty = none
    bool operator==(const PedidoFuncionario &) const = default;
};

// The identification dialogs as the rest of the program calls them. The
// program uses the Qt dialog (TFrmSenhaFun); tests of other windows install
// a scripted one that answers without a person.
class Identificacao
{
public:
    virtual ~Identificacao() = default;
    // True ("Yes") when an employee was identified and authorised; the
    // employee's code goes to *funcionario.
    virtual bool funcionario(TDMTULMA &dm, int codLoja, const TConfigGeral &config,
                             const PedidoFuncionario &pedido, int *funcionario) = 0;
    // True ("Yes") when customer codCliEsperado was confirmed as present (by
    // the typed password, which must match, or by fingerprint); the
    // customer's code goes to *cliente.
    virtual bool cliente(TDMTULMA &dm, int codLoja, const TConfigGeral &config, int codCliEsperado,
                         int *cliente) = 0;

    // The installed one, or the Qt dialog.
    static Identificacao &atual();
    // Not owned; null puts the Qt dialog back.
    static void instalar(Identificacao *identificacao);
};

// The menu entries' sequence: identify with the given caption, password and
// permission column; true with *funcionario set when the employee may go on.
bool IdentificaFuncionario(TDMTULMA &dm, int codLoja, const TConfigGeral &config, const QString &caption,
                           bool senha, const QString &coluna, int *funcionario);

// The order screen's customer authorization: confirm that customer
// codCliEsperado is present (password always asked); true with *cliente set
// to that customer, else false with *cliente = 0.
bool IdentificaCliente(TDMTULMA &dm, int codLoja, const TConfigGeral &config, int codCliEsperado, int *cliente);

} // namespace quelvo
