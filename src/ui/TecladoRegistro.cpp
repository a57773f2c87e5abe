#include "TecladoRegistro.h"

#include "TecladoPadrao.h"

#include <QApplication>
#include <QKeyEvent>

namespace quelvo {

TecladoRegistro::TecladoRegistro(QWidget *janela) : QObject(janela), m_janela(janela)
{
    setObjectName(QStringLiteral("TecladoRegistro"));
    // Keys go to the focused control first; only an application filter sees
    // them before it.
    qApp->installEventFilter(this);
}

bool TecladoRegistro::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress || !m_janela || !alvo->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(alvo);
    if (w != m_janela && !m_janela->isAncestorOf(w))
        return false;
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (m_antes && m_antes(w, tecla))
        return true;

    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return false;
    switch (tecla->key()) {
    case Qt::Key_Escape:
        m_janela->close();
        return true;
    case Qt::Key_Left:
        if (!m_esquerdaVolta || mods != Qt::NoModifier)
            return false;
        TecladoPadrao::proximoControle(m_janela, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_enterMove)
            return false;
        if (m_janela->isEnabled())
            TecladoPadrao::proximoControle(m_janela, true);
        return true;
    default:
        return false;
    }
}

} // namespace quelvo
