#include "IdentificacaoRoteiro.h"
#include "MensagensRoteiro.h"
#include "MenuPrincipal.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"
#include "uPrincipalAtend.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMdiArea>
#include <QSqlQuery>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace quelvo;
using quelvo::test::IdentificacaoRoteiro;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

class TestPrincipal : public QObject
{
    Q_OBJECT

    // The next modal window that opens is noted and closed.
    QString m_janelaAberta;
    QPointer<QTimer> m_espera;
    void fechaJanelaModal()
    {
        m_janelaAberta.clear();
        m_espera = new QTimer(this);
        connect(m_espera, &QTimer::timeout, this, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                m_janelaAberta = w->windowTitle();
                w->close();
                m_espera->deleteLater();
            }
        });
        m_espera->start(10);
    }

private slots:
    void cleanup() { delete m_espera; }

    void janelaEMenu()
    {
        TempStation station;
        station.write(QStringLiteral("Atendimento.ini"),
                      "[ATENDIMENTO]\r\nHabilitaOrcamento=SIM\r\nCondominio=sim\r\n[KIT]\r\nHabilitaKitProd=S\r\n");
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("UPDATE LOJA SET uf = 'SP', RAZAO_SOCIAL = 'PADARIA X' WHERE COD_LOJA = 1"));
        MensagensRoteiro caixas;

        TfrmQuelvo frm(&dm, station.path());
        QVERIFY(frm.FormCreate(QStringLiteral("TOKEN-TESTE"), QDate(2026, 12, 12)));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));

        QCOMPARE(frm.windowTitle(), QStringLiteral("Quelvo"));
        QCOMPARE(frm.areaMdi()->size(), QSize(860, 542));
        QCOMPARE(frm.findChild<QLabel *>(QStringLiteral("lbVersao"))->text(),
                 QString::number(VersaoInstalada(QStringLiteral(QUELVO_VERSION))));
        for (const MenuPrincipal::Item &i : MenuPrincipal::itens())
            QVERIFY2(frm.findChild<QAction *>(i.nome), qPrintable(i.nome));
        QCOMPARE(frm.acao(QStringLiteral("ProdutividadePorFuncionrio1"))->text(), QStringLiteral("Produtividade Por Funcionário"));
        QCOMPARE(frm.acao(QStringLiteral("Oramento11"))->text(), QStringLiteral("Lançamento"));
        QVERIFY(frm.acao(QStringLiteral("Oramento11"))->isVisible());
        QVERIFY(!frm.acao(QStringLiteral("Quelvo1"))->isEnabled());
        QVERIFY(!frm.acao(QStringLiteral("kitdeProdutos1"))->isVisible());
        QVERIFY(frm.acao(QStringLiteral("RelatriodoCondomnio1"))->isVisible());
        QCOMPARE(frm.CODLOJA, 1);
        QCOMPARE(frm.CODFUNC, 1000);
        QCOMPARE(frm.Estado, QStringLiteral("SP"));
        QCOMPARE(frm.RSOCIAL, QStringLiteral("PADARIA X"));
        QCOMPARE(frm.COD_TERM, 0); // registered now, counted from the next start
        QVERIFY(caixas.caixas.isEmpty());
        // The settings are read again at the next activation.
        QVERIFY(QFile::exists(station.file(QStringLiteral("Atendimento.ini"))));

        QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        QVERIFY(QApplication::sendEvent(&frm, &f10));
        QVERIFY(f10.isAccepted());
    }

    // Menu entries behind an employee with the right permission.
    void menusQuePedemFuncionario_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("janela"); // empty: not in this version yet
        QTest::newRow("printers") << QStringLiteral("Impressoras1") << QStringLiteral("CHK_SANGRIAS")
                                  << QStringLiteral("Impressoras ");
        QTest::newRow("productivity") << QStringLiteral("ProdutividadePorFuncionrio1") << QString()
                                      << QStringLiteral("Relatório de Produtividade por Funcionário");
    }
    void menusQuePedemFuncionario()
    {
        QFETCH(QString, acao);
        QFETCH(QString, coluna);
        QFETCH(QString, janela);
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        MensagensRoteiro caixas;
        IdentificacaoRoteiro identificacao;
        TfrmQuelvo frm(&dm, station.path());
        frm.FormCreate(QStringLiteral("TOKEN-TESTE"), QDate(2026, 12, 12));
        frm.acao(acao)->trigger();
        identificacao.responde(true, 4);
        fechaJanelaModal();
        frm.acao(acao)->trigger();
        QCOMPARE(identificacao.pedidos.size(), 2);
        QCOMPARE(identificacao.pedidos.at(0).caption, QStringLiteral(" Senha de Funcionário"));
        QVERIFY(identificacao.pedidos.at(0).senha);
        QCOMPARE(identificacao.pedidos.at(0).coluna, coluna);
        // Refused: nothing opens; identified: the window behind it.
        QCOMPARE(m_janelaAberta, janela);
        QCOMPARE(caixas.caixas.size(), janela.isEmpty() ? 1 : 0);
    }

    // Registry entries open their windows at once.
    void menusDeCadastro_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("janela");
        QTest::newRow("lists") << QStringLiteral("ListadeImpresso1") << QStringLiteral("Cadastrar Lista");
        QTest::newRow("links") << QStringLiteral("MontarListadeImpresso1")
                               << QStringLiteral("Vincular Impressoras com Departamento");
        QTest::newRow("stations") << QStringLiteral("erminais1") << QStringLiteral("Cadastrar Terminais");
    }
    void menusDeCadastro()
    {
        QFETCH(QString, acao);
        QFETCH(QString, janela);
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        MensagensRoteiro caixas;
        TfrmQuelvo frm(&dm, station.path());
        frm.FormCreate(QStringLiteral("TOKEN-TESTE"), QDate(2026, 12, 12));
        fechaJanelaModal();
        frm.acao(acao)->trigger();
        QCOMPARE(m_janelaAberta, janela);
        QCOMPARE(caixas.textos(), QStringList());
    }

    // A name wider than its box shows its start, the whole name as the tip.
    void painelMostraOInicioDoNome()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        const QString nomeLongo = QStringLiteral("MARIA APARECIDA DOS SANTOS FERREIRA DE ALBUQUERQUE");
        dm.ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES (4, 1, ?)"), {nomeLongo});
        MensagensRoteiro caixas;
        TfrmQuelvo frm(&dm, station.path());
        frm.FormCreate(QStringLiteral("TOKEN-TESTE"), QDate(2026, 12, 12));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        frm.acao(QStringLiteral("BloqueioComanda1"))->trigger();
        auto *nome = frm.findChild<QLineEdit *>(QStringLiteral("edtNome"));
        QTest::keyClicks(frm.findChild<QLineEdit *>(QStringLiteral("edtCod")), QStringLiteral("4"));
        QCOMPARE(nome->text(), nomeLongo);
        QVERIFY(nome->fontMetrics().horizontalAdvance(nomeLongo) > nome->width());
        QCOMPARE(nome->cursorPosition(), 0);
        QCOMPARE(nome->toolTip(), nomeLongo);
        QVERIFY(nome->width() >= nome->fontMetrics().horizontalAdvance(QStringLiteral("ANA PAULA SOUZA DE OLIVEIRA")));
        QCOMPARE(caixas.textos(), QStringList());
    }

    void painelDeBloqueio()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES (3, 1, 'CARLA'), (2, 1, 'BRUNO')"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA, CHK_SANGRIAS) VALUES "
                                     "(3, 'F', 1, 'Ab12', 'T'), (2, 'F', 1, '2222', 'F')"));
        MensagensRoteiro caixas;
        TfrmQuelvo frm(&dm, station.path());
        frm.FormCreate(QStringLiteral("TOKEN-TESTE"), QDate(2026, 12, 12));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        auto *painel = frm.findChild<QWidget *>(QStringLiteral("pnSenha"));
        auto *cod = frm.findChild<QLineEdit *>(QStringLiteral("edtCod"));
        auto *nome = frm.findChild<QLineEdit *>(QStringLiteral("edtNome"));
        auto *senha = frm.findChild<QLineEdit *>(QStringLiteral("edtSenha"));
        auto *ok = frm.findChild<QPushButton *>(QStringLiteral("btOk"));

        frm.acao(QStringLiteral("BloqueioComanda1"))->trigger();
        QVERIFY(painel->isVisible());
        QTest::keyClicks(cod, QStringLiteral("2"));
        QCOMPARE(nome->text(), QStringLiteral("BRUNO"));
        QTest::keyClicks(senha, QStringLiteral("2222"));
        ok->click();
        QTest::keyClick(cod, Qt::Key_Backspace);
        QTest::keyClicks(cod, QStringLiteral("3"));
        QCOMPARE(nome->text(), QStringLiteral("CARLA"));
        senha->clear();
        QTest::keyClicks(senha, QStringLiteral("ab12"));
        ok->click();
        QCOMPARE(caixas.textos(), (QStringList{QStringLiteral("Funcionário sem permissão"), QStringLiteral("Senha Inválida")}));
        QVERIFY(frm.areaMdi()->subWindowList().isEmpty());

        senha->clear();
        QTest::keyClicks(senha, QStringLiteral("Ab12"));
        QTest::keyClick(senha, Qt::Key_Return);
        QVERIFY(!painel->isVisible());
        QVERIFY(cod->text().isEmpty() && senha->text().isEmpty());
        QCOMPARE(frm.areaMdi()->subWindowList().size(), 1);
        QCOMPARE(frm.areaMdi()->subWindowList().constFirst()->widget()->windowTitle(), QStringLiteral("Bloqueio de Comandas"));
    }

    // "Quelvo" opens an order screen each time; a restricted station opens one by itself.
    void telasDeAtendimento()
    {
        TempStation station;
        station.write(QStringLiteral("Atendimento.ini"), "[ATENDIMENTO]\r\nAbreAtendimentoInicializacao=SIM\r\n");
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        MensagensRoteiro caixas;
        TfrmQuelvo frm(&dm, station.path());
        frm.FormCreate(QStringLiteral("TOKEN-TESTE"), QDate(2026, 12, 12));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        const auto telas = [] {
            int n = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                n += w->objectName() == QLatin1String("frmAtendimento") && w->isVisible();
            return n;
        };
        QTRY_COMPARE(telas(), 1);
        frm.activateWindow();
        QTest::qWait(50);
        QCOMPARE(telas(), 1); // once, not at every activation
        frm.acao(QStringLiteral("Quelvo1"))->trigger();
        QTRY_COMPARE(telas(), 2);
        QVERIFY2(caixas.caixas.isEmpty(), qPrintable(caixas.textos().join(QLatin1Char('|'))));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmAtendimento"))
                w->close();
    }

    void terminalInativo()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, TOKEN, CHK_ATIVO) VALUES (300, 'TOKEN-TESTE', 'F')"));
        MensagensRoteiro caixas;
        TfrmQuelvo frm(&dm, station.path());
        QVERIFY(!frm.FormCreate(QStringLiteral("TOKEN-TESTE"), QDate(2026, 12, 12)));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Esse terminal não está ativo para uso!")});
    }

    void semBancoAJanelaAbreAssimMesmo()
    {
        TempStation station;
        MensagensRoteiro caixas;
        TfrmQuelvo frm(nullptr, station.path());
        QVERIFY(frm.FormCreate(QStringLiteral("TOKEN-TESTE"), QDate(2026, 12, 12)));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.Estado, QStringLiteral("PB"));
        QVERIFY(caixas.caixas.isEmpty());
    }
};

QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
