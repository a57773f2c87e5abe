// The daily version check and the update's downloads and hand-off, against a
// server on 127.0.0.1.
#include "AtualizacaoApp.h"
#include "MensagensRoteiro.h"
#include "MenuPrincipal.h"
#include "ServidorHttp.h"
#include "StationFiles.h"
#include "TempStation.h"
#include "VerificacaoVersao.h"
#include "unPadraoRest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace quelvo;
using quelvo::test::MensagensRoteiro;
using quelvo::test::ServidorHttp;
using quelvo::test::TempStation;
using Modo = ServidorHttp::Modo;
using Estado = ResultadoVerificacao::Estado;
using Caixa = MensagensRoteiro::Caixa;

namespace {

const QDate Hoje(2024, 5, 20);
const QByteArray CaminhoVersao = "/rest/getdadosfuncao/zeltoversaoapp/QZT";

// A package big enough to arrive in several pieces.
QByteArray pacote()
{
    QByteArray p;
    for (int i = 0; p.size() < 300000; ++i)
        p += "linha " + QByteArray::number(i) + " do pacote de atualizacao\n";
    return p;
}

QByteArray sha256(const QByteArray &b)
{
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

// Stands in for the updater: notes the folder it was started in.
const QByteArray AtualizadorScript = "#!/bin/sh\npwd > iniciado.txt\n";

} // namespace

Q_DECLARE_METATYPE(Estado)

class TestAtualizacao : public QObject
{
    Q_OBJECT

private slots:
    void verificacaoDiaria_data()
    {
        QTest::addColumn<QByteArray>("controle"); // Vorq_Control.ini; empty: none
        QTest::addColumn<int>("verApp");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<int>("versao");
        QTest::addColumn<int>("updAuto"); // -1: not set
        QTest::addColumn<QString>("dataGravada");
        QTest::addColumn<int>("pedidos");

        const QByteArray ontem = "[Data_Verifica]\r\nData=19/05/2024\r\n";
        const QByteArray nova = R"([{"VERSAO_APP":"10400","CHK_UPDATE_AUTO":"F"}])";
        const int normal = int(Modo::Normal);
        QTest::newRow("first start: the file, then the check") << QByteArray() << 10400 << normal << nova
                                                               << Estado::SemNovaVersao << 10400 << 0
                                                               << QStringLiteral("20/05/2024") << 1;
        QTest::newRow("second start the same day asks nothing")
            << QByteArray("[Data_Verifica]\r\nData=20/05/2024\r\n") << 10000 << normal << nova << Estado::JaVerificado
            << -1 << -1 << QStringLiteral("20/05/2024") << 0;
        QTest::newRow("newer, asking") << ontem << 10300 << normal << nova << Estado::NovaVersao << 10400 << 0
                                       << QStringLiteral("19/05/2024") << 1;
        QTest::newRow("newer, automatic") << ontem << 10300 << normal
                                          << QByteArray(R"({"VERSAO_APP":10400,"CHK_UPDATE_AUTO":"T"})")
                                          << Estado::NovaVersao << 10400 << 1 << QStringLiteral("19/05/2024") << 1;
        QTest::newRow("automatic only with a capital T") << ontem << 10300 << normal
                                                         << QByteArray(R"({"VERSAO_APP":10400,"CHK_UPDATE_AUTO":"t"})")
                                                         << Estado::NovaVersao << 10400 << 0
                                                         << QStringLiteral("19/05/2024") << 1;
        QTest::newRow("1.0.3.12 against 10400") << ontem << VersaoInstalada(QStringLiteral("1.0.3.12")) << normal << nova
                                                << Estado::NovaVersao << 10400 << 0 << QStringLiteral("19/05/2024") << 1;
        QTest::newRow("error object: no record") << ontem << 10300 << normal << QByteArray(R"({"erro":"QZT"})")
                                                 << Estado::SemNovaVersao << -1 << -1 << QStringLiteral("20/05/2024") << 1;
        QTest::newRow("server drops the connection") << ontem << 10300 << int(Modo::Fecha) << nova
                                                     << Estado::SemNovaVersao << -1 << -1
                                                     << QStringLiteral("20/05/2024") << 2;
        QTest::newRow("server answers garbage") << ontem << 10300 << int(Modo::Lixo) << nova << Estado::SemNovaVersao
                                                << -1 << -1 << QStringLiteral("20/05/2024") << 2;
        QTest::newRow("server silent") << ontem << 10300 << int(Modo::Silencio) << nova << Estado::SemNovaVersao << -1
                                       << -1 << QStringLiteral("20/05/2024") << 2;
        QTest::newRow("stored date unreadable") << QByteArray("[Data_Verifica]\r\nData=ontem\r\n") << 10300 << normal
                                                << nova << Estado::Falha << -1 << -1 << QStringLiteral("ontem") << 0;
    }
    void verificacaoDiaria()
    {
        QFETCH(QByteArray, controle);
        QFETCH(int, verApp);
        QFETCH(int, modo);
        QFETCH(QByteArray, resposta);
        QFETCH(Estado, estado);
        QFETCH(int, versao);
        QFETCH(int, updAuto);
        QFETCH(QString, dataGravada);
        QFETCH(int, pedidos);

        TempStation station;
        if (!controle.isEmpty())
            station.write(QStringLiteral("Vorq_Control.ini"), controle);
        ServidorHttp s;
        ServidorHttp::Resposta r = ServidorHttp::json(resposta);
        r.modo = Modo(modo);
        s.responde(CaminhoVersao, r);
        TRestPadrao rest;
        rest.TW_URL = s.url() + QStringLiteral("/rest/getdadosfuncao/");
        rest.Timeout = 300;

        std::optional<ResultadoVerificacao> resultado;
        VerificaVersaoDiaria(rest, station.path(), Hoje, verApp,
                             [&](const ResultadoVerificacao &v) { resultado = v; });
        // Whatever the server does, the caller never waits for it.
        QCOMPARE(resultado.has_value(), pedidos == 0);
        QTRY_VERIFY_WITH_TIMEOUT(resultado.has_value(), 10000);
        QCOMPARE(resultado->estado, estado);
        QCOMPARE(resultado->versaoServidor, versao);
        QCOMPARE(resultado->updAuto.has_value() ? int(*resultado->updAuto) : -1, updAuto);
        if (estado == Estado::Falha)
            QCOMPARE(resultado->erro, QStringLiteral("'ontem' não é uma data válida (Vorq_Control.ini, [Data_Verifica] Data)"));
        QCOMPARE(LerIni(QStringLiteral("Vorq_Control.ini"), QStringLiteral("Data_Verifica"), QStringLiteral("Data"),
                        QString(), station.path()),
                 dataGravada);
        // The HTTP layer may send a request again on a connection that closed
        // without a byte; the module's own retry comes on top.
        if (Modo(modo) == Modo::Fecha || Modo(modo) == Modo::Lixo)
            QVERIFY(s.pedidos.size() >= pedidos);
        else
            QCOMPARE(s.pedidos.size(), pedidos);
    }

