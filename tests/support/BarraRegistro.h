#pragma once

// The toolbar of a registry window, as a test presses its buttons.
#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace quelvo::test {

// The action behind a toolbar button ("TBNovo" -> "TBNovoAcao").
inline QAction *acao(QWidget *janela, const char *botao)
{
    return janela->findChild<QAction *>(QLatin1String(botao) + QStringLiteral("Acao"));
}

// Presses the button; it must be there and enabled.
inline void aciona(QWidget *janela, const char *botao)
{
    QAction *a = acao(janela, botao);
    QVERIFY2(a && a->isEnabled(), botao);
    a->trigger();
}

// Runs passo in the modal window (a search) that the next action opens,
// then closes it if passo left it open.
inline void naJanelaModal(QObject *contexto, std::function<void(QWidget *)> passo)
{
    QTimer::singleShot(0, contexto, [passo] {
        const auto fecha = qScopeGuard([] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        QWidget *p = QApplication::activeModalWidget();
        QVERIFY(p);
        passo(p);
    });
}

} // namespace quelvo::test
