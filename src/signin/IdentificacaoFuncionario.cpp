#include "IdentificacaoFuncionario.h"

#include "Error.h"
#include "Mensagens.h"
#include "uDMTULMA.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace quelvo {

namespace {

// Badges are compared on their first 8 characters.
constexpr int TamanhoCracha = 8;

bool soZeros(const QString &texto)
{
    for (const QChar c : texto)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

IdentificacaoFuncionario::IdentificacaoFuncionario(TDMTULMA &dm, int codLoja, const TConfigGeral &config)
    : m_dm(dm), m_codLoja(codLoja), m_config(config)
{
}

bool IdentificacaoFuncionario::verificaLeitor(LeitorBiometrico *leitor)
{
    m_semLeitor = m_config.HabilitaBiometria && m_config.SoBioFun &&
                  !(leitor ? *leitor : LeitorBiometrico::atual()).presente();
    return m_semLeitor;
}

bool IdentificacaoFuncionario::biometriaHabilitada() const
{
    return m_config.HabilitaBiometria && m_config.SoBioFun && !m_semLeitor;
}

bool IdentificacaoFuncionario::iniciaPelaBiometria() const { return biometriaHabilitada() && m_config.SoBioIni; }

bool IdentificacaoFuncionario::colunaPermissaoValida(const QString &coluna)
{
    static const QRegularExpression nome(QStringLiteral("^CHK_[A-Z0-9_]+$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return nome.match(coluna).hasMatch();
}

void IdentificacaoFuncionario::limpa()
{
    m_funcionario = 0;
    m_nome.clear();
    m_senhaArmazenada.clear();
    m_senha.reset();
}

bool IdentificacaoFuncionario::buscaFuncionario(const QVariant &codigo, const QString &cracha)
{
    // Only employees of this store who are not on leave can identify.
    const QString sql = cracha.isNull()
                            ? QStringLiteral("SELECT COD_FUNC, NOME FROM FUNCIONARIO WHERE COD_FUNC = ? "
                                             "AND COD_LOJA = ? AND DATA_AFASTAMENTO IS NULL")
                            : QStringLiteral("SELECT COD_FUNC, NOME FROM FUNCIONARIO WHERE CODIGO_BARRAS = ? "
                                             "AND COD_LOJA = ? AND DATA_AFASTAMENTO IS NULL ORDER BY COD_FUNC");
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, {cracha.isNull() ? codigo : QVariant(cracha), m_codLoja});
    if (!q.next())
        return false;
    m_funcionario = q.value(0).toInt();
    m_nome = q.value(1).toString();
    return true;
}

void IdentificacaoFuncionario::abreSenha()
{
    // SELECT *: the permission column is looked up by name in the row and
    // never written into the statement.
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT * FROM SENHA WHERE FLG_ORIGEM = 'F' AND CODIGO = ? AND COD_LOJA = ? ORDER BY ID_SENHA"),
        {m_funcionario, m_codLoja});
    if (q.next())
        m_senha = q.record();
    else
        m_senha.reset();
}

IdentificacaoFuncionario::Permissao IdentificacaoFuncionario::permissao() const
{
    if (!checkPermissao || sNivel.isEmpty())
        return Permissao::Autorizado;
    if (!m_senha)
        return Permissao::SemSenha;
    if (!colunaPermissaoValida(sNivel))
        return Permissao::NaoAutorizado;
    const int i = m_senha->indexOf(sNivel);
    if (i < 0)
        return Permissao::NaoAutorizado;
    return m_senha->value(i).toString() == QLatin1String("T") ? Permissao::Autorizado : Permissao::NaoAutorizado;
}

IdentificacaoFuncionario::Resultado IdentificacaoFuncionario::recusa(const QString &texto)
{
    MensagemAtencao(texto);
    limpa();
    return Resultado::Nao;
}

IdentificacaoFuncionario::Resultado IdentificacaoFuncionario::saiCodigo(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || soZeros(t))
        return Resultado::Continua;
    limpa();

    bool achou = false;
    const bool cracha = eCracha(t);
    if (cracha) {
        achou = buscaFuncionario({}, t.left(TamanhoCracha));
    } else {
        bool ok = false;
        const int codigo = t.toInt(&ok);
        achou = ok && buscaFuncionario(codigo, QString());
    }
    if (!achou)
        return recusa(QStringLiteral("Código não Encontrado!"));

    abreSenha();
    switch (permissao()) {
    case Permissao::SemSenha:
        return recusa(QStringLiteral("Senha não Cadastrada!"));
    case Permissao::NaoAutorizado:
        return recusa(QStringLiteral("Senha não Autorizada!"));
    case Permissao::Autorizado:
        break;
    }
    // A badge is proof enough: no password is asked.
    return cracha ? Resultado::Sim : Resultado::Continua;
}

IdentificacaoFuncionario::Resultado IdentificacaoFuncionario::confirmaSenha(const QString &senha)
{
    if (m_funcionario == 0)
        return Resultado::Continua; // nobody identified yet: back to the code box
    if (SolicitaSenha) {
        const QVariant guardada = m_senha ? m_senha->value(QStringLiteral("SENHA")) : QVariant();
        if (senha.isEmpty() || guardada.isNull() || guardada.toString() != senha) {
            MensagemAtencao(QStringLiteral("Senha Inválida!"));
            return Resultado::Continua;
        }
    }
    return Resultado::Sim;
}

IdentificacaoFuncionario::Resultado IdentificacaoFuncionario::biometria(LeitorBiometrico &leitor)
{
    if (!biometriaHabilitada())
        return Resultado::Continua;
    try {
        limpa();
        for (;;) {
            if (!leitor.abre())
                return recusa(QStringLiteral("Sensor de Biometria não encontrado!"));
            if (!leitor.captura(LeitorBiometrico::Slot::Funcionario))
                return recusa(QStringLiteral("Biometria cancelada!"));
            const int codigo = leitor.identifica(LeitorBiometrico::Slot::Funcionario);
            if (codigo > 0) {
                // A finger proves who it is, not that the employee may work
                // here today: the store and leave rules of the typed code apply.
                if (!buscaFuncionario(codigo, QString()))
                    return recusa(QStringLiteral("Funcionário não autorizado!"));
                ResultadoSql q = m_dm.ExecutaSQL_2(
                    QStringLiteral("SELECT SENHA FROM SENHA WHERE CODIGO = ? AND FLG_ORIGEM = 'F' ORDER BY ID_SENHA"),
                    {codigo});
                m_senhaArmazenada = q.next() ? q.value(0).toString() : QString();
                abreSenha();
                switch (permissao()) {
                case Permissao::SemSenha:
                    return recusa(QStringLiteral("Senha não cadastrada!"));
                case Permissao::NaoAutorizado:
                    return recusa(QStringLiteral("Funcionário não autorizado!"));
                case Permissao::Autorizado:
                    return Resultado::Sim;
                }
            }
            // No match: fingerprint-first stations simply ask for the finger again.
            if (!m_config.SoBioIni)
                return recusa(QStringLiteral("Biometria inválida!"));
        }
    } catch (const Error &e) {
        limpa();
        throw Error(QStringLiteral("Erro ao identificar funcionário por biometria! ") + e.message());
    } catch (const std::exception &e) {
        limpa();
        throw Error(QStringLiteral("Erro ao identificar funcionário por biometria! ") + QString::fromUtf8(e.what()));
    }
}

} // namespace quelvo
