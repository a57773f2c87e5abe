#include "AtualizacaoApp.h"

#include "Atualizador.h"
#include "Error.h"
#include "Mensagens.h"
#include "StationFiles.h"
#include "unJSONUtils.h"
#include "unPadraoRest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace quelvo {

ConfiguracaoWeb ConfiguracaoWeb::ler(const QString &pasta)
{
    const QString secao = QStringLiteral("WEB");
    return {LerIni(ArquivoAtendimento, secao, QStringLiteral("ServidorRest"), ServidorRestPadrao, pasta),
            LerIni(ArquivoAtendimento, secao, QStringLiteral("ServidorDownload"), ServidorDownloadPadrao, pasta),
            LerIni(ArquivoAtendimento, secao, QStringLiteral("Atualizador"), NomeAtualizadorPadrao(), pasta)};
}

AtualizacaoApp::AtualizacaoApp(ConfiguracaoWeb config, QString pasta, QObject *parent)
    : QObject(parent), executavel(QCoreApplication::applicationFilePath()),
      iniciaPrograma(&IniciaAtualizador), m_config(std::move(config)), m_pasta(std::move(pasta))
{
}

QString AtualizacaoApp::url(const QString &caminho) const
{
    QString base = m_config.servidorDownload;
    if (!base.startsWith(QLatin1String("http://")) && !base.startsWith(QLatin1String("https://")))
        base.prepend(QLatin1String("http://"));
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + caminho;
}

bool AtualizacaoApp::BaixaArquivo(const QString &sUrl, const QString &sFile, const QByteArray &sha256Hex)
{
    m_arquivoAtual = sFile;
    const bool ok = baixa(sUrl, sFile, sha256Hex);
    emit IdHTTP1WorkEnd();
    return ok;
}

bool AtualizacaoApp::baixa(const QString &sUrl, const QString &sFile, const QByteArray &sha256Hex)
{
    QSaveFile arquivo(ArquivoNaPasta(sFile, m_pasta));
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;

    QNetworkAccessManager rede;
    QNetworkRequest req(QUrl(sUrl, QUrl::TolerantMode));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setRawHeader("Accept", "text/html, */*");
    QNetworkReply *reply = rede.get(req);
    const std::unique_ptr<QNetworkReply> dono(reply);

    QCryptographicHash soma(QCryptographicHash::Sha256);
    qint64 recebidos = 0;
    bool gravou = true;
    bool esgotado = false;
    bool comecou = false;
    QTimer relogio;
    relogio.setSingleShot(true);
    connect(&relogio, &QTimer::timeout, reply, [&] {
        esgotado = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [&] {
        relogio.start(tempoLimite);
        const QByteArray pedaco = reply->readAll();
        soma.addData(pedaco);
        recebidos += pedaco.size();
        gravou = gravou && arquivo.write(pedaco) == pedaco.size();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 recebido, qint64 total) {
        relogio.start(tempoLimite);
        if (!comecou) {
            comecou = true;
            emit IdHTTP1WorkBegin(sFile, total);
        }
        emit IdHTTP1Work(recebido, total);
    });
    QEventLoop laco;
    connect(reply, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    relogio.start(tempoLimite);
    if (!reply->isFinished())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    relogio.stop();
    const QByteArray resto = reply->isOpen() ? reply->readAll() : QByteArray();
    soma.addData(resto);
    recebidos += resto.size();
    gravou = gravou && arquivo.write(resto) == resto.size();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant tamanho = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool inteiro = !esgotado && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 &&
                         (!tamanho.isValid() || tamanho.toLongLong() == recebidos);
    if (!inteiro || !gravou)
        return false;
    if (!sha256Hex.isEmpty() && soma.result().toHex() != sha256Hex.trimmed().toLower())
        return false;
    return arquivo.commit();
}

bool AtualizacaoApp::Atualiza(const std::optional<QJsonObject> &registro, const QDate &hoje)
{
    const auto aviso = [](const QString &texto) {
        Mensagens::atual().mostrar(Mensagens::Tipo::Atencao, TituloAtualizacao, texto);
    };
    const QString atualizador = ArquivoNaPasta(m_config.atualizador, m_pasta);
    if (!QFileInfo::exists(atualizador)) {
        // Without the updater the package is still fetched; starting it then fails.
        const QString baixado = QStringLiteral("Renovex.ex");
        if (BaixaArquivo(url(QStringLiteral("/update/Renovex.ex")), baixado)) {
            if (!QFile::rename(ArquivoNaPasta(baixado, m_pasta), atualizador) || !TornaExecutavel(atualizador))
                MensagemAtencao(MensagemRenomearFalhou);
        }
    }

    const QByteArray sha = registro ? JSONToStr(registro->value(QLatin1String("SHA256_PAK"))).toLatin1() : QByteArray();
    if (!BaixaArquivo(url(QStringLiteral("/update/") + PacoteAtualizacao), PacoteAtualizacao, sha)) {
        aviso(MensagemPacoteFalhou);
        return false;
    }
    Mensagens::atual().mostrar(Mensagens::Tipo::Informacao, TituloAtualizacao, MensagemPacoteBaixado);

    try {
        const QString secao = QStringLiteral("Atualizacao");
        GravarIni(ArquivoRenovex, secao, QStringLiteral("Pacote"), PacoteAtualizacao, m_pasta);
        GravarIni(ArquivoRenovex, secao, QStringLiteral("Ativo"), QStringLiteral("Sim"), m_pasta);
        // The folder, then the program's full path: the form the updater reads.
        GravarIni(ArquivoRenovex, secao, QStringLiteral("Mover"),
                  QDir::toNativeSeparators(QDir(m_pasta).absolutePath() + u'/') + QDir::toNativeSeparators(executavel),
                  m_pasta);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
    if (!iniciaPrograma(atualizador, m_pasta)) {
        aviso(MensagemAtualizadorFalhou);
        return false;
    }
    try {
        GravarIni(ArquivoTulmaVersao, QStringLiteral("Data_Verifica"), QStringLiteral("Data"),
                  hoje.toString(QStringLiteral("MM/dd/yyyy")), m_pasta);
    } catch (const Error &e) {
        // The updater runs already: the station ends all the same.
        MensagemErro(e.message());
    }
    return true;
}

} // namespace quelvo
