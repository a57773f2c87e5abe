#pragma once

#include "ImpressoraPos.h"

#include <memory>

namespace quelvo::pos {

// A raw job through the system's print spooler: CUPS on Linux (the server of
// CUPS_SERVER or the local one, as every CUPS program), the Windows spooler
// on Windows. `nome` is the configured name (RAW:fila), `fila` the queue.
// Each job goes out as one document of type raw, untouched by filters.
std::unique_ptr<PortaPos> criarPortaSpooler(const QString &nome, const QString &fila);

} // namespace quelvo::pos
