#pragma once

#include "uPesquisa.h"

namespace quelvo {

class TfrmBloqueioCartela;

// "Consulta Comandas Bloqueadas": the store's blocked numbers by the digits
// typed as a prefix; the chosen one is loaded in the blocking window.
class TfrmPesquisaComandaBloq : public TFrmPesquisa
{
    Q_OBJECT
public:
    explicit TfrmPesquisaComandaBloq(TfrmBloqueioCartela &bloqueio);

protected:
    void showEvent(QShowEvent *e) override;
    void EditPesquisaEnter() override;
    void DBGrid1Escolha(int linha) override;

private:
    TfrmBloqueioCartela &m_bloqueio;
};

} // namespace quelvo
