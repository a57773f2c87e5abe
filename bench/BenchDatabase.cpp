/*
 * Builds benchmark databases for SQLite and PostgreSQL with one INSERT ... SELECT per table, where
 * every value is an SQL expression of a row counter, the seed and a per-column salt, so that a
 * size and a seed describe the same rows on either engine. Expr turns counters into pseudo-random
 * picks, timestamps and amounts through GenerationSql. Insert assembles a statement from series
 * CTEs and column expressions. Generator drops the indexes of the loaded tables, runs the inserts
 * one transaction per table, renumbers items, derives the cashier sales, restores identities and
 * lets the schema upgrade rebuild indexes. BenchDatabase checks a size, names, reuses and upgrades
 * databases, builds missing ones under a working name that is renamed once generation returns, and
 * can digest or inspect the result.
 */
#include "BenchDatabase.h"

#include <cstdio>

#include "Error.h"
#include "FusoHorario.h"
#include "GenerationSql.h"
#include "PostgresServer.h"
#include "Schema.h"
#include "uDMTULMA.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>

#include <utility>

namespace quelvo::bench {

namespace {

// Every mixed value is reduced modulo this number, so inputs to mix must stay below 2^31; the
// constructor of BenchDatabase keeps the seed and item counts under it for that reason.
constexpr qint64 Modulus = 2147483647; // 2^31 - 1, prime

// One per generated attribute, so that attributes of a row do not follow
// one another.
enum Salt : int
{
    // Each salt's value feeds both the multiplier and the added term in mix, so renumbering or
    // reordering these values changes every generated database and its checksums; new salts go at
    // the end.
    SaltType = 1,
    SaltNumber,
    SaltEmployee,
    SaltCustomer,
    SaltTable,
    SaltPeople,
    SaltCancel,
    SaltStart,
    SaltHot,
    SaltProduct,
    SaltQuantity,
    SaltAttendant,
    SaltNote,
    SaltStatus,
    SaltItemCancel,
    SaltStation,
    SaltPrinted,
    SaltWeighed,
    SaltPrice,
    SaltPromotion,
    SaltDepartment,
    SaltSubdepartment,
    SaltTax,
    SaltTaxSituation,
    SaltWord,
    SaltKind,
    SaltActive,
    SaltProductKind,
    SaltStock,
    SaltPackage,
    SaltFirstName,
    SaltSurname,
    SaltStreet,
    SaltDistrict,
    SaltCity,
    SaltPhone,
    SaltCreditBook,
    SaltCustomerType,
    SaltComplement,
    SaltSector,
    SaltPassword,
    SaltLeave,
    SaltDuration,
    SaltHouseNumber,
    SaltShopStock,
    SaltCouponDeleted,
    SaltSaleDeleted,
};

// Scrambles a 64-bit value with xor-shift and multiply rounds; used only in C++ to derive each
// salt's multiplier, never inside the SQL.
quint64 splitmix(quint64 z)
{
    z *= 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The expressions every generating statement is made of.
class Expr
{
public:
    // m_firstDay is lastDay moved back by days - 1, so day index 0 is the first day of the history
    // and index days - 1 is lastDay; with days = 365, index 364 falls on lastDay.
    Expr(const GenerationSql &sql, quint32 seed, const BenchSize &size)
        : m_sql(sql), m_seed(seed), m_size(size),
          m_firstDay(size.lastDay.addDays(-(size.days - 1)).toString(Qt::ISODate))
    {
    }

    // A pseudo-random integer in [0, 2^31 - 1) of x (an integer expression,
    // 0 <= x < 2^31, best a plain column: it is written twice). A multiply-add
    // with a multiplier of the salt's own, then a squaring, both modulo
    // 2^31 - 1: no product reaches 2^63, so both engines compute the same.
    QString mix(const QString &x, Salt salt) const
    {
        // The multiplier lies in [2^20, 2^31 - 1): the remainder is below Modulus - 2^20 and 2^20
        // is added, so it is never 0 or small and the first step never collapses x.
        const quint64 multiplier = splitmix(quint64(salt)) % quint64(Modulus - (1 << 20)) + (1 << 20);
        // The offset brings in the seed, so two seeds give different values for the same row and
        // salt; it is reduced modulo Modulus, which keeps the addition below 2^63 as well.
        const quint64 offset = (quint64(m_seed) * 40503 + quint64(salt) * 2246822519ULL) % quint64(Modulus);
        // With x < 2^31, (x + 1) is at most 2^31 and the multiplier below 2^31, so the product
        // stays under 2^62 and the sum with the offset fits a signed 64-bit integer on both
        // engines.
        const QString a =
            QStringLiteral("((((%1) + 1) * %2 + %3) % %4)").arg(x).arg(multiplier).arg(offset).arg(Modulus);
        // The squaring of a value below 2^31 - 1 also stays under 2^62; the salt is added again so
        // that two salts that happened to give the same a still differ.
        return QStringLiteral("((%1 * %1 + %2) % %3)").arg(a).arg(int(salt)).arg(Modulus);
    }
    // 0 <= value < n.
    QString pick(const QString &x, Salt salt, qint64 n) const
    {
        // A remainder of a value below 2^31 - 1, so for n = 100 each of 0..99 comes out about
        // equally; n must be at least 1, which the size checks in BenchDatabase's constructor
        // guarantee for every size used here.
        return QStringLiteral("(%1 % %2)").arg(mix(x, salt)).arg(n);
    }
    // True for about percent % of the rows.
    QString chance(const QString &x, Salt salt, int percent) const
    {
        // Compares a pick in 0..99 with percent: percent 30 is true for picks 0..29, about 30 % of
        // rows; 0 is never true and 100 always.
        return QStringLiteral("(%1 < %2)").arg(pick(x, salt, 100)).arg(percent);
    }
    // One text of the list, by the value of an integer expression 0..n-1.
    static QString choose(const QString &index, const QStringList &texts)
    {
        // The texts are written between single quotes as they stand, so they must hold no quote;
        // an index outside 0..n-1 matches no WHEN and, with no ELSE, the CASE gives NULL.
        QString out = QStringLiteral("CASE %1").arg(index);
        for (int i = 0; i < texts.size(); ++i)
            out += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(texts.at(i));
        return out + QStringLiteral(" END");
    }
    QString chooseBy(const QString &x, Salt salt, const QStringList &texts) const
    {
        return choose(pick(x, salt, texts.size()), texts);
    }
    // Gives the schema's one-letter flags by default; callers pass other pairs, as products do
    // with "KG" and "UN".
    static QString flag(const QString &condition, const char *yes = "T", const char *no = "F")
    {
        return QStringLiteral("CASE WHEN %1 THEN '%2' ELSE '%3' END")
            .arg(condition, QLatin1String(yes), QLatin1String(no));
    }
    // With no ELSE the result is NULL when the condition fails, which is how optional columns such
    // as COD_CLI or COMPLEMENTO are left empty.
    static QString when(const QString &condition, const QString &value)
    {
        return QStringLiteral("CASE WHEN %1 THEN %2 END").arg(condition, value);
    }

    // Amounts are built as integer thousandths, so 4900 stands for 4.900; GenerationSql renders
    // them in the engine's own decimal form.
    QString money(const QString &thousandths) const { return m_sql.fromThousandths(thousandths); }
    // day is a day index counted from m_firstDay and seconds a count of seconds after midnight,
    // both SQL expressions; 36000 is 10:00.
    QString at(const QString &day, const QString &seconds) const
    {
        return m_sql.timestamp(m_firstDay, day, seconds);
    }
    QString text(const QString &x) const { return m_sql.text(x); }
    // "(SELECT <columns> FROM <from>) alias", its columns computed once per row.
    QString subquery(const QString &columns, const QString &from, const QString &alias) const
    {
        // The columns of one layer may use the columns of the layer below, which a single SELECT
        // list cannot do; computeOnce is placed right after the FROM so each engine evaluates the
        // columns once per row.
        return QStringLiteral("(SELECT %1 FROM %2%3) %4").arg(columns, from, m_sql.computeOnce(), alias);
    }
    // Callers treat first and last as inclusive, as in 0..stations - 1 for one row per station.
    QString series(const QString &name, const QString &column, qint64 first, qint64 last) const
    {
        return m_sql.series(name, column, first, last);
    }

    // EAN-13 of the 12-digit number n (a column): n followed by its check digit.
    QString ean13(const QString &n) const
    {
        // Digit k of n, counted from the right, is weighted 3 when k is even and 1 when odd, so
        // the digit next to the check digit gets weight 3.
        QStringList terms;
        qint64 power = 1;
        for (int k = 0; k < 12; ++k, power *= 10)
            terms << QStringLiteral("(%1 / %2) % 10 * %3").arg(n).arg(power).arg(k % 2 == 0 ? 3 : 1);
        // For n = 789000000000 the terms are 9 * 1 (k = 9), 8 * 3 (k = 10) and 7 * 1 (k = 11),
        // summing to 40; the check digit is (10 - 0) % 10 = 0 and the text is 7890000000000.
        return text(
            QStringLiteral("(%1 * 10 + (10 - (%2) % 10) % 10)").arg(n, terms.join(QStringLiteral(" + "))));
    }

    // ---- products, by the code p (a column) ---------------------------
    QString weighed(const QString &p) const
    {
        // About one product in ten is sold by weight; prices, quantities, stock and the sale unit
        // all call this with the same salt, so they agree for each product.
        return QStringLiteral("(%1 = 0)").arg(pick(p, SaltWeighed, 10));
    }
    // Whole cents; per kilogram for products sold by weight.
    QString priceThousandths(const QString &p) const
    {
        // Weighed products cost 9.90 to 89.89 per kilogram, the rest 0.49 to 150.48, always whole
        // cents: a pick of 0 gives (49) * 10 = 490 thousandths, that is 0.49. Both picks use
        // SaltPrice, but only one is used for a given product.
        return QStringLiteral("(CASE WHEN %1 THEN 990 + %2 ELSE 49 + %3 END * 10)")
            .arg(weighed(p), pick(p, SaltPrice, 8000), pick(p, SaltPrice, 15000));
    }

    // ---- documents, by the number d (a column) ------------------------
    // History: d = 1..documents, in time order over the days, 07:00 to 23:00.
    QString historyDay(const QString &d) const
    {
        // Spreads documents evenly over the days in numbering order: with 300000 documents over
        // 1095 days, d = 1 falls on day 0 and d = 300000 on 299999 * 1095 / 300000 = 1094, the
        // last day.
        return QStringLiteral("(((%1) - 1) * %2 / %3)").arg(d).arg(m_size.days).arg(m_size.documents);
    }
    QString historySeconds(const QString &d) const
    {
        // 25200 s is 07:00 and 57600 s spans 16 hours, so times run from 07:00 to before 23:00.
        // The remainder of (d - 1) * days by documents places consecutive documents at different
        // times: with 1095 days and 300000 documents, d = 2 gives 25200 + 1095 * 57600 / 300000 =
        // 25410, 07:03:30.
        return QStringLiteral("(25200 + (((%1) - 1) * %2 % %3) * 57600 / %3)")
            .arg(d)
            .arg(m_size.days)
            .arg(m_size.documents);
    }
    // 97 % comandas, 2 % quotes, 1 % pre-sales; quotes and pre-sales carry
    // numbers of their own above the cards'.
    QString historyKind(const QString &d) const
    {
        // The same pick of SaltType decides the kind here and the number range in historyNumber,
        // so a 'D' or 'P' always gets a number above comandaNumbers: picks 0..1 give 'D', 2 gives
        // 'P', 3..99 give 'C'.
        return QStringLiteral("CASE WHEN %1 < 2 THEN 'D' WHEN %1 < 3 THEN 'P' ELSE 'C' END")
            .arg(pick(d, SaltType, 100));
    }
    QString historyNumber(const QString &d) const
    {
        // Picks below 3 ('D' and 'P') take comandaNumbers + d, unique per document; comandas take
        // a card number 1..comandaNumbers, so many history documents share a number, which
        // renumberItems relies on.
        return QStringLiteral("CASE WHEN %1 < 3 THEN %2 + %3 ELSE 1 + %4 END")
            .arg(pick(d, SaltType, 100))
            .arg(m_size.comandaNumbers)
            .arg(d, pick(d, SaltNumber, m_size.comandaNumbers));
    }
    QString cancelled(const QString &d) const
    {
        // One document in 50 is cancelled; items and headers both call this with the same salt, so
        // the items of a cancelled document are all cancelled too.
        return QStringLiteral("(%1 = 0)").arg(pick(d, SaltCancel, 50));
    }
    QString employee(const QString &d) const
    {
        // Employee codes run 1..employees, matching the FUNCIONARIO rows.
        return QStringLiteral("(1 + %1)").arg(pick(d, SaltEmployee, m_size.employees));
    }
    // Both the header's table and people columns and each item's service fee test this same
    // chance, so only table-service documents carry a fee.
    QString atTable(const QString &d) const { return chance(d, SaltTable, 30); }

    // Open now: the last day, 10:00 to 15:00, each on a number of its own.
    // o = 0..openComandas-1 walks the numbers with a step prime to their count.
    qint64 numberStep() const
    {
        // The step must share no factor with comandaNumbers for the walk in openNumber to visit
        // distinct numbers; the first candidate that does not divide the count is taken, and 1 is
        // the fallback. With 1000 numbers, 1000 % 389 = 222, so the step is 389.
        for (qint64 step : {389, 397, 401, 409})
            if (m_size.comandaNumbers % step != 0)
                return step;
        return 1;
    }
    QString openNumber(const QString &o) const
    {
        // With step 389, 1000 numbers and seed 1, o = 0 gives 1 + 1 = 2 and o = 1 gives 1 + 390 =
        // 391; distinct o below comandaNumbers give distinct numbers, so every open comanda has a
        // number of its own.
        return QStringLiteral("(1 + ((%1) * %2 + %3) % %4)")
            .arg(o)
            .arg(numberStep())
            .arg(m_seed % 1000)
            .arg(m_size.comandaNumbers);
    }
    QString openSeconds(const QString &o) const
    {
        // 36000 s is 10:00 and 18000 s five hours: with 300 open comandas, o = 150 opens at 36000
        // + 9000 = 45000, 12:30.
        return QStringLiteral("(36000 + (%1) * 18000 / %2)").arg(o).arg(m_size.openComandas);
    }

private:
    // Expr keeps references to the GenerationSql and BenchSize it was given, so both must outlive
    // it; Generator owns the first and receives the second from BenchDatabase.
    const GenerationSql &m_sql;
    quint32 m_seed;
    const BenchSize &m_size;
    QString m_firstDay;
};

// "WITH RECURSIVE <ctes> INSERT INTO table (columns) SELECT <values> FROM <from>".
struct Insert
{
    // The target table, used as the INSERT's table; the CTEs define the series every value
    // expression reads, and from names the relation the SELECT runs over.
    QString table;
    QStringList ctes;
    QList<std::pair<QString, QString>> values; // column, expression
    QString from;

    // Appends in call order, which becomes the order of both the column list and the SELECT list,
    // so each column stays paired with its expression; returns itself so calls can be chained.
    Insert &set(const char *column, const QString &expr)
    {
        values.append({QLatin1String(column), expr});
        return *this;
    }
    // ctes is joined after WITH RECURSIVE with no check, so every Insert needs at least one CTE;
    // all Inserts built in this file supply a series.
    QString sql() const
    {
        QStringList columns, exprs;
        for (const auto &[c, e] : values) {
            columns << c;
            exprs << e;
        }
        return QStringLiteral("WITH RECURSIVE %1 INSERT INTO %2 (%3) SELECT %4 FROM %5")
            .arg(ctes.join(QStringLiteral(", ")), table, columns.join(QStringLiteral(", ")),
                 exprs.join(QStringLiteral(", ")), from);
    }
};

// Indexes 4 and 5 (LANCHONETE, RESTAURANTE) are the ones departments() gives the service fee;
// reordering this list moves the fee.
const QStringList Departments = {
    QStringLiteral("PADARIA"),   QStringLiteral("CONFEITARIA"), QStringLiteral("BEBIDAS"),
    QStringLiteral("FRIOS"),     QStringLiteral("LANCHONETE"),  QStringLiteral("RESTAURANTE"),
    QStringLiteral("MERCEARIA"), QStringLiteral("HORTIFRUTI"),  QStringLiteral("SORVETERIA"),
    QStringLiteral("ACOUGUE"),   QStringLiteral("LATICINIOS"),  QStringLiteral("CAFETERIA"),
};
const QStringList Subdepartments = {QStringLiteral("GERAL"),      QStringLiteral("ESPECIAL"),
                                    QStringLiteral("IMPORTADOS"), QStringLiteral("DIET"),
                                    QStringLiteral("INFANTIL"),   QStringLiteral("SAZONAL")};
const QStringList ProductWords = {
    QStringLiteral("PAO FRANCES"),  QStringLiteral("PAO DE QUEIJO"), QStringLiteral("BOLO"),
    QStringLiteral("TORTA"),        QStringLiteral("SALGADO"),       QStringLiteral("COXINHA"),
    QStringLiteral("ESFIHA"),       QStringLiteral("PIZZA"),         QStringLiteral("SANDUICHE"),
    QStringLiteral("CAFE"),         QStringLiteral("CAPUCCINO"),     QStringLiteral("SUCO"),
    QStringLiteral("REFRIGERANTE"), QStringLiteral("AGUA MINERAL"),  QStringLiteral("CERVEJA"),
    QStringLiteral("QUEIJO"),       QStringLiteral("PRESUNTO"),      QStringLiteral("MORTADELA"),
    QStringLiteral("IOGURTE"),      QStringLiteral("SORVETE"),       QStringLiteral("BISCOITO"),
    QStringLiteral("CHOCOLATE"),    QStringLiteral("PRATO FEITO"),   QStringLiteral("SOBREMESA"),
};
const QStringList ProductKinds = {
    QStringLiteral("TRADICIONAL"), QStringLiteral("INTEGRAL"),     QStringLiteral("DE FRANGO"),
    QStringLiteral("DE CARNE"),    QStringLiteral("DE CHOCOLATE"), QStringLiteral("DE MORANGO"),
    QStringLiteral("ZERO"),        QStringLiteral("LIGHT"),        QStringLiteral("GRANDE"),
    QStringLiteral("PEQUENO"),     QStringLiteral("300ML"),        QStringLiteral("600ML"),
    QStringLiteral("2L"),          QStringLiteral("KG"),           QStringLiteral("FATIADO"),
    QStringLiteral("ESPECIAL"),
};
const QStringList FirstNames = {
    QStringLiteral("ANA"),     QStringLiteral("BRUNO"),  QStringLiteral("CARLA"),    QStringLiteral("DANIEL"),
    QStringLiteral("EDUARDA"), QStringLiteral("FELIPE"), QStringLiteral("GABRIELA"), QStringLiteral("HUGO"),
    QStringLiteral("ISABELA"), QStringLiteral("JOAO"),   QStringLiteral("LARISSA"),  QStringLiteral("MARCOS"),
    QStringLiteral("NATALIA"), QStringLiteral("OTAVIO"), QStringLiteral("PATRICIA"), QStringLiteral("RAFAEL"),
    QStringLiteral("SABRINA"), QStringLiteral("TIAGO"),  QStringLiteral("VANESSA"),  QStringLiteral("WAGNER"),
};
const QStringList Surnames = {
    QStringLiteral("SILVA"),   QStringLiteral("SANTOS"),    QStringLiteral("OLIVEIRA"),
    QStringLiteral("SOUZA"),   QStringLiteral("LIMA"),      QStringLiteral("PEREIRA"),
    QStringLiteral("COSTA"),   QStringLiteral("RODRIGUES"), QStringLiteral("ALMEIDA"),
    QStringLiteral("NUNES"),   QStringLiteral("CARVALHO"),  QStringLiteral("ROCHA"),
    QStringLiteral("MENDES"),  QStringLiteral("BARBOSA"),   QStringLiteral("RIBEIRO"),
    QStringLiteral("MARTINS"),
};
const QStringList Streets = {QStringLiteral("RUA DAS FLORES"),     QStringLiteral("AV BRASIL"),
                             QStringLiteral("RUA XV DE NOVEMBRO"), QStringLiteral("RUA SETE DE SETEMBRO"),
                             QStringLiteral("AV PAULISTA"),        QStringLiteral("RUA DO COMERCIO"),
                             QStringLiteral("TRAVESSA DA PAZ"),    QStringLiteral("RUA SAO JOSE")};
const QStringList Districts = {QStringLiteral("CENTRO"),     QStringLiteral("JARDIM AMERICA"),
                               QStringLiteral("VILA NOVA"),  QStringLiteral("BOA VISTA"),
                               QStringLiteral("SANTA CRUZ"), QStringLiteral("INDUSTRIAL")};
// Cities and States have the same size and are picked with the same salt, so the state at an index
// always belongs to the city at that index; SP appears twice to match the first two cities.
const QStringList Cities = {QStringLiteral("SAO PAULO"), QStringLiteral("CAMPINAS"),
                            QStringLiteral("CURITIBA"), QStringLiteral("BELO HORIZONTE"),
                            QStringLiteral("GOIANIA")};
const QStringList States = {QStringLiteral("SP"), QStringLiteral("SP"), QStringLiteral("PR"),
                            QStringLiteral("MG"), QStringLiteral("GO")};
const QStringList ItemNotes = {QStringLiteral("SEM CEBOLA"), QStringLiteral("BEM PASSADO"),
                               QStringLiteral("SEM GELO"),   QStringLiteral("PARA VIAGEM"),
                               QStringLiteral("SEM ACUCAR"), QStringLiteral("POUCO SAL")};

// The tables the history goes into, whose indexes are built after the load.
const QStringList LoadedTables = {QStringLiteral("CMD_NOTA"), QStringLiteral("CMD_ITEM"),
                                  QStringLiteral("PRODUTO"), QStringLiteral("CART_BLOQUEIO"),
                                  QStringLiteral("vnd_item")};

// Returns 0 when the query yields no row.
qint64 count(TDMTULMA &dm, const QString &table)
{
    ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Runs the whole load over one connection: each table's statement is built from Expr in C++ and
// executed as a single INSERT ... SELECT, with a row count and time recorded per step.
class Generator
{
public:
    // m_sql is declared before m_e, so the GenerationSql exists when m_e's initializer
    // dereferences it; swapping the two member declarations would hand Expr a null pointer.
    Generator(TDMTULMA &dm, const BenchSize &size, quint32 seed,
              const std::function<void(const QString &)> &log)
        : m_dm(dm), m_sql(GenerationSql::forEngine(dm.settings().engine)), m_e(*m_sql, seed, size),
          m_size(size), m_seed(seed), m_log(log)
    {
    }

    // The order matters: tables are loaded after their indexes are dropped, items before the
    // renumbering, and the sales last because they read the loaded CMD_NOTA and CMD_ITEM.
    QList<TableTiming> run()
    {
        // Engine-specific statements that prepare the connection for bulk insertion; endBulkLoad
        // undoes them after the data is in.
        for (const QString &s : m_sql->beginBulkLoad())
            m_dm.ExecutaSQL(s);
        // Inserting into indexed tables would make every row update the indexes; they are rebuilt
        // once by AtualizaBanco below.
        for (const Index &ix : schema::indexes())
            if (LoadedTables.contains(ix.table))
                m_dm.ExecutaSQL(QStringLiteral("DROP INDEX %1").arg(ix.name));

        load(QStringLiteral("DEPARTAMENTO"), departments());
        load(QStringLiteral("SUB_DEPARTAMENTO"), subdepartments());
        load(QStringLiteral("ICMS"), taxes());
        load(QStringLiteral("SETOR"), sectors());
        load(QStringLiteral("FUNCIONARIO"), employees());
        load(QStringLiteral("SENHA"), passwords());
        load(QStringLiteral("cliente_tipo"), customerTypes());
        load(QStringLiteral("CLIENTE"), customers());
        load(QStringLiteral("CMD_TERMINAIS"), stations());
        load(QStringLiteral("COMANDA"), cards());
        load(QStringLiteral("CART_BLOQUEIO"), blocked());
        load(QStringLiteral("PRODUTO"), products());
        // History headers take DOCUMENTO 1..documents and the open ones documents + 1 onward, so
        // both sets and their items share one numbering without overlap.
        load(QStringLiteral("CMD_NOTA"), historyHeaders());
        load(QStringLiteral("CMD_ITEM"), items(false));
        load(QStringLiteral("CMD_NOTA (open)"), openHeaders());
        load(QStringLiteral("CMD_ITEM (open)"), items(true));
        // Runs after both history and open items exist, so open items continue the item numbers of
        // their comanda number's history.
        renumberItems();
        loadSales();

        // The identity columns received explicit values, so each is moved past the highest
        // inserted value; otherwise the next row written by a station would reuse a number.
        for (const auto &[table, column] : {std::pair{"CMD_NOTA", "DOCUMENTO"},
                                            std::pair{"CMD_ITEM", "AUTONUM"}, std::pair{"SENHA", "ID_SENHA"},
                                            std::pair{"vnd_item", "id_vnd_item"}})
            for (const QString &s : m_sql->continueIdentity(QLatin1String(table), QLatin1String(column)))
                m_dm.ExecutaSQL(s);
        for (const QString &s : m_sql->endBulkLoad())
            m_dm.ExecutaSQL(s);

        QElapsedTimer timer;
        timer.start();
        // The upgrade creates the indexes missing from the schema, which are the ones dropped
        // above, and reports their names for the timing line.
        const UpgradeResult upgrade = m_dm.AtualizaBanco();
        m_timings << TableTiming{QStringLiteral("indexes (schema upgrade)"), upgrade.createdIndexes.size(),
                                 timer.elapsed()};
        m_log(QStringLiteral("  indexes: %1 in %2 ms")
                  .arg(upgrade.createdIndexes.join(QStringLiteral(", ")))
                  .arg(timer.elapsed()));

        timer.restart();
        for (const QString &s : m_sql->afterLoad())
            m_dm.ExecutaSQL(s);
        // Only engines that return after-load statements get a statistics timing.
        if (!m_sql->afterLoad().isEmpty()) {
            m_timings << TableTiming{QStringLiteral("statistics"), 0, timer.elapsed()};
            m_log(QStringLiteral("  statistics: %1 ms").arg(timer.elapsed()));
        }
        return m_timings;
    }

private:
    // Item numbers go on across a comanda number's whole history, as the
    // station numbers them: the next item is the number's highest + 1.
    void renumberItems()
    {
        // Same transaction-and-timing pattern as load, but as a plain UPDATE with no row count.
        QElapsedTimer timer;
        timer.start();
        QSqlDatabase db = m_dm.database();
        db.transaction();
        // ROW_NUMBER restarts for each store and comanda number and follows document order then
        // the item's own order: comanda 17 with document 5 holding items 1 and 2 and document 90
        // holding item 1 ends up with 1, 2 and 3.
        m_dm.ExecutaSQL(QStringLiteral(
            "UPDATE CMD_ITEM SET NUM_ITEM = R.N FROM (SELECT AUTONUM AS A, ROW_NUMBER() OVER "
            "(PARTITION BY COD_LOJA, NUM_COMANDA ORDER BY DOCUMENTO, NUM_ITEM) AS N FROM CMD_ITEM) R "
            "WHERE CMD_ITEM.AUTONUM = R.A"));
        // The UPDATE itself reports failure through ExecutaSQL; this check covers the commit only.
        if (!db.commit())
            throw Error(QStringLiteral("bench database: commit of the item numbers failed"));
        m_timings << TableTiming{QStringLiteral("item numbers"), 0, timer.elapsed()};
        m_log(QStringLiteral("  item numbers: %1 ms").arg(timer.elapsed()));
    }

    // The cashier's sales: every sold history document is a receipt of the
    // same number, its non-cancelled items the receipt's items; one receipt
    // in 200 and one item in 100 deleted at the cashier.
    void loadSales()
    {
        // One receipt per header with a CUPOM, which headers() sets only for settled,
        // non-cancelled documents that are not of kind 'D', so open comandas never appear.
        // DOCUMENTO is cast to BIGINT because mix expects an integer expression.
        load(QStringLiteral("vnd_nota"),
             QStringLiteral("INSERT INTO vnd_nota (cod_vnd_nota, chk_cupom_excluido) SELECT DOCUMENTO, %1 "
                            "FROM CMD_NOTA WHERE CUPOM IS NOT NULL")
                 .arg(Expr::flag(QStringLiteral("%1 = 0").arg(m_e.pick(QStringLiteral("CAST(DOCUMENTO AS BIGINT)"), SaltCouponDeleted, 200)))));
        // Items are copied with the same AUTONUM as id_vnd_item, which continueIdentity then moves
        // past; cancelled items and items of documents without a CUPOM are left out.
        load(QStringLiteral("vnd_item"),
             QStringLiteral("INSERT INTO vnd_item (id_vnd_item, cod_vnd_nota, cod_prod, cod_func, qtde_saida, "
                            "vlr_preco_total, data_saida, hora_saida, chk_excluido) "
                            "SELECT I.AUTONUM, I.DOCUMENTO, I.COD_PROD, I.COD_VEND, I.VLR_QTDE, I.VLR_TOTAL, I.DATA, "
                            "I.HORA, %1 FROM CMD_ITEM I INNER JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                            "WHERE N.CUPOM IS NOT NULL AND I.CHK_CANCELADO = 'F'")
                 .arg(Expr::flag(QStringLiteral("%1 = 0").arg(m_e.pick(QStringLiteral("CAST(I.AUTONUM AS BIGINT)"), SaltSaleDeleted, 100)))));
    }

    // Builds the statement and reports under the same label as the table.
    void load(const QString &what, const Insert &insert) { load(what, insert.sql()); }
    // Each table is loaded and committed in its own transaction, so a failure leaves the earlier
    // tables in place and rolls back only the current one.
    void load(const QString &what, const QString &statement)
    {
        QElapsedTimer timer;
        timer.start();
        qint64 rows = 0;
        QSqlDatabase db = m_dm.database();
        // A connection that cannot open a transaction stops the whole generation before anything
        // is written for this table.
        if (!db.transaction())
            throw Error(QStringLiteral("bench database: no transaction for %1").arg(what));
        try {
            ResultadoSql q = m_dm.ExecutaSQL_2(statement);
            // The affected-row count is what the timing line reports as rows.
            rows = q.numRowsAffected();
            q.finish();
        } catch (const Error &e) {
            // The error is rethrown with the table's label in front so the caller can tell which
            // statement failed.
            db.rollback();
            throw Error(QStringLiteral("%1: %2").arg(what, e.message()));
        }
        if (!db.commit())
            throw Error(QStringLiteral("bench database: commit of %1 failed").arg(what));
        m_timings << TableTiming{what, rows, timer.elapsed()};
        m_log(QStringLiteral("  %1: %2 rows in %3 ms").arg(what).arg(rows).arg(timer.elapsed()));
    }

    // Codes run 1..departments; names cycle through the list, so with 12 names department 13 is
    // PADARIA again.
    Insert departments() const
    {
        Insert in{QStringLiteral("DEPARTAMENTO"),
                  {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 1, m_size.departments)}};
        // Beyond the first twelve the code is appended, e.g. department 13 is named "PADARIA 13",
        // which keeps descriptions distinct.
        const QString name =
            Expr::choose(QStringLiteral("((i - 1) % %1)").arg(Departments.size()), Departments);
        // Table service departments carry the service fee.
        const QString fee =
            QStringLiteral("CASE WHEN (i - 1) % %1 IN (4, 5) THEN 10000 ELSE 0 END").arg(Departments.size());
        // PERC_ACRESCIMO is written as an amount in thousandths: 10000 gives 10.000.
        in.set("COD_DEPART", QStringLiteral("i"))
            .set("COD_LOJA", QStringLiteral("1"))
            .set("DESCRICAO", QStringLiteral("%1 || CASE WHEN i > %2 THEN ' ' || %3 ELSE '' END")
                                  .arg(name)
                                  .arg(Departments.size())
                                  .arg(m_e.text(QStringLiteral("i"))))
            .set("PERC_ACRESCIMO", m_e.money(fee));
        in.from = QStringLiteral("S");
        return in;
    }

    Insert subdepartments() const
    {
        // The series runs 0..departments * per - 1, one row per department and subdepartment pair.
        const int per = m_size.subdepartments;
        Insert in{
            QStringLiteral("SUB_DEPARTAMENTO"),
            {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 0, qint64(m_size.departments) * per - 1)}};
        // With per = 4, i = 5 gives department 2, subdepartment 2; names cycle through the list by
        // the subdepartment's position within its department.
        in.set("COD_DEPART", QStringLiteral("(i / %1 + 1)").arg(per))
            .set("COD_SUBDEPART", QStringLiteral("(i % %1 + 1)").arg(per))
            .set("DSC_SUBDEPART",
                 Expr::choose(QStringLiteral("(i % %1 % %2)").arg(per).arg(Subdepartments.size()),
                              Subdepartments));
        in.from = QStringLiteral("S");
        return in;
    }

    Insert taxes() const
    {
        // Four fixed tax rates 0, 7, 12 and 18 written as thousandths; products pick COD_ICMS 1..4
        // to match.
        Insert in{QStringLiteral("ICMS"), {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 1, 4)}};
        in.set("COD_ICMS", QStringLiteral("i"))
            .set("PERCENTUAL",
                 m_e.money(QStringLiteral(
                     "CASE i WHEN 1 THEN 0 WHEN 2 THEN 7000 WHEN 3 THEN 12000 ELSE 18000 END")));
        in.from = QStringLiteral("S");
        return in;
    }

    Insert sectors() const
    {
        // Three fixed sectors; employees pick COD_SETOR 1..3 to match.
        Insert in{QStringLiteral("SETOR"), {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 1, 3)}};
        in.set("COD_SETOR", QStringLiteral("i"))
            .set("DESCRICAO", Expr::choose(QStringLiteral("(i - 1)"),
                                           {QStringLiteral("ATENDIMENTO"), QStringLiteral("COZINHA"),
                                            QStringLiteral("CAIXA")}));
        in.from = QStringLiteral("S");
        return in;
    }

