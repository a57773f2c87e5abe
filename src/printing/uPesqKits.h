#pragma once

#include "uPesquisa.h"

#include <functional>

namespace quelvo {

// "Consulta Kits": the kits of the store (permanent and temporary) by the
// digits typed as the beginning of their number; the chosen number goes to
// `escolhe` and the window closes.
class TFrmPesqKits : public TFrmPesquisa
{
    Q_OBJECT
public:
    TFrmPesqKits(TDMTULMA &dm, int codLoja, std::function<void(int numero)> escolhe, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    void EditPesquisaEnter() override;
    void DBGrid1Escolha(int linha) override;

private:
    void lista(const QString &digitos);

    std::function<void(int)> m_escolhe;
};

} // namespace quelvo
