#include "JanelaEmUso.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace quelvo {

namespace {

bool naTela(const QWidget *w)
{
    return w && w->isVisible();
}

void restaura(QWidget *w)
{
    if (w->isMinimized())
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
}

} // namespace

JanelaEmUso::JanelaEmUso(QWidget *principal, QObject *parent) : QObject(parent), m_principal(principal)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &JanelaEmUso::janelaAtivada);
}

QWidget *JanelaEmUso::escolhe(QWidget *modal, QWidget *ultimaAtiva, QWidget *principal)
{
    if (naTela(modal))
        return modal;
    if (naTela(ultimaAtiva))
        return ultimaAtiva;
    return principal;
}

QWidget *JanelaEmUso::janela() const
{
    return escolhe(QApplication::activeModalWidget(), m_ultimaAtiva, m_principal);
}

void JanelaEmUso::janelaAtivada(QWindow *janela)
{
    // Losing the focus to another program leaves no window here: the last
    // one stays the one in use.
    if (!janela)
        return;
    const QList<QWidget *> janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas) {
        if (w->windowHandle() != janela)
            continue;
        // Menus, lists of combo boxes and tips pass; they are not worked in.
        const Qt::WindowType tipo = w->windowType();
        if (tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::SplashScreen)
            m_ultimaAtiva = w;
        return;
    }
}

QWidget *JanelaEmUso::trazParaFrente()
{
    QWidget *w = janela();
    if (!w)
        return nullptr;
    // A dialog of a minimised order screen comes back with its screen.
    for (QWidget *p = w->parentWidget() ? w->parentWidget()->window() : nullptr; p;
         p = p->parentWidget() ? p->parentWidget()->window() : nullptr)
        restaura(p);
    restaura(w);
    if (!w->isVisible())
        w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace quelvo
