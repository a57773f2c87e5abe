#include "CadastroImpressora.h"

#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

QList<ImpressoraCadastrada> CadastroImpressora::impressoras(TDMTULMA &dm)
{
    QList<ImpressoraCadastrada> out;
    ResultadoSql q = dm.ExecutaSQL_2(
        QStringLiteral("SELECT COD_IMP, DESCRICAO, PORTA_IMPRESSAO FROM CMD_IMPRESSAO ORDER BY COD_IMP"));
    while (q.next())
        out << ImpressoraCadastrada{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

QString CadastroImpressora::validaNova(const QString &descricao)
{
    return descricao.trimmed().isEmpty() ? QStringLiteral("Descrição inválida!") : QString();
}

} // namespace quelvo
