#pragma once

#include "Schema.h"

#include <QLineEdit>

namespace quelvo {

// A box whose text goes to (or is compared with) a column takes no more
// characters than the column holds, so that no engine is handed a text it
// would cut or refuse. Unbounded and undeclared columns leave the box as it is.
inline void LimitaAoTamanho(QLineEdit *caixa, const QString &tabela, const QString &coluna)
{
    if (const int tamanho = schema::tamanho(tabela, coluna); tamanho > 0)
        caixa->setMaxLength(tamanho);
}

} // namespace quelvo
