#include "BancoTeste.h"
#include "BarraRegistro.h"
#include "MensagensRoteiro.h"
#include "uDMTULMA.h"
#include "unObsCmd.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace quelvo;
using quelvo::test::acao;
using quelvo::test::aciona;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;

// The observation registry as a manager uses it, keyboard and toolbar.
class TestUObservacao : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;

    TDMTULMA &dm() { return m_banco->dm(); }
    QStringList observacoes()
    {
        ResultadoSql q = dm().ExecutaSQL_2(QStringLiteral("SELECT OBSERVACAO FROM CMD_OBS ORDER BY COD_OBS"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    int codigo(const QString &texto)
    {
        ResultadoSql q = dm().ExecutaSQL_2(QStringLiteral("SELECT COD_OBS FROM CMD_OBS WHERE OBSERVACAO = ?"), {texto});
        return q.next() ? q.value(0).toInt() : 0;
    }
    // Runs passo in the observation list the next action opens, then closes it.
    void naPesquisa(std::function<void(QWidget *, QTableView *)> passo)
    {
        quelvo::test::naJanelaModal(this, [passo](QWidget *p) {
            QCOMPARE(p->windowTitle(), QStringLiteral("Observação"));
            passo(p, p->findChild<QTableView *>(QStringLiteral("DBGrid1")));
        });
    }

private slots:
    void initTestCase() { m_banco = std::make_unique<BancoTeste>(); }
    void cleanupTestCase() { m_banco.reset(); }
    void init() { dm().ExecutaSQL(QStringLiteral("DELETE FROM CMD_OBS")); }

    void incluiAlteraExclui()
    {
        MensagensRoteiro caixas;
        TfrmCadObservacao frm(dm());
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Cadastro de Observação"));
        auto *texto = frm.findChild<QLineEdit *>(QStringLiteral("edDescricao"));
        QVERIFY(!frm.PanelCentral()->isEnabled());

        // Blanks only: refused, still inserting, nothing written.
        aciona(&frm, "TBNovo");
        QCOMPARE(QApplication::focusWidget(), texto);
        QTest::keyClicks(texto, QStringLiteral("   "));
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Observação inválida!")});
        QVERIFY(frm.Editando());
        QCOMPARE(observacoes(), QStringList());

        // Enter stays in the field; the text is kept in upper case.
        QTest::keyClick(texto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(texto, QStringLiteral("sem cebola"));
        QTest::keyClick(texto, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), texto);
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Inclusão efetuada com sucesso!"));
        QCOMPARE(observacoes(), QStringList{QStringLiteral("SEM CEBOLA")});
        QVERIFY(!frm.Editando());

        // An existing observation may be cleared.
        aciona(&frm, "TBAlterar");
        QTest::keyClick(texto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(texto, Qt::Key_Delete);
        aciona(&frm, "TBSalvar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Alteração efetuada com sucesso!"));
        QCOMPARE(observacoes().value(0), QString());

        aciona(&frm, "TBDeletar");
        QCOMPARE(caixas.textos().last(), QStringLiteral("Exclusão efetuada com sucesso!"));
        QCOMPARE(observacoes(), QStringList());
        QCOMPARE(texto->text(), QString());
    }

    // The search goes through the order screen's picker: the chosen code is
    // shown; leaving without a choice shows nothing. A quote in the text is
    // only text.
    void pesquisa()
    {
        dm().ExecutaSQL(QStringLiteral("INSERT INTO CMD_OBS (OBSERVACAO) VALUES ('BEM PASSADO'), ('SEM GELO'), "
                                       "('O''BRIEN; DELETE FROM CMD_OBS')"));
        MensagensRoteiro caixas;
        TfrmCadObservacao frm(dm());
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        auto *texto = frm.findChild<QLineEdit *>(QStringLiteral("edDescricao"));
        const int gelo = codigo(QStringLiteral("SEM GELO"));
        naPesquisa([gelo](QWidget *, QTableView *grade) {
            auto *m = grade->model();
            for (int i = 0; i < m->rowCount(); ++i)
                if (m->index(i, 0).data().toInt() == gelo)
                    grade->setCurrentIndex(m->index(i, 0));
            QTest::keyClick(grade, Qt::Key_Return);
        });
        aciona(&frm, "TBVisulizar");
        QCOMPARE(texto->text(), QStringLiteral("SEM GELO"));

        naPesquisa([](QWidget *p, QTableView *) { QTest::keyClick(p, Qt::Key_Escape); });
        aciona(&frm, "TBVisulizar");
        QCOMPARE(texto->text(), QString());
        QVERIFY(!frm.Editando());

        frm.CarregaObservacao(codigo(QStringLiteral("O'BRIEN; DELETE FROM CMD_OBS")));
        aciona(&frm, "TBDeletar");
        QCOMPARE(observacoes(), (QStringList{QStringLiteral("BEM PASSADO"), QStringLiteral("SEM GELO")}));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Exclusão efetuada com sucesso!")});
    }
};

QTEST_MAIN(TestUObservacao)
#include "tst_uobservacao.moc"
