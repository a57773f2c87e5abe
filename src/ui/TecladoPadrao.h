#pragma once

#include <QKeyEvent>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quelvo {

// Either Enter key: the main keyboard's Return or the keypad's Enter.
inline bool TeclaEnter(const QKeyEvent *tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

// The keyboard of the program's windows, seen before the focused control:
//  - "," and "." type the station's decimal separator;
//  - the letters a-z arrive upper-case (accented letters as typed);
//  - Enter moves to the next control (when the window is enabled) and goes
//    no further;
//  - Esc closes the window; when the window stays open (it refused), the
//    focus moves to the previous control;
//  - Left and Right arrows move to the previous and next control.
//
// The window's own keys (a search box's Enter, a grid's arrows) go in
// antes(): it sees every key after Esc and the arrows and before the rest,
// and returns true for a key it consumed.
//
// One filter per window, owned by it; it watches the keys of the window's own
// controls, not those of the windows it opens.
class TecladoPadrao : public QObject
{
    Q_OBJECT
public:
    using Tratador = std::function<bool(QWidget *alvo, QKeyEvent *tecla)>;

    // Installs the rules on janela; locale gives the decimal separator.
    static TecladoPadrao *instalar(QWidget *janela, const QLocale &locale = QLocale());
    // The filter of janela, or null.
    static TecladoPadrao *de(QWidget *janela);

    void definirLocale(const QLocale &locale) { m_locale = locale; }
    const QLocale &locale() const { return m_locale; }
    void definirAntes(Tratador antes) { m_antes = std::move(antes); }

    // Focus moves within the window, in tab order, to the next or previous
    // enabled, visible control that takes the focus by Tab.
    static void proximoControle(QWidget *janela, bool paraFrente = true);

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    TecladoPadrao(QWidget *janela, const QLocale &locale);
    bool tratar(QWidget *alvo, QKeyEvent *tecla);
    bool reenviar(QWidget *alvo, QKeyEvent *tecla, int novaTecla, const QString &novoTexto);

    QPointer<QWidget> m_janela;
    QLocale m_locale;
    Tratador m_antes;
    bool m_reenviando = false;
};

} // namespace quelvo