    void atualizacaoCompleta()
    {
        TempStation station;
        ServidorHttp s;
        const QByteArray pak = pacote();
        s.responde("/update/Renovex.ex", ServidorHttp::Resposta{200, AtualizadorScript, "application/octet-stream"});
        s.responde("/update/atualizaquelvo.pak", ServidorHttp::Resposta{200, pak, "application/octet-stream"});
        MensagensRoteiro caixas;
        AtualizacaoApp a({QString(), s.url() + u'/', QStringLiteral("Renovex")}, station.path());
        a.executavel = QStringLiteral("/opt/quelvo/Quelvo");
        QList<qint64> inicio, andamento;
        QStringList arquivos;
        int fins = 0;
        connect(&a, &AtualizacaoApp::IdHTTP1WorkBegin, this, [&](const QString &arquivo, qint64 total) {
            arquivos << arquivo;
            inicio << total;
            andamento.clear();
        });
        connect(&a, &AtualizacaoApp::IdHTTP1Work, this, [&](qint64 recebidos, qint64) { andamento << recebidos; });
        connect(&a, &AtualizacaoApp::IdHTTP1WorkEnd, this, [&] { ++fins; });

        QVERIFY(a.Atualiza(QJsonObject{{QStringLiteral("VERSAO_APP"), 10400},
                                       {QStringLiteral("SHA256_PAK"), QString::fromLatin1(sha256(pak).toUpper())}},
                           Hoje));
        QCOMPARE(caixas.caixas, (QList<Caixa>{{Mensagens::Tipo::Informacao, QStringLiteral("Atualização"),
                                               QStringLiteral("Arquivo baixado com sucesso!\rTecle enter para fechar o "
                                                              "aplicativo e iniciar a atualização...")}}));
        QCOMPARE(arquivos, (QStringList{QStringLiteral("Renovex.ex"), QStringLiteral("atualizaquelvo.pak")}));
        QCOMPARE(inicio.last(), qint64(pak.size()));
        QCOMPARE(andamento.last(), qint64(pak.size()));
        QVERIFY(std::is_sorted(andamento.cbegin(), andamento.cend()));
        QCOMPARE(fins, 2);
        QCOMPARE(station.read(QStringLiteral("atualizaquelvo.pak")), pak);
        QVERIFY(!QFileInfo::exists(station.file(QStringLiteral("Renovex.ex"))));
        QCOMPARE(station.read(QStringLiteral("Renovex.ini")),
                 "[Atualizacao]\r\nPacote=atualizaquelvo.pak\r\nAtivo=Sim\r\nMover=" +
                     QDir(station.path()).absolutePath().toUtf8() + "//opt/quelvo/Quelvo\r\n");
        QCOMPARE(station.read(QStringLiteral("Tulma_Versao.ini")), QByteArray("[Data_Verifica]\r\nData=05/20/2024\r\n"));
        // The updater was fetched, made runnable and started in the station folder.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(station.file(QStringLiteral("iniciado.txt"))), 10000);
        QTRY_COMPARE(station.read(QStringLiteral("iniciado.txt")).trimmed(),
                     QDir(station.path()).canonicalPath().toUtf8());

        // Next time the updater is there: only the package travels.
        s.pedidos.clear();
        a.iniciaPrograma = [](const QString &, const QString &) { return true; };
        QVERIFY(a.Atualiza(std::nullopt, Hoje));
        QCOMPARE(s.pedidos.size(), 1);
        QCOMPARE(s.pedidos.at(0).caminho, QByteArray("/update/atualizaquelvo.pak"));
    }

