#include "GravaRegistro.h"

#include "Error.h"
#include "RegistroPadrao.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

GravaRegistro::Resultado GravaRegistro::gravar(TDMTULMA &dm, RegistroPadrao &registro, const QString &identidade)
{
    switch (registro.estado()) {
    case RegistroPadrao::Estado::Editando:
        if (!registro.modificado()) {
            registro.cancelar();
            return Resultado::NadaAlterado;
        }
        registro.salvar();
        return Resultado::Alterado;
    case RegistroPadrao::Estado::Inserindo:
        break;
    default:
        return Resultado::NadaFeito;
    }
    if (identidade.isEmpty()) {
        registro.salvar();
        return Resultado::Incluido;
    }

    QStringList colunas;
    QVariantList valores;
    for (const QString &c : registro.colunas()) {
        const QVariant v = registro.valor(c);
        if (v.isNull() || c.compare(identidade, Qt::CaseInsensitive) == 0)
            continue;
        colunas << c;
        valores << v;
    }
    if (colunas.isEmpty())
        throw Error(QStringLiteral("Nenhum campo informado"));
    ResultadoSql q = dm.ExecutaSQL_2(dm.dialect().insertReturningIdentity(registro.tabela(), colunas, identidade), valores);
    if (!q.next())
        throw Error(QStringLiteral("Erro ao executar comando\rO banco de dados não informou o código incluído"));
    const QVariant codigo = q.value(0);
    q.finish();
    registro.cancelar();
    registro.definirBinds({codigo});
    registro.abrir();
    return Resultado::Incluido;
}

} // namespace quelvo
