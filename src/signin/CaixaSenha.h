#pragma once

#include <QKeyEvent>
#include <QLineEdit>

namespace quelvo {

// A password is typed as it is: the window's keyboard rules (upper-casing,
// the decimal separator) do not apply to it. True when the key went into
// the box.
inline bool DigitaSenha(QLineEdit *senha, const QKeyEvent *tecla)
{
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    const QString texto = tecla->text();
    if (texto.size() != 1 || !texto.at(0).isPrint() || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    senha->insert(texto);
    return true;
}

} // namespace quelvo
