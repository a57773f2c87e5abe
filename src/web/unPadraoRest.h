#pragma once

#include "StationSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QNetworkReply;
class QTimer;

namespace quelvo {

// The maker's REST server as the station knows it before any setting:
// [WEB] ServidorRest of Atendimento.ini replaces it (see ConfiguracaoWeb).
inline const QString ServidorRestPadrao = QStringLiteral("http://api.zelto.com.br:8081/rest");

// The station's only client of the maker's REST server. One instance lives for
// the whole run (created first at start, reached through ConfigGeral.REST).
//
// Every ExecutaComandoRest form hands back the result envelope, never throws
// for a transport or HTTP failure:
//   - empty: the module was busy, or the answer was empty, "[]" or "{}";
//   - a copy of the array the answer carried;
//   - [{"result": text}] when the answer carried no array; a failed request
//     gives a text that begins with "error: (" + function + ") ".
// A request blocks its caller: it runs in a local event loop that leaves the
// user's input queued, so no window acts meanwhile. The busy flag keeps a call
// made from inside that loop (a log line, a timer) from re-entering the module:
// it gets the empty envelope at once. A request started with the asynchronous
// form runs in the background and its answer comes to a callback.
//
// URL parts are put into the URL as they are given, never percent-encoded here
// (the HTTP layer still encodes what cannot travel, such as a blank): a "/" in
// a part makes a further path segment. Only fixed codes of the program are
// passed as parts.
class TRestPadrao : public QObject
{
    Q_OBJECT

public:
    explicit TRestPadrao(const QString &servidorRest = ServidorRestPadrao, QObject *parent = nullptr);
    ~TRestPadrao() override;

    // The living module, or null.
    static TRestPadrao *instance();

    // The program's settings record (CNPJ, SiglaApp, Weblog, AgentUser...).
    // Not owned; until one is given the module uses an empty record of its own.
    void setConfigGeral(TConfigGeral *config);
    TConfigGeral &configGeral() const { return *m_config; }

    using Cabecalhos = QList<QPair<QByteArray, QByteArray>>;

    // Path form: GET URL/funcao/params[0]/params[1]...
    QJsonArray ExecutaComandoRest(const QString &URL, const QString &funcao, const QStringList &params,
                                  const QString &username, const QString &password, int waiting,
                                  const std::optional<QJsonObject> &joHeader, int pTimeout, int pRetry);
    // JSON form: the body to URL/funcao/ with POST, or pMethod PUT, DELETE
    // (and GET when a header object is given).
    QJsonArray ExecutaComandoRest(const QString &URL, const QString &funcao, const std::optional<QJsonValue> &params,
                                  const QString &username, const QString &password, int waiting,
                                  const std::optional<QJsonObject> &joHeader, int pTimeout, int pRetry,
                                  const QString &pMethod);
    // Generic form: pMETHOD 1 POST, 2 PUT, 3 DELETE, 4 PATCH, else GET; the
    // body typed by pBODY_TYPE ("JSON", "XML", "TEXT_PLAIN", "URLENCODED").
    QJsonArray ExecutaComandoRest(int pMETHOD, const QString &pURL, const std::optional<QJsonObject> &pHEADER,
                                  const std::optional<QJsonValue> &pBODY, const QString &pBODY_TYPE, int pTIMEOUT,
                                  int pRETRY);

    // The path form in the background: `pronto` receives the envelope (after
    // the retries) on this thread; nothing waits for it.
    void ExecutaComandoRestAsync(const QString &URL, const QString &funcao, const QStringList &params, int waiting,
                                 std::function<void(const QJsonArray &)> pronto);

    // Plain HTTP: the body of the answer. Throws quelvo::Error on a transport
    // failure, "Erro HTTP %d: %s" for a status of 300 or more, and "Método HTTP
    // não suportado: " + method for a method other than GET, POST, PUT, DELETE.
    QString ExecuteRestRequest(const QString &AURL, const QString &AMethod, const QString &AParams,
                               const Cabecalhos &AHeaders);

