#pragma once

#include "PesquisaRegistros.h"

#include <QString>

#include <optional>

namespace quelvo {

class TDMTULMA;

// The rules of the item observation dialog (TfrmPesquisaObsCmd) and of the
// list of ready-made observations (TfrmPesqCmdObs, CMD_OBS).
class ObservacaoComanda
{
public:
    // Characters the dialog's box accepts when typed: what CMD_ITEM.OBS holds.
    static int TamanhoMaximo();

    // The ready-made text of COD_OBS codObs; empty when there is none.
    // Throws quelvo::Error.
    static QString textoObservacao(TDMTULMA &dm, int codObs);

    // The rows of tabela (every store, inactive ones included): all of them
    // when edPesquisa is empty, otherwise those whose campo begins with the
    // text (letter case ignored). tabela and campo come from code.
    // Throws quelvo::Error.
    static ResultadoPesquisa PesquisaLista(TDMTULMA &dm, const QString &tabela, const QString &campo,
                                           const QString &edPesquisa);

    // Enter in the box: the text unchanged when it holds more than blanks;
    // nothing otherwise (the dialog closes with an empty result).
    static std::optional<QString> textoAoConfirmar(const QString &texto);
};

} // namespace quelvo
