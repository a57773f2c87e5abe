#include "unPadraoRest.h"

#include "Error.h"
#include "unJSONUtils.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace quelvo {

namespace {

TRestPadrao *g_rest = nullptr;

const QByteArray AceitaPedido1 = QByteArrayLiteral("application/json, text/plain; q=0.9, text/html;q=0.8,");
const QByteArray CharsetPedido1 = QByteArrayLiteral("UTF-8, *;q=0.8");
const QByteArray AceitaPedido2 = QByteArrayLiteral("application/json;q=0.9,text/plain;q=0.9,text/html");
const QByteArray CharsetPedido2 = QByteArrayLiteral("UTF-8");
// What the HTTP layer puts in the message of a request that got no answer;
// such a request is tried again.
const QString FalhaTransporte = QStringLiteral("REST request failed: ");
const QString MarcaRetentativa = QStringLiteral("REST Request Failed:");

// Scheme added when missing, one trailing "/" removed.
QString normalizaUrl(QString url)
{
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://")))
        url.prepend(QLatin1String("http://"));
    if (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString semBarraFinal(QString texto)
{
    if (texto.endsWith(u'/'))
        texto.chop(1);
    return texto;
}

// A header value stays on its line.
QByteArray valorCabecalho(const QString &valor)
{
    QByteArray v = valor.toUtf8();
    v.replace('\r', ' ').replace('\n', ' ');
    return v;
}

// The "key"/"value" pair names one header; otherwise each member is one.
TRestPadrao::Cabecalhos regraCabecalho(const QJsonObject &h)
{
    const QString chave = JSONToStr(h.value(QLatin1String("key")));
    const QString valor = JSONToStr(h.value(QLatin1String("value")));
    if (!chave.isEmpty() && !valor.isEmpty())
        return {{valorCabecalho(chave), valorCabecalho(valor)}};
    TRestPadrao::Cabecalhos out;
    for (auto it = h.begin(); it != h.end(); ++it)
        out.append({valorCabecalho(it.key()), valorCabecalho(JSONToStr(it.value()))});
    return out;
}

// The member an answer's object leads with. Qt keeps an object's members in
// name order, not in the order the server wrote them, so the members that
// decide are looked for by name: an error member first, then "result", else
// the first name.
QString primeiroMembro(const QJsonObject &o)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString n = it.key().toLower();
        if (n == QLatin1String("erro") || n == QLatin1String("erros") || n == QLatin1String("error"))
            return it.key();
    }
    if (o.contains(QLatin1String("result")))
        return QStringLiteral("result");
    return o.isEmpty() ? QString() : o.begin().key();
}

QJsonObject corpoPar(std::initializer_list<QString> valores)
{
    QJsonObject o;
    int i = 1;
    for (const QString &v : valores)
        o.insert(QStringLiteral("par%1").arg(i++), v);
    return o;
}

} // namespace

TRestPadrao::TRestPadrao(const QString &servidorRest, QObject *parent)
    : QObject(parent),
      TW_URL(semBarraFinal(servidorRest) + QStringLiteral("/getdadosfuncao/")),
      TW_URL_JSON(semBarraFinal(servidorRest) + QStringLiteral("/getdadosjson/"))
{
    setObjectName(QStringLiteral("DMRest"));
    g_rest = this;
}

TRestPadrao::~TRestPadrao()
{
    // A request still under way (the start's check on a slow server) ends
    // here without calling back.
    for (QNetworkReply *reply : m_rede.findChildren<QNetworkReply *>()) {
        QObject::disconnect(reply, nullptr, this, nullptr);
        reply->abort();
    }
    if (g_rest == this)
        g_rest = nullptr;
}

TRestPadrao *TRestPadrao::instance() { return g_rest; }

void TRestPadrao::setConfigGeral(TConfigGeral *config) { m_config = config ? config : &m_configPropria; }

int TRestPadrao::tempoLimite(int pTimeout) const
{
    int t = 0;
    if (Timeout > 0)
        t = Timeout;
    if (pTimeout > 0)
        t = pTimeout;
    return t;
}

int TRestPadrao::tentativas(int pRetry) const
{
    return pRetry >= 0 ? pRetry : std::max(Retry, 0);
}

