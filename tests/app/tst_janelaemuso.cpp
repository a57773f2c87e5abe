#include "JanelaEmUso.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QtTest>

using quelvo::JanelaEmUso;

// A second start of the program brings forward the window the attendant
// works in, not the main window over it: the main window and an order
// screen (a window of its own) with, sometimes, a modal dialog open on it.
class TestJanelaEmUso : public QObject
{
    Q_OBJECT

    static void ativa(QWidget *w)
    {
        w->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), w);
    }

private slots:
    void trazParaFrente_data()
    {
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<bool>("dialogo");
        QTest::addColumn<bool>("minimizado");
        QTest::addColumn<bool>("fechado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("main window in use") << "principal" << false << false << false << "principal";
        QTest::newRow("order screen in use") << "atendimento" << false << false << false << "atendimento";
        QTest::newRow("order screen minimised") << "atendimento" << false << true << false << "atendimento";
        QTest::newRow("dialog on the order screen") << "atendimento" << true << false << false << "dialogo";
        QTest::newRow("dialog, order screen minimised") << "atendimento" << true << true << false << "dialogo";
        QTest::newRow("order screen closed") << "atendimento" << false << false << true << "principal";
    }
    void trazParaFrente()
    {
        QFETCH(QString, ultima);
        QFETCH(bool, dialogo);
        QFETCH(bool, minimizado);
        QFETCH(bool, fechado);
        QFETCH(QString, esperado);

        QMainWindow principal;
        principal.setObjectName(QStringLiteral("principal"));
        JanelaEmUso emUso(&principal);
        principal.resize(400, 300);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QWidget atendimento; // top-level, as the order screen
        atendimento.setObjectName(QStringLiteral("atendimento"));
        atendimento.resize(300, 200);
        atendimento.show();
        QVERIFY(QTest::qWaitForWindowExposed(&atendimento));
        ativa(&atendimento);
        if (ultima == QLatin1String("principal"))
            ativa(&principal);
        QDialog caixa(&atendimento);
        caixa.setObjectName(QStringLiteral("dialogo"));
        if (dialogo) {
            caixa.open();
            QVERIFY(QTest::qWaitForWindowExposed(&caixa));
            QCOMPARE(QApplication::activeModalWidget(), &caixa);
        }
        if (minimizado) {
            atendimento.showMinimized();
            QTRY_VERIFY(atendimento.isMinimized());
        }
        if (fechado)
            atendimento.close();

        QWidget *frente = emUso.trazParaFrente();
        QVERIFY(frente);
        QCOMPARE(frente->objectName(), esperado);
        QVERIFY(frente->isVisible());
        QVERIFY(!frente->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), frente);
        // A dialog comes back with the screen it belongs to.
        if (!fechado)
            QVERIFY(!atendimento.isMinimized());
        if (esperado != QLatin1String("principal"))
            QVERIFY(!principal.isActiveWindow());
    }

    // Menus and tips that pass over a window do not take its place.
    void popupNaoConta()
    {
        QMainWindow principal;
        JanelaEmUso emUso(&principal);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        QWidget atendimento;
        atendimento.show();
        QVERIFY(QTest::qWaitForWindowExposed(&atendimento));
        ativa(&atendimento);
        QWidget menu(nullptr, Qt::Popup);
        menu.resize(50, 50);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.activateWindow();
        QTRY_COMPARE(QApplication::focusWindow(), menu.windowHandle());
        menu.close();
        QCOMPARE(emUso.janela(), &atendimento);
    }
};

QTEST_MAIN(TestJanelaEmUso)
#include "tst_janelaemuso.moc"
