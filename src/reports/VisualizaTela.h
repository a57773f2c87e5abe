#pragma once

#include "RelatorioBandas.h"

namespace quelvo {

// The screen preview of a report: maximised, at 100 % zoom; from it the user
// prints on any of the station's printers or saves a PDF file.
void VisualizaNaTela(const RelatorioBandas &relatorio, const TabelaDados &dados);

} // namespace quelvo
