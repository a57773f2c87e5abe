#include "TecladoPadrao.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace quelvo;

namespace {

// A window of four boxes (the third disabled) that can refuse to close.
class Janela : public QWidget
{
public:
    Janela()
    {
        auto *l = new QVBoxLayout(this);
        for (const char *nome : {"ed1", "ed2", "edDesabilitado", "ed3"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QLatin1String(nome));
            l->addWidget(e);
        }
        edit("edDesabilitado")->setEnabled(false);
    }
    QLineEdit *edit(const char *nome) const { return findChild<QLineEdit *>(QLatin1String(nome)); }
    bool recusaFechar = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (recusaFechar)
            e->ignore();
        else
            e->accept();
    }
};

} // namespace

class TestTecladoPadrao : public QObject
{
    Q_OBJECT

private slots:
    void decimalSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("comma, pt_BR") << br << QStringLiteral("1,5") << QStringLiteral("1,5");
        QTest::newRow("point, pt_BR") << br << QStringLiteral("1.5") << QStringLiteral("1,5");
        QTest::newRow("comma, en_US") << us << QStringLiteral("1,5") << QStringLiteral("1.5");
        QTest::newRow("point, en_US") << us << QStringLiteral("1.5") << QStringLiteral("1.5");
    }
    void decimalSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        Janela w;
        TecladoPadrao::instalar(&w, locale);
        w.show();
        QTest::keyClicks(w.edit("ed1"), digitado);
        QCOMPARE(w.edit("ed1")->text(), esperado);
    }

    // a-z arrive upper-case; accented letters and the rest as typed.
    void letters()
    {
        Janela w;
        TecladoPadrao::instalar(&w);
        w.show();
        QLineEdit *e = w.edit("ed1");
        QTest::keyClicks(e, QStringLiteral("p"));
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_Atilde, QStringLiteral("ã"), Qt::NoModifier);
        QTest::keyClicks(e, QStringLiteral("o de queijo 1/2"));
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_Ccedilla, QStringLiteral("ç"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
        QCOMPARE(e->text(), QStringLiteral("PãO DE QUEIJO 1/2çA"));
    }

    void focusMoves_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("para");
        QTest::newRow("Enter: next") << int(Qt::Key_Return) << QStringLiteral("ed1") << QStringLiteral("ed2");
        QTest::newRow("keypad Enter: next") << int(Qt::Key_Enter) << QStringLiteral("ed1") << QStringLiteral("ed2");
        QTest::newRow("Enter skips the disabled box") << int(Qt::Key_Return) << QStringLiteral("ed2")
                                                      << QStringLiteral("ed3");
        QTest::newRow("Enter wraps") << int(Qt::Key_Return) << QStringLiteral("ed3") << QStringLiteral("ed1");
        QTest::newRow("Right: next") << int(Qt::Key_Right) << QStringLiteral("ed1") << QStringLiteral("ed2");
        QTest::newRow("Left: previous") << int(Qt::Key_Left) << QStringLiteral("ed3") << QStringLiteral("ed2");
    }
    void focusMoves()
    {
        QFETCH(int, tecla);
        QFETCH(QString, de);
        QFETCH(QString, para);
        Janela w;
        TecladoPadrao::instalar(&w);
        w.show();
        QLineEdit *origem = w.edit(qPrintable(de));
        origem->setFocus();
        origem->setText(QStringLiteral("12"));
        origem->setCursorPosition(1);
        bool enterChegou = false;
        connect(origem, &QLineEdit::returnPressed, this, [&] { enterChegou = true; });
        QTest::keyClick(origem, Qt::Key(tecla));
        QCOMPARE(w.focusWidget()->objectName(), para);
        QVERIFY(!enterChegou);
        QCOMPARE(origem->cursorPosition(), 1); // the box never saw the key
    }

    void escapeCloses()
    {
        Janela w;
        TecladoPadrao::instalar(&w);
        w.show();
        QTest::keyClick(w.edit("ed2"), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // A window that refuses to close keeps the focus one control back.
    void escapeRefused()
    {
        Janela w;
        w.recusaFechar = true;
        TecladoPadrao::instalar(&w);
        w.show();
        w.edit("ed3")->setFocus();
        QTest::keyClick(w.edit("ed3"), Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(w.focusWidget()->objectName(), QStringLiteral("ed2"));
    }

    // The window's own keys come before Enter and the letters.
    void windowKeysFirst()
    {
        Janela w;
        TecladoPadrao *t = TecladoPadrao::instalar(&w);
        QStringList vistas;
        t->definirAntes([&](QWidget *alvo, QKeyEvent *k) {
            vistas << alvo->objectName() + QLatin1Char(':') + k->text();
            return k->key() == Qt::Key_Return;
        });
        w.show();
        w.edit("ed1")->setFocus();
        QTest::keyClick(w.edit("ed1"), Qt::Key_Return);
        QCOMPARE(w.focusWidget()->objectName(), QStringLiteral("ed1"));
        QTest::keyClicks(w.edit("ed1"), QStringLiteral("a"));
        QCOMPARE(w.edit("ed1")->text(), QStringLiteral("A"));
        QCOMPARE(vistas, (QStringList{QStringLiteral("ed1:\r"), QStringLiteral("ed1:a")}));
    }

    // Another window, even one the window opened, keeps its keys.
    void otherWindowsUntouched()
    {
        Janela w;
        TecladoPadrao::instalar(&w);
        w.show();
        Janela dialogo;
        dialogo.setParent(&w, Qt::Dialog);
        dialogo.show();
        QTest::keyClicks(dialogo.edit("ed1"), QStringLiteral("a.b"));
        QCOMPARE(dialogo.edit("ed1")->text(), QStringLiteral("a.b"));
        QTest::keyClick(dialogo.edit("ed1"), Qt::Key_Escape);
        QVERIFY(w.isVisible());
        dialogo.setParent(nullptr);
    }
};

QTEST_MAIN(TestTecladoPadrao)
#include "tst_tecladopadrao.moc"
