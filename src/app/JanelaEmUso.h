#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace quelvo {

// The window the attendant is working in, which a second start of the
// program brings to the front: the modal dialog open now, else the
// top-level window of the program that was active last (an order screen is
// a window of its own), else the main window. Bringing the main window
// forward over them would hide the screen in use and its open dialog.
class JanelaEmUso : public QObject
{
    Q_OBJECT

public:
    // Follows the activation of the program's windows from now on.
    explicit JanelaEmUso(QWidget *principal, QObject *parent = nullptr);

    // The first of modal, ultimaAtiva, principal that is on screen
    // (shown, possibly minimised); principal when none is.
    static QWidget *escolhe(QWidget *modal, QWidget *ultimaAtiva, QWidget *principal);

    // The window for the application's modal dialog and the last active window.
    QWidget *janela() const;

    // Restores that window (and the windows it sits on) when minimised,
    // raises and activates it. Returns it.
    QWidget *trazParaFrente();

private:
    void janelaAtivada(QWindow *janela);

    QPointer<QWidget> m_principal;
    QPointer<QWidget> m_ultimaAtiva;
};

} // namespace quelvo
