#include "BancoTeste.h"
#include "Identificacao.h"
#include "IdentificacaoRoteiro.h"
#include "LeitorBiometrico.h"
#include "MensagensRoteiro.h"
#include "StationSettings.h"
#include "uDMTULMA.h"
#include "uSenhaCli.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::IdentificacaoRoteiro;
using quelvo::test::MensagensRoteiro;

class TestUSenhaCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    static QLineEdit *caixa(QWidget *w, const char *nome) { return w->findChild<QLineEdit *>(QLatin1String(nome)); }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME, CODIGO_BARRAS) VALUES "
                                        "(10, 1, 'ANA', '7890000000010'), (12, 1, 'BETO', '7890000000012')"));
        // Customer 12 has only an employee's password under the same number.
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA) "
                                        "VALUES (10, 'C', 1, 'Ab.1'), (12, 'F', 1, '1212')"));
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    // The order screen's sequence with the program's dialog: the customer is
    // fixed, the password is typed as it is (letter case and "." kept).
    void identificaPeloDialogo()
    {
        MensagensRoteiro caixas;
        QString titulo, codigo, barras;
        bool codigoHabilitado = true;
        QTimer::singleShot(0, this, [&] {
            const auto fecha = qScopeGuard([] {
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            });
            auto *dlg = qobject_cast<TFrmSenhaCli *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QLineEdit *edSenha = caixa(dlg, "edSenha");
            QTRY_COMPARE(QApplication::focusWidget(), edSenha);
            titulo = dlg->windowTitle();
            codigo = caixa(dlg, "edCodigo")->text();
            codigoHabilitado = caixa(dlg, "edCodigo")->isEnabled();
            barras = dlg->sBarras();
            QCOMPARE(edSenha->echoMode(), QLineEdit::Password);
            QTest::keyClicks(edSenha, QStringLiteral("Ab.1"));
            QTest::keyClick(edSenha, Qt::Key_Return);
        });
        int cliente = -1;
        TConfigGeral config;
        QVERIFY(IdentificaCliente(*m_dm, 1, config, 10, &cliente));
        QCOMPARE(cliente, 10);
        QCOMPARE(titulo, QStringLiteral("Identifica CLIENTE"));
        QCOMPARE(codigo, QStringLiteral("10"));
        QVERIFY(!codigoHabilitado);
        QCOMPARE(barras, QStringLiteral("7890000000010"));
        QVERIFY(caixas.caixas.isEmpty());
    }

    void senhaErradaEEsc()
    {
        MensagensRoteiro caixas;
        TConfigGeral config;
        TFrmSenhaCli dlg(*m_dm, 1, config);
        dlg.setSolicitaSenha(true);
        dlg.codCli = 10;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QLineEdit *edSenha = caixa(&dlg, "edSenha");
        QTRY_COMPARE(QApplication::focusWidget(), edSenha);
        QVERIFY(dlg.findChild<QLabel *>(QStringLiteral("StatusPainel1"))->text().isEmpty());
        for (const char *errada : {"ab.1", ""}) {
            QTest::keyClicks(edSenha, QLatin1String(errada));
            QTest::keyClick(edSenha, Qt::Key_Return);
        }
        QCOMPARE(caixas.textos(), (QStringList{QStringLiteral("Senha Inválida!"), QStringLiteral("Senha Inválida!")}));
        QVERIFY(dlg.isVisible()); // the customer may type again
        QVERIFY(edSenha->text().isEmpty());
        QTest::keyClick(edSenha, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(TFrmSenhaCli::No));
        QCOMPARE(dlg.Cliente(), 0);
    }

    // Only a customer password ("C") confirms a customer.
    void semSenhaDeCliente()
    {
        MensagensRoteiro caixas;
        TConfigGeral config;
        TFrmSenhaCli dlg(*m_dm, 1, config);
        dlg.setSolicitaSenha(true);
        dlg.codCli = 12;
        dlg.show();
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(TFrmSenhaCli::No));
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{{Mensagens::Tipo::Informacao, TituloPadrao,
                                                                 QStringLiteral("Senha não cadastrada para este cliente!")}}));
    }

    // The order screen's sequence on a station set up for fingerprints but
    // without a reader: the password is typed, F8 does nothing, and the
    // missing reader is announced once per run, not at every dialog.
    void semLeitor_data()
    {
        QTest::addColumn<bool>("soBioIni");
        QTest::addColumn<bool>("condominio");
        QTest::newRow("fingerprint first") << true << false;
        QTest::newRow("F8 only") << false << false;
        QTest::newRow("condominium") << false << true;
    }
    void semLeitor()
    {
        QFETCH(bool, soBioIni);
        QFETCH(bool, condominio);
        const std::unique_ptr<LeitorBiometrico> desteBuild = LeitorBiometrico::cria(); // a fresh run's reader
        LeitorBiometrico::instalar(desteBuild.get());
        const auto desinstala = qScopeGuard([] { LeitorBiometrico::instalar(nullptr); });
        MensagensRoteiro caixas;
        TConfigGeral config;
        config.HabilitaBiometria = true;
        config.SoBioCli = true;
        config.SoBioIni = soBioIni;
        config.ModoCondominio = condominio;

        bool habilitada = false;
        QString status = QStringLiteral("?");
        QTimer::singleShot(0, this, [&] {
            const auto fecha = qScopeGuard([] {
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            });
            auto *dlg = qobject_cast<TFrmSenhaCli *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QLineEdit *edSenha = caixa(dlg, "edSenha");
            QTRY_COMPARE(QApplication::focusWidget(), edSenha);
            habilitada = edSenha->isEnabled();
            status = dlg->findChild<QLabel *>(QStringLiteral("StatusPainel1"))->text();
            QTest::keyClicks(edSenha, QStringLiteral("Ab.1"));
            QTest::keyClick(edSenha, Qt::Key_Return);
        });
        int cliente = 0;
        QVERIFY(IdentificaCliente(*m_dm, 1, config, 10, &cliente));
        QCOMPARE(cliente, 10);
        QVERIFY(habilitada);
        QVERIFY(status.isEmpty());
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{
                                    {Mensagens::Tipo::Atencao, TituloPadrao,
                                     QStringLiteral("Sensor de Biometria não encontrado!")}}));

        // The next dialog of the same run says nothing about the reader.
        caixas.limpar();
        TFrmSenhaCli dlg(*m_dm, 1, config);
        dlg.setSolicitaSenha(true);
        dlg.codCli = 10;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QLineEdit *edSenha = caixa(&dlg, "edSenha");
        QTRY_COMPARE(QApplication::focusWidget(), edSenha);
        QTest::keyClick(edSenha, Qt::Key_F8);
        QTest::keyClicks(edSenha, QStringLiteral("ab.1"));
        QTest::keyClick(edSenha, Qt::Key_Return);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Senha Inválida!")});
        QVERIFY(dlg.isVisible());
        QTest::keyClicks(edSenha, QStringLiteral("Ab.1"));
        QTest::keyClick(edSenha, Qt::Key_Return);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(TFrmSenhaCli::Yes));
        QCOMPARE(dlg.Cliente(), 10);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Senha Inválida!")});
    }

    void roteiroSubstituiODialogo()
    {
        IdentificacaoRoteiro roteiro;
        roteiro.respondeCliente(true);
        TConfigGeral config;
        int cliente = 0;
        QVERIFY(IdentificaCliente(*m_dm, 3, config, 10, &cliente));
        QCOMPARE(cliente, 10);
        QVERIFY(!IdentificaCliente(*m_dm, 3, config, 11, &cliente));
        QCOMPARE(cliente, 0);
        QCOMPARE(roteiro.clientesPedidos, (QList<int>{10, 11}));
        QCOMPARE(roteiro.lojas, (QList<int>{3, 3}));
        QVERIFY(roteiro.pedidos.isEmpty());
    }
};

QTEST_MAIN(TestUSenhaCli)
#include "tst_usenhacli.moc"
