#pragma once

#include "unPadraoRest.h"

namespace quelvo {

// The REST module the program creates: the base as it is.
class TDMRest : public TRestPadrao
{
    Q_OBJECT

public:
    using TRestPadrao::TRestPadrao;
};

} // namespace quelvo