    // First name and surname are picked with separate salts from the same counter, so they vary
    // independently.
    QString personName(const QString &i) const
    {
        return QStringLiteral("%1 || ' ' || %2")
            .arg(m_e.chooseBy(i, SaltFirstName, FirstNames), m_e.chooseBy(i, SaltSurname, Surnames));
    }

    // One employee per code 1..employees; about 90 % active and about 5 % with a leave date on day
    // index days - 30, which the constructor's days > 30 check keeps inside the history.
    Insert employees() const
    {
        Insert in{QStringLiteral("FUNCIONARIO"),
                  {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 1, m_size.employees)}};
        in.set("COD_FUNC", QStringLiteral("i"))
            .set("COD_LOJA", QStringLiteral("1"))
            .set("NOME", personName(QStringLiteral("i")))
            .set("CODIGO_BARRAS", m_e.text(QStringLiteral("(20000000 + i)")))
            .set("CHK_ATIVO", Expr::flag(m_e.chance(QStringLiteral("i"), SaltActive, 90)))
            .set("DATA_AFASTAMENTO",
                 Expr::when(m_e.chance(QStringLiteral("i"), SaltLeave, 5),
                            m_e.at(QString::number(m_size.days - 30), QStringLiteral("0"))))
            .set("COD_SETOR", QStringLiteral("(1 + %1)").arg(m_e.pick(QStringLiteral("i"), SaltSector, 3)));
        in.from = QStringLiteral("S");
        return in;
    }

