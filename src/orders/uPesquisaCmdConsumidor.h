#pragma once

#include "uPesquisa.h"

class QRadioButton;

namespace quelvo {

// "Pesquisa Comanda ": the search of consumer links (CMD_CONSUMIDOR) by
// contact or document, every store. Shown modally; CodPesquisa is the ID of
// the link chosen, 0 when none.
class TfrmPesquisaCmdConsumidor : public TFrmPesquisa
{
    Q_OBJECT
    Q_PROPERTY(int CodPesquisa READ CodPesquisa)

public:
    explicit TfrmPesquisaCmdConsumidor(TDMTULMA &dm, int codLoja, QWidget *parent = nullptr);

    int CodPesquisa() const { return m_codPesquisa; }

    // Fills the grid from Tabela, the rows whose Campo contains EdPesquisa
    // (every row when it is empty); the "Nenhum registro encontrado" box
    // when a search finds nothing.
    void PesquisaLista(const QString &Tabela, const QString &Campo, const QString &EdPesquisa);

protected:
    void EditPesquisaEnter() override;
    void DBGrid1Escolha(int linha) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    bool teclas(QWidget *alvo, QKeyEvent *tecla);

    int m_codPesquisa = 0;
    QRadioButton *m_rbContato;
    QRadioButton *m_rbDocumento;
};

} // namespace quelvo
