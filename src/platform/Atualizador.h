#pragma once

#include <QString>

namespace quelvo {

// The updater's program file name in the station folder when no setting names
// another: "Renovex.exe" on Windows, "Renovex" elsewhere.
QString NomeAtualizadorPadrao();

// Starts `programa` on its own, without arguments, in the folder `pasta`; it
// outlives the station. False when it could not be started.
bool IniciaAtualizador(const QString &programa, const QString &pasta);

// Makes a downloaded program runnable (nothing to do on Windows).
bool TornaExecutavel(const QString &programa);

} // namespace quelvo