    // One password row per employee with the same code; the four privilege flags go to the lowest
    // codes only, e.g. codes 1..3 may do withdrawals and cancel documents.
    Insert passwords() const
    {
        Insert in{QStringLiteral("SENHA"),
                  {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 1, m_size.employees)}};
        in.set("ID_SENHA", QStringLiteral("i"))
            .set("CODIGO", QStringLiteral("i"))
            .set("FLG_ORIGEM", QStringLiteral("'F'"))
            .set("COD_LOJA", QStringLiteral("1"))
            .set("SENHA",
                 m_e.text(
                     QStringLiteral("(1000 + %1)").arg(m_e.pick(QStringLiteral("i"), SaltPassword, 9000))))
            .set("CHK_SANGRIAS", Expr::flag(QStringLiteral("i <= 3")))
            .set("CHK_DESCONTOS", Expr::flag(QStringLiteral("i <= 5")))
            .set("CHK_EXCLUIR_ITEM", Expr::flag(QStringLiteral("i <= 8")))
            .set("CHK_EXCLUIR_NOTA", Expr::flag(QStringLiteral("i <= 3")));
        in.from = QStringLiteral("S");
        return in;
    }

    // Three fixed customer types; customers pick cod_tipo_cli 1..3 to match.
    Insert customerTypes() const
    {
        Insert in{QStringLiteral("cliente_tipo"),
                  {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 1, 3)}};
        in.set("cod_tipo_cli", QStringLiteral("i"))
            .set("descricao", Expr::choose(QStringLiteral("(i - 1)"),
                                           {QStringLiteral("CONSUMIDOR"), QStringLiteral("EMPRESA"),
                                            QStringLiteral("FUNCIONARIO")}));
        in.from = QStringLiteral("S");
        return in;
    }

    // Names are generated from i + 100000 so customers do not repeat the employees' name sequence,
    // which uses the same salts on 1..employees.
    Insert customers() const
    {
        const QString i = QStringLiteral("i");
        Insert in{QStringLiteral("CLIENTE"), {m_e.series(QStringLiteral("S"), i, 1, m_size.customers)}};
        // Phones are 11900000000 plus 0..99999999, keeping eleven digits; house numbers run
        // 1..2000 and flats 1..300.
        in.set("COD_CLI", i)
            .set("COD_LOJA", QStringLiteral("1"))
            .set("NOME", personName(QStringLiteral("(i + 100000)")))
            .set("CODIGO_BARRAS", m_e.text(QStringLiteral("(30000000 + i)")))
            .set("CHK_ATIVO", Expr::flag(m_e.chance(i, SaltActive, 95)))
            .set("CHK_CADERNETA", Expr::flag(m_e.chance(i, SaltCreditBook, 20)))
            .set("cod_tipo_cli", QStringLiteral("(1 + %1)").arg(m_e.pick(i, SaltCustomerType, 3)))
            .set("ENDERECO",
                 QStringLiteral("%1 || ', ' || %2")
                     .arg(m_e.chooseBy(i, SaltStreet, Streets),
                          m_e.text(QStringLiteral("(1 + %1)").arg(m_e.pick(i, SaltHouseNumber, 2000)))))
            .set("BAIRRO", m_e.chooseBy(i, SaltDistrict, Districts))
            .set("CIDADE", Expr::choose(m_e.pick(i, SaltCity, Cities.size()), Cities))
            .set("UF", Expr::choose(m_e.pick(i, SaltCity, States.size()), States))
            .set("TELEFONE",
                 m_e.text(QStringLiteral("(11900000000 + %1)").arg(m_e.pick(i, SaltPhone, 100000000))))
            .set("COMPLEMENTO",
                 Expr::when(
                     m_e.chance(i, SaltComplement, 30),
                     QStringLiteral("'APTO ' || %1")
                         .arg(m_e.text(QStringLiteral("(1 + %1)").arg(m_e.pick(i, SaltComplement, 300))))));
        in.from = QStringLiteral("S");
        return in;
    }

    // Station codes start at 256 and run 256..256 + stations - 1; items pick their TERMINAL in the
    // same range.
    Insert stations() const
    {
        Insert in{QStringLiteral("CMD_TERMINAIS"),
                  {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 0, m_size.stations - 1)}};
        in.set("COD_TERM", QStringLiteral("(256 + i)"))
            .set("DESCRICAO", QStringLiteral("'ATENDIMENTO ' || %1").arg(m_e.text(QStringLiteral("(i + 1)"))))
            .set("COD_LOJA", QStringLiteral("1"))
            .set("CHK_ATIVO", QStringLiteral("'T'"))
            .set("TOKEN", QStringLiteral("'BENCH' || %1").arg(m_e.text(QStringLiteral("(256 + i)"))));
        in.from = QStringLiteral("S");
        return in;
    }

    // The numbers kept blocked follow the open ones on the same walk.
    QString blockedCondition(const QString &number) const
    {
        // B holds the positions openComandas..openComandas + blockedNumbers - 1 of the walk, so
        // blocked numbers come right after the open ones and never coincide with them while their
        // total stays within comandaNumbers, as the constructor checks.
        return QStringLiteral("%1 IN (SELECT %2 FROM B)").arg(number, m_e.openNumber(QStringLiteral("b")));
    }
    QString blockedSeries() const
    {
        // With 300 open comandas and 5 blocked numbers, b runs 300..304.
        return m_e.series(QStringLiteral("B"), QStringLiteral("b"), m_size.openComandas,
                          m_size.openComandas + m_size.blockedNumbers - 1);
    }

    // One card per number 1..comandaNumbers, flagged 'T' when its number is one of the blocked
    // ones; the B series is defined alongside S only for that subquery.
    Insert cards() const
    {
        Insert in{QStringLiteral("COMANDA"),
                  {m_e.series(QStringLiteral("S"), QStringLiteral("i"), 1, m_size.comandaNumbers),
                   blockedSeries()}};
        in.set("NUM_COMANDA", QStringLiteral("i"))
            .set("BLOQUEADA", Expr::flag(blockedCondition(QStringLiteral("i"))));
        in.from = QStringLiteral("S");
        return in;
    }

    // Each blocked number is recorded on the last day at 08:00 plus b seconds, e.g. b = 300 gives
    // 29100, 08:05:00.
    Insert blocked() const
    {
        Insert in{QStringLiteral("CART_BLOQUEIO"), {blockedSeries()}};
        in.set("COD_CARTELA", m_e.openNumber(QStringLiteral("b")))
            .set("DATA", m_e.at(QString::number(m_size.days - 1), QStringLiteral("(28800 + b)")))
            .set("COD_LOJA", QStringLiteral("1"));
        in.from = QStringLiteral("B");
        return in;
    }

    // Everything per product derives from its code p, except the price and barcodes, which are
    // computed once in subquery P as pr, ean and pack and referenced by name.
    Insert products() const
    {
        const QString p = QStringLiteral("p");
        const QString price = QStringLiteral("pr");
        Insert in{QStringLiteral("PRODUTO"), {m_e.series(QStringLiteral("S"), p, 1, m_size.products)}};
        // About 2 % of products are on promotion; the promotional price and both promotion dates
        // share this condition, so all three are set or all three are NULL.
        const QString promotion = m_e.chance(p, SaltPromotion, 2);
        // Since 7919 and 7927 are odd and not multiples of 5, multiplying by them is a bijection
        // modulo 10^9; with products below 10^9, as the constructor checks, every product gets
        // distinct barcodes. The promotional price is pr * 9 / 100 * 10, 90 % cut to whole cents
        // (4900 gives 4410), and the last cost pr * 6 / 10 (4900 gives 2940).
        in.set("COD_PROD", p)
            .set("COD_LOJA", QStringLiteral("1"))
            .set("CODIGO_BARRAS", m_e.ean13(QStringLiteral("ean")))
            .set("BARRAS_EMBALAGEM",
                 Expr::when(m_e.chance(p, SaltPackage, 5), m_e.ean13(QStringLiteral("pack"))))
            .set("REFERENCIA_FORN", QStringLiteral("'REF' || %1").arg(m_e.text(p)))
            .set("DESCRICAO", QStringLiteral("%1 || ' ' || %2 || ' ' || %3")
                                  .arg(m_e.chooseBy(p, SaltWord, ProductWords),
                                       m_e.chooseBy(p, SaltKind, ProductKinds), m_e.text(p)))
            .set("CHK_ATIVO", Expr::flag(m_e.chance(p, SaltActive, 97)))
            .set("FLG_UNIDADE_VENDA", Expr::flag(m_e.weighed(p), "KG", "UN"))
            .set("FLG_TIPO_PRODUTO",
                 QStringLiteral("CASE WHEN %1 < 85 THEN 'V' WHEN %1 < 95 THEN 'S' ELSE 'M' END")
                     .arg(m_e.pick(p, SaltProductKind, 100)))
            .set("QTDE_DEPOSITO", m_e.money(QStringLiteral("(%1 * 1000)").arg(m_e.pick(p, SaltStock, 500))))
            .set("QTDE_ESTOQUE_LOJA", m_e.money(QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 * 1000 END")
                                                    .arg(m_e.weighed(p), m_e.pick(p, SaltShopStock, 50000),
                                                         m_e.pick(p, SaltShopStock, 100))))
            .set("VLR_PRECO", m_e.money(price))
            .set("VLR_PRECO_PROMOCAO",
                 Expr::when(promotion, m_e.money(QStringLiteral("(%1 * 9 / 100 * 10)").arg(price))))
            .set("DATA_PROM_INICIAL",
                 Expr::when(promotion, m_e.at(QString::number(m_size.days - 10), QStringLiteral("0"))))
            .set("DATA_PROM_FINAL",
                 Expr::when(promotion, m_e.at(QString::number(m_size.days + 20), QStringLiteral("0"))))
            .set("VLR_ULTIMO_CUSTO", m_e.money(QStringLiteral("(%1 * 6 / 10)").arg(price)))
            .set("COD_DEPART",
                 QStringLiteral("(1 + %1)").arg(m_e.pick(p, SaltDepartment, m_size.departments)))
            .set("COD_SUBDEPART",
                 Expr::when(
                     m_e.chance(p, SaltSubdepartment, 90),
                     QStringLiteral("(1 + %1)").arg(m_e.pick(p, SaltSubdepartment, m_size.subdepartments))))
            .set("COD_ICMS", QStringLiteral("(1 + %1)").arg(m_e.pick(p, SaltTax, 4)))
            .set("FLG_SITUACAO_TRIB", m_e.chooseBy(p, SaltTaxSituation,
                                                   {QStringLiteral("T"), QStringLiteral("F"),
                                                    QStringLiteral("I"), QStringLiteral("N")}));
        // Barcodes: 789 and 780 followed by a bijection of the code on 9 digits.
        in.from =
            m_e.subquery(QStringLiteral("p, %1 AS pr, 789000000000 + (p * 7919 + %2) % 1000000000 AS ean, "
                                        "780000000000 + (p * 7927 + %2) % 1000000000 AS pack")
                             .arg(m_e.priceThousandths(p))
                             .arg(m_seed % 1000000000),
                         QStringLiteral("S"), QStringLiteral("P"));
        return in;
    }

    // Header columns shared by the history and the open comandas, given the
    // expressions of its day, seconds, kind, number, settled and cancelled.
    Insert headers(const QString &d, qint64 first, qint64 last, const QString &day, const QString &seconds,
                   const QString &kind, const QString &number, bool settled, const QString &cancelled) const
    {
        // d runs first..last; every column is an expression of d, so the same builder serves
        // history and open documents.
        Insert in{QStringLiteral("CMD_NOTA"), {m_e.series(QStringLiteral("S"), d, first, last)}};
        const QString table = m_e.atTable(d);
        // sold is a fixed false for unsettled documents, so open comandas get neither COO nor
        // CUPOM and never reach the sales tables.
        const QString sold = QStringLiteral("%1 AND NOT %2")
                                 .arg(settled ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0"), cancelled);
        // HORA_FINAL lies 300 to 5699 seconds after HORA. CONTATO and DATA_ENTREGA are set only
        // for kind 'D', the delivery seven days after the document at 10:00.
        in.set("DOCUMENTO", d)
            .set("NUM_COMANDA", number)
            .set("FLG_TIPO_DOC", kind)
            .set("COD_LOJA", QStringLiteral("1"))
            .set("DATA", m_e.at(day, QStringLiteral("0")))
            .set("HORA", m_e.at(day, seconds))
            .set("HORA_FINAL",
                 m_e.at(day, QStringLiteral("(%1 + 300 + %2)").arg(seconds, m_e.pick(d, SaltDuration, 5400))))
            .set("CHK_BAIXA", settled ? QStringLiteral("'T'") : QStringLiteral("'F'"))
            .set("CHK_CANCELADO", Expr::flag(cancelled))
            .set("COD_FUN_CANC", Expr::when(cancelled, m_e.employee(d)))
            .set("COD_FUNC", m_e.employee(d))
            .set("COD_CLI",
                 Expr::when(m_e.chance(d, SaltCustomer, 10),
                            QStringLiteral("(1 + %1)").arg(m_e.pick(d, SaltCustomer, m_size.customers))))
            .set("CONTATO", Expr::when(QStringLiteral("%1 = 'D'").arg(kind),
                                       QStringLiteral("'CLIENTE ' || %1").arg(m_e.text(d))))
            .set("COO", Expr::when(sold, d))
            .set("CUPOM", Expr::when(QStringLiteral("%1 AND %2 <> 'D'").arg(sold, kind),
                                     QStringLiteral("(100000 + %1)").arg(d)))
            .set("MESA", Expr::when(table, QStringLiteral("(1 + %1)").arg(m_e.pick(d, SaltTable, 40))))
            .set("NUM_OCUPANTE",
                 Expr::when(table, QStringLiteral("(1 + %1)").arg(m_e.pick(d, SaltPeople, 6))))
            .set("DELIVERYWEB", QStringLiteral("0"))
            .set("DATA_ENTREGA",
                 Expr::when(QStringLiteral("%1 = 'D'").arg(kind),
                            m_e.at(QStringLiteral("(%1 + 7)").arg(day), QStringLiteral("36000"))));
        in.from = QStringLiteral("S");
        return in;
    }

    // History documents are settled, numbered and timed by d itself, and about one in 50 is
    // cancelled.
    Insert historyHeaders() const
    {
        const QString d = QStringLiteral("d");
        return headers(d, 1, m_size.documents, m_e.historyDay(d), m_e.historySeconds(d), m_e.historyKind(d),
                       m_e.historyNumber(d), true, m_e.cancelled(d));
    }

    // o = d - (documents + 1) turns d into 0..openComandas - 1 for openNumber and openSeconds; all
    // are comandas on the last day, unsettled and never cancelled.
    Insert openHeaders() const
    {
        const QString d = QStringLiteral("d");
        const QString o = QStringLiteral("(d - %1)").arg(m_size.documents + 1);
        return headers(d, m_size.documents + 1, m_size.documents + m_size.openComandas,
                       QString::number(m_size.days - 1), m_e.openSeconds(o), QStringLiteral("'C'"),
                       m_e.openNumber(o), false, QStringLiteral("(1 = 0)"));
    }

    // The items of documents first..first+docs-1, numbered from firstItem + 1.
    // Document d holds the items start(d-1)+1 .. start(d): an even share of
    // the items moved by a jitter smaller than the share, so every document
    // has at least one item and the total is exact.
    Insert items(bool open) const
    {
        // For open items the documents start after the history and the AUTONUM values after the
        // history's items, so both runs together number items 1..items + openItems.
        const qint64 docs = open ? m_size.openComandas : m_size.documents;
        const qint64 total = open ? m_size.openItems : m_size.items;
        const qint64 firstDoc = open ? m_size.documents + 1 : 1;
        const qint64 firstItem = open ? m_size.items : 0;
        // The constructor keeps total >= docs, so share is at least 1 and pick never takes a
        // remainder by 0. With the full size, 2000000 / 300000 = 6.
        const qint64 share = total / docs;
        const qint64 jitter = share;         // start(d) moves by 0 .. share-1
        // start(n) is the number of items before the n-th document: 0 for n = 0, total for n =
        // docs, and n * total / docs plus a jitter of 0..share - 1 in between. Consecutive floors
        // differ by at least share and jitters by at most share - 1, so each document gets at
        // least one item and at most 2 * share.
        auto start = [&](const QString &n) { // n = 0..docs: documents before
            return QStringLiteral("CASE WHEN %1 <= 0 THEN 0 WHEN %1 >= %2 THEN %3 ELSE %1 * %3 / %2 + %4 END")
                .arg(n)
                .arg(docs)
                .arg(total)
                .arg(m_e.pick(n, SaltStart, jitter));
        };
        // The count of documents before d, so the first document has n = 0 and starts at item 0.
        const QString n = QStringLiteral("(d - %1)").arg(firstDoc); // documents before d

        const QString d = QStringLiteral("d"), j = QStringLiteral("j"), p = QStringLiteral("p");
        const QString day = open ? QString::number(m_size.days - 1) : m_e.historyDay(d);
        const QString o = QStringLiteral("(d - %1)").arg(m_size.documents + 1);
        const QString seconds = open ? m_e.openSeconds(o) : m_e.historySeconds(d);
        const QString number = open ? m_e.openNumber(o) : m_e.historyNumber(d);
        // Open items are cancelled about one in 30 on their own; history items are cancelled with
        // their document or about one in 40 otherwise.
        const QString cancelled =
            open ? QStringLiteral("(%1 = 0)").arg(m_e.pick(j, SaltItemCancel, 30))
                 : QStringLiteral("(%1 OR %2 = 0)").arg(m_e.cancelled(d), m_e.pick(j, SaltItemCancel, 40));
        // About 80 % of items are served by the document's own employee, the rest by any employee.
        const QString attendant = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 1 + %3 END")
                                      .arg(m_e.chance(j, SaltAttendant, 80), m_e.employee(d),
                                           m_e.pick(j, SaltAttendant, m_size.employees));
        // q and pr are both thousandths, so their product is in millionths; adding 500 before
        // dividing by 1000 rounds half up: q = 2000 (two units) and pr = 4900 give 9800, 9.80.
        const QString totalThousandths = QStringLiteral("((q * pr + 500) / 1000)");

        // K supplies k = 0..2 * share, enough for the largest share any document can receive.
        Insert in{QStringLiteral("CMD_ITEM"),
                  {m_e.series(QStringLiteral("D"), d, firstDoc, firstDoc + docs - 1),
                   m_e.series(QStringLiteral("K"), QStringLiteral("k"), 0, 2 * share)}};
        // NUM_ITEM starts as the position within the document; renumberItems later makes it run
        // across the comanda number's whole history.
        in.set("AUTONUM", j)
            .set("DOCUMENTO", d)
            .set("NUM_COMANDA", number)
            .set("NUM_ITEM", QStringLiteral("(k + 1)"))
            .set("COD_LOJA", QStringLiteral("1"))
            .set("COD_PROD", p)
            .set("VLR_QTDE", m_e.money(QStringLiteral("q")))
            .set("VLR_PRECO", m_e.money(QStringLiteral("pr")))
            .set("VLR_TOTAL", m_e.money(totalThousandths))
            // The service fee of table service, 10 % of the item.
            .set("ACRESCIMO",
                 QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END")
                     .arg(m_e.atTable(d), m_e.money(QStringLiteral("((%1 + 5) / 10)").arg(totalThousandths))))
            .set("DATA", m_e.at(day, QStringLiteral("0")))
            .set("HORA", m_e.at(day, QStringLiteral("(%1 + k * 40)").arg(seconds)))
            .set("COD_VEND", attendant)
            .set("OBS", Expr::when(m_e.chance(j, SaltNote, 5), m_e.chooseBy(j, SaltNote, ItemNotes)))
            .set("FLG_STATUS", QStringLiteral("CASE WHEN k = 0 OR %1 THEN 'N' ELSE 'I' END")
                                   .arg(m_e.chance(j, SaltStatus, 50)))
            .set("CHK_BAIXA", open ? QStringLiteral("'F'") : QStringLiteral("'T'"))
            .set("CHK_CANCELADO", Expr::flag(cancelled))
            .set("COD_FUN_CANC", Expr::when(cancelled, m_e.employee(d)))
            .set("TERMINAL", QStringLiteral("(256 + %1)").arg(m_e.pick(j, SaltStation, m_size.stations)))
            .set("STS_IMP_ITENS", open ? Expr::flag(m_e.chance(j, SaltPrinted, 80)) : QStringLiteral("'T'"))
            .set("DELIVERYWEB", QStringLiteral("0"));

        // Most sales come from a few products.
        const QString product =
            QStringLiteral("(1 + CASE WHEN %1 THEN %2 ELSE %3 END)")
                .arg(m_e.chance(j, SaltHot, 80), m_e.pick(j, SaltProduct, m_size.hotProducts),
                     m_e.pick(j, SaltProduct, m_size.products));
        // Weighed products sell 50..1500 thousandths of a kilogram; others sell whole units: picks
        // 0..74 give 1, 75..91 give 2, the rest 3..6, all times 1000.
        const QString quantity =
            QStringLiteral("CASE WHEN %1 THEN 50 + %2 ELSE 1000 * CASE WHEN %3 < 75 THEN 1 "
                           "WHEN %3 < 92 THEN 2 ELSE 3 + %4 END END")
                .arg(m_e.weighed(p), m_e.pick(j, SaltQuantity, 1451), m_e.pick(j, SaltQuantity, 100),
                     m_e.pick(j, SaltQuantity, 4));
        // Layer A gives each document its item range lo..hi, computing start once per document
        // rather than once per item.
        const QString shares = m_e.subquery(
            QStringLiteral("d, %1 AS lo, %2 AS hi").arg(start(n), start(QStringLiteral("(%1 + 1)").arg(n))),
            QStringLiteral("D"), QStringLiteral("A"));
        // Layer R cross joins each document with K and keeps the first hi - lo values of k; j = lo
        // + k + firstItem + 1, so the first document's items start at firstItem + 1 and ranges of
        // consecutive documents meet without gaps.
        const QString rows = m_e.subquery(QStringLiteral("d, k, lo + k + %1 AS j").arg(firstItem + 1),
                                          QStringLiteral("%1 CROSS JOIN K WHERE k < hi - lo").arg(shares),
                                          QStringLiteral("R"));
        // The product is picked in its own layer because quantity and price below depend on it:
        // about 80 % of items take one of the hotProducts lowest codes, the rest any code.
        const QString withProduct =
            m_e.subquery(QStringLiteral("d, k, j, %1 AS p").arg(product), rows, QStringLiteral("X"));
        // The outermost layer adds q and pr, which the column expressions set above refer to by
        // name.
        in.from = m_e.subquery(
            QStringLiteral("d, k, j, p, %1 AS q, %2 AS pr").arg(quantity, m_e.priceThousandths(p)),
            withProduct, QStringLiteral("Y"));
        return in;
    }

    // The lifetime of m_size is tied to the BenchDatabase that built this Generator; m_timings
    // collects one entry per step in run's order.
    TDMTULMA &m_dm;
    std::unique_ptr<GenerationSql> m_sql;
    Expr m_e;
    const BenchSize &m_size;
    quint32 m_seed;
    std::function<void(const QString &)> m_log;
    QList<TableTiming> m_timings;
};

} // namespace

