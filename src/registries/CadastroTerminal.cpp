#include "CadastroTerminal.h"

#include "Error.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

QString CadastroTerminal::selectRegistro()
{
    return QStringLiteral("SELECT COD_TERM, DESCRICAO, COD_IMPRESSAO, LINHAS, COLUNAS, COD_ATALHOS, CHK_ATIVO, "
                          "CHK_BALANCA, CHK_ENVIA_PCO_BAL, CHK_MESA, CHK_IMPRIME, CHK_VEND_INI_IT, "
                          "CHK_IDENTIFICA_VEND_UMA_VEZ, CHK_SENHA_VEND FROM CMD_TERMINAIS WHERE COD_TERM = ?");
}

QList<ListaImpressao> CadastroTerminal::listas(TDMTULMA &dm)
{
    QList<ListaImpressao> out;
    ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT COD_LISTA, DESCRICAO FROM CMD_LISTA_IMPRESSAO ORDER BY COD_LISTA"));
    while (q.next())
        out << ListaImpressao{q.value(0).toInt(), q.value(1).toString()};
    return out;
}

std::optional<int> CadastroTerminal::codigoDigitado(const QString &texto)
{
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    if (!ok || codigo == 0)
        return std::nullopt;
    return codigo;
}

bool CadastroTerminal::existe(TDMTULMA &dm, int codigo)
{
    try {
        return dm.ExecutaSQL_2(QStringLiteral("SELECT COD_TERM FROM CMD_TERMINAIS WHERE COD_TERM = ?"), {codigo}).next();
    } catch (const Error &) {
        return false;
    }
}

std::optional<int> CadastroTerminal::estacaoParaMostrar(TDMTULMA &dm, const QString &texto,
                                                        const QVariant &codigoEmEdicao)
{
    const std::optional<int> codigo = codigoDigitado(texto);
    if (!codigo)
        return std::nullopt;
    if (!codigoEmEdicao.isNull() && codigoEmEdicao.toInt() == *codigo)
        return std::nullopt;
    if (!existe(dm, *codigo))
        return std::nullopt;
    return codigo;
}

CadastroTerminal::Falha CadastroTerminal::valida(const QString &descricao, const QVariant &lista)
{
    if (descricao.trimmed().isEmpty())
        return Falha::Descricao;
    if (lista.isNull() || lista.toInt() == 0)
        return Falha::Lista;
    return Falha::Nenhuma;
}

QString CadastroTerminal::texto(Falha falha)
{
    switch (falha) {
    case Falha::Descricao: return QStringLiteral("Descrição inválida!");
    case Falha::Lista: return QStringLiteral("Lista inválida!");
    case Falha::Nenhuma: break;
    }
    return {};
}

} // namespace quelvo