TRestPadrao::Pedido TRestPadrao::pedidoCaminho(const QString &URL, const QString &funcao, const QStringList &params,
                                               const QString &username, const QString &password, int waiting,
                                               const std::optional<QJsonObject> &joHeader, int pTimeout,
                                               int pRetry) const
{
    Pedido p;
    p.metodo = QByteArrayLiteral("GET");
    p.url = normalizaUrl(URL) + u'/' + semBarraFinal(funcao) + u'/' + params.join(u'/');
    p.contextoErro = funcao;
    p.funcao = funcao;
    if (joHeader) {
        p.segundoPedido = true;
        p.cabecalhos = regraCabecalho(*joHeader);
    } else {
        p.autenticacao = QPair<QString, QString>(username, password);
    }
    p.timeout = tempoLimite(pTimeout);
    p.retry = tentativas(pRetry);
    p.waiting = waiting;
    return p;
}

QJsonArray TRestPadrao::ExecutaComandoRest(const QString &URL, const QString &funcao, const QStringList &params,
                                           const QString &username, const QString &password, int waiting,
                                           const std::optional<QJsonObject> &joHeader, int pTimeout, int pRetry)
{
    return executaSincrono(pedidoCaminho(URL, funcao, params, username, password, waiting, joHeader, pTimeout, pRetry));
}

void TRestPadrao::ExecutaComandoRestAsync(const QString &URL, const QString &funcao, const QStringList &params,
                                          int waiting, std::function<void(const QJsonArray &)> pronto)
{
    executa(pedidoCaminho(URL, funcao, params, QString(), QString(), waiting, std::nullopt, 0, -1), std::move(pronto));
}

QJsonArray TRestPadrao::ExecutaComandoRest(const QString &URL, const QString &funcao,
                                           const std::optional<QJsonValue> &params, const QString &username,
                                           const QString &password, int waiting,
                                           const std::optional<QJsonObject> &joHeader, int pTimeout, int pRetry,
                                           const QString &pMethod)
{
    Pedido p = pedidoCaminho(URL, funcao, {}, username, password, waiting, joHeader, pTimeout, pRetry);
    const QString metodo = pMethod.toUpper();
    if (metodo == QLatin1String("PUT") || metodo == QLatin1String("DELETE") ||
        (joHeader && metodo == QLatin1String("GET")))
        p.metodo = metodo.toLatin1();
    else
        p.metodo = QByteArrayLiteral("POST");
    if (params) {
        p.corpo = TextoJSON(*params).toUtf8();
        p.tipoCorpo = QByteArrayLiteral("application/json");
    }
    return executaSincrono(std::move(p));
}

QJsonArray TRestPadrao::ExecutaComandoRest(int pMETHOD, const QString &pURL, const std::optional<QJsonObject> &pHEADER,
                                           const std::optional<QJsonValue> &pBODY, const QString &pBODY_TYPE,
                                           int pTIMEOUT, int pRETRY)
{
    Pedido p;
    p.url = pURL;
    p.contextoErro = normalizaUrl(pURL);
    static const QByteArray metodos[] = {"GET", "POST", "PUT", "DELETE", "PATCH"};
    p.metodo = pMETHOD >= 1 && pMETHOD <= 4 ? metodos[pMETHOD] : metodos[0];
    if (pHEADER) {
        p.segundoPedido = true;
        for (auto it = pHEADER->begin(); it != pHEADER->end(); ++it)
            p.cabecalhos.append({valorCabecalho(it.key()), valorCabecalho(JSONToStr(it.value()))});
    } else {
        p.autenticacaoAnterior = true;
    }
    if (pBODY) {
        if (pBODY_TYPE == QLatin1String("XML"))
            p.tipoCorpo = QByteArrayLiteral("application/xml");
        else if (pBODY_TYPE == QLatin1String("TEXT_PLAIN"))
            p.tipoCorpo = QByteArrayLiteral("text/plain");
        else if (pBODY_TYPE == QLatin1String("URLENCODED"))
            p.tipoCorpo = QByteArrayLiteral("application/x-www-form-urlencoded");
        else
            p.tipoCorpo = QByteArrayLiteral("application/json");
        if (pBODY_TYPE == QLatin1String("URLENCODED") && pBODY->isObject()) {
            QByteArrayList campos;
            const QJsonObject o = pBODY->toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                campos << QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(JSONToStr(it.value()));
            p.corpo = campos.join('&');
        } else {
            p.corpo = TextoJSON(*pBODY).toUtf8();
        }
    }
    p.timeout = tempoLimite(pTIMEOUT);
    p.retry = tentativas(pRETRY);
    p.waiting = 10000;
    return executaSincrono(std::move(p));
}