    // The useful text of an envelope.
    QString GetResult(const QJsonArray &ja) const;
    // Whether an envelope is a valid answer (an error object, an empty answer
    // or a failed request is not).
    bool IsValidResponse(const QJsonArray &ja);
    // Whether the server at `url` answers its echo probe.
    bool ServerOnline(const QString &url, const QString &user, const QString &password);
    // The base URL of the server that the maker's registry assigns to a
    // program and a store; empty when it cannot be found.
    QString GetServerHost(const QString &sigla_app, const QString &servercnpj);

    // Web log and web methods.
    void RegistraLogWeb(const QString &msg);
    void VerificaLogWeb();
    void GravaLogWeb(const QString &msg);
    void GravaLogWebErro(const QString &msg, int num_ocorrencias);
    void EnviaLogWeb(const QDateTime &data, const QString &CNPJ);
    QJsonArray GetWebMethods(const QString &CNPJ);
    QJsonArray PostWebMethods(int ID, const QString &Resp, const QString &CNPJ, bool FormataString);
    QJsonArray UpdWebMethods(int ID, const QString &OldResp, const QString &NewResp, const QString &CNPJ,
                             bool FormataString);

    // Version of a program at the maker's server: the record (VERSAO_APP,
    // CHK_UPDATE_AUTO, and SHA256_PAK when the server gives the package's
    // digest), or none.
    std::optional<QJsonObject> GetVersaoApp(const QString &sigla_app);
    void GetVersaoAppAsync(const QString &sigla_app, std::function<void(const std::optional<QJsonObject> &)> pronto);
    // VERSAO_APP of that record; -1 without a record.
    int VersaoAppServidor(const QString &sigla_app);
    std::optional<QJsonArray> GetVersaoAppCliente(const QString &cnpj, const QString &sigla_app,
                                                  const QString &TokenDisp, int id_reg);
    void PostVersaoAppCliente(const QString &NomeDisp, const QString &TokenDisp, int id_reg);

    int Timeout = 30000;
    int Retry = 1;
    QString HostOverride;
    QString RESTUser;
    QString RESTPass;
    QString RESTClass;
    QString TW_URL;
    QString TW_URL_JSON;

    // The last answer, for diagnostics and tests.
    const QString &ultimaResposta() const { return STRRESP; }
    bool ocupado() const { return USING_REST; }

    // The clock of the web-log lines (tests fix it).
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

protected:
    QString STRRESP;
    QJsonArray JSONRESP;
    QString REST_FUNCTION;
    bool USING_REST = false;

private:
    struct Pedido
    {
        QByteArray metodo;
        QString url;
        QString contextoErro; // named in the text of a failure
        std::optional<QString> funcao; // REST_FUNCTION while it runs
        bool segundoPedido = false;    // the request for calls with headers
        Cabecalhos cabecalhos;
        std::optional<QPair<QString, QString>> autenticacao;
        bool autenticacaoAnterior = false; // keeps what the previous request used
        std::optional<QByteArray> corpo;
        QByteArray tipoCorpo;
        int timeout = 0;
        int retry = 0;
        int waiting = 0;
        int esperas = -1;      // polls of a busy module left; -1 before the first
        bool sincrono = false; // its caller waits for it
    };
    using Pronto = std::function<void(const QJsonArray &)>;

    Pedido pedidoCaminho(const QString &URL, const QString &funcao, const QStringList &params,
                         const QString &username, const QString &password, int waiting,
                         const std::optional<QJsonObject> &joHeader, int pTimeout, int pRetry) const;
    int tempoLimite(int pTimeout) const;
    int tentativas(int pRetry) const;
    QJsonArray executaSincrono(Pedido p);
    void executa(Pedido p, Pronto pronto);
    void envia(Pedido p, Pronto pronto);
    void concluido(QNetworkReply *reply, const Pedido &p, const Pronto &pronto);
    void capturaResposta(const QByteArray &conteudo);
    QJsonArray montaEnvelope() const;
    QJsonArray enviaJson(const QString &funcao, const QJsonObject &corpo, int waiting);

    QNetworkAccessManager m_rede;
    TConfigGeral m_configPropria;
    TConfigGeral *m_config = &m_configPropria;
    std::optional<QPair<QString, QString>> m_autenticacao; // the client's authenticator
    bool m_donoSincrono = false; // the running request's caller waits for it
};

} // namespace quelvo
