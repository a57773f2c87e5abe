// The station program.
#include "AplicacaoQuelvo.h"
#include "ConnectionSettings.h"
#include "Error.h"
#include "FusoHorario.h"
#include "InstanciaUnica.h"
#include "LeitorBiometrico.h"
#include "MachineToken.h"
#include "Mensagens.h"
#include "QtMensagens.h"
#include "RelPadrao.h"
#include "VisualizaTela.h"
#include "StationFiles.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"
#include "uPrincipalAtend.h"
#include "AtualizacaoApp.h"
#include "uDMRest.h"

#include <memory>

using namespace quelvo;

int main(int argc, char **argv)
{
    FixaFusoHorarioDoSistema();
    AplicacaoQuelvo app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quelvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELVO_VERSION));

    // Before anything else: a second start only brings the first to the front.
    InstanciaUnica instancia(qEnvironmentVariable("QUELVO_INSTANCIA"));
    if (instancia.outraEmExecucao())
        return 0;

    QtMensagens caixas;
    Mensagens::instalar(&caixas);
    const QString pasta = QCoreApplication::applicationDirPath();

    // The REST module first; it lives as long as the program.
    TDMRest rest(ConfiguracaoWeb::ler(pasta).servidorRest);

    std::unique_ptr<TDMTULMA> dm;
    try {
        dm = std::make_unique<TDMTULMA>(ConnectionSettings::load(pasta));
        const UpgradeResult r = dm->DataModuleCreate();
        // The steps went on without them; the technician learns which, once a start.
        if (!r.failedIndexes.isEmpty())
            MensagemAtencao(QStringLiteral("Índices que o banco de dados não aceitou (a estação funciona sem "
                                           "eles, mais devagar):\r") +
                            r.failedIndexes.join(QLatin1Char('\r')));
    } catch (const Error &e) {
        // Shown, and the station comes up; the screens report their own failures.
        MensagemErro(e.message().startsWith(QLatin1String("Problemas")) || e.message().startsWith(QLatin1String("Erro"))
                         ? e.message()
                         : QStringLiteral("Problemas ao estabelecer conexão com o bando de dados ") + e.message());
    }

    // The print output service lives as long as the program.
    TDMImpressao impressao({}, PastaExecutavel());
    // Reports open in the screen preview; their exports go to the station folder.
    DefinirSaidaRelatorio(&VisualizaNaTela);
    DefinirPastaRelatorios(pasta);
    TfrmQuelvo frmQuelvo(dm.get(), pasta);
    if (!frmQuelvo.FormCreate(machineToken(), QDate::currentDate()))
        return 0; // this station is not active
    QObject::connect(&instancia, &InstanciaUnica::mostrarSolicitado, &frmQuelvo, &TfrmQuelvo::trazerParaFrente);
    // The fingerprint reader is looked for now, before any window waits on it.
    if (frmQuelvo.ConfigGeral.HabilitaBiometria)
        LeitorBiometrico::atual();
    frmQuelvo.show();
    const int saida = QCoreApplication::exec();
    Mensagens::instalar(nullptr);
    return saida;
}
