#include "SenhaSuporte.h"

#include "Error.h"
#include "SenhaSuporteChave.h" // generated: the build's key
#include "uDMTULMA.h"

#include <QMessageAuthenticationCode>
#include <QSqlQuery>

namespace quelvo {

QString SenhaSuporteDoDia(const QDate &dia)
{
    // 32 symbols, none that reads like another (no 0/O, 1/I): one per byte, unbiased.
    static const char Simbolos[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    const QByteArray mac = QMessageAuthenticationCode::hash(dia.toString(Qt::ISODate).toLatin1(),
                                                            QByteArrayLiteral(QUELVO_CHAVE_SUPORTE),
                                                            QCryptographicHash::Sha256);
    QString senha;
    for (int i = 0; i < 6; ++i)
        senha += QLatin1Char(Simbolos[static_cast<unsigned char>(mac.at(i)) % 32]);
    return senha;
}

bool AtualizaSenhaSuporte(TDMTULMA &dm, int codLoja, const QDate &hoje)
{
    try {
        const QString senha = SenhaSuporteDoDia(hoje);
        ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT SENHA FROM SENHA WHERE COD_LOJA = ? AND CODIGO = ? "
                                                     "AND FLG_ORIGEM = 'F'"),
                                      {codLoja, CodigoSuporte});
        if (!q.next() || q.value(0).toString() == senha)
            return false;
        q.finish();
        dm.ExecutaSQL(QStringLiteral("UPDATE SENHA SET SENHA = ? WHERE COD_LOJA = ? AND CODIGO = ? AND FLG_ORIGEM = 'F'"),
                      {senha, codLoja, CodigoSuporte});
        return true;
    } catch (const Error &e) {
        throw Error(QStringLiteral("Problemas ao abrir tabela .: ") + e.message());
    }
}

} // namespace quelvo
