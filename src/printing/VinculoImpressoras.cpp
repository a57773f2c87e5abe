#include "VinculoImpressoras.h"

#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quelvo {

namespace {

QVariant inteiro(const QVariant &v) { return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toInt()); }

bool duplicado(TDMTULMA &dm, const Vinculo &v, bool mesmaLista)
{
    QString sql = QStringLiteral("SELECT 1 FROM CMD_LISTA_IMPRESSAO_ITEM WHERE COD_DEPART = ? AND COD_IMP = ? "
                                 "AND (COD_SUBDEPART = ? OR COD_SUBDEPART IS NULL)");
    QVariantList binds{inteiro(v.depart), inteiro(v.impressora), inteiro(v.subdepart)};
    if (mesmaLista) {
        sql += QStringLiteral(" AND COD_LISTA = ?");
        binds << inteiro(v.lista);
    }
    if (!v.id.isNull()) {
        sql += QStringLiteral(" AND ID <> ?");
        binds << inteiro(v.id);
    }
    return dm.ExecutaSQL_2(sql, binds).next();
}

} // namespace

QList<NoDepartamento> VinculoImpressoras::departamentos(TDMTULMA &dm)
{
    QList<NoDepartamento> out;
    ResultadoSql d = dm.ExecutaSQL_2(QStringLiteral(
        "SELECT COD_DEPART, MIN(DESCRICAO) FROM DEPARTAMENTO GROUP BY COD_DEPART ORDER BY COD_DEPART"));
    while (d.next())
        out << NoDepartamento{d.value(0).toInt(), d.value(1).toString(), {}};
    ResultadoSql s = dm.ExecutaSQL_2(QStringLiteral(
        "SELECT COD_DEPART, COD_SUBDEPART, DSC_SUBDEPART FROM SUB_DEPARTAMENTO ORDER BY COD_SUBDEPART"));
    while (s.next()) {
        const int depart = s.value(0).toInt();
        for (NoDepartamento &n : out)
            if (n.codigo == depart)
                n.filhos << NoDepartamento{s.value(1).toInt(), s.value(2).toString(), {}};
    }
    return out;
}

VinculoImpressoras::Linhas VinculoImpressoras::grade(TDMTULMA &dm)
{
    ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral(
        "SELECT I.ID, I.COD_LISTA, I.COD_IMP, I.COD_SUBDEPART, I.COD_DEPART, "
        "(SELECT MIN(L.DESCRICAO) FROM CMD_LISTA_IMPRESSAO L WHERE L.COD_LISTA = I.COD_LISTA) AS LISTA, "
        "(SELECT MIN(D.DESCRICAO) FROM DEPARTAMENTO D WHERE D.COD_DEPART = I.COD_DEPART) AS DEPARTAMENTO, "
        "(SELECT MIN(S.DSC_SUBDEPART) FROM SUB_DEPARTAMENTO S "
        "WHERE S.COD_DEPART = I.COD_DEPART AND S.COD_SUBDEPART = I.COD_SUBDEPART) AS SUBDEPARTAMENTO, "
        "(SELECT MIN(P.DESCRICAO) FROM CMD_IMPRESSAO P WHERE P.COD_IMP = I.COD_IMP) AS IMPRESSORA "
        "FROM CMD_LISTA_IMPRESSAO_ITEM I ORDER BY I.COD_SUBDEPART, I.ID"));
    Linhas out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.colunas << rec.fieldName(i).toUpper();
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < rec.count(); ++i)
            l << q.value(i);
        out.linhas << l;
    }
    return out;
}

QString VinculoImpressoras::texto(Falha falha)
{
    switch (falha) {
    case Falha::Lista: return QStringLiteral("Lista inválida!");
    case Falha::Departamento: return QStringLiteral("Departamento inválido!");
    case Falha::Impressora: return QStringLiteral("Impressora inválida!");
    case Falha::Duplicado: return QStringLiteral("Registro já cadastrado!");
    case Falha::Nenhuma: break;
    }
    return {};
}

VinculoImpressoras::Falha VinculoImpressoras::validaNovo(TDMTULMA &dm, const Vinculo &v)
{
    if (v.lista.isNull())
        return Falha::Lista;
    if (v.depart.isNull())
        return Falha::Departamento;
    if (v.impressora.isNull())
        return Falha::Impressora;
    return duplicado(dm, v, true) ? Falha::Duplicado : Falha::Nenhuma;
}

VinculoImpressoras::Falha VinculoImpressoras::validaAlterado(TDMTULMA &dm, const Vinculo &v)
{
    return duplicado(dm, v, false) ? Falha::Duplicado : Falha::Nenhuma;
}

void VinculoImpressoras::exclui(TDMTULMA &dm, const QVariant &id)
{
    dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_LISTA_IMPRESSAO_ITEM WHERE ID = ?"), {inteiro(id)});
}

} // namespace quelvo
