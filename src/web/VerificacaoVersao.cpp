#include "VerificacaoVersao.h"

#include "Error.h"
#include "StationFiles.h"
#include "unJSONUtils.h"
#include "unPadraoRest.h"

namespace quelvo {

void VerificaVersaoDiaria(TRestPadrao &rest, const QString &pasta, const QDate &hoje, int verApp,
                          std::function<void(const ResultadoVerificacao &)> pronto)
{
    using Estado = ResultadoVerificacao::Estado;
    try {
        CriaControleVerificacao(hoje, pasta);
        if (LerDataVerificacao(hoje, pasta) == hoje) {
            pronto({});
            return;
        }
    } catch (const Error &e) {
        pronto({Estado::Falha, -1, std::nullopt, e.message()});
        return;
    }
    rest.GetVersaoAppAsync(QStringLiteral("QZT"), [pasta, hoje, verApp, pronto = std::move(pronto)](
                                                      const std::optional<QJsonObject> &registro) {
        ResultadoVerificacao r;
        if (registro && !registro->isEmpty()) {
            r.versaoServidor = JSONToValor(QMetaType::Int, registro->value(QLatin1String("VERSAO_APP"))).toInt();
            r.updAuto = JSONToStr(registro->value(QLatin1String("CHK_UPDATE_AUTO"))) == QLatin1String("T");
        }
        if (verApp < r.versaoServidor) {
            r.estado = Estado::NovaVersao;
        } else {
            try {
                GravarDataVerificacao(hoje, pasta);
                r.estado = Estado::SemNovaVersao;
            } catch (const Error &e) {
                r.estado = Estado::Falha;
                r.erro = e.message();
            }
        }
        pronto(r);
    });
}

} // namespace quelvo
