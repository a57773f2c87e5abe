#pragma once

#include "StationSettings.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quelvo {

// The main menu as data: every entry with its object name, caption and
// parent, and the state the activation rules leave it in. Like the menu of a
// long-running window, a state changed by one activation stays until another
// rule changes it again.
class MenuPrincipal
{
public:
    struct Item
    {
        QString nome;    // object name of the action
        QString titulo;  // caption
        QString pai;     // object name of the sub-menu, empty at the top
        bool separador = false;
    };
    struct Estado
    {
        bool visivel = true;
        bool habilitado = true;
        QString titulo;
    };

    MenuPrincipal();

    static const QList<Item> &itens();

    // The activation rules with the station's settings. Answers whether an
    // order screen in comanda mode should open by itself (restricted station).
    bool aplicaAtivacao(const TConfigGeral &config);

    const Estado &estado(const QString &nome) const;

private:
    QHash<QString, Estado> m_estados;
};

// The installed version number: the four parts of the version written one
// after the other and read as one integer ("1.2.3.45" gives 12345).
int VersaoInstalada(const QString &versao);

} // namespace quelvo
