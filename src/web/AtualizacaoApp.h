#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quelvo {

inline const QString ServidorDownloadPadrao = QStringLiteral("http://download.zelto.com.br");
inline const QString PacoteAtualizacao = QStringLiteral("atualizaquelvo.pak");
inline const QString TituloAtualizacao = QStringLiteral("Atualização");
inline const QString MensagemPacoteFalhou = QStringLiteral("Não foi possivel atualizar o aplicativo!");
inline const QString MensagemPacoteBaixado =
    QStringLiteral("Arquivo baixado com sucesso!\rTecle enter para fechar o aplicativo e iniciar a atualização...");
inline const QString MensagemAtualizadorFalhou = QStringLiteral("Falha ao atualizar o aplicativo!");
inline const QString MensagemRenomearFalhou = QStringLiteral("Falha ao renomear arquivo!");

// Where the station finds the maker's servers and its updater: section [WEB]
// of Atendimento.ini, keys ServidorRest, ServidorDownload and Atualizador; an
// absent or empty key keeps the maker's address or the default name.
struct ConfiguracaoWeb
{
    QString servidorRest;
    QString servidorDownload;
    QString atualizador; // file name (or path) of the updater, inside the station folder

    static ConfiguracaoWeb ler(const QString &pasta);
};

// The update: downloads the updater (when the station folder lacks it) and the
// update package from the download host, leaves the hand-off in Renovex.ini,
// starts the updater and tells the caller to end the station.
//
// A download counts only when it is whole: an HTTP success status and exactly
// the announced number of bytes (or, without a length, a transfer that ended
// cleanly), and for the package the SHA-256 the server's version record gives
// in its member "SHA256_PAK" (hex), when it gives one. It is written under a
// temporary name and takes its own name only then: a broken transfer leaves
// the file that was there before, or none.
class AtualizacaoApp : public QObject
{
    Q_OBJECT

public:
    AtualizacaoApp(ConfiguracaoWeb config, QString pasta, QObject *parent = nullptr);

    // Fetches `sUrl` into `sFile` of the station folder. Waits for the end
    // without taking the user's input; progress comes through the signals.
    bool BaixaArquivo(const QString &sUrl, const QString &sFile, const QByteArray &sha256Hex = {});

    // The whole procedure, with its messages. True when the updater started:
    // the station must end now.
    bool Atualiza(const std::optional<QJsonObject> &registro, const QDate &hoje);

    // Milliseconds a download may go without receiving a byte.
    int tempoLimite = 30000;
    // The station's program, written into the hand-off.
    QString executavel;
    std::function<bool(const QString &programa, const QString &pasta)> iniciaPrograma;

    const QString &arquivoAtual() const { return m_arquivoAtual; }

signals:
    void IdHTTP1WorkBegin(const QString &arquivo, qint64 total);
    void IdHTTP1Work(qint64 recebidos, qint64 total);
    void IdHTTP1WorkEnd();

private:
    bool baixa(const QString &sUrl, const QString &sFile, const QByteArray &sha256Hex);
    QString url(const QString &caminho) const;

    ConfiguracaoWeb m_config;
    QString m_pasta;
    QString m_arquivoAtual;
};

} // namespace quelvo
