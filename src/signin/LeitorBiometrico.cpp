#include "LeitorBiometrico.h"

#include "Error.h"
#include "Mensagens.h"
#include "StationSettings.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

#ifdef QUELVO_COM_LIBFPRINT
#include "LeitorFprint.h"
#endif

namespace quelvo {

namespace {
LeitorBiometrico *g_instalado = nullptr;

// Slots loaded longer ago are loaded again even when Enroll looks the same.
constexpr qint64 RecargaMs = 10 * 60 * 1000;

const QString FiltroEnroll = QStringLiteral(" FROM Enroll WHERE COD_FUN IS NOT NULL OR COD_CLI IS NOT NULL");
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
#ifdef QUELVO_COM_LIBFPRINT
    // A reader libfprint knows, when one is connected at the first use.
    if (std::unique_ptr<LeitorFprint> leitor = LeitorFprint::encontra())
        return leitor;
#endif
    return std::make_unique<SemLeitorBiometrico>();
}

namespace {
std::unique_ptr<LeitorBiometrico> g_padrao;
} // namespace

LeitorBiometrico &LeitorBiometrico::atual()
{
    if (g_instalado)
        return *g_instalado;
    if (!g_padrao) {
        // Asked again from an event handled while the library looks for
        // devices: no reader for that one.
        static bool procurando = false;
        static SemLeitorBiometrico nenhum;
        if (procurando)
            return nenhum;
        procurando = true;
        std::unique_ptr<LeitorBiometrico> leitor = cria();
        procurando = false;
        g_padrao = std::move(leitor);
    }
    return *g_padrao;
}

LeitorBiometrico *LeitorBiometrico::existente() { return g_instalado ? g_instalado : g_padrao.get(); }

void LeitorBiometrico::instalar(LeitorBiometrico *leitor) { g_instalado = leitor; }

bool InicializaSisBiometrico(TDMTULMA &dm, const TConfigGeral &config, LeitorBiometrico *qual)
{
    if (!config.HabilitaBiometria)
        return false;
    LeitorBiometrico &leitor = qual ? *qual : LeitorBiometrico::atual();
    try {
        ResultadoSql a = dm.ExecutaSQL_2(
            QStringLiteral("SELECT COUNT(*), MIN(ID), MAX(ID), SUM(ID), SUM(COD_FUN), SUM(COD_CLI)") + FiltroEnroll);
        QList<qint64> assinatura;
        if (a.next())
            for (int i = 0; i < 6; ++i)
                assinatura << a.value(i).toLongLong();
        if (!leitor.m_enrollCarregado.isEmpty() && leitor.m_enrollCarregado == assinatura &&
            leitor.m_desdeCarga.isValid() && !leitor.m_desdeCarga.hasExpired(RecargaMs))
            return true;
        leitor.m_enrollCarregado.clear();
        if (!leitor.inicializa())
            return false;
        ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT TEMPLATE, COD_FUN, COD_CLI") + FiltroEnroll);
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
        leitor.m_enrollCarregado = assinatura;
        leitor.m_desdeCarga.start();
        return true;
    } catch (const Error &) {
        return false; // templates are a convenience: the dialogs still accept typed codes
    }
}

} // namespace quelvo
