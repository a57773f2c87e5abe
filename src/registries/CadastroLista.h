#pragma once

#include <QString>

namespace quelvo {

// Rules of the print lists (CMD_LISTA_IMPRESSAO), without widgets.
class CadastroLista
{
public:
    // The record of one list, the code as the one bind.
    static QString selectRegistro()
    {
        return QStringLiteral("SELECT * FROM CMD_LISTA_IMPRESSAO WHERE COD_LISTA = ?");
    }
    // A new list needs a description that is not blank; the text to show
    // when it is, empty when it is fine.
    static QString validaNova(const QString &descricao)
    {
        return descricao.trimmed().isEmpty() ? QStringLiteral("Descrição inválida!") : QString();
    }
};

} // namespace quelvo