QJsonArray TRestPadrao::executaSincrono(Pedido p)
{
    QJsonArray resultado;
    bool feito = false;
    QEventLoop laco;
    p.sincrono = true;
    executa(std::move(p), [&](const QJsonArray &a) {
        resultado = a;
        feito = true;
        laco.quit();
    });
    // Timers, sockets and repaints go on; the user's input waits.
    if (!feito)
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    return resultado;
}

void TRestPadrao::executa(Pedido p, Pronto pronto)
{
    if (USING_REST) {
        // A request of a caller further down this stack cannot end before the
        // call made on top of it returns: no waiting for it.
        if (p.esperas < 0)
            p.esperas = std::max(p.waiting / 100, 0);
        if (m_donoSincrono || p.esperas == 0) {
            pronto({});
            return;
        }
        --p.esperas;
        QTimer::singleShot(100, this, [this, p = std::move(p), pronto = std::move(pronto)]() mutable {
            executa(std::move(p), std::move(pronto));
        });
        return;
    }
    envia(std::move(p), std::move(pronto));
}

void TRestPadrao::envia(Pedido p, Pronto pronto)
{
    USING_REST = true;
    m_donoSincrono = p.sincrono;
    STRRESP.clear();
    JSONRESP = QJsonArray();
    if (p.funcao)
        REST_FUNCTION = *p.funcao;

    QNetworkRequest req(QUrl(p.url, QUrl::TolerantMode));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setRawHeader("Accept", p.segundoPedido ? AceitaPedido2 : AceitaPedido1);
    req.setRawHeader("Accept-Charset", p.segundoPedido ? CharsetPedido2 : CharsetPedido1);
    if (!m_config->AgentUser.isEmpty())
        req.setHeader(QNetworkRequest::UserAgentHeader, m_config->AgentUser);
    if (!p.autenticacaoAnterior)
        m_autenticacao = p.autenticacao;
    if (m_autenticacao)
        req.setRawHeader("Authorization",
                         "Basic " + (m_autenticacao->first + u':' + m_autenticacao->second).toUtf8().toBase64());
    for (const auto &c : std::as_const(p.cabecalhos))
        req.setRawHeader(c.first, c.second);
    if (p.corpo)
        req.setHeader(QNetworkRequest::ContentTypeHeader, p.tipoCorpo);

    QNetworkReply *reply = p.corpo ? m_rede.sendCustomRequest(req, p.metodo, *p.corpo)
                                   : m_rede.sendCustomRequest(req, p.metodo);
    if (p.timeout > 0)
        QTimer::singleShot(p.timeout, reply, [reply] {
            reply->setProperty("esgotado", true);
            reply->abort();
        });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, p = std::move(p), pronto = std::move(pronto)] { concluido(reply, p, pronto); });
}

void TRestPadrao::concluido(QNetworkReply *reply, const Pedido &p, const Pronto &pronto)
{
    reply->deleteLater();
    const bool esgotado = reply->property("esgotado").toBool();
    const QNetworkReply::NetworkError erro = reply->error();
    // An HTTP status of any kind is an answer (a 500 with its text included);
    // a connection that failed, broke off or spoke no HTTP is not.
    const bool respondeu = !esgotado && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                           (erro == QNetworkReply::NoError ||
                            (erro >= QNetworkReply::ContentAccessDenied && erro < QNetworkReply::ProtocolUnknownError) ||
                            erro >= QNetworkReply::InternalServerError);
    if (respondeu) {
        capturaResposta(reply->readAll());
    } else {
        const QString motivo = esgotado ? QStringLiteral("tempo limite de %1 ms esgotado sem resposta de %2")
                                              .arg(p.timeout)
                                              .arg(reply->url().host())
                                        : reply->errorString();
        STRRESP = QStringLiteral("error: (") + p.contextoErro + QStringLiteral(") ") + FalhaTransporte + motivo +
                  u'|' + STRRESP;
    }
    const QJsonArray envelope = montaEnvelope();
    USING_REST = false;
    m_donoSincrono = false;

    if (p.retry > 0 && TextoJSON(envelope).contains(MarcaRetentativa, Qt::CaseInsensitive)) {
        Pedido outra = p;
        outra.retry = p.retry - 1;
        outra.esperas = -1;
        QTimer::singleShot(1000, this, [this, outra, pronto] { executa(outra, pronto); });
        return;
    }
    pronto(envelope);
}