// The reference size: three years of history on 1000 card numbers, 300 of them open and five
// blocked on the last day.
BenchSize BenchSize::full()
{
    BenchSize s;
    s.name = QStringLiteral("full");
    s.documents = 300000;
    s.items = 2000000;
    s.products = 100000;
    s.hotProducts = 2000;
    s.departments = 12;
    s.subdepartments = 4;
    s.employees = 40;
    s.customers = 5000;
    s.stations = 6;
    s.comandaNumbers = 1000;
    s.openComandas = 300;
    s.openItems = 1200;
    s.blockedNumbers = 5;
    s.days = 1095;
    s.lastDay = QDate(2025, 6, 30);
    return s;
}

// Starts from full, so departments, card numbers, open comandas, blocked numbers and lastDay stay
// as in full; only the history and master data shrink.
BenchSize BenchSize::small()
{
    BenchSize s = full();
    s.name = QStringLiteral("small");
    s.documents = 3000;
    s.items = 20000;
    s.products = 1000;
    s.hotProducts = 100;
    s.employees = 20;
    s.customers = 200;
    s.stations = 3;
    s.days = 365;
    return s;
}

// One document and one item keep items >= documents true, leaving the master data and open
// comandas as they are; the name suffix makes its file and database names differ from the full
// history's.
BenchSize BenchSize::semHistorico() const
{
    BenchSize s = *this;
    s.name = name + QStringLiteral("_semhistorico"); // also part of a PostgreSQL database name
    s.documents = 1;
    s.items = 1;
    return s;
}

