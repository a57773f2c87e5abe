#include "Autentica.h"

#include "Error.h"
#include "Schema.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quelvo {

namespace {

constexpr qsizetype kMaximoBytes = 255;

QList<CampoAutenticado> camposNota()
{
    const QString t = QStringLiteral("CMD_NOTA");
    return {CampoDeclarado(t, QStringLiteral("NUM_COMANDA")), CampoDeclarado(t, QStringLiteral("DATA")),
            CampoDeclarado(t, QStringLiteral("CNPJ_CPF")),    CampoDeclarado(t, QStringLiteral("CONTATO")),
            CampoDeclarado(t, QStringLiteral("COO")),         CampoDeclarado(t, QStringLiteral("ECF"))};
}

QList<CampoAutenticado> camposItem()
{
    const QString i = QStringLiteral("CMD_ITEM");
    const QString p = QStringLiteral("PRODUTO");
    return {CampoDeclarado(i, QStringLiteral("NUM_COMANDA")),
            CampoDeclarado(i, QStringLiteral("DATA")),
            CampoDeclarado(i, QStringLiteral("NUM_ITEM")),
            CampoDeclarado(i, QStringLiteral("COD_PROD")),
            CampoDeclarado(p, QStringLiteral("DESCRICAO")),
            CampoDeclarado(p, QStringLiteral("FLG_UNIDADE_VENDA")),
            CampoDeclarado(p, QStringLiteral("FLG_SITUACAO_TRIB")),
            CampoDeclarado(QStringLiteral("ICMS"), QStringLiteral("PERCENTUAL"), QStringLiteral("VLR_ICMS")),
            CampoDeclarado(i, QStringLiteral("VLR_QTDE")),
            CampoDeclarado(i, QStringLiteral("VLR_PRECO")),
            CampoDeclarado(i, QStringLiteral("VLR_TOTAL")),
            CampoDeclarado(i, QStringLiteral("CHK_CANCELADO"))};
}

} // namespace

CampoAutenticado CampoDeclarado(const QString &tabela, const QString &coluna, const QString &alias)
{
    const Column *c = schema::table(tabela).column(coluna);
    Q_ASSERT(c);
    return {alias.isEmpty() ? coluna : alias,
            c ? formatos::tipoExibicao(c->type) : formatos::TipoExibicao::Texto};
}

double AutenticaRegPaf(const QByteArray &Campos)
{
    double d = 0;
    const qsizetype n = std::min(Campos.size(), kMaximoBytes);
    for (qsizetype i = 0; i < n; ++i)
        d += double(i + 1) * double(static_cast<unsigned char>(Campos.at(i)));
    return d;
}

QByteArray BytesAutenticados(const QVariantList &valores, const QList<CampoAutenticado> &Campos)
{
    QString texto;
    for (qsizetype i = 0; i < Campos.size() && i < valores.size(); ++i)
        texto += formatos::textoExibicao(valores.at(i), Campos.at(i).tipo);
    return formatos::windows1252(texto).left(kMaximoBytes);
}

std::optional<double> DigestoLinha(const ResultadoSql &q, const QList<CampoAutenticado> &Campos)
{
    const QSqlRecord r = q.record();
    QVariantList valores;
    for (const CampoAutenticado &c : Campos) {
        const int i = r.indexOf(c.nome);
        if (i < 0)
            return std::nullopt;
        valores << q.value(i);
    }
    return AutenticaRegPaf(BytesAutenticados(valores, Campos));
}

namespace {

// Digests the row q stands on and writes the digest with SQLUpdate.
double gravaDigesto(TDMTULMA &dm, const QString &Tabela, const ResultadoSql &q, const QString &SQLUpdate,
                    const QVariantList &updateBinds, const QList<CampoAutenticado> &Campos)
{
    const std::optional<double> d = DigestoLinha(q, Campos);
    if (!d)
        throw Error(QStringLiteral("Erro ao executar comando\r%1: coluna ausente").arg(Tabela));
    // In the record's own transaction: the digest is written with the row or
    // neither is.
    dm.ExecutaAdiado(SQLUpdate, QVariantList{qint64(*d)} + updateBinds);
    return *d;
}

} // namespace

