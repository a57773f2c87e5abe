// The demo station as an attendant uses it: the main window's menu opens the
// order screen, items go in by code and barcode, and Esc sends them to the
// kitchen and bar printers of the demo (files in the station folder).
#include "DemoShop.h"
#include "MachineToken.h"
#include "MensagensRoteiro.h"
#include "TempStation.h"
#include "uAtendimento.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"
#include "uPrincipalAtend.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

using namespace quelvo;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;

class TestDemoAtendimento : public QObject
{
    Q_OBJECT

    static void digita(QWidget *frm, const char *campo, const QString &texto)
    {
        auto *e = frm->findChild<QLineEdit *>(QLatin1String(campo));
        QVERIFY2(e, campo);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }

private slots:
    void comandaImpressaNaCozinhaENoBar()
    {
        TempStation station;
        const QDate hoje = QDate::currentDate();
        DemoShop(station.path(), hoje).layOut();
        TDMTULMA dm(ConnectionSettings::embedded(station.path()));
        dm.DataModuleCreate();
        TDMImpressao impressao({}, station.path());
        MensagensRoteiro caixas;
        TfrmQuelvo principal(&dm, station.path());
        QVERIFY(principal.FormCreate(machineToken(), hoje));
        principal.show();
        QVERIFY(QTest::qWaitForWindowActive(&principal));

        principal.acao(QStringLiteral("Quelvo1"))->trigger();
        TfrmAtendimento *frm = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<TfrmAtendimento *>(w))
                frm = a;
        QVERIFY(frm);

        ResultadoSql bar = dm.ExecutaSQL_2(QStringLiteral("SELECT CODIGO_BARRAS, DESCRICAO FROM PRODUTO "
                                                       "WHERE COD_DEPART = 2 ORDER BY COD_PROD"));
        QVERIFY(bar.next());
        const QString barras = bar.value(0).toString();
        const QString bebida = bar.value(1).toString();

        digita(frm, "EditComanda", QStringLiteral("15"));
        digita(frm, "edProduto", QStringLiteral("1"));
        digita(frm, "edQuant", QStringLiteral("2"));
        digita(frm, "edProduto", barras);
        if (frm->findChild<QLineEdit *>(QStringLiteral("edQuant"))->hasFocus())
            digita(frm, "edQuant", QStringLiteral("1"));
        QCOMPARE(caixas.textos(), QStringList());
        auto *produto = frm->findChild<QLineEdit *>(QStringLiteral("edProduto"));
        produto->setFocus();
        QTest::keyClick(produto, Qt::Key_Escape);
        QCOMPARE(caixas.textos(), QStringList());

        const QByteArray cozinha = station.read(QStringLiteral("impressoes/cozinha.prn"));
        const QByteArray copo = station.read(QStringLiteral("impressoes/bar.prn"));
        QVERIFY(cozinha.contains("Cartao..: 0015"));
        QVERIFY(cozinha.contains("0001-PF FRANGO GRELHADO"));
        QVERIFY(cozinha.contains("QTDE: 2"));
        QVERIFY(!cozinha.contains(bebida.toLatin1()));
        QVERIFY(copo.contains(bebida.toLatin1()));
        QVERIFY(copo.contains("Cartao..: 0015"));
        ResultadoSql itens = dm.ExecutaSQL_2(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN STS_IMP_ITENS = 'T' THEN 1 "
                                                         "ELSE 0 END) FROM CMD_ITEM WHERE NUM_COMANDA = 15"));
        QVERIFY(itens.next());
        QCOMPARE(itens.value(0).toInt(), 2);
        QCOMPARE(itens.value(1).toInt(), 2);

        // Back on the comanda with nothing new: nothing prints twice.
        digita(frm, "EditComanda", QStringLiteral("15"));
        produto->setFocus();
        QTest::keyClick(produto, Qt::Key_Escape);
        QCOMPARE(station.read(QStringLiteral("impressoes/cozinha.prn")), cozinha);
        QCOMPARE(station.read(QStringLiteral("impressoes/bar.prn")), copo);
        QCOMPARE(caixas.textos(), QStringList());
        delete frm;
    }
};

QTEST_MAIN(TestDemoAtendimento)
#include "tst_demo_atendimento.moc"
