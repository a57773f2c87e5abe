#include "TecladoPadrao.h"

#include <QApplication>
#include <QKeyEvent>

namespace quelvo {

TecladoPadrao::TecladoPadrao(QWidget *janela, const QLocale &locale) : QObject(janela), m_janela(janela), m_locale(locale)
{
    setObjectName(QStringLiteral("TecladoPadrao"));
    // Keys go to the focused control first; only an application filter sees
    // them before it.
    qApp->installEventFilter(this);
}

TecladoPadrao *TecladoPadrao::instalar(QWidget *janela, const QLocale &locale)
{
    Q_ASSERT(janela);
    if (TecladoPadrao *existente = de(janela)) {
        existente->definirLocale(locale);
        return existente;
    }
    return new TecladoPadrao(janela, locale);
}

TecladoPadrao *TecladoPadrao::de(QWidget *janela)
{
    return janela ? janela->findChild<TecladoPadrao *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TecladoPadrao::proximoControle(QWidget *janela, bool paraFrente)
{
    QWidget *inicio = janela->focusWidget();
    if (!inicio || !(inicio == janela || janela->isAncestorOf(inicio)))
        inicio = janela;
    QWidget *w = inicio;
    for (;;) {
        w = paraFrente ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == inicio)
            return;
        const bool daJanela = janela->isAncestorOf(w);
        // A field made of parts (a date edit and its text) is left whole.
        const bool parteDoInicio = inicio != janela && inicio->isAncestorOf(w);
        if (daJanela && !parteDoInicio && w->isVisibleTo(janela) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(paraFrente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool TecladoPadrao::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress || m_reenviando || !m_janela || !alvo->isWidgetType())
        return false;
    QWidget *w = static_cast<QWidget *>(alvo);
    if (w != m_janela && !m_janela->isAncestorOf(w))
        return false;
    return tratar(w, static_cast<QKeyEvent *>(evento));
}

bool TecladoPadrao::reenviar(QWidget *alvo, QKeyEvent *tecla, int novaTecla, const QString &novoTexto)
{
    QKeyEvent outra(QEvent::KeyPress, novaTecla, tecla->modifiers(), novoTexto, tecla->isAutoRepeat(),
                    ushort(tecla->count()));
    m_reenviando = true;
    QCoreApplication::sendEvent(alvo, &outra);
    m_reenviando = false;
    return true;
}

bool TecladoPadrao::tratar(QWidget *alvo, QKeyEvent *tecla)
{
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    const bool simples = mods == Qt::NoModifier || mods == Qt::ShiftModifier;
    QPointer<QWidget> janela = m_janela;

    switch (tecla->key()) {
    case Qt::Key_Escape:
        if (!simples)
            break;
        janela->close();
        if (janela && janela->isVisible())
            proximoControle(janela, false);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (mods != Qt::NoModifier && mods != Qt::KeypadModifier)
            break;
        proximoControle(janela, tecla->key() == Qt::Key_Right);
        return true;
    default:
        break;
    }

    if (m_antes && m_antes(alvo, tecla))
        return true;

    if (TeclaEnter(tecla) && simples) {
        if (janela->isEnabled())
            proximoControle(janela, true);
        return true;
    }

    const QString texto = tecla->text();
    if (texto.size() != 1 || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QChar c = texto.at(0);
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        const QString separador = m_locale.decimalPoint();
        if (separador == texto)
            return false;
        const int codigo = separador == QLatin1String(",") ? Qt::Key_Comma
                           : separador == QLatin1String(".") ? Qt::Key_Period
                                                             : tecla->key();
        return reenviar(alvo, tecla, codigo, separador);
    }
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return reenviar(alvo, tecla, tecla->key(), QString(c.toUpper()));
    return false;
}

} // namespace quelvo
