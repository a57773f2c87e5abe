// The update window and the main window's side of the update: the daily check
// at creation, its question, the automatic update and the menu entry.
#include "MensagensRoteiro.h"
#include "ServidorHttp.h"
#include "StationFiles.h"
#include "TempStation.h"
#include "uDMRest.h"
#include "uPrincipalAtend.h"
#include "unUpdApp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace quelvo;
using quelvo::test::MensagensRoteiro;
using quelvo::test::ServidorHttp;
using quelvo::test::TempStation;
using Modo = ServidorHttp::Modo;

namespace {

const QByteArray CaminhoVersao = "/rest/getdadosfuncao/zeltoversaoapp/QZT";
const QByteArray AtualizadorScript = "#!/bin/sh\npwd > iniciado.txt\n";

// A station whose downloads and updater come from the test server.
void preparaEstacao(const TempStation &station, const ServidorHttp &s)
{
    station.write(QStringLiteral("Atendimento.ini"),
                  "[WEB]\r\nServidorDownload=" + s.url().toUtf8() + "\r\nAtualizador=Renovex\r\n");
    station.write(QStringLiteral("Vorq_Control.ini"), "[Data_Verifica]\r\nData=01/01/2020\r\n");
}

QString label(const QWidget &w, const char *nome)
{
    return w.findChild<QLabel *>(QLatin1String(nome))->text();
}

} // namespace

class TestUpdApp : public QObject
{
    Q_OBJECT

    // The title of the next modal window, which is closed at once.
    QString m_modal;
    void fechaProximoModal()
    {
        m_modal.clear();
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this, t] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                m_modal = w->windowTitle();
                w->close();
                t->deleteLater();
            }
        });
        t->start(10);
    }