double AutenticaTable(TDMTULMA &dm, const QString &Tabela, const QString &SQLSeek, const QVariantList &seekBinds,
                      const QString &SQLUpdate, const QVariantList &updateBinds,
                      const QList<CampoAutenticado> &Campos)
{
    // A shop database without the column keeps no digest; recording goes on.
    if (!dm.temColuna(Tabela, QStringLiteral("AUTENTICA")))
        return 0;
    ResultadoSql q = dm.ExecutaSQL_2(SQLSeek, seekBinds);
    if (!q.next())
        return 0;
    return gravaDigesto(dm, Tabela, q, SQLUpdate, updateBinds, Campos);
}

double AutenticaCmdNota(TDMTULMA &dm, int Documento)
{
    return AutenticaTable(
        dm, QStringLiteral("CMD_NOTA"),
        QStringLiteral("SELECT NUM_COMANDA, DATA, CNPJ_CPF, CONTATO, COO, ECF FROM CMD_NOTA WHERE DOCUMENTO = ?"),
        {Documento}, QStringLiteral("UPDATE CMD_NOTA SET AUTENTICA = ? WHERE DOCUMENTO = ?"), {Documento},
        camposNota());
}

bool CmdNotaEmDia(const ResultadoSql &q)
{
    const QVariant guardado = q.record().value(QStringLiteral("AUTENTICA"));
    const std::optional<double> d = DigestoLinha(q, camposNota());
    return d && !guardado.isNull() && guardado.toLongLong() == qint64(*d);
}

QString SelecaoDigestoItem(const QString &origem)
{
    return QStringLiteral("SELECT I.AUTONUM, I.NUM_COMANDA, I.DATA, I.NUM_ITEM, I.COD_PROD, P.DESCRICAO, P.FLG_UNIDADE_VENDA, "
                          "P.FLG_SITUACAO_TRIB, S.PERCENTUAL AS VLR_ICMS, I.VLR_QTDE, I.VLR_PRECO, I.VLR_TOTAL, "
                          "I.CHK_CANCELADO FROM (%1 I LEFT JOIN PRODUTO P ON I.COD_PROD = P.COD_PROD) "
                          "LEFT JOIN ICMS S ON P.COD_ICMS = S.COD_ICMS")
        .arg(origem);
}

double AutenticaCmdItem(TDMTULMA &dm, int Documento, int Item, const ResultadoSql *linha)
{
    const QString update = QStringLiteral("UPDATE CMD_ITEM SET AUTENTICA = ? WHERE DOCUMENTO = ? AND NUM_ITEM = ?");
    if (linha) {
        if (!dm.temColuna(QStringLiteral("CMD_ITEM"), QStringLiteral("AUTENTICA")))
            return 0;
        return gravaDigesto(dm, QStringLiteral("CMD_ITEM"), *linha, update, {Documento, Item}, camposItem());
    }
    return AutenticaTable(dm, QStringLiteral("CMD_ITEM"),
                          SelecaoDigestoItem(QStringLiteral("CMD_ITEM")) +
                              QStringLiteral(" WHERE I.DOCUMENTO = ? AND I.NUM_ITEM = ?"),
                          {Documento, Item}, update, {Documento, Item}, camposItem());
}

void AutenticaCmdItens(TDMTULMA &dm, const QString &filtro, const QVariantList &binds)
{
    if (!dm.temColuna(QStringLiteral("CMD_ITEM"), QStringLiteral("AUTENTICA")))
        return;
    ResultadoSql q = dm.ExecutaSQL_2(SelecaoDigestoItem(QStringLiteral("CMD_ITEM")) + QStringLiteral(" WHERE (") +
                                         filtro + QStringLiteral(") ORDER BY I.AUTONUM"),
                                     binds);
    const QList<CampoAutenticado> campos = camposItem();
    qint64 anterior = -1;
    while (q.next()) {
        const qint64 autonum = q.value(0).toLongLong();
        // A product kept by several stores: its first row, as one item's
        // digest reads it.
        if (autonum == anterior)
            continue;
        anterior = autonum;
        const std::optional<double> d = DigestoLinha(q, campos);
        if (!d)
            throw Error(QStringLiteral("Erro ao executar comando\rCMD_ITEM: coluna ausente"));
        dm.ExecutaAdiado(QStringLiteral("UPDATE CMD_ITEM SET AUTENTICA = ? WHERE AUTONUM = ?"), {qint64(*d), autonum});
    }
}

} // namespace quelvo
