#include "BancoTeste.h"
#include "BarraRegistro.h"
#include "GrupoOpcoes.h"
#include "MensagensRoteiro.h"
#include "uCadTerminal.h"
#include "uClassificaLista.h"
#include "uDMTULMA.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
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

// The station and print list windows as a manager uses them.
class TestUCadastros : public QObject
{
    Q_OBJECT

    static QString linha(TDMTULMA &dm, const QString &sql, const QVariantList &binds = {})
    {
        ResultadoSql q = dm.ExecutaSQL_2(sql, binds);
        QStringList out;
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        return out.join(QLatin1Char('|'));
    }
    // Runs passo in the search window the next action opens, then closes it.
    void naPesquisa(std::function<void(QWidget *, QLineEdit *, QTableView *)> passo)
    {
        quelvo::test::naJanelaModal(this, [passo](QWidget *p) {
            passo(p, p->findChild<QLineEdit *>(QStringLiteral("EditPesquisa")),
                  p->findChild<QTableView *>(QStringLiteral("DBGrid")));
        });
    }

private slots:
    // A list's name takes no more than CMD_LISTA_IMPRESSAO.DESCRICAO holds.
    void descricaoNoTamanhoDaColuna()
    {
        BancoTeste banco;
        TDMTULMA &dm = banco.dm();
        MensagensRoteiro caixas;
        TfrmClassificaLista frm(dm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        aciona(&frm, "TBNovo");
        QTest::keyClicks(frm.findChild<QLineEdit *>(QStringLiteral("edDescricao")), QString(80, QLatin1Char('b')));
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Inclusão efetuada com sucesso!")});
        QCOMPARE(linha(dm, QStringLiteral("SELECT DESCRICAO FROM CMD_LISTA_IMPRESSAO")), QString(50, QLatin1Char('B')));
    }

    void estacoes()
    {
        BancoTeste banco;
        TDMTULMA &dm = banco.dm();
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO (DESCRICAO) VALUES ('SALAO')"));
        const QString lista = linha(dm, QStringLiteral("SELECT COD_LISTA FROM CMD_LISTA_IMPRESSAO"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_IMPRESSAO) VALUES (256, 'DESKTOP', ?)"),
                      {lista.toInt()});
        MensagensRoteiro caixas;

        TfrmCadTerminal frm(dm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Cadastrar Terminais"));
        auto *codigo = frm.findChild<QLineEdit *>(QStringLiteral("DBEdit1"));
        auto *descricao = frm.findChild<QLineEdit *>(QStringLiteral("edDescricao"));
        auto *listaCb = frm.findChild<QComboBox *>(QStringLiteral("DBLookupLista"));
        auto *painel = frm.findChild<QWidget *>(QStringLiteral("PanelCentral"));
        QVERIFY(!painel->isEnabled());
        QVERIFY(!acao(&frm, "TBSalvar")->isEnabled());

        // An existing code typed in a new station shows that station instead.
        aciona(&frm, "TBNovo");
        QVERIFY(painel->isEnabled());
        QCOMPARE(frm.focusWidget(), codigo);
        QTest::keyClicks(codigo, QStringLiteral("256"));
        QTest::keyClick(codigo, Qt::Key_Return);
        QVERIFY(!painel->isEnabled());
        QCOMPARE(descricao->text(), QStringLiteral("DESKTOP"));
        QVERIFY(acao(&frm, "TBNovo")->isEnabled() && !acao(&frm, "TBSalvar")->isEnabled());

        // A new station: description, then list, are checked in turn.
        aciona(&frm, "TBNovo");
        QVERIFY(codigo->text().isEmpty());
        QTest::keyClicks(codigo, QStringLiteral("30"));
        QTest::keyClick(codigo, Qt::Key_Return);
        QCOMPARE(frm.focusWidget(), descricao);
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Descrição inválida!")});
        QCOMPARE(caixas.caixas.first().titulo, QStringLiteral("Zelto"));
        QCOMPARE(caixas.caixas.first().tipo, Mensagens::Tipo::Informacao);
        QTest::keyClicks(descricao, QStringLiteral("balcao"));
        QCOMPARE(descricao->text(), QStringLiteral("BALCAO"));
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Lista inválida!"));
        QCOMPARE(frm.focusWidget(), listaCb);
        QTest::keyClick(listaCb, Qt::Key_Down);
        QCOMPARE(listaCb->currentText(), QStringLiteral("SALAO"));
        caixas.limpar();
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Operação realizada com sucesso!")});
        QCOMPARE(linha(dm, QStringLiteral("SELECT DESCRICAO, COD_IMPRESSAO, CHK_ATIVO, CHK_BALANCA, CHK_ENVIA_PCO_BAL, "
                                          "CHK_MESA, CHK_IMPRIME, CHK_VEND_INI_IT FROM CMD_TERMINAIS WHERE COD_TERM = 30")),
                 QStringLiteral("BALCAO|%1|F|F|F|F|F|F").arg(lista));

        // Editing: leaving the code field with the station's own code keeps the edit.
        aciona(&frm, "TBAlterar");
        codigo->setFocus();
        QTest::keyClick(codigo, Qt::Key_Return);
        QVERIFY(painel->isEnabled());
        // The attendant's options follow "Vendedor".
        auto *identifica = frm.findChild<GrupoOpcoes *>(QStringLiteral("rgIdentificaVendedor"));
        auto *senha = frm.findChild<GrupoOpcoes *>(QStringLiteral("rgSenhaVendedor"));
        QVERIFY(!identifica->isEnabled() && !senha->isEnabled());
        frm.findChild<QRadioButton *>(QStringLiteral("rgVendedor_T"))->click();
        QVERIFY(identifica->isEnabled() && senha->isEnabled());
        frm.findChild<QRadioButton *>(QStringLiteral("rgSenhaVendedor_T"))->click();
        frm.findChild<QRadioButton *>(QStringLiteral("rgVendedor_F"))->click();
        QVERIFY(!senha->isEnabled());
        caixas.limpar();
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Operação realizada com sucesso!")});
        QCOMPARE(linha(dm, QStringLiteral("SELECT CHK_VEND_INI_IT, CHK_SENHA_VEND FROM CMD_TERMINAIS WHERE COD_TERM = 30")),
                 QStringLiteral("F|T"));

        // The search: by description prefix in code order; nothing found says so.
        caixas.limpar();
        naPesquisa([&](QWidget *p, QLineEdit *edit, QTableView *grade) {
            QCOMPARE(p->windowTitle(), QStringLiteral("Pesquisa Terminal"));
            QCOMPARE(grade->model()->rowCount(), 2);
            QCOMPARE(grade->model()->index(0, 0).data().toString(), QStringLiteral("30"));
            QTest::keyClicks(edit, QStringLiteral("xy'"));
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Informação.!\rNenhum registro encontrado com [ XY' ]")});
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("de"));
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(grade->model()->rowCount(), 1);
            QTest::keyClick(edit, Qt::Key_Down);
            QTest::keyClick(grade, Qt::Key_Return);
        });
        aciona(&frm, "TBVisulizar");
        QCOMPARE(codigo->text(), QStringLiteral("256"));
        QCOMPARE(descricao->text(), QStringLiteral("DESKTOP"));

        // Delete: the station shown, at once.
        caixas.limpar();
        aciona(&frm, "TBDeletar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Exclusão efetuada com sucesso!")});
        QVERIFY(descricao->text().isEmpty());
        QCOMPARE(linha(dm, QStringLiteral("SELECT COD_TERM FROM CMD_TERMINAIS")), QStringLiteral("30"));
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
    }

