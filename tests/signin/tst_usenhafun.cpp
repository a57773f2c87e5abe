#include "BancoTeste.h"
#include "IdentificacaoRoteiro.h"
#include "LeitorBiometrico.h"
#include "MensagensRoteiro.h"
#include "RotuloElidido.h"
#include "StationSettings.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"
#include "uSenhaFun.h"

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
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

namespace {

// A connected reader that recognises one finger.
class LeitorConectado final : public LeitorBiometrico
{
public:
    explicit LeitorConectado(int codigo) : m_codigo(codigo) {}
    bool inicializa() override { return true; }
    void adicionaModelo(Slot, const QString &, int) override {}
    bool presente() override { return true; }
    bool abre() override { return true; }
    bool captura(Slot) override { return true; }
    int identifica(Slot, int *) override { return m_codigo; }
    void fecha() override {}

private:
    int m_codigo;
};

// Installs a reader for one test.
struct LeitorInstalado
{
    explicit LeitorInstalado(LeitorBiometrico *leitor) { LeitorBiometrico::instalar(leitor); }
    ~LeitorInstalado() { LeitorBiometrico::instalar(nullptr); }
};

} // namespace

class TestUSenhaFun : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    static QLineEdit *caixa(QWidget *w, const char *nome)
    {
        return w->findChild<QLineEdit *>(QLatin1String(nome));
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME, CODIGO_BARRAS) VALUES "
                                        "(1, 1, 'ANA', '00000001'), (2, 1, 'BETO', '00000002')"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA, CHK_SANGRIAS) "
                                        "VALUES (1, 'F', 1, '1111', 'T'), (2, 'F', 1, 'Ab.1', 'T')"));
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    // The menus' sequence with the program's dialog: code, Enter, password
    // (typed as it is: letter case and "." kept), Enter.
    void identificaPeloDialogo()
    {
        MensagensRoteiro caixas;
        QString titulo;
        QString nome;
        QTimer::singleShot(0, this, [&] {
            // A failed check must not leave the dialog waiting for a person.
            const auto fecha = qScopeGuard([] {
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            });
            auto *dlg = qobject_cast<TFrmSenhaFun *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            titulo = dlg->windowTitle();
            QLineEdit *edCodigo = caixa(dlg, "edCodigo");
            QCOMPARE(QApplication::focusWidget(), edCodigo);
            QTest::keyClicks(edCodigo, QStringLiteral("2"));
            QTest::keyClick(edCodigo, Qt::Key_Return);
            QLineEdit *edSenha = caixa(dlg, "edSenha");
            QCOMPARE(QApplication::focusWidget(), edSenha);
            QCOMPARE(edSenha->echoMode(), QLineEdit::Password);
            nome = dlg->findChild<QLabel *>(QStringLiteral("DBText1"))->text();
            QTest::keyClicks(edSenha, QStringLiteral("Ab.1"));
            QTest::keyClick(edSenha, Qt::Key_Return);
        });
        int funcionario = -1;
        TConfigGeral config;
        QVERIFY(IdentificaFuncionario(*m_dm, 1, config, QStringLiteral(" Senha de Funcionário"), true,
                                      QStringLiteral("CHK_SANGRIAS"), &funcionario));
        QCOMPARE(funcionario, 2);
        QCOMPARE(titulo, QStringLiteral(" Senha de Funcionário"));
        QCOMPARE(nome, QStringLiteral("BETO"));
        QVERIFY(caixas.caixas.isEmpty());
    }

    void senhaErradaEEsc()
    {
        MensagensRoteiro caixas;
        TConfigGeral config;
        TFrmSenhaFun dlg(*m_dm, 1, config);
        dlg.setSolicitaSenha(true);
        dlg.setMudaCaption(QString());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Identifica Funcionário"));
        QVERIFY(dlg.findChild<QLabel *>(QStringLiteral("StatusPainel1"))->text().isEmpty());
        QTest::keyClicks(caixa(&dlg, "edCodigo"), QStringLiteral("1"));
        QTest::keyClick(caixa(&dlg, "edCodigo"), Qt::Key_Return);
        QTest::keyClicks(caixa(&dlg, "edSenha"), QStringLiteral("1112"));
        QTest::keyClick(caixa(&dlg, "edSenha"), Qt::Key_Return);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Senha Inválida!")});
        QVERIFY(dlg.isVisible()); // the person may type again
        QTest::keyClick(caixa(&dlg, "edSenha"), Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(TFrmSenhaFun::No));
    }

    // A compact dialog, not the base window's size: the name beside the
    // code box, whole as people write it, and a longer one cut at its end.
    void nomeAoLadoDoCodigo_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("inteiro");
        QTest::newRow("full name") << 8 << "ANA PAULA SOUZA DE OLIVEIRA" << true;
        QTest::newRow("longer than the dialog") << 9 << "MARIA APARECIDA DOS SANTOS FERREIRA DE ALBUQUERQUE" << false;
    }
    void nomeAoLadoDoCodigo()
    {
        QFETCH(int, codigo);
        QFETCH(QString, nome);
        QFETCH(bool, inteiro);
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES (?, 1, ?)"),
                         {codigo, nome});
        const auto apaga = qScopeGuard([&] {
            m_dm->ExecutaSQL(QStringLiteral("DELETE FROM FUNCIONARIO WHERE COD_FUNC = ?"), {codigo});
        });
        MensagensRoteiro caixas;
        TConfigGeral config;
        TFrmSenhaFun dlg(*m_dm, 1, config);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QVERIFY(dlg.width() < 720 && dlg.height() < 480);
        QLineEdit *edCodigo = caixa(&dlg, "edCodigo");
        QTest::keyClicks(edCodigo, QString::number(codigo));
        QTest::keyClick(edCodigo, Qt::Key_Return);
        auto *rotulo = dlg.findChild<RotuloElidido *>(QStringLiteral("DBText1"));
        QVERIFY(rotulo);
        QCOMPARE(rotulo->text(), nome);
        // Beside the code box, on its line.
        const QRect caixaCodigo = edCodigo->geometry();
        const QRect r = rotulo->geometry();
        QVERIFY(r.left() >= caixaCodigo.right());
        QVERIFY(qAbs(r.center().y() - caixaCodigo.center().y()) <= 2);
        QVERIFY(dlg.rect().contains(rotulo->mapTo(&dlg, rotulo->rect().bottomRight())));
        const QString visivel = rotulo->textoVisivel();
        if (inteiro) {
            QCOMPARE(visivel, nome);
        } else {
            QVERIFY2(visivel.endsWith(QChar(0x2026)), qPrintable(visivel));
            QVERIFY2(nome.startsWith(visivel.chopped(1).trimmed()), qPrintable(visivel));
            QVERIFY(visivel.size() > 20);
        }
        QVERIFY(caixas.caixas.isEmpty());
    }

    void cracha()
    {
        MensagensRoteiro caixas;
        TConfigGeral config;
        TFrmSenhaFun dlg(*m_dm, 1, config);
        dlg.setSolicitaSenha(true);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QLineEdit *edCodigo = caixa(&dlg, "edCodigo");
        QWidget *pnCod = dlg.findChild<QLabel *>(QStringLiteral("pnCod"));
        QTest::keyClicks(edCodigo, QStringLiteral("000000"));
        QVERIFY(!pnCod->isVisible());
        QTest::keyClicks(edCodigo, QStringLiteral("01"));
        QVERIFY(pnCod->isVisible());
        QCOMPARE(qobject_cast<QLabel *>(pnCod)->text(), QStringLiteral("******"));
        QTest::keyClick(edCodigo, Qt::Key_Return);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(TFrmSenhaFun::Yes));
        QCOMPARE(dlg.Funcionario(), 1);
        QVERIFY(caixas.caixas.isEmpty());
    }

    // A station on the default switches (fingerprints first) or with F8 only,
    // without a reader: the menus' sequence identifies by typed code and
    // password, F8 does nothing, and the missing reader is announced once per
    // run, not at every dialog.
    void semLeitor_data()
    {
        QTest::addColumn<bool>("soBioIni");
        QTest::newRow("fingerprint first") << true;
        QTest::newRow("F8 only") << false;
    }
    void semLeitor()
    {
        QFETCH(bool, soBioIni);
        const std::unique_ptr<LeitorBiometrico> desteBuild = LeitorBiometrico::cria(); // a fresh run's reader
        LeitorInstalado instalado(desteBuild.get());
        MensagensRoteiro caixas;
        TConfigGeral config;
        config.HabilitaBiometria = true;
        config.SoBioFun = true;
        config.SoBioIni = soBioIni;

        bool habilitados = false;
        QString status = QStringLiteral("?");
        QTimer::singleShot(0, this, [&] {
            const auto fecha = qScopeGuard([] {
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            });
            auto *dlg = qobject_cast<TFrmSenhaFun *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QLineEdit *edCodigo = caixa(dlg, "edCodigo");
            QLineEdit *edSenha = caixa(dlg, "edSenha");
            QTRY_COMPARE(caixas.caixas.size(), 1);
            habilitados = edCodigo->isEnabled() && edSenha->isEnabled();
            status = dlg->findChild<QLabel *>(QStringLiteral("StatusPainel1"))->text();
            QCOMPARE(QApplication::focusWidget(), edCodigo);
            QTest::keyClicks(edCodigo, QStringLiteral("2"));
            QTest::keyClick(edCodigo, Qt::Key_Return);
            QTest::keyClicks(edSenha, QStringLiteral("Ab.1"));
            QTest::keyClick(edSenha, Qt::Key_Return);
        });
        int funcionario = 0;
        QVERIFY(IdentificaFuncionario(*m_dm, 1, config, QStringLiteral(" Senha de Funcionário"), true,
                                      QStringLiteral("CHK_SANGRIAS"), &funcionario));
        QCOMPARE(funcionario, 2);
        QVERIFY(habilitados);
        QVERIFY(status.isEmpty());
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{
                                    {Mensagens::Tipo::Atencao, TituloPadrao,
                                     QStringLiteral("Sensor de Biometria não encontrado!")}}));

        // The next dialog of the same run says nothing about the reader.
        caixas.limpar();
        TFrmSenhaFun dlg(*m_dm, 1, config);
        dlg.setSolicitaSenha(true);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QLineEdit *edCodigo = caixa(&dlg, "edCodigo");
        QLineEdit *edSenha = caixa(&dlg, "edSenha");
        QTRY_COMPARE(QApplication::focusWidget(), edCodigo);
        QTest::keyClick(edCodigo, Qt::Key_F8);
        QTest::keyClicks(edCodigo, QStringLiteral("1"));
        QTest::keyClick(edCodigo, Qt::Key_Return);
        QTest::keyClicks(edSenha, QStringLiteral("1112"));
        QTest::keyClick(edSenha, Qt::Key_Return);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Senha Inválida!")});
        QVERIFY(dlg.isVisible());
        QTest::keyClick(edSenha, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(TFrmSenhaFun::No));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Senha Inválida!")});
    }

    // With a reader connected, the default switches start on the finger.
    void comLeitorComecaPeloDedo()
    {
        LeitorConectado leitor(1);
        LeitorInstalado instalado(&leitor);
        MensagensRoteiro caixas;
        TConfigGeral config;
        config.HabilitaBiometria = config.SoBioFun = config.SoBioIni = true;
        TFrmSenhaFun dlg(*m_dm, 1, config);
        dlg.setSolicitaSenha(true);
        dlg.show();
        QVERIFY(!caixa(&dlg, "edCodigo")->isEnabled());
        QVERIFY(!caixa(&dlg, "edSenha")->isEnabled());
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("StatusPainel1"))->text(), QStringLiteral(" [ F8 = Biometria ]"));
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(TFrmSenhaFun::Yes));
        QCOMPARE(dlg.Funcionario(), 1);
        QVERIFY(caixas.caixas.isEmpty());
    }

    void roteiroSubstituiODialogo()
    {
        IdentificacaoRoteiro roteiro;
        roteiro.responde(true, 3);
        TConfigGeral config;
        int funcionario = 0;
        QVERIFY(IdentificaFuncionario(*m_dm, 1, config, QStringLiteral("Autorizar Reabertura Comanda"), true,
                                      QStringLiteral("CHK_SANGRIAS"), &funcionario));
        QCOMPARE(funcionario, 3);
        QVERIFY(!IdentificaFuncionario(*m_dm, 1, config, QString(), false, QString(), &funcionario));
        QCOMPARE(funcionario, 0);
        QCOMPARE(roteiro.pedidos,
                 (QList<PedidoFuncionario>{
                     {QStringLiteral("Autorizar Reabertura Comanda"), true, QStringLiteral("CHK_SANGRIAS")},
                     {QString(), false, QString()}}));
    }
};

QTEST_MAIN(TestUSenhaFun)
#include "tst_usenhafun.moc"