void TRestPadrao::capturaResposta(const QByteArray &conteudo)
{
    // Any JSON value, scalars included: read inside a one-element array.
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + conteudo + ']', &erro);
    if (erro.error != QJsonParseError::NoError || doc.array().size() != 1) {
        STRRESP = QString::fromUtf8(conteudo);
        return;
    }
    const QJsonValue valor = doc.array().at(0);
    STRRESP = TextoJSON(valor);
    if (valor.isArray()) {
        JSONRESP = valor.toArray();
        return;
    }
    if (!valor.isObject())
        return;
    const QJsonObject o = valor.toObject();
    if (o.size() == 1 && o.contains(QLatin1String("result"))) {
        const QJsonArray result = o.value(QLatin1String("result")).toArray();
        if (!result.isEmpty() && result.at(0).isString())
            return;
        if (!result.isEmpty() && result.at(0).isArray()) {
            JSONRESP = result.at(0).toArray();
            return;
        }
    }
    JSONRESP = QJsonArray{o};
}

QJsonArray TRestPadrao::montaEnvelope() const
{
    if (STRRESP.isEmpty() || STRRESP == QLatin1String("[]") || STRRESP == QLatin1String("{}"))
        return {};
    if (!JSONRESP.isEmpty())
        return JSONRESP;
    QString t = STRRESP;
    const qsizetype inicio = STRRESP.indexOf(QLatin1String(":["));
    const qsizetype fim = STRRESP.lastIndexOf(u']');
    if (STRRESP.startsWith(u'{') && inicio >= 0)
        t = RemoveAspas(STRRESP.mid(inicio + 2, fim > inicio + 1 ? fim - inicio - 2 : 0));
    return QJsonArray{QJsonObject{{QStringLiteral("result"), t}}};
}

