#include "LeitorBiometrico.h"

#include "Error.h"
#include "Mensagens.h"
#include "StationSettings.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

namespace {
LeitorBiometrico *g_instalado = nullptr;
} // namespace

int SemLeitorBiometrico::identifica(Slot, int *erro)
{
    if (erro)
        *erro = -1;
    return 0;
}

void LeitorBiometrico::avisaAusente()
{
    if (m_ausenteAvisado)
        return;
    m_ausenteAvisado = true;
    MensagemAtencao(QStringLiteral("Sensor de Biometria não encontrado!"));
}

std::unique_ptr<LeitorBiometrico> LeitorBiometrico::cria()
{
    // Vendor readers plug in here, chosen by the build; none is supported yet.
    return std::make_unique<SemLeitorBiometrico>();
}

LeitorBiometrico &LeitorBiometrico::atual()
{
    if (g_instalado)
        return *g_instalado;
    static const std::unique_ptr<LeitorBiometrico> padrao = cria();
    return *padrao;
}

void LeitorBiometrico::instalar(LeitorBiometrico *leitor) { g_instalado = leitor; }

bool InicializaSisBiometrico(TDMTULMA &dm, const TConfigGeral &config, LeitorBiometrico &leitor)
{
    if (!config.HabilitaBiometria)
        return false;
    try {
        if (!leitor.inicializa())
            return false;
        ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral(
            "SELECT TEMPLATE, COD_FUN, COD_CLI FROM Enroll WHERE COD_FUN IS NOT NULL OR COD_CLI IS NOT NULL"));
        while (q.next()) {
            const QString modelo = q.value(0).toString();
            const int codFun = q.value(1).isNull() ? 0 : q.value(1).toInt();
            const int codCli = q.value(2).isNull() ? 0 : q.value(2).toInt();
            // Code 0 is the reader's "no match": such a template could never identify anyone.
            if (codFun > 0)
                leitor.adicionaModelo(LeitorBiometrico::Slot::Funcionario, modelo, codFun);
            else if (codCli > 0)
                leitor.adicionaModelo(LeitorBiometrico::Slot::Cliente, modelo, codCli);
        }
        return true;
    } catch (const Error &) {
        return false; // templates are a convenience: the dialogs still accept typed codes
    }
}

} // namespace quelvo