// Only full and small are known by name; any other name gives nullopt.
std::optional<BenchSize> BenchSize::byName(const QString &name)
{
    for (const BenchSize &s : {full(), small()})
        if (s.name == name)
            return s;
    return std::nullopt;
}

// Checks the size and seed at construction, so every later method can rely on them.
BenchDatabase::BenchDatabase(BenchSize size, quint32 seed, Log log)
    : m_size(std::move(size)), m_seed(seed), m_log(std::move(log))
{
    const BenchSize &s = m_size;
    // These bounds are the ones the generating expressions assume: items >= documents gives each
    // document an item, hotProducts <= products keeps hot picks valid, products < 10^9 keeps
    // barcodes distinct, openComandas + blockedNumbers <= comandaNumbers keeps open and blocked
    // numbers apart, and days > 30 keeps the leave date inside the history.
    const bool sane =
        seed < quint32(Modulus) && s.documents > 0 && s.items >= s.documents && s.items < Modulus / 2 &&
        s.products > 0 && s.hotProducts > 0 && s.hotProducts <= s.products && s.products < 1000000000 &&
        s.departments > 0 && s.subdepartments > 0 && s.employees > 0 && s.customers > 0 && s.stations > 0 &&
        s.openComandas > 0 && s.openItems >= s.openComandas && s.blockedNumbers > 0 &&
        s.openComandas + s.blockedNumbers <= s.comandaNumbers && s.days > 30 && s.lastDay.isValid();
    // The message names the size and seed, since either may be the out-of-range part.
    if (!sane)
        throw Error(
            QStringLiteral("bench database: size '%1' or seed %2 out of range").arg(s.name).arg(seed));
}

