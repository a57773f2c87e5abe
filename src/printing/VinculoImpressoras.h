#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quelvo {

class TDMTULMA;

// A department with its subdepartments, as the department tree shows them.
struct NoDepartamento
{
    int codigo = 0;
    QString descricao;
    QList<NoDepartamento> filhos; // subdepartments
};

// One link (CMD_LISTA_IMPRESSAO_ITEM): in list `lista`, the items of
// department `depart` and subdepartment `subdepart` (0 or empty: the
// department without subdepartment) print on printer `impressora`. Empty
// values are null.
struct Vinculo
{
    QVariant id;
    QVariant lista;
    QVariant depart;
    QVariant subdepart;
    QVariant impressora;
};

// Rules of the links between print lists, departments and printers, without
// widgets. A link is identified by its ID: loading, checking and deleting
// touch that link and no other.
class VinculoImpressoras
{
public:
    // The record of one link, its ID as the one bind.
    static QString selectRegistro()
    {
        return QStringLiteral("SELECT * FROM CMD_LISTA_IMPRESSAO_ITEM WHERE ID = ?");
    }

    // Every department once (by code) with its subdepartments (by code).
    static QList<NoDepartamento> departamentos(TDMTULMA &dm);

    // The grid: every link with ID, COD_LISTA, COD_IMP, COD_SUBDEPART,
    // COD_DEPART and the descriptions LISTA, DEPARTAMENTO, SUBDEPARTAMENTO,
    // IMPRESSORA (empty where the row they name is gone), by subdepartment.
    struct Linhas
    {
        QStringList colunas;
        QList<QVariantList> linhas;
    };
    static Linhas grade(TDMTULMA &dm);

    enum class Falha { Nenhuma, Lista, Departamento, Impressora, Duplicado };
    static QString texto(Falha falha);

    // The checks of a new link, in order: list, department, printer, then a
    // link of the same list, department and printer whose subdepartment is
    // the same or empty.
    static Falha validaNovo(TDMTULMA &dm, const Vinculo &v);
    // The check of an edited link: another link (not itself) of the same
    // department and printer, in any list, whose subdepartment is the same
    // or empty.
    static Falha validaAlterado(TDMTULMA &dm, const Vinculo &v);

    // Deletes the link with that ID.
    static void exclui(TDMTULMA &dm, const QVariant &id);
};

} // namespace quelvo