private slots:
    void init() { m_modal.clear(); }

    void janela()
    {
        TempStation station;
        ServidorHttp s;
        preparaEstacao(station, s);
        const QByteArray pak(200000, 'p');
        s.responde(CaminhoVersao, ServidorHttp::json(R"([{"VERSAO_APP":"10400","CHK_UPDATE_AUTO":"F"}])"));
        s.responde("/update/Renovex.ex", ServidorHttp::Resposta{200, AtualizadorScript, "application/octet-stream"});
        s.responde("/update/atualizaquelvo.pak", ServidorHttp::Resposta{200, pak, "application/octet-stream"});
        TDMRest rest(s.url() + QStringLiteral("/rest"));
        TConfigGeral config;
        config.VerApp = 10300;
        config.REST = &rest;
        MensagensRoteiro caixas;

        TfmAtualiza w(config, station.path());
        QCOMPARE(w.windowTitle(), QStringLiteral("Atualização do Sistema"));
        QCOMPARE(label(w, "lbVerAtual"), QStringLiteral("10300"));
        QCOMPARE(label(w, "lbVerDownload"), QStringLiteral("10400"));
        QCOMPARE(label(w, "lbFile"), QStringLiteral("..."));
        bool encerrou = false;
        w.encerrar = [&] { encerrou = true; };
        w.show();
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QVERIFY(encerrou);
        QCOMPARE(caixas.caixas.size(), 1);
        const QProgressBar *gauge = w.findChild<QProgressBar *>(QStringLiteral("Gauge1"));
        QCOMPARE(gauge->maximum(), pak.size());
        QCOMPARE(gauge->value(), pak.size());
        QCOMPARE(label(w, "lbFile"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(station.file(QStringLiteral("iniciado.txt"))), 10000);

        // Without a server the available version reads -1.
        rest.TW_URL = QStringLiteral("http://127.0.0.1:1/rest/getdadosfuncao/");
        TfmAtualiza semServidor(config, station.path());
        QCOMPARE(label(semServidor, "lbVerDownload"), QStringLiteral("-1"));
    }

    // The main window asks the server while it is created and does not wait:
    // its question comes when the answer does.
    void verificacaoNaCriacao_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("resposta_sim");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QString>("modal");
        QTest::addColumn<QString>("data");
        const QString pergunta =
            QStringLiteral("Nova versão do sistema disponível para download!\rDeseja atualizar seu sistema?");
        const QByteArray nova = R"([{"VERSAO_APP":"99999999","CHK_UPDATE_AUTO":"F"}])";
        QTest::newRow("newer, No") << nova << int(Modo::Normal) << false << QStringList{pergunta} << QString()
                                   << QStringLiteral("01/01/2020");
        QTest::newRow("newer, Yes opens the window") << nova << int(Modo::Normal) << true << QStringList{pergunta}
                                                     << QStringLiteral("Atualização do Sistema")
                                                     << QStringLiteral("01/01/2020");
        QTest::newRow("server silent") << nova << int(Modo::Silencio) << false << QStringList() << QString()
                                       << QStringLiteral("20/05/2024");
        QTest::newRow("server answers garbage") << nova << int(Modo::Lixo) << false << QStringList() << QString()
                                                << QStringLiteral("20/05/2024");
        QTest::newRow("same version") << QByteArray(R"([{"VERSAO_APP":"1"}])") << int(Modo::Normal) << false
                                      << QStringList() << QString() << QStringLiteral("20/05/2024");
    }
    void verificacaoNaCriacao()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(int, modo);
        QFETCH(bool, resposta_sim);
        QFETCH(QStringList, textos);
        QFETCH(QString, modal);
        QFETCH(QString, data);

        TempStation station;
        ServidorHttp s;
        preparaEstacao(station, s);
        ServidorHttp::Resposta r = ServidorHttp::json(resposta);
        r.modo = Modo(modo);
        s.responde(CaminhoVersao, r);
        TDMRest rest(s.url() + QStringLiteral("/rest"));
        rest.Timeout = 300;
        MensagensRoteiro caixas;
        caixas.respostas << resposta_sim;

        TfrmQuelvo frm(nullptr, station.path());
        QVERIFY(frm.FormCreate(QString(), QDate(2024, 5, 20)));
        QCOMPARE(frm.ConfigGeral.REST, &rest);
        QVERIFY(rest.ocupado()); // created, the answer still to come
        QVERIFY(caixas.caixas.isEmpty());
        if (resposta_sim)
            fechaProximoModal();
        QTRY_VERIFY_WITH_TIMEOUT(!rest.ocupado() && s.pedidos.size() >= 1, 10000);
        QTRY_COMPARE(caixas.textos(), textos);
        if (!textos.isEmpty())
            QCOMPARE(caixas.caixas.at(0).titulo, QStringLiteral("Atualização do Sistema"));
        QTRY_COMPARE(m_modal, modal);
        QTRY_COMPARE(LerIni(QStringLiteral("Vorq_Control.ini"), QStringLiteral("Data_Verifica"),
                            QStringLiteral("Data"), QString(), station.path()),
                     data);
        QVERIFY(!frm.UPD_AUTO);
    }

    void atualizacaoAutomatica()
    {
        TempStation station;
        ServidorHttp s;
        preparaEstacao(station, s);
        s.responde(CaminhoVersao, ServidorHttp::json(R"({"VERSAO_APP":"99999999","CHK_UPDATE_AUTO":"T"})"));
        s.responde("/update/Renovex.ex", ServidorHttp::Resposta{200, AtualizadorScript, "application/octet-stream"});
        s.responde("/update/atualizaquelvo.pak", ServidorHttp::Resposta{200, "pak", "application/octet-stream"});
        TDMRest rest(s.url() + QStringLiteral("/rest"));
        MensagensRoteiro caixas;
        TfrmQuelvo frm(nullptr, station.path());
        QVERIFY(frm.FormCreate(QString(), QDate(2024, 5, 20)));
        // No question: the download starts and the updater is started.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(station.file(QStringLiteral("iniciado.txt"))), 10000);
        QVERIFY(frm.UPD_AUTO);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Arquivo baixado com sucesso!\rTecle enter para fechar o "
                                                             "aplicativo e iniciar a atualização...")});
        QCOMPARE(station.read(QStringLiteral("Tulma_Versao.ini")), QByteArray("[Data_Verifica]\r\nData=")
                                                                       + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")).toUtf8() + "\r\n");
    }

    void menuAtualizarSistema()
    {
        TempStation station;
        ServidorHttp s;
        preparaEstacao(station, s);
        station.write(QStringLiteral("Vorq_Control.ini"), "[Data_Verifica]\r\nData=20/05/2024\r\n");
        s.responde(CaminhoVersao, ServidorHttp::json(R"([{"VERSAO_APP":"10400"}])"));
        TDMRest rest(s.url() + QStringLiteral("/rest"));
        MensagensRoteiro caixas;
        TfrmQuelvo frm(nullptr, station.path());
        QVERIFY(frm.FormCreate(QString(), QDate(2024, 5, 20)));
        QCOMPARE(s.pedidos.size(), 0); // checked today already
        QAction *acao = frm.acao(QStringLiteral("AtualizarSistema1"));
        QCOMPARE(acao->text(), QStringLiteral("Atualizar Sistema"));
        fechaProximoModal();
        acao->trigger();
        QCOMPARE(m_modal, QStringLiteral("Atualização do Sistema"));
        QCOMPARE(s.pedidos.size(), 1); // the window asked for the version
        QVERIFY(caixas.caixas.isEmpty());
    }
};

QTEST_MAIN(TestUpdApp)
#include "tst_updapp.moc"