// The callback is optional; without one, lines are dropped.
void BenchDatabase::log(const QString &line) const
{
    if (m_log)
        m_log(line);
}

// A database generated by an earlier build lacks what later upgrades add
// (indexes above all, which every insert then pays for): it is brought up to
// date as a station starting on it would, so that every database of a run
// has the same schema.
ConnectionSettings BenchDatabase::atualizada(const ConnectionSettings &target) const
{
    // Opening the data module is what performs the upgrade; the settings come back unchanged for
    // the caller to connect with.
    TDMTULMA dm(target, QStringLiteral("bench-upgrade"));
    dm.DataModuleCreate();
    return target;
}

// Generation only starts on a database whose schema has just been created or upgraded and which
// holds no products or items.
QList<TableTiming> BenchDatabase::generate(const ConnectionSettings &target) const
{
    TDMTULMA dm(target, QStringLiteral("bench-generator"));
    QElapsedTimer timer;
    timer.start();
    dm.DataModuleCreate();
    // Creating or upgrading the schema is timed as the first entry.
    QList<TableTiming> timings{{QStringLiteral("schema (DataModuleCreate)"), 0, timer.elapsed()}};
    // Refusing to fill a database that already has rows keeps generated keys from colliding with
    // existing ones.
    if (count(dm, QStringLiteral("CMD_ITEM")) > 0 || count(dm, QStringLiteral("PRODUTO")) > 0)
        throw Error(QStringLiteral("bench database: %1 already holds data").arg(target.describe()));
    log(QStringLiteral("generating %1 (size %2, seed %3)").arg(target.describe(), m_size.name).arg(m_seed));
    // The lambda captures this only to route Generator's lines through log, which tolerates a
    // missing callback.
    timings += Generator(dm, m_size, m_seed, [this](const QString &l) { log(l); }).run();
    return timings;
}

