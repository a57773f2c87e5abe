#include "Terminal.h"

#include "Error.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

SituacaoTerminal VerificaTerminal(TDMTULMA &dm, const QString &token)
{
    SituacaoTerminal s;
    if (token.isEmpty())
        return s;
    try {
        dm.Serializado(QStringLiteral("CMD_TERMINAIS"), [&] {
            ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT COD_TERM, CHK_ATIVO FROM CMD_TERMINAIS WHERE TOKEN = ?"),
                                          {token});
            if (q.next()) {
                s.codTerm = q.value(0).toInt();
                s.estado = q.value(1).toString().trimmed() == QLatin1String("F") ? SituacaoTerminal::Estado::Inativo
                                                                                  : SituacaoTerminal::Estado::Ativo;
                return;
            }
            q.finish();
            dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, CHK_ATIVO, TOKEN) "
                                         "SELECT CASE WHEN COALESCE(MAX(COD_TERM), 0) + 1 < 256 THEN 256 "
                                         "ELSE MAX(COD_TERM) + 1 END, 'DESKTOP', 'T', ? FROM CMD_TERMINAIS"),
                          {token});
            s.estado = SituacaoTerminal::Estado::Novo;
        });
    } catch (const Error &) {
        // Without its station row the program still serves: the check is skipped.
        return SituacaoTerminal{};
    }
    return s;
}

} // namespace quelvo
