#include "BancoTeste.h"
#include "BarraRegistro.h"
#include "ComboTree.h"
#include "MensagensRoteiro.h"
#include "uDMTULMA.h"
#include "uPortaImpressao.h"
#include "uVinculaImpressoraDptoSubDpto.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace quelvo;
using quelvo::test::acao;
using quelvo::test::aciona;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;

// The printer window and the department links as a manager uses them.
class TestUImpressoras : public QObject
{
    Q_OBJECT

    static QStringList linhas(TDMTULMA &dm, const QString &sql)
    {
        ResultadoSql q = dm.ExecutaSQL_2(sql);
        QStringList out;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            out << l.join(QLatin1Char('|'));
        }
        return out;
    }
    static void clicaLinha(QTableView *grade, int linha)
    {
        const QRect r = grade->visualRect(grade->model()->index(linha, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void apaga(QWidget *campo)
    {
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(campo, Qt::Key_Backspace);
    }

private slots:
    // The name and the port take no more than CMD_IMPRESSAO holds (50 and
    // 128): what is typed beyond is dropped, and the printer is saved with
    // what the boxes show.
    void textosNoTamanhoDasColunas()
    {
        BancoTeste banco;
        TDMTULMA &dm = banco.dm();
        MensagensRoteiro caixas;
        TfrmPortaImpressao frm(dm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        auto *nome = frm.findChild<QLineEdit *>(QStringLiteral("edDescricao"));
        auto *porta = frm.findChild<QComboBox *>(QStringLiteral("cbPorta"));
        aciona(&frm, "TBNovo");
        QTest::keyClicks(nome, QString(80, QLatin1Char('n')));
        apaga(porta->lineEdit());
        QTest::keyClicks(porta->lineEdit(), QString(200, QLatin1Char('p')));
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Inclusão efetuada com sucesso!")});
        QCOMPARE(linhas(dm, QStringLiteral("SELECT DESCRICAO, PORTA_IMPRESSAO FROM CMD_IMPRESSAO")),
                 QStringList{QString(50, QLatin1Char('N')) + QLatin1Char('|') + QString(128, QLatin1Char('p'))});
    }

    void impressoras()
    {
        BancoTeste banco;
        TDMTULMA &dm = banco.dm();
        MensagensRoteiro caixas;
        QStringList paginas;

        TfrmPortaImpressao frm(dm);
        frm.ImprimePaginaTeste = [&](const QString &d, const QString &p) { paginas << d + QLatin1Char('@') + p; };
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Impressoras "));
        auto *nome = frm.findChild<QLineEdit *>(QStringLiteral("edDescricao"));
        auto *porta = frm.findChild<QComboBox *>(QStringLiteral("cbPorta"));
        auto *grade = frm.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QVERIFY(porta->isEditable());
        QVERIFY(!acao(&frm, "TBPaginaTeste")->isEnabled());

        aciona(&frm, "TBNovo");
        QCOMPARE(frm.focusWidget(), nome);
        QTest::keyClicks(nome, QStringLiteral("  "));
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Descrição inválida!")});
        QVERIFY(acao(&frm, "TBSalvar")->isEnabled());
        apaga(nome);
        QTest::keyClicks(nome, QStringLiteral("bar"));
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(frm.focusWidget(), porta);
        apaga(porta->lineEdit());
        QTest::keyClicks(porta->lineEdit(), QStringLiteral("RAW:Bar"));
        caixas.limpar();
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Inclusão efetuada com sucesso!")});
        QCOMPARE(grade->model()->rowCount(), 1);
        QCOMPARE(grade->model()->index(0, 1).data().toString(), QStringLiteral("RAW:Bar"));

        aciona(&frm, "TBPaginaTeste");
        QCOMPARE(paginas, QStringList{QStringLiteral("BAR@RAW:Bar")});

        // Editing: no page, and the name may be cleared.
        aciona(&frm, "TBAlterar");
        QVERIFY(!acao(&frm, "TBPaginaTeste")->isEnabled());
        apaga(nome);
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Alteração efetuada com sucesso!"));

        aciona(&frm, "TBNovo");
        QTest::keyClicks(nome, QStringLiteral("cozinha"));
        QTest::keyClicks(porta->lineEdit(), QStringLiteral("/dev/ttyS0"));
        aciona(&frm, "TBSalvar");
        QCOMPARE(linhas(dm, QStringLiteral("SELECT DESCRICAO, PORTA_IMPRESSAO FROM CMD_IMPRESSAO ORDER BY COD_IMP")),
                 (QStringList{QStringLiteral("|RAW:Bar"), QStringLiteral("COZINHA|/dev/ttyS0")}));

        // A click on the grid shows that printer; the search finds by name.
        clicaLinha(grade, 0);
        QCOMPARE(porta->currentText(), QStringLiteral("RAW:Bar"));
        QTimer::singleShot(0, this, [] {
            const auto fecha = qScopeGuard([] {
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            });
            QWidget *p = QApplication::activeModalWidget();
            QVERIFY(p);
            QCOMPARE(p->windowTitle(), QStringLiteral("Impressoras"));
            auto *edit = p->findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
            QTest::keyClicks(edit, QStringLiteral("coz"));
            QCOMPARE(edit->text(), QStringLiteral("COZ"));
            QTest::keyClick(edit, Qt::Key_Return);
            auto *lista = p->findChild<QTableView *>(QStringLiteral("DBGrid"));
            QCOMPARE(lista->model()->rowCount(), 1);
            QTest::keyClick(edit, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_Return);
        });
        aciona(&frm, "TBVisulizar");
        QCOMPARE(nome->text(), QStringLiteral("COZINHA"));

        caixas.limpar();
        aciona(&frm, "TBDeletar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Exclusão efetuada com sucesso!")});
        QCOMPARE(grade->model()->rowCount(), 1);
        QVERIFY(nome->text().isEmpty());
        QVERIFY(!acao(&frm, "TBPaginaTeste")->isEnabled());
    }

    void vinculos()
    {
        BancoTeste banco;
        TDMTULMA &dm = banco.dm();
        dm.ExecutaSQL(QStringLiteral("INSERT INTO DEPARTAMENTO (COD_DEPART, COD_LOJA, DESCRICAO) VALUES (3, 1, 'BEBIDAS')"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO DEPARTAMENTO (COD_DEPART, COD_LOJA, DESCRICAO) VALUES (7, 1, 'PADARIA')"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO SUB_DEPARTAMENTO (COD_DEPART, COD_SUBDEPART, DSC_SUBDEPART) "
                                     "VALUES (3, 5, 'CERVEJAS')"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO (DESCRICAO) VALUES ('SALAO')"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_IMPRESSAO (DESCRICAO, PORTA_IMPRESSAO) VALUES ('BAR', 'RAW:BAR')"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO_ITEM (COD_LISTA, COD_DEPART, COD_SUBDEPART, COD_IMP) "
                                     "SELECT COD_LISTA, 7, 0, 1 FROM CMD_LISTA_IMPRESSAO"));
        MensagensRoteiro caixas;

        TfrmVinculaImpressoraDptoSubDpto frm(dm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Vincular Impressoras com Departamento"));
        QVERIFY(!acao(&frm, "TBVisulizar")->isVisible());
        auto *arvore = frm.findChild<TComboTree *>(QStringLiteral("ComboTree1"));
        auto *cobertura = frm.findChild<QLabel *>(QStringLiteral("pnCombotree"));
        auto *lista = frm.findChild<QComboBox *>(QStringLiteral("DBLookupLista"));
        auto *impressora = frm.findChild<QComboBox *>(QStringLiteral("DBLookupImpressora"));
        auto *grade = frm.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QVERIFY(cobertura->isVisible() && !arvore->isVisible());
        QCOMPARE(grade->model()->rowCount(), 1);

        clicaLinha(grade, 0);
        QCOMPARE(cobertura->text(), QStringLiteral("PADARIA"));

        // New: each missing choice in turn, the tree by keyboard.
        aciona(&frm, "TBNovo");
        QVERIFY(arvore->isVisible() && !cobertura->isVisible() && !grade->isEnabled());
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Lista inválida!")});
        QTest::keyClick(lista, Qt::Key_Down);
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Departamento inválido!"));
        QCOMPARE(frm.focusWidget(), arvore->edit());
        QTest::keyClick(arvore->edit(), Qt::Key_Down);
        QVERIFY(arvore->aberta());
        QTest::keyClicks(arvore->arvore(), QStringLiteral("dar"));
        QCOMPARE(arvore->arvore()->currentItem()->text(0), QStringLiteral("PADARIA"));
        QTest::keyClicks(arvore->arvore(), QStringLiteral("bi"));
        QCOMPARE(arvore->arvore()->currentItem()->text(0), QStringLiteral("BEBIDAS"));
        QTest::keyClick(arvore->arvore(), Qt::Key_Right);
        QTest::keyClick(arvore->arvore(), Qt::Key_Down);
        QTest::keyClick(arvore->arvore(), Qt::Key_Return);
        QVERIFY(!arvore->aberta());
        QCOMPARE(arvore->texto(), QStringLiteral("BEBIDAS / CERVEJAS"));
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Impressora inválida!"));
        QTest::keyClick(impressora, Qt::Key_Down);
        caixas.limpar();
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Inclusão efetuada com sucesso!")});
        QVERIFY(cobertura->isVisible() && grade->isEnabled());
        QCOMPARE(cobertura->text(), QStringLiteral("BEBIDAS / CERVEJAS"));
        QCOMPARE(grade->model()->rowCount(), 2);
        const QString itens = QStringLiteral("SELECT COD_DEPART, COD_SUBDEPART, COD_IMP FROM CMD_LISTA_IMPRESSAO_ITEM "
                                             "ORDER BY COD_DEPART");
        QCOMPARE(linhas(dm, itens), (QStringList{QStringLiteral("3|5|1"), QStringLiteral("7|0|1")}));

        // The same link again is refused; Cancel gives the grid back.
        aciona(&frm, "TBNovo");
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(impressora, Qt::Key_Down);
        QTest::keyClick(arvore->edit(), Qt::Key_Down);
        QTest::keyClicks(arvore->arvore(), QStringLiteral("beb"));
        QTest::keyClick(arvore->arvore(), Qt::Key_Right);
        QTest::keyClick(arvore->arvore(), Qt::Key_Down);
        QTest::keyClick(arvore->arvore(), Qt::Key_Return);
        caixas.limpar();
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Registro já cadastrado!")});
        aciona(&frm, "TBCancelar");
        QVERIFY(cobertura->isVisible() && grade->isEnabled());

        // The link shown saved unchanged: nothing altered.
        clicaLinha(grade, 1);
        const QString mostrado = cobertura->text();
        aciona(&frm, "TBAlterar");
        caixas.limpar();
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Nenhum registro alterado!")});

        // Delete removes the link shown and no other.
        aciona(&frm, "TBDeletar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Exclusão efetuada com sucesso!"));
        QCOMPARE(grade->model()->rowCount(), 1);
        QCOMPARE(linhas(dm, itens).size(), 1);
        QVERIFY(cobertura->text().isEmpty());
        QVERIFY(!mostrado.isEmpty());
    }
};

QTEST_MAIN(TestUImpressoras)
#include "tst_uimpressoras.moc"
