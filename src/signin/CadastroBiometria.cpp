#include "CadastroBiometria.h"

#include "Error.h"
#include "LeitorFprint.h"
#include "uDMTULMA.h"

namespace quelvo {

QString CadastroBiometria::nome(Pessoa pessoa, int codigo)
{
    const bool funcionario = pessoa == Pessoa::Funcionario;
    ResultadoSql q = m_dm.ExecutaSQL_2(
        funcionario ? QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE COD_FUNC = ? ORDER BY COD_LOJA")
                    : QStringLiteral("SELECT NOME FROM CLIENTE WHERE COD_CLI = ? ORDER BY COD_LOJA"),
        {codigo});
    if (codigo <= 0 || !q.next())
        throw Error(funcionario ? QStringLiteral("Funcionário não encontrado!")
                                : QStringLiteral("Cliente não encontrado!"));
    return q.value(0).toString();
}

void CadastroBiometria::cadastra(Pessoa pessoa, int codigo, LeitorFprint &leitor)
{
    const bool funcionario = pessoa == Pessoa::Funcionario;
    const QString quem = nome(pessoa, codigo);
    const QString modelo =
        leitor.cadastra(QStringLiteral("%1%2 %3").arg(funcionario ? QLatin1Char('F') : QLatin1Char('C')).arg(codigo).arg(quem));
    const QVariant nenhum(QMetaType(QMetaType::Int));
    m_dm.ExecutaSQL(QStringLiteral("INSERT INTO Enroll (TEMPLATE, COD_FUN, COD_CLI) VALUES (?, ?, ?)"),
                    {modelo, funcionario ? QVariant(codigo) : nenhum, funcionario ? nenhum : QVariant(codigo)});
}

} // namespace quelvo
