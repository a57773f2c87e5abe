#pragma once

#include "Mensagens.h"

namespace quelvo {

// The program's boxes: QMessageBox with the icon of each kind.
class QtMensagens final : public Mensagens
{
public:
    bool mostrar(Tipo tipo, const QString &titulo, const QString &texto) override;
    std::optional<QString> entrada(const QString &titulo, const QString &texto, const QString &padrao) override;
};

} // namespace quelvo