    // A package that is not whole or not the one announced: one message,
    // nothing replaced, nothing started.
    void pacoteRecusado_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("shaErrado");
        QTest::newRow("fewer bytes than announced") << int(Modo::Truncado) << 200 << false;
        QTest::newRow("no length, broken off") << int(Modo::Cortado) << 200 << false;
        QTest::newRow("dropped at once") << int(Modo::Fecha) << 200 << false;
        QTest::newRow("garbage") << int(Modo::Lixo) << 200 << false;
        QTest::newRow("silent") << int(Modo::Silencio) << 200 << false;
        QTest::newRow("404") << int(Modo::Normal) << 404 << false;
        QTest::newRow("wrong SHA-256") << int(Modo::Normal) << 200 << true;
    }
    void pacoteRecusado()
    {
        QFETCH(int, modo);
        QFETCH(int, status);
        QFETCH(bool, shaErrado);
        TempStation station;
        station.write(QStringLiteral("Renovex"), AtualizadorScript);
        station.write(QStringLiteral("atualizaquelvo.pak"), "pacote anterior");
        ServidorHttp s;
        const QByteArray pak = pacote();
        s.responde("/update/atualizaquelvo.pak", ServidorHttp::Resposta{status, pak, "application/octet-stream", Modo(modo)});
        MensagensRoteiro caixas;
        AtualizacaoApp a({QString(), s.url(), QStringLiteral("Renovex")}, station.path());
        a.tempoLimite = 300;
        int iniciados = 0;
        a.iniciaPrograma = [&](const QString &, const QString &) { return ++iniciados, true; };

        const QByteArray sha = shaErrado ? sha256("outro pacote") : sha256(pak);
        QVERIFY(!a.Atualiza(QJsonObject{{QStringLiteral("SHA256_PAK"), QString::fromLatin1(sha)}}, Hoje));
        QCOMPARE(caixas.caixas, (QList<Caixa>{{Mensagens::Tipo::Atencao, QStringLiteral("Atualização"),
                                               QStringLiteral("Não foi possivel atualizar o aplicativo!")}}));
        QCOMPARE(iniciados, 0);
        QCOMPARE(station.read(QStringLiteral("atualizaquelvo.pak")), QByteArray("pacote anterior"));
        QStringList arquivos = QDir(station.path()).entryList(QDir::Files | QDir::Hidden);
        arquivos.sort();
        QCOMPARE(arquivos, (QStringList{QStringLiteral("Renovex"), QStringLiteral("atualizaquelvo.pak")}));
    }

