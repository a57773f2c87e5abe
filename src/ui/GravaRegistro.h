#pragma once

#include <QString>
#include <QVariant>

namespace quelvo {

class RegistroPadrao;
class TDMTULMA;

// The save sequence of the registry windows, without widgets: writes the
// insert or the edit of a record set and says what happened.
//
// When the table numbers its rows itself (identidade: its identity column),
// the insert asks the database for the number it gave and the record set is
// reopened on that row; its SELECT must then take the code as its one bind.
// So the row shown after an insert can be edited and deleted at once.
//
// Throws quelvo::Error when the database refuses; the record set then keeps
// its insert or edit with the values typed.
class GravaRegistro
{
public:
    enum class Resultado { Incluido, Alterado, NadaAlterado, NadaFeito };

    static Resultado gravar(TDMTULMA &dm, RegistroPadrao &registro, const QString &identidade = {});
};

} // namespace quelvo
