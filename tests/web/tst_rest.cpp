// The REST module against a server on 127.0.0.1: envelope shapes, URLs and
// headers, failures (silence, dropped connection, garbage) with their retry,
// the busy flag, the JSON and generic forms and the plain request.
#include "Error.h"
#include "ServidorHttp.h"
#include "unJSONUtils.h"
#include "unPadraoRest.h"

#include <QJsonDocument>
#include <QTimer>
#include <QtTest>

using namespace quelvo;
using quelvo::test::ServidorHttp;
using Modo = ServidorHttp::Modo;

namespace {
QJsonArray array(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}
} // namespace

class TestRest : public QObject
{
    Q_OBJECT

    // A module whose function-data endpoint is the test server.
    static void aponta(TRestPadrao &rest, const ServidorHttp &s)
    {
        rest.TW_URL = s.url() + QStringLiteral("/rest/getdadosfuncao/");
        rest.TW_URL_JSON = s.url() + QStringLiteral("/rest/getdadosjson/");
    }
    static QJsonArray pedeVersao(TRestPadrao &rest)
    {
        return rest.ExecutaComandoRest(rest.TW_URL, QStringLiteral("zeltoversaoapp"), QStringList{QStringLiteral("QZT")},
                                       QString(), QString(), 10000, std::nullopt, 0, -1);
    }

private slots:
    void envelope_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QJsonArray>("envelope");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<bool>("valido");

