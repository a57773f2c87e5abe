#pragma once

// The toolbar of a registry window, as a test presses its buttons.
#include <QAction>
#include <QWidget>
#include <QtTest>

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

} // namespace quelvo::test
