#pragma once

#include <QDialog>

class QAction;
class QLineEdit;

namespace quelvo {

class TDMTULMA;

// "Imprime Dav": the quote number and "Imprimir", which previews the quote's
// DAV page (ImprimeDav). The order screen runs the same print without
// showing the window.
class TfrmImprimeDav : public QDialog
{
    Q_OBJECT
public:
    TfrmImprimeDav(TDMTULMA &dm, int codLoja, bool clienteCompleto, QWidget *parent = nullptr);

    QLineEdit *edInicial = nullptr;
    QAction *TBNovo = nullptr; // "Imprimir"
    QAction *TBSair = nullptr;

    // The print operation; errors go to the standard error box.
    void TBNovoClick();

    // The menu entry: the window, modal.
    static void abrir(QWidget *pai, TDMTULMA &dm, int codLoja, bool clienteCompleto);
    // F8 on the order screen: the quote's print, without the window.
    static void imprimir(TDMTULMA &dm, int codLoja, bool clienteCompleto, qint64 numero);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *alvo, QEvent *e) override;

private:
    TDMTULMA &m_dm;
    int m_codLoja;
    bool m_clienteCompleto;
};

} // namespace quelvo