// The full size leaves its name out: seed 1 gives bench-1.db for full and bench-small-1.db for
// small.
QString BenchDatabase::sqliteFileName() const
{
    return m_size.name == QLatin1String("full")
               ? QStringLiteral("bench-%1.db").arg(m_seed)
               : QStringLiteral("bench-%1-%2.db").arg(m_size.name).arg(m_seed);
}

// As with the file name: seed 1 gives quelvo_bench_1 for full and quelvo_bench_small_1 for small,
// while the no-history variant of full gives quelvo_bench_full_semhistorico_1.
QString BenchDatabase::postgresDatabaseName() const
{
    return m_size.name == QLatin1String("full")
               ? QStringLiteral("quelvo_bench_%1").arg(m_seed)
               : QStringLiteral("quelvo_bench_%1_%2").arg(m_size.name).arg(m_seed);
}

// generated, when given, tells the caller whether this call built the file or found it.
ConnectionSettings BenchDatabase::ensureSqlite(const QString &dataDir, bool *generated) const
{
    const QDir dir(dataDir);
    if (!dir.mkpath(QStringLiteral(".")))
        throw Error(QStringLiteral("bench database: cannot create %1").arg(dataDir));
    ConnectionSettings s;
    s.engine = ConnectionSettings::Engine::SQLite;
    s.database = dir.filePath(sqliteFileName());
    if (generated)
        *generated = false;
    // An existing file is taken as complete, since a file only gets the final name by the rename
    // below; it is upgraded and reused.
    if (QFile::exists(s.database))
        return atualizada(s);

    // Generation writes to a .part file so that an interrupted run never leaves a half-filled
    // database under the final name.
    ConnectionSettings work = s;
    work.database = s.database + QStringLiteral(".part");
    // Leftovers of an earlier interrupted run, the file and its SQLite journal files, are removed
    // first; generate would otherwise find data and refuse.
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(work.database + suffix);
    // The data module and its connection are gone when generate returns, so the file is no longer
    // held open when it is renamed.
    generate(work);
    if (!QFile::rename(work.database, s.database))
        throw Error(QStringLiteral("bench database: cannot rename %1").arg(work.database));
    if (generated)
        *generated = true;
    return s;
}

