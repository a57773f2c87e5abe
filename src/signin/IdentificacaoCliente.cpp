#include "IdentificacaoCliente.h"

#include "Error.h"
#include "Mensagens.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

IdentificacaoCliente::IdentificacaoCliente(TDMTULMA &dm, const TConfigGeral &config) : m_dm(dm), m_config(config) {}

bool IdentificacaoCliente::verificaLeitor(LeitorBiometrico *leitor)
{
    m_semLeitor = m_config.HabilitaBiometria && m_config.SoBioCli &&
                  !(leitor ? *leitor : LeitorBiometrico::atual()).presente();
    return m_semLeitor;
}

bool IdentificacaoCliente::biometriaHabilitada() const
{
    return m_config.HabilitaBiometria && m_config.SoBioCli && !m_semLeitor;
}

bool IdentificacaoCliente::iniciaPelaBiometria() const { return biometriaHabilitada() && m_config.SoBioIni; }

bool IdentificacaoCliente::biometriaAoMostrar() const
{
    return iniciaPelaBiometria() || (biometriaHabilitada() && m_config.ModoCondominio);
}

IdentificacaoCliente::Resultado IdentificacaoCliente::carrega()
{
    m_cliente = 0;
    m_carregado = false;
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT C.COD_CLI, S.SENHA, C.CODIGO_BARRAS FROM CLIENTE C INNER JOIN SENHA S "
                       "ON C.COD_CLI = S.CODIGO WHERE S.FLG_ORIGEM = 'C' AND S.CODIGO = ? ORDER BY S.ID_SENHA"),
        {codCli});
    if (!q.next()) {
        Mensagem(QStringLiteral("Senha não cadastrada para este cliente!"));
        return Resultado::Nao;
    }
    m_senha = q.value(1).isNull() ? QString() : q.value(1).toString();
    m_barras = q.value(2).toString();
    m_carregado = true;
    return Resultado::Continua;
}

IdentificacaoCliente::Resultado IdentificacaoCliente::confirmaSenha(const QString &senha)
{
    if (!m_carregado)
        return Resultado::Nao;
    if (SolicitaSenha && (senha.isEmpty() || m_senha.isNull() || senha != m_senha)) {
        MensagemAtencao(QStringLiteral("Senha Inválida!"));
        return Resultado::Continua;
    }
    m_cliente = codCli;
    return Resultado::Sim;
}

IdentificacaoCliente::Resultado IdentificacaoCliente::biometria(LeitorBiometrico &leitor)
{
    if (!biometriaHabilitada() || !m_carregado)
        return Resultado::Continua;
    try {
        for (;;) {
            if (!leitor.abre() || !leitor.captura(LeitorBiometrico::Slot::Cliente))
                return Resultado::Continua;
            const int codigo = leitor.identifica(LeitorBiometrico::Slot::Cliente);
            if (codigo > 0 && codigo == codCli) {
                ResultadoSql q = m_dm.ExecutaSQL_2(
                    QStringLiteral("SELECT SENHA FROM SENHA WHERE CODIGO = ? AND FLG_ORIGEM = 'C' ORDER BY ID_SENHA"),
                    {codigo});
                m_senhaArmazenada = q.next() ? q.value(0).toString() : QString();
                m_cliente = codigo;
                return Resultado::Sim;
            }
            // No match, or another customer's finger.
            if (!m_config.SoBioIni) {
                Mensagem(QStringLiteral("Biometria inválida!"));
                return Resultado::Continua;
            }
        }
    } catch (const Error &e) {
        throw Error(QStringLiteral("Erro ao identificar cliente por biometria! ") + e.message());
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao identificar cliente por biometria! ") + QString::fromUtf8(e.what()));
    }
}

} // namespace quelvo
