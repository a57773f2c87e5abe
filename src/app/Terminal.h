#pragma once

#include <QString>

namespace quelvo {

class TDMTULMA;

// The station check at start: this machine's row in CMD_TERMINAIS, found by
// its machine token, or created.
struct SituacaoTerminal
{
    enum class Estado
    {
        Ativo,    // found; codTerm is its code
        Novo,     // just registered; the code counts from the next start
        Inativo,  // found with CHK_ATIVO 'F': the station must not run
        Ignorado, // no token, or the database failed: the check is skipped
    };
    Estado estado = Estado::Ignorado;
    int codTerm = 0;
};

// A new station gets the greater of 256 and the highest code + 1, taken in
// turns with every other station starting at the same moment.
SituacaoTerminal VerificaTerminal(TDMTULMA &dm, const QString &token);

inline const QString MensagemTerminalInativo = QStringLiteral("Esse terminal não está ativo para uso!");

} // namespace quelvo