// SQLite is always prepared; PostgreSQL only when the environment names a server, and the log says
// so otherwise, prefixed with the bench's name.
std::vector<std::pair<QString, ConnectionSettings>> BenchDatabase::ensureEngines(const QString &dataDir,
                                                                                  const QString &bench) const
{
    std::vector<std::pair<QString, ConnectionSettings>> out{{QStringLiteral("sqlite"), ensureSqlite(dataDir)}};
    if (const std::optional<ConnectionSettings> server = PostgresServer::fromEnvironment())
        out.emplace_back(QStringLiteral("postgres"), ensurePostgres(*server));
    else
        log(bench + QStringLiteral(": no PostgreSQL server given, SQLite only"));
    return out;
}

ConnectionSettings BenchDatabase::ensurePostgres(const ConnectionSettings &server, bool *generated) const
{
    PostgresServer admin(server);
    const QString name = postgresDatabaseName();
    if (generated)
        *generated = false;
    // An existing database under the final name is complete, since it can only get that name from
    // the rename below.
    if (admin.exists(name))
        return atualizada(admin.settingsFor(name));
    // A leftover working database from an interrupted run is dropped and created again empty
    // before generation.
    const QString work = name + QStringLiteral("_part");
    admin.drop(work);
    admin.create(work);
    generate(admin.settingsFor(work));
    admin.rename(work, name);
    if (generated)
        *generated = true;
    return admin.settingsFor(name);
}

namespace {

// A table to digest: the columns in the order they are hashed, and the key that orders its rows.
struct Digested
{
    const char *table;
    const char *key;
    QStringList columns;
};

// Makes one value's text the same on every engine: NULL becomes "~", which the other forms do not
// produce for numbers or timestamps.
QString normalized(const QVariant &v, ColumnType type)
{
    if (v.isNull())
        return QStringLiteral("~");
    switch (type) {
    // Decimals and floats are compared as rounded thousandths, so 4.9 and 4.900 both give 4900.
    case ColumnType::Decimal:
    case ColumnType::Float:
        return QString::number(qRound64(v.toDouble() * 1000));
    // Timestamps are written with milliseconds so the format does not depend on the engine's.
    case ColumnType::DateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    // Fixed-width columns may come back padded with spaces, which are trimmed.
    case ColumnType::Char:
        return v.toString().trimmed();
    default:
        return v.toString();
    }
}

} // namespace

// Hashes chosen columns of five generated tables, one digest per table, so that databases of the
// same size and seed can be compared across engines.
QList<TableChecksum> BenchDatabase::checksums(const ConnectionSettings &target)
{
    // Each table lists its columns and the key that orders its rows; every column named here must
    // exist in the declared schema, whose types pick the normalization.
    static const QList<Digested> digested = {
        {"PRODUTO",
         "COD_PROD",
         {QStringLiteral("COD_PROD"), QStringLiteral("CODIGO_BARRAS"), QStringLiteral("BARRAS_EMBALAGEM"),
          QStringLiteral("DESCRICAO"), QStringLiteral("FLG_UNIDADE_VENDA"), QStringLiteral("VLR_PRECO"),
          QStringLiteral("VLR_PRECO_PROMOCAO"), QStringLiteral("DATA_PROM_FINAL"),
          QStringLiteral("COD_DEPART"), QStringLiteral("COD_SUBDEPART")}},
        {"FUNCIONARIO",
         "COD_FUNC",
         {QStringLiteral("COD_FUNC"), QStringLiteral("NOME"), QStringLiteral("CHK_ATIVO")}},
        {"CLIENTE",
         "COD_CLI",
         {QStringLiteral("COD_CLI"), QStringLiteral("NOME"), QStringLiteral("TELEFONE"),
          QStringLiteral("COMPLEMENTO")}},
        {"CMD_NOTA",
         "DOCUMENTO",
         {QStringLiteral("DOCUMENTO"), QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"),
          QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("HORA_FINAL"),
          QStringLiteral("CHK_BAIXA"), QStringLiteral("CHK_CANCELADO"), QStringLiteral("COD_FUNC"),
          QStringLiteral("COD_CLI"), QStringLiteral("MESA"), QStringLiteral("CUPOM")}},
        {"CMD_ITEM",
         "AUTONUM",
         {QStringLiteral("AUTONUM"), QStringLiteral("DOCUMENTO"), QStringLiteral("NUM_COMANDA"),
          QStringLiteral("NUM_ITEM"), QStringLiteral("COD_PROD"), QStringLiteral("VLR_QTDE"),
          QStringLiteral("VLR_PRECO"), QStringLiteral("VLR_TOTAL"), QStringLiteral("ACRESCIMO"),
          QStringLiteral("HORA"), QStringLiteral("CHK_BAIXA"), QStringLiteral("CHK_CANCELADO"),
          QStringLiteral("COD_VEND")}},
    };
    // Only connects, without creating or upgrading the schema.
    TDMTULMA dm(target, QStringLiteral("bench-checksum"));
    dm.Conecta();
    QList<TableChecksum> out;
    for (const Digested &d : digested) {
        // Types come from the declared schema, not from what the driver returns, so both engines
        // normalize each column the same way.
        const Table &declared = schema::table(QLatin1String(d.table));
        QList<ColumnType> types;
        for (const QString &c : d.columns)
            types << declared.column(c)->type;
        // Rows are read in key order, so equal data gives an equal digest whatever order the
        // engine stores it in.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        TableChecksum sum{QLatin1String(d.table)};
        ResultadoSql q = dm.ExecutaSQL_2(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(d.columns.join(QStringLiteral(", ")), QLatin1String(d.table), QLatin1String(d.key)));
        while (q.next()) {
            QString line;
            // Every value, the last included, is followed by '|', so "AB" then "C" and "A" then
            // "BC" give different lines.
            for (int i = 0; i < types.size(); ++i)
                line += normalized(q.value(i), types.at(i)) + QLatin1Char('|');
            hash.addData(line.toUtf8());
            ++sum.rows;
        }
        // Only the first 16 hex digits, 64 bits of the SHA-256, are kept.
        sum.digest = QString::fromLatin1(hash.result().toHex().left(16));
        out << sum;
    }
    return out;
}

// Returns the count of unsettled comanda headers and of their distinct numbers; right after
// generation both equal openComandas, 300 in the full size, since each open comanda has a number
// of its own.
std::pair<qint64, qint64> BenchDatabase::openComandas(const ConnectionSettings &target)
{
    TDMTULMA dm(target, QStringLiteral("bench-open"));
    dm.Conecta();
    // Values are bound as parameters rather than written into the text.
    ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT NUM_COMANDA) FROM CMD_NOTA "
                                                 "WHERE CHK_BAIXA = ? AND FLG_TIPO_DOC = ?"),
                                  {QStringLiteral("F"), QStringLiteral("C")});
    // With no row both counts are 0.
    if (!q.next())
        return {0, 0};
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

// Reports the durability settings of the connected engine as one line.
QString durabilidade(TDMTULMA &dm)
{
    // Reads the first column of the first row, or "?" when the query gives no row.
    const auto valor = [&dm](const QString &sql) {
        ResultadoSql q = dm.ExecutaSQL_2(sql);
        return q.next() ? q.value(0).toString() : QStringLiteral("?");
    };
    switch (dm.settings().engine) {
    case ConnectionSettings::Engine::SQLite: {
        // SQLite reports synchronous as a number 0..3; any other value is shown as "?".
        static const char *const niveis[] = {"OFF", "NORMAL", "FULL", "EXTRA"};
        const int nivel = valor(QStringLiteral("PRAGMA synchronous")).toInt();
        return QStringLiteral("journal_mode=%1 synchronous=%2")
            .arg(valor(QStringLiteral("PRAGMA journal_mode")),
                 QLatin1String(nivel >= 0 && nivel < 4 ? niveis[nivel] : "?"));
    }
    case ConnectionSettings::Engine::PostgreSQL:
        return QStringLiteral("fsync=%1 synchronous_commit=%2")
            .arg(valor(QStringLiteral("SHOW fsync")), valor(QStringLiteral("SHOW synchronous_commit")));
    // SQL Server has no report and falls through to "?".
    case ConnectionSettings::Engine::SQLServer: break;
    }
    return QStringLiteral("?");
}

// Reads the size, seed and data directory from the environment, defaulting to full, seed 1 and the
// directory the build defines.
std::optional<BenchRun> BenchRun::fromEnvironment(const char *tool)
{
    // Fixes the process time zone first, so timestamps match those written by the station's
    // program.
    FixaFusoHorarioDoSistema(); // as the station's program does
    const std::optional<BenchSize> size =
        BenchSize::byName(qEnvironmentVariable("QUELVO_BENCH_SIZE", QStringLiteral("full")));
    bool seedOk = false;
    // A seed that is not an unsigned number makes seedOk false; seeds past the generator's range
    // are rejected later by BenchDatabase's constructor.
    const uint seed = qEnvironmentVariable("QUELVO_BENCH_SEED", QStringLiteral("1")).toUInt(&seedOk);
    // A bad size name or seed is reported on stderr under the tool's name, and the caller gets
    // nullopt instead of a run.
    if (!size || !seedOk) {
        std::fprintf(stderr, "%s: bad QUELVO_BENCH_SIZE or QUELVO_BENCH_SEED\n", tool);
        return std::nullopt;
    }
    return BenchRun{*size, seed, qEnvironmentVariable("QUELVO_BENCH_DATA", QStringLiteral(QUELVO_BENCH_DATA_DIR))};
}

} // namespace quelvo::bench