    void listas()
    {
        BancoTeste banco;
        TDMTULMA &dm = banco.dm();
        MensagensRoteiro caixas;

        TfrmClassificaLista frm(dm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Cadastrar Lista"));
        auto *descricao = frm.findChild<QLineEdit *>(QStringLiteral("edDescricao"));

        aciona(&frm, "TBNovo");
        QTest::keyClicks(descricao, QStringLiteral("  "));
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Descrição inválida!")});
        descricao->clear();
        QTest::keyClicks(descricao, QStringLiteral("delivery"));
        QTest::keyClick(descricao, Qt::Key_Return); // Enter stays in the field
        QCOMPARE(frm.focusWidget(), descricao);
        caixas.limpar();
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Inclusão efetuada com sucesso!")});
        QCOMPARE(linha(dm, QStringLiteral("SELECT DESCRICAO FROM CMD_LISTA_IMPRESSAO")), QStringLiteral("DELIVERY"));

        // The list just saved is the stored row: edit and delete reach it.
        aciona(&frm, "TBAlterar");
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Nenhum registro alterado!"));
        aciona(&frm, "TBAlterar");
        // Clearing an existing list's name is accepted.
        QTest::keyClick(descricao, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(descricao, Qt::Key_Backspace);
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Alteração efetuada com sucesso!"));
        QCOMPARE(linha(dm, QStringLiteral("SELECT DESCRICAO FROM CMD_LISTA_IMPRESSAO")), QString());

        // The search lists the lists; leaving it without a choice shows nothing.
        naPesquisa([](QWidget *p, QLineEdit *, QTableView *grade) {
            QCOMPARE(p->windowTitle(), QStringLiteral("Pesquisa Lista"));
            QCOMPARE(grade->model()->rowCount(), 1);
        });
        aciona(&frm, "TBVisulizar");
        QVERIFY(!acao(&frm, "TBSalvar")->isEnabled());
        caixas.limpar();
        aciona(&frm, "TBDeletar");
        QVERIFY(caixas.caixas.isEmpty());
        QCOMPARE(linha(dm, QStringLiteral("SELECT COUNT(*) FROM CMD_LISTA_IMPRESSAO")), QStringLiteral("1"));

        naPesquisa([](QWidget *, QLineEdit *edit, QTableView *grade) {
            QTest::keyClick(edit, Qt::Key_Down);
            QTest::keyClick(grade, Qt::Key_Return);
        });
        aciona(&frm, "TBVisulizar");
        aciona(&frm, "TBDeletar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Exclusão efetuada com sucesso!")});
        QCOMPARE(linha(dm, QStringLiteral("SELECT COUNT(*) FROM CMD_LISTA_IMPRESSAO")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestUCadastros)
#include "tst_ucadastros.moc"
