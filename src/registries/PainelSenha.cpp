#include "PainelSenha.h"

#include "Mensagens.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

#include <optional>

namespace quelvo {

namespace {

std::optional<int> codigo(const QString &texto)
{
    bool ok = false;
    const int c = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(c) : std::nullopt;
}

} // namespace

PainelSenha::PainelSenha(TDMTULMA &dm) : m_dm(dm) {}

QString PainelSenha::nome(const QString &codigoTexto) const
{
    const std::optional<int> c = codigo(codigoTexto);
    if (!c)
        return {};
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE COD_FUNC = ? ORDER BY COD_LOJA"), {*c});
    return q.next() ? q.value(0).toString() : QString();
}

bool PainelSenha::confirma(const QString &codigoTexto, const QString &senha) const
{
    const std::optional<int> c = codigo(codigoTexto);
    if (!c) {
        MensagemAtencao(QStringLiteral("Código de funcionário inválido!"));
        return false;
    }
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT CHK_SANGRIAS, SENHA FROM SENHA WHERE CODIGO = ? "
                                                   "AND FLG_ORIGEM = 'F' ORDER BY ID_SENHA"),
                                    {*c});
    const bool achou = q.next();
    const QString sangrias = achou ? q.value(0).toString() : QString();
    const QVariant guardada = achou ? q.value(1) : QVariant();
    // Passwords compare exactly, letter case included.
    if (senha.isEmpty() || guardada.isNull() || guardada.toString() != senha) {
        MensagemAtencao(QStringLiteral("Senha Inválida"));
        return false;
    }
    if (sangrias != QLatin1String("T")) {
        MensagemAtencao(QStringLiteral("Funcionário sem permissão"));
        return false;
    }
    return true;
}

} // namespace quelvo