QString TRestPadrao::ExecuteRestRequest(const QString &AURL, const QString &AMethod, const QString &AParams,
                                        const Cabecalhos &AHeaders)
{
    const QByteArray metodo = AMethod.toUpper().toUtf8();
    const bool comCorpo = metodo == "POST" || metodo == "PUT";
    if (!comCorpo && metodo != "GET" && metodo != "DELETE")
        throw Error(QStringLiteral("Método HTTP não suportado: ") + QString::fromUtf8(metodo));

    QNetworkAccessManager rede;
    QNetworkRequest req(QUrl(AURL, QUrl::TolerantMode));
    const Cabecalhos cabecalhos =
        AHeaders.isEmpty() ? Cabecalhos{{"Content-Type", "application/x-www-form-urlencoded"}} : AHeaders;
    for (const auto &c : cabecalhos)
        req.setRawHeader(c.first, c.second);
    QNetworkReply *reply = comCorpo && !AParams.isEmpty() ? rede.sendCustomRequest(req, metodo, AParams.toUtf8())
                                                          : rede.sendCustomRequest(req, metodo);
    // 30 s to connect and get the answer's head, then 60 s for the answer.
    QTimer relogio;
    relogio.setSingleShot(true);
    bool esgotado = false;
    connect(&relogio, &QTimer::timeout, reply, [&] {
        esgotado = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, &relogio, [&] { relogio.start(60000); });
    relogio.start(30000);
    QEventLoop laco;
    connect(reply, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    if (!reply->isFinished())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    relogio.stop();
    const std::unique_ptr<QNetworkReply> dono(reply);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (esgotado || !status.isValid())
        throw Error(esgotado ? QStringLiteral("Tempo limite esgotado: ") + AURL : reply->errorString());
    if (status.toInt() >= 300)
        throw Error(QString::asprintf("Erro HTTP %d: %s", status.toInt(),
                                      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute)
                                          .toString()
                                          .toUtf8()
                                          .constData()));
    return QString::fromUtf8(reply->readAll());
}

QString TRestPadrao::GetResult(const QJsonArray &ja) const
{
    if (ja.isEmpty())
        return {};
    if (ja.size() > 1)
        return TextoJSON(ja);
    const QJsonObject o = ja.at(0).toObject();
    if (primeiroMembro(o) != QLatin1String("result"))
        return TextoJSON(ja);
    const QJsonValue v = o.value(QLatin1String("result"));
    const QString texto = JSONToStr(v);
    return texto.isEmpty() ? TextoJSON(v) : texto;
}

bool TRestPadrao::IsValidResponse(const QJsonArray &ja)
{
    if (ja.isEmpty())
        return false;
    if (ja.size() > 1 || !ja.at(0).isObject())
        return true;
    const QJsonObject o = ja.at(0).toObject();
    const QString nome = primeiroMembro(o);
    const QString valor = JSONToStr(o.value(nome));
    bool valido = false;
    if (o.isEmpty()) {
        valido = false;
    } else {
        const QString n = nome.toLower();
        if (n == QLatin1String("erro") || n == QLatin1String("erros") || n == QLatin1String("error"))
            valido = false;
        else if (nome != QLatin1String("result"))
            valido = true;
        else
            valido = !valor.isEmpty() && !valor.toLower().startsWith(QLatin1String("error:"));
    }
    if (!valido)
        RegistraLogWeb(QStringLiteral("Resposta inválida do servidor: (") + valor + u')');
    return valido;
}

bool TRestPadrao::ServerOnline(const QString &url, const QString &user, const QString &password)
{
    if (url.isEmpty())
        return false;
    const QJsonArray env = ExecutaComandoRest(url, QStringLiteral("EchoString"), QStringList{QStringLiteral("ONLINE")},
                                              user, password, 10000, std::nullopt, 0, -1);
    if (GetResult(env).contains(QLatin1String("ONLINE")))
        return true;
    RegistraLogWeb(QStringLiteral("Não foi possível se conectar ao servidor. Resposta: ") + TextoJSON(env));
    return false;
}

QString TRestPadrao::GetServerHost(const QString &sigla_app, const QString &servercnpj)
{
    if (RESTUser.isEmpty() || RESTPass.isEmpty() || RESTClass.isEmpty()) {
        RegistraLogWeb(QStringLiteral("Erro ao obter endereço do servidor: Credenciais não informadas."));
        return {};
    }
    const QJsonArray env =
        ExecutaComandoRest(TW_URL_JSON, QStringLiteral("serverconfig"),
                           std::optional<QJsonValue>(corpoPar({sigla_app, servercnpj})), QString(), QString(), 10000,
                           std::nullopt, 0, -1, QString());
    if (env.isEmpty())
        return {};
    const QJsonObject o = env.at(0).toObject();
    const auto monta = [&](const QString &host) {
        return QStringLiteral("http://") + host + u':' + JSONToStr(o.value(QLatin1String("port"))) + u'/' +
               JSONToStr(o.value(QLatin1String("context"))) + JSONToStr(o.value(QLatin1String("restcontext"))) +
               RESTClass + u'/';
    };
    QString url = monta(HostOverride.isEmpty() ? JSONToStr(o.value(QLatin1String("hostname"))) : HostOverride);
    const QString local = JSONToStr(o.value(QLatin1String("localname")));
    if (!local.isEmpty() && HostOverride.isEmpty() && !ServerOnline(url, RESTUser, RESTPass)) {
        url = monta(local);
        RegistraLogWeb(QStringLiteral("Servidor: falha ao conectar externamente. Usando endereço local..."));
    }
    return url;
}

QJsonArray TRestPadrao::enviaJson(const QString &funcao, const QJsonObject &corpo, int waiting)
{
    return ExecutaComandoRest(TW_URL_JSON, funcao, std::optional<QJsonValue>(corpo), QString(), QString(), waiting,
                              std::nullopt, 0, -1, QString());
}

void TRestPadrao::RegistraLogWeb(const QString &msg)
{
    if (m_config->Weblog)
        GravaLogWeb(msg);
}

void TRestPadrao::VerificaLogWeb()
{
    m_config->Weblog = false;
    m_config->LogExtenso = false;
    const QJsonArray env =
        enviaJson(QStringLiteral("weblogconfig"), corpoPar({m_config->CNPJ, m_config->SiglaApp}), 10000);
    if (env.isEmpty())
        return;
    const QJsonObject o = env.at(0).toObject();
    m_config->Weblog = JSONToStr(o.value(QLatin1String("chk_ativo"))) == QLatin1String("T");
    m_config->LogExtenso = JSONToStr(o.value(QLatin1String("chk_log_ext"))) == QLatin1String("T");
}

void TRestPadrao::GravaLogWeb(const QString &msg)
{
    if (!m_config->Weblog)
        return;
    const QDateTime momento = agora();
    const QString linha =
        momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" - ") + msg + QStringLiteral("\r\n");
    enviaJson(QStringLiteral("weblog"),
              corpoPar({m_config->CNPJ, m_config->SiglaApp, DateTimeToJSON(false, momento),
                        FormataStringJSON(linha, true, false)}),
              0);
}

