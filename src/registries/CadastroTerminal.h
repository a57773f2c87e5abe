#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace quelvo {

class TDMTULMA;

// One print list as the look-ups offer it.
struct ListaImpressao
{
    int codigo = 0;
    QString descricao;
};

// Rules of the station registry (CMD_TERMINAIS), without widgets.
class CadastroTerminal
{
public:
    // The record of one station: the columns the window maintains, the code
    // as the one bind.
    static QString selectRegistro();
    // Every print list, by code (the look-up of "Lista").
    static QList<ListaImpressao> listas(TDMTULMA &dm);

    // Whether a station with the code typed exists. Empty, "0" and texts that
    // are no number skip the look-up (nullopt); a failing look-up counts as
    // not found.
    static std::optional<int> codigoDigitado(const QString &texto);
    static bool existe(TDMTULMA &dm, int codigo);

    // The existing station to show when the code field is left: the code
    // typed when a station has it, unless it is the station being edited
    // (its own code, unchanged), which keeps the edit.
    // codigoEmEdicao: the stored code of the station being edited, empty
    // while inserting.
    static std::optional<int> estacaoParaMostrar(TDMTULMA &dm, const QString &texto, const QVariant &codigoEmEdicao);

    enum class Falha { Nenhuma, Descricao, Lista };
    // The checks of a save, insert or edit: description (trimmed) and list.
    static Falha valida(const QString &descricao, const QVariant &lista);
    static QString texto(Falha falha);

    static QString TextoSucesso() { return QStringLiteral("Operação realizada com sucesso!"); }
    static QString TextoLembreteCodigo()
    {
        return QStringLiteral("O código do terminal deverá ser o número final do IP.");
    }
};

} // namespace quelvo
