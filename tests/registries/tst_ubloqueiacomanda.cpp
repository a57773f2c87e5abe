#include "MensagensRoteiro.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uBloqueiaComanda.h"
#include "uDMTULMA.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace quelvo;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

// The blocking window as the supervisor uses it: New, number, Save; the
// search; Delete.
class TestUBloqueiaComanda : public QObject
{
    Q_OBJECT

    static void aciona(QWidget *janela, const char *botao)
    {
        auto *a = janela->findChild<QAction *>(QLatin1String(botao) + QStringLiteral("Acao"));
        QVERIFY2(a && a->isEnabled(), botao);
        a->trigger();
    }
    static QStringList comandas(TDMTULMA &dm)
    {
        QStringList out;
        ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT NUM_COMANDA, BLOQUEADA FROM COMANDA ORDER BY 1"));
        while (q.next())
            out << QStringLiteral("%1=%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
        return out;
    }

private slots:
    void bloqueiaPesquisaEDesbloqueia()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        MensagensRoteiro caixas;

        TfrmBloqueioCartela frm(dm, 1);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Bloqueio de Comandas"));
        auto *edComanda = frm.findChild<QLineEdit *>(QStringLiteral("edComanda"));
        auto *grade = frm.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QVERIFY(!edComanda->isEnabled());

        aciona(&frm, "TBNovo");
        QVERIFY(edComanda->isEnabled());
        QTest::keyClicks(edComanda, QStringLiteral("12-1"));
        aciona(&frm, "TBSalvar");
        QVERIFY(caixas.caixas.isEmpty());
        QCOMPARE(edComanda->text(), QStringLiteral("12-1"));
        QCOMPARE(grade->model()->rowCount(), 1);
        QCOMPARE(grade->model()->index(0, 0).data().toString(), QStringLiteral("121"));
        QCOMPARE(comandas(dm), QStringList{QStringLiteral("121=T")});

        // The same number again: refused, the record stays in its insert.
        aciona(&frm, "TBNovo");
        QTest::keyClicks(edComanda, QStringLiteral("121"));
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Comanda já bloqueada")});
        QCOMPARE(caixas.caixas.first().tipo, Mensagens::Tipo::Erro);
        QVERIFY(edComanda->isEnabled());
        caixas.limpar();
        edComanda->clear();
        QTest::keyClicks(edComanda, QStringLiteral("7"));
        aciona(&frm, "TBSalvar");
        QCOMPARE(grade->model()->rowCount(), 2);

        // The search lists the store's blocks; choosing one loads it.
        QTimer::singleShot(0, this, [&] {
            const auto fecha = qScopeGuard([] {
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            });
            QWidget *pesquisa = QApplication::activeModalWidget();
            QVERIFY(pesquisa);
            QCOMPARE(pesquisa->windowTitle(), QStringLiteral("Consulta Comandas Bloqueadas"));
            auto *edit = pesquisa->findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
            auto *lista = pesquisa->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            QCOMPARE(lista->model()->rowCount(), 2);
            QTest::keyClicks(edit, QStringLiteral("12"));
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(lista->model()->rowCount(), 1);
            QTest::keyClick(edit, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_Return);
        });
        aciona(&frm, "TBVisulizar");
        QCOMPARE(edComanda->text(), QStringLiteral("121"));

        // New and Cancel, then Delete: the loaded block goes and its number is freed.
        aciona(&frm, "TBNovo");
        aciona(&frm, "TBCancelar");
        aciona(&frm, "TBDeletar");
        QVERIFY(caixas.caixas.isEmpty());
        QVERIFY(edComanda->text().isEmpty());
        QCOMPARE(grade->model()->rowCount(), 1);
        QCOMPARE(grade->model()->index(0, 0).data().toString(), QStringLiteral("7"));
        QCOMPARE(comandas(dm), (QStringList{QStringLiteral("7=T"), QStringLiteral("121=F")}));
        frm.close();
    }
};

QTEST_MAIN(TestUBloqueiaComanda)
#include "tst_ubloqueiacomanda.moc"