void TRestPadrao::GravaLogWebErro(const QString &msg, int num_ocorrencias)
{
    const QDateTime momento = agora();
    enviaJson(QStringLiteral("weblogerro"),
              corpoPar({DateToJSON(false, momento.date()), DateTimeToJSON(false, momento), m_config->CNPJ,
                        m_config->SiglaApp, FormataStringJSON(msg, true, false), QString::number(num_ocorrencias)}),
              0);
}

void TRestPadrao::EnviaLogWeb(const QDateTime &data, const QString &CNPJ)
{
    // The station keeps no log of its own: the day's text is empty.
    enviaJson(QStringLiteral("weblogdia"),
              corpoPar({CNPJ.isEmpty() ? m_config->CNPJ : CNPJ, m_config->SiglaApp, DateTimeToJSON(false, data),
                        FormataStringJSON(QString(), true, false)}),
              10000);
    m_config->Weblog = false;
}

QJsonArray TRestPadrao::GetWebMethods(const QString &CNPJ)
{
    const QJsonArray env = enviaJson(QStringLiteral("getwebmethods"),
                                     corpoPar({CNPJ.isEmpty() ? m_config->CNPJ : CNPJ, m_config->SiglaApp}), 10000);
    return IsValidResponse(env) ? env : QJsonArray();
}

QJsonArray TRestPadrao::PostWebMethods(int ID, const QString &Resp, const QString &CNPJ, bool FormataString)
{
    return enviaJson(QStringLiteral("postwebmethods"),
                     corpoPar({CNPJ, FormataString ? FormataStringJSON(Resp, true, false) : Resp, QString::number(ID)}),
                     10000);
}

QJsonArray TRestPadrao::UpdWebMethods(int ID, const QString &OldResp, const QString &NewResp, const QString &,
                                      bool FormataString)
{
    const auto f = [&](const QString &t) { return FormataString ? FormataStringJSON(t, true, false) : t; };
    return enviaJson(QStringLiteral("updwebmethods"), corpoPar({f(OldResp), f(NewResp), QString::number(ID)}), 10000);
}

namespace {
std::optional<QJsonObject> registroVersao(TRestPadrao &rest, const QJsonArray &env)
{
    if (!rest.IsValidResponse(env) || !env.at(0).isObject())
        return std::nullopt;
    return env.at(0).toObject();
}
} // namespace

std::optional<QJsonObject> TRestPadrao::GetVersaoApp(const QString &sigla_app)
{
    return registroVersao(*this, ExecutaComandoRest(TW_URL, QStringLiteral("zeltoversaoapp"), QStringList{sigla_app},
                                                    QString(), QString(), 10000, std::nullopt, 0, -1));
}

void TRestPadrao::GetVersaoAppAsync(const QString &sigla_app,
                                    std::function<void(const std::optional<QJsonObject> &)> pronto)
{
    ExecutaComandoRestAsync(TW_URL, QStringLiteral("zeltoversaoapp"), QStringList{sigla_app}, 10000,
                            [this, pronto = std::move(pronto)](const QJsonArray &env) {
                                pronto(registroVersao(*this, env));
                            });
}

int TRestPadrao::VersaoAppServidor(const QString &sigla_app)
{
    const std::optional<QJsonObject> registro = GetVersaoApp(sigla_app);
    if (!registro || registro->isEmpty())
        return -1;
    return JSONToValor(QMetaType::Int, registro->value(QLatin1String("VERSAO_APP"))).toInt();
}

std::optional<QJsonArray> TRestPadrao::GetVersaoAppCliente(const QString &cnpj, const QString &sigla_app,
                                                           const QString &TokenDisp, int id_reg)
{
    if (m_config->CNPJ.isEmpty() || m_config->SiglaApp.isEmpty())
        return std::nullopt;
    return enviaJson(QStringLiteral("getVersaoAppCliente2"),
                     corpoPar({cnpj, sigla_app, TokenDisp, QString::number(id_reg)}), 10000);
}

void TRestPadrao::PostVersaoAppCliente(const QString &NomeDisp, const QString &TokenDisp, int id_reg)
{
    if (m_config->CNPJ.isEmpty() || m_config->SiglaApp.isEmpty() || m_config->VerApp <= 0)
        return;
    enviaJson(QStringLiteral("postVersaoAppCliente"),
              corpoPar({m_config->CNPJ, m_config->SiglaApp, TokenDisp, QString::number(m_config->VerApp),
                        QString::number(id_reg), NomeDisp}),
              10000);
}

} // namespace quelvo