    void atualizadorFalha()
    {
        TempStation station;
        ServidorHttp s; // no updater to fetch (404)
        s.responde("/update/atualizaquelvo.pak", ServidorHttp::Resposta{200, "pak", "application/octet-stream"});
        MensagensRoteiro caixas;
        AtualizacaoApp a({QString(), s.url(), QStringLiteral("Renovex")}, station.path());
        QVERIFY(!a.Atualiza(std::nullopt, Hoje));
        QCOMPARE(caixas.textos(), (QStringList{QStringLiteral("Arquivo baixado com sucesso!\rTecle enter para fechar o "
                                                              "aplicativo e iniciar a atualização..."),
                                               QStringLiteral("Falha ao atualizar o aplicativo!")}));
        QCOMPARE(caixas.caixas.last().titulo, QStringLiteral("Atualização"));
        QCOMPARE(s.pedidos.size(), 2);
        QVERIFY(!QFileInfo::exists(station.file(QStringLiteral("Renovex.ex"))));
        QVERIFY(!QFileInfo::exists(station.file(QStringLiteral("Tulma_Versao.ini"))));
    }

    void configuracao()
    {
        TempStation station;
        ConfiguracaoWeb padrao = ConfiguracaoWeb::ler(station.path());
        QCOMPARE(padrao.servidorRest, ServidorRestPadrao);
        QCOMPARE(padrao.servidorDownload, ServidorDownloadPadrao);
        QCOMPARE(padrao.atualizador, QStringLiteral("Renovex"));
        station.write(QStringLiteral("Atendimento.ini"),
                      "[WEB]\r\nServidorRest=https://rest.loja:8443/api\r\nServidorDownload=http://10.0.0.5\r\n"
                      "Atualizador=bin/renovex.sh\r\n");
        const ConfiguracaoWeb c = ConfiguracaoWeb::ler(station.path());
        QCOMPARE(c.servidorRest, QStringLiteral("https://rest.loja:8443/api"));
        QCOMPARE(c.servidorDownload, QStringLiteral("http://10.0.0.5"));
        QCOMPARE(c.atualizador, QStringLiteral("bin/renovex.sh"));
        const TRestPadrao rest(c.servidorRest);
        QCOMPARE(rest.TW_URL, QStringLiteral("https://rest.loja:8443/api/getdadosfuncao/"));
        QCOMPARE(rest.TW_URL_JSON, QStringLiteral("https://rest.loja:8443/api/getdadosjson/"));
    }
};

QTEST_GUILESS_MAIN(TestAtualizacao)
#include "tst_atualizacao.moc"
