#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace quelvo {

// The keys of the registry and search windows, seen before the focused
// control: Esc closes the window, Enter moves to the next control (while the
// window is enabled) and the left arrow to the previous one; each of the last
// two can be turned off. A window's own keys go in antes, which sees every
// key first and returns true for a key it consumed.
//
// Only the keys of the window's own controls: not those of the windows and
// pop-ups it opens.
class TecladoRegistro : public QObject
{
    Q_OBJECT
public:
    using Tratador = std::function<bool(QWidget *alvo, QKeyEvent *tecla)>;

    explicit TecladoRegistro(QWidget *janela);

    void definirAntes(Tratador antes) { m_antes = std::move(antes); }
    void definirEnterMoveFoco(bool sim) { m_enterMove = sim; }
    void definirEsquerdaVolta(bool sim) { m_esquerdaVolta = sim; }
    bool enterMoveFoco() const { return m_enterMove; }

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    QPointer<QWidget> m_janela;
    Tratador m_antes;
    bool m_enterMove = true;
    bool m_esquerdaVolta = true;
};

} // namespace quelvo