        QTest::newRow("array of objects") << 200 << QByteArray(R"([{"VERSAO_APP":"10400"},{"x":1}])")
                                          << array(R"([{"VERSAO_APP":"10400"},{"x":1}])")
                                          << QString::fromUtf8(R"([{"VERSAO_APP":"10400"},{"x":1}])") << true;
        QTest::newRow("object") << 200 << QByteArray(R"({"chk_ativo":"T"})") << array(R"([{"chk_ativo":"T"}])")
                                << QString::fromUtf8(R"([{"chk_ativo":"T"}])") << true;
        QTest::newRow("result holding a text") << 200 << QByteArray(R"({"result":["abc"]})")
                                               << array(R"([{"result":"abc"}])") << QStringLiteral("abc") << true;
        QTest::newRow("result holding an array") << 200 << QByteArray(R"({"result":[[{"a":1},{"b":2}]]})")
                                                 << array(R"([{"a":1},{"b":2}])")
                                                 << QString::fromUtf8(R"([{"a":1},{"b":2}])") << true;
        QTest::newRow("result holding an empty text") << 200 << QByteArray(R"({"result":[""]})")
                                                      << array(R"([{"result":""}])") << QStringLiteral("\"\"") << false;
        QTest::newRow("error object") << 200 << QByteArray(R"({"Erro":"sem cadastro","codigo":7})")
                                      << array(R"([{"Erro":"sem cadastro","codigo":7}])")
                                      << QString::fromUtf8(R"([{"Erro":"sem cadastro","codigo":7}])") << false;
        QTest::newRow("[]") << 200 << QByteArray("[]") << QJsonArray() << QString() << false;
        QTest::newRow("{}") << 200 << QByteArray(" { } ") << QJsonArray() << QString() << false;
        QTest::newRow("empty") << 200 << QByteArray() << QJsonArray() << QString() << false;
        QTest::newRow("plain text") << 200 << QByteArray("OK") << array(R"([{"result":"OK"}])") << QStringLiteral("OK")
                                    << true;
        QTest::newRow("a number") << 200 << QByteArray("42") << array(R"([{"result":"42"}])") << QStringLiteral("42")
                                  << true;
        QTest::newRow("500 with its text") << 500 << QByteArray("Falha interna") << array(R"([{"result":"Falha interna"}])")
                                           << QStringLiteral("Falha interna") << true;
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"nao existe"})") << array(R"([{"error":"nao existe"}])")
                             << QString::fromUtf8(R"([{"error":"nao existe"}])") << false;
        QTest::newRow("malformed JSON") << 200 << QByteArray("{\"VERSAO_APP\": 10")
                                        << array("[{\"result\":\"{\\\"VERSAO_APP\\\": 10\"}]")
                                        << QStringLiteral("{\"VERSAO_APP\": 10") << true;
    }
    void envelope()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QJsonArray, envelope);
        QFETCH(QString, resultado);
        QFETCH(bool, valido);

        ServidorHttp s;
        s.responde("/rest/getdadosfuncao/zeltoversaoapp/QZT", ServidorHttp::json(corpo, status));
        TRestPadrao rest;
        aponta(rest, s);
        const QJsonArray env = pedeVersao(rest);
        QCOMPARE(env, envelope);
        QCOMPARE(rest.GetResult(env), resultado);
        QCOMPARE(rest.IsValidResponse(env), valido);
        QCOMPARE(s.pedidos.size(), 1); // an answer is never asked again
        QVERIFY(!rest.ocupado());
    }

    void urlECabecalhos()
    {
        ServidorHttp s;
        TRestPadrao rest;
        TConfigGeral config;
        config.AgentUser = QStringLiteral("Quelvo-teste");
        rest.setConfigGeral(&config);
        // No scheme and a final "/": "http://" put in front, the "/" dropped.
        const QString semEsquema = s.url().mid(7) + QStringLiteral("/base/");
        rest.ExecutaComandoRest(semEsquema, QStringLiteral("f/"), {QStringLiteral("A"), QStringLiteral("B")},
                                QString(), QString(), 10000, std::nullopt, 0, -1);
        // A "/" inside a part makes one more segment; a blank still travels.
        rest.ExecutaComandoRest(s.url(), QStringLiteral("f"), {QStringLiteral("x/y"), QStringLiteral("a b")},
                                QStringLiteral("usu"), QStringLiteral("senha"), 10000, std::nullopt, 0, -1);
        rest.ExecutaComandoRest(s.url(), QStringLiteral("f"), QStringList(), QString(), QString(), 10000,
                                QJsonObject{{QStringLiteral("key"), QStringLiteral("X-Chave")},
                                            {QStringLiteral("value"), QStringLiteral("123")}},
                                0, -1);
        QCOMPARE(s.pedidos.size(), 3);
        const ServidorHttp::Pedido &a = s.pedidos.at(0);
        QCOMPARE(a.metodo, QByteArray("GET"));
        QCOMPARE(a.caminho, QByteArray("/base/f/A/B"));
        QCOMPARE(a.cabecalhos.value("accept"), QByteArray("application/json, text/plain; q=0.9, text/html;q=0.8,"));
        QCOMPARE(a.cabecalhos.value("accept-charset"), QByteArray("UTF-8, *;q=0.8"));
        QCOMPARE(a.cabecalhos.value("authorization"), QByteArray("Basic Og==")); // empty user and password
        QCOMPARE(a.cabecalhos.value("user-agent"), QByteArray("Quelvo-teste"));
        const ServidorHttp::Pedido &b = s.pedidos.at(1);
        QCOMPARE(b.caminho, QByteArray("/f/x/y/a%20b"));
        QCOMPARE(b.cabecalhos.value("authorization"), "Basic " + QByteArray("usu:senha").toBase64());
        // With headers: the second request's accept values, no authentication.
        const ServidorHttp::Pedido &c = s.pedidos.at(2);
        QCOMPARE(c.caminho, QByteArray("/f/"));
        QCOMPARE(c.cabecalhos.value("x-chave"), QByteArray("123"));
        QCOMPARE(c.cabecalhos.value("accept"), QByteArray("application/json;q=0.9,text/plain;q=0.9,text/html"));
        QCOMPARE(c.cabecalhos.value("accept-charset"), QByteArray("UTF-8"));
        QVERIFY(!c.cabecalhos.contains("authorization"));
    }

    // No answer: "error: (function) REST request failed: ...|", tried once
    // more a second later; a server that answered nothing valid changes nothing.
    void falhas_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("never answers") << int(Modo::Silencio);
        QTest::newRow("drops the connection") << int(Modo::Fecha);
        QTest::newRow("garbage") << int(Modo::Lixo);
        QTest::newRow("breaks off the body") << int(Modo::Truncado);
        QTest::newRow("nobody listening") << -1;
    }
    void falhas()
    {
        QFETCH(int, modo);
        TRestPadrao rest;
        rest.Timeout = 400;
        QString url;
        std::unique_ptr<ServidorHttp> s;
        if (modo >= 0) {
            s = std::make_unique<ServidorHttp>();
            ServidorHttp::Resposta r = ServidorHttp::json(R"([{"VERSAO_APP":"99999","CHK_UPDATE_AUTO":"T"}])");
            r.modo = Modo(modo);
            s->responde("/rest/getdadosfuncao/zeltoversaoapp/QZT", r);
            aponta(rest, *s);
        } else {
            QTcpServer livre; // a port that was in use a moment ago
            QVERIFY(livre.listen(QHostAddress::LocalHost));
            const quint16 porta = livre.serverPort();
            livre.close();
            rest.TW_URL = QStringLiteral("http://127.0.0.1:%1/rest/getdadosfuncao/").arg(porta);
        }
        const QJsonArray env = pedeVersao(rest);
        QCOMPARE(env.size(), 1);
        const QString texto = env.at(0).toObject().value(QLatin1String("result")).toString();
        QVERIFY2(texto.startsWith(QLatin1String("error: (zeltoversaoapp) REST request failed: ")), qPrintable(texto));
        QVERIFY(texto.endsWith(u'|'));
        QVERIFY(!rest.IsValidResponse(env));
        QCOMPARE(rest.VersaoAppServidor(QStringLiteral("QZT")), -1);
        // Two calls, each tried twice (the HTTP layer itself may send a
        // request again on a connection that closed without a byte).
        if (s && Modo(modo) == Modo::Silencio)
            QCOMPARE(s->pedidos.size(), 4);
        else if (s)
            QVERIFY(s->pedidos.size() >= 4);
        // pRetry 0: one try.
        if (s && Modo(modo) == Modo::Silencio) {
            s->pedidos.clear();
            rest.ExecutaComandoRest(rest.TW_URL, QStringLiteral("zeltoversaoapp"), {QStringLiteral("QZT")}, QString(),
                                    QString(), 10000, std::nullopt, 0, 0);
            QCOMPARE(s->pedidos.size(), 1);
        }
    }

    void ocupado()
    {
        ServidorHttp s;
        s.responde("/lento/", ServidorHttp::modo(Modo::Silencio));
        s.responde("/rest/getdadosfuncao/zeltoversaoapp/QZT", ServidorHttp::json(R"([{"VERSAO_APP":"10400"}])"));
        TRestPadrao rest;
        aponta(rest, s);
        rest.Timeout = 600;
        rest.Retry = 0;

        // A call made from inside a running request gets the empty envelope at
        // once and sends nothing, whatever it would wait.
        std::optional<QJsonArray> dentro;
        QTimer::singleShot(50, &rest, [&] { dentro = pedeVersao(rest); });
        const QJsonArray fora = rest.ExecutaComandoRest(s.url(), QStringLiteral("lento"), QStringList(), QString(),
                                                        QString(), 10000, std::nullopt, 0, -1);
        QVERIFY(dentro);
        QCOMPARE(*dentro, QJsonArray());
        QCOMPARE(s.contagem("/rest/getdadosfuncao/zeltoversaoapp/QZT"), 0);
        QVERIFY(fora.at(0).toObject().value(QLatin1String("result")).toString().startsWith(QLatin1String("error: (lento)")));

        // While a background request runs: waiting 0 gives up at once; a
        // caller that may wait gets its answer after it.
        std::optional<QJsonArray> fundo;
        rest.ExecutaComandoRestAsync(s.url(), QStringLiteral("lento"), QStringList(), 0,
                                     [&](const QJsonArray &a) { fundo = a; });
        QVERIFY(rest.ocupado());
        QCOMPARE(rest.ExecutaComandoRest(rest.TW_URL, QStringLiteral("zeltoversaoapp"), {QStringLiteral("QZT")},
                                         QString(), QString(), 0, std::nullopt, 0, -1),
                 QJsonArray());
        QCOMPARE(s.contagem("/rest/getdadosfuncao/zeltoversaoapp/QZT"), 0);
        const QJsonArray esperado = array(R"([{"VERSAO_APP":"10400"}])");
        QCOMPARE(pedeVersao(rest), esperado);
        QVERIFY(fundo);
        QCOMPARE(s.contagem("/rest/getdadosfuncao/zeltoversaoapp/QZT"), 1);
    }

    void formaJsonEGenerica()
    {
        ServidorHttp s;
        TRestPadrao rest;
        const QJsonObject corpo{{QStringLiteral("par1"), QStringLiteral("a\"b")}, {QStringLiteral("par2"), QStringLiteral("QZT")}};
        rest.ExecutaComandoRest(s.url() + QStringLiteral("/j/"), QStringLiteral("fn"), std::optional<QJsonValue>(corpo),
                                QString(), QString(), 10000, std::nullopt, 0, -1, QString());
        rest.ExecutaComandoRest(s.url(), QStringLiteral("fn"), std::optional<QJsonValue>(), QString(), QString(), 10000,
                                std::nullopt, 0, -1, QStringLiteral("delete"));
        // GET only with a header object; otherwise POST.
        rest.ExecutaComandoRest(s.url(), QStringLiteral("fn"), std::optional<QJsonValue>(), QString(), QString(), 10000,
                                std::nullopt, 0, -1, QStringLiteral("GET"));
        rest.ExecutaComandoRest(s.url(), QStringLiteral("fn"), std::optional<QJsonValue>(), QString(), QString(), 10000,
                                QJsonObject{{QStringLiteral("X-A"), QStringLiteral("1")}, {QStringLiteral("X-B"), 2}}, 0,
                                -1, QStringLiteral("GET"));
        rest.ExecutaComandoRest(4, s.url() + QStringLiteral("/g?x=1"), std::nullopt,
                                QJsonValue(QJsonObject{{QStringLiteral("nome"), QStringLiteral("a b&c")}}),
                                QStringLiteral("URLENCODED"), 0, -1);
        rest.ExecutaComandoRest(1, s.url() + QStringLiteral("/g"), std::nullopt, QJsonValue(QStringLiteral("<x/>")),
                                QStringLiteral("XML"), 0, -1);
        QCOMPARE(s.pedidos.size(), 6);
        QCOMPARE(s.pedidos.at(0).metodo, QByteArray("POST"));
        QCOMPARE(s.pedidos.at(0).caminho, QByteArray("/j/fn/"));
        const QByteArray corpoJson = "{\"par1\":\"a\\\"b\",\"par2\":\"QZT\"}";
        QCOMPARE(s.pedidos.at(0).corpo, corpoJson);
        QCOMPARE(s.pedidos.at(0).cabecalhos.value("content-type"), QByteArray("application/json"));
        QCOMPARE(s.pedidos.at(1).metodo, QByteArray("DELETE"));
        QCOMPARE(s.pedidos.at(2).metodo, QByteArray("POST"));
        QCOMPARE(s.pedidos.at(3).metodo, QByteArray("GET"));
        QCOMPARE(s.pedidos.at(3).cabecalhos.value("x-a"), QByteArray("1"));
        QCOMPARE(s.pedidos.at(3).cabecalhos.value("x-b"), QByteArray("2"));
        QCOMPARE(s.pedidos.at(4).metodo, QByteArray("PATCH"));
        QCOMPARE(s.pedidos.at(4).caminho, QByteArray("/g?x=1"));
        QCOMPARE(s.pedidos.at(4).corpo, QByteArray("nome=a%20b%26c"));
        QCOMPARE(s.pedidos.at(4).cabecalhos.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const QByteArray corpoXml = R"("<x/>")";
        QCOMPARE(s.pedidos.at(5).corpo, corpoXml);
        QCOMPARE(s.pedidos.at(5).cabecalhos.value("content-type"), QByteArray("application/xml"));
    }

    void requisicaoSimples()
    {
        ServidorHttp s;
        s.responde("/ok", ServidorHttp::json("corpo", 200));
        s.responde("/falha", ServidorHttp::json("x", 500));
        TRestPadrao rest;
        QCOMPARE(rest.ExecuteRestRequest(s.url() + QStringLiteral("/ok"), QStringLiteral("post"), QStringLiteral("a=1"), {}),
                 QStringLiteral("corpo"));
        QCOMPARE(s.pedidos.at(0).metodo, QByteArray("POST"));
        QCOMPARE(s.pedidos.at(0).corpo, QByteArray("a=1"));
        QCOMPARE(s.pedidos.at(0).cabecalhos.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const auto erro = [&](const QString &url, const QString &metodo) {
            try {
                rest.ExecuteRestRequest(url, metodo, QString(), {{"X-Y", "z"}});
            } catch (const Error &e) {
                return e.message();
            }
            return QString();
        };
        QCOMPARE(erro(s.url() + QStringLiteral("/falha"), QStringLiteral("GET")), QStringLiteral("Erro HTTP 500: Erro"));
        QCOMPARE(erro(s.url() + QStringLiteral("/ok"), QStringLiteral("patch")),
                 QStringLiteral("Método HTTP não suportado: PATCH"));
        QCOMPARE(s.pedidos.size(), 2); // the unsupported method sent nothing
    }

    // The web log: off until the server switches it on ("T" only), then every
    // diagnostic line travels; the error report travels always.
    void logWebEMetodos()
    {
        ServidorHttp s;
        s.responde("/rest/getdadosjson/weblogconfig/", ServidorHttp::json(R"([{"chk_ativo":"t","chk_log_ext":"T"}])"));
        s.responde("/rest/getdadosjson/getwebmethods/", ServidorHttp::json(R"({"erro":"sem metodos"})"));
        TRestPadrao rest;
        aponta(rest, s);
        TConfigGeral config;
        config.SiglaApp = QStringLiteral("QZT");
        rest.setConfigGeral(&config);
        rest.agora = [] { return QDateTime(QDate(2024, 5, 20), QTime(10, 11, 12)); };
        const auto corpo = [&](qsizetype i) { return QJsonDocument::fromJson(s.pedidos.at(i).corpo).object(); };
        const auto par = [](std::initializer_list<QString> v) {
            QJsonObject o;
            int i = 1;
            for (const QString &t : v)
                o.insert(QStringLiteral("par%1").arg(i++), t);
            return o;
        };

        rest.GravaLogWeb(QStringLiteral("x"));
        rest.RegistraLogWeb(QStringLiteral("y"));
        QVERIFY(s.pedidos.isEmpty());
        rest.VerificaLogWeb();
        QVERIFY(!config.Weblog); // a lower-case "t" is not on
        QVERIFY(config.LogExtenso);
        QCOMPARE(corpo(0), par({QString(), QStringLiteral("QZT")}));
        s.responde("/rest/getdadosjson/weblogconfig/", ServidorHttp::json(R"([{"chk_ativo":"T"}])"));
        rest.VerificaLogWeb();
        QVERIFY(config.Weblog);
        QVERIFY(!config.LogExtenso);

        rest.GravaLogWeb(QStringLiteral("falha d'água"));
        QCOMPARE(s.pedidos.last().caminho, QByteArray("/rest/getdadosjson/weblog/"));
        QCOMPARE(corpo(2), par({QString(), QStringLiteral("QZT"), QStringLiteral("2024-05-20 10:11:12"),
                                QStringLiteral("20/05/2024 10:11:12 - falha d\\\\'água\\\\r\\\\n")}));
        // An answer the module rejects is logged while the log is on.
        QCOMPARE(rest.GetWebMethods(QString()), QJsonArray());
        QCOMPARE(s.pedidos.size(), 5);
        QVERIFY2(corpo(4).value(QLatin1String("par4")).toString().contains(QStringLiteral("Resposta inválida do servidor: (sem metodos)")), s.pedidos.at(4).corpo.constData());

        rest.EnviaLogWeb(QDateTime(QDate(2024, 5, 19), QTime(0, 0)), QString());
        QVERIFY(!config.Weblog);
        QCOMPARE(corpo(5), par({QString(), QStringLiteral("QZT"), QStringLiteral("2024-05-19"), QString()}));
        rest.GravaLogWebErro(QStringLiteral("erro"), 3); // sent with the log off
        QCOMPARE(corpo(6), par({QStringLiteral("2024-05-20"), QStringLiteral("2024-05-20 10:11:12"), QString(),
                                QStringLiteral("QZT"), QStringLiteral("erro"), QStringLiteral("3")}));
        rest.PostWebMethods(7, QStringLiteral("a\"b"), QStringLiteral("123"), false);
        QCOMPARE(corpo(7), par({QStringLiteral("123"), QStringLiteral("a\"b"), QStringLiteral("7")}));
        rest.UpdWebMethods(7, QStringLiteral("o'"), QStringLiteral("n"), QStringLiteral("123"), true);
        QCOMPARE(corpo(8), par({QStringLiteral("o\\\\'"), QStringLiteral("n"), QStringLiteral("7")}));
        QCOMPARE(s.pedidos.last().caminho, QByteArray("/rest/getdadosjson/updwebmethods/"));
        QCOMPARE(s.pedidos.size(), 9);

        // The per-device version operations send nothing without a store.
        QVERIFY(!rest.GetVersaoAppCliente(QStringLiteral("1"), QStringLiteral("QZT"), QStringLiteral("tok"), 1));
        rest.PostVersaoAppCliente(QStringLiteral("caixa"), QStringLiteral("tok"), 1);
        QCOMPARE(s.pedidos.size(), 9);
    }

    void servidor()
    {
        ServidorHttp s;
        s.responde("/srv/EchoString/ONLINE", ServidorHttp::json(R"({"result":["ONLINE"]})"));
        s.responde("/rest/getdadosjson/serverconfig/",
                   ServidorHttp::json(R"([{"hostname":"127.0.0.9","port":"8080","context":"ctx/","restcontext":"rest/","localname":"loja"}])"));
        TRestPadrao rest;
        aponta(rest, s);
        QVERIFY(rest.ServerOnline(s.url() + QStringLiteral("/srv"), QStringLiteral("u"), QStringLiteral("p")));
        QVERIFY(!rest.ServerOnline(QString(), QString(), QString()));
        QCOMPARE(rest.GetServerHost(QStringLiteral("QZT"), QString()), QString()); // no credentials: nothing sent
        QCOMPARE(s.contagem("/rest/getdadosjson/serverconfig/"), 0);
        rest.RESTUser = QStringLiteral("u");
        rest.RESTPass = QStringLiteral("p");
        rest.RESTClass = QStringLiteral("TMetodos");
        rest.HostOverride = QStringLiteral("127.0.0.1");
        QCOMPARE(rest.GetServerHost(QStringLiteral("QZT"), QStringLiteral("123")),
                 QStringLiteral("http://127.0.0.1:8080/ctx/rest/TMetodos/"));
        const QByteArray corpoServidor = R"({"par1":"QZT","par2":"123"})";
        QCOMPARE(s.pedidos.last().corpo, corpoServidor);
    }
};

QTEST_GUILESS_MAIN(TestRest)
#include "tst_rest.moc"
