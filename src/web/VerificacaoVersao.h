#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace quelvo {

class TRestPadrao;

inline const QString MensagemFalhaVerificacao = QStringLiteral(
    "Falha ao verificar atualizações do aplicativo, não foi possível estabelecer a conexão com a internet! --- ");
inline const QString PerguntaNovaVersao =
    QStringLiteral("Nova versão do sistema disponível para download!\rDeseja atualizar seu sistema?");
inline const QString TituloAtualizacaoSistema = QStringLiteral("Atualização do Sistema");

struct ResultadoVerificacao
{
    enum class Estado
    {
        JaVerificado,  // a check of today found nothing newer: nothing asked
        SemNovaVersao, // asked; nothing newer (or no record): today stored
        NovaVersao,    // the server has a newer version: the date stays, the next start asks again
        Falha,         // the control file could not be read or written: `erro` tells
    };
    Estado estado = Estado::JaVerificado;
    int versaoServidor = -1;
    std::optional<bool> updAuto; // CHK_UPDATE_AUTO == "T", when a record came back
    QString erro;
};

// The daily version check of the start. Vorq_Control.ini of `pasta` tells the
// day of the last check that found nothing newer; on another day the server is
// asked for the version of "QZT" in the background, and `pronto` receives the
// outcome on this thread when the answer (or the failure) comes. The caller
// never waits for the server; a check that needs no server calls `pronto`
// before returning.
void VerificaVersaoDiaria(TRestPadrao &rest, const QString &pasta, const QDate &hoje, int verApp,
                          std::function<void(const ResultadoVerificacao &)> pronto);

} // namespace quelvo
