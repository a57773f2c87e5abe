#include "Dialect.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>

namespace quelvo {

namespace {

// The engine under the Qt driver is the one this program links: on Linux
// both use the system's library. Qt's Windows builds carry a copy of their
// own, whose connections this copy must never touch.
#ifdef Q_OS_WIN
constexpr bool MesmoMotorQueOQt = false;
#else
constexpr bool MesmoMotorQueOQt = true;
#endif

sqlite3 *conexao(const QSqlDatabase &db)
{
    if (!MesmoMotorQueOQt || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

// The column types Qt's driver gives by a column's declared type.
QMetaType tipoDeclarado(QString tipo, int armazenado)
{
    if (tipo.isEmpty()) {
        switch (armazenado) {
        case SQLITE_INTEGER: return QMetaType::fromType<int>();
        case SQLITE_FLOAT: return QMetaType::fromType<double>();
        case SQLITE_BLOB: return QMetaType::fromType<QByteArray>();
        case SQLITE_TEXT: return QMetaType::fromType<QString>();
        default: return QMetaType();
        }
    }
    if (const qsizetype p = tipo.lastIndexOf(QLatin1Char('(')); p >= 0)
        tipo.truncate(p);
    tipo = tipo.trimmed().toLower();
    if (tipo == QLatin1String("integer") || tipo == QLatin1String("int"))
        return QMetaType::fromType<int>();
    if (tipo == QLatin1String("double") || tipo == QLatin1String("float") || tipo == QLatin1String("real") ||
        tipo.startsWith(QLatin1String("numeric")))
        return QMetaType::fromType<double>();
    if (tipo == QLatin1String("blob"))
        return QMetaType::fromType<QByteArray>();
    if (tipo == QLatin1String("boolean") || tipo == QLatin1String("bool"))
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

QString texto16(const void *p) { return p ? QString(static_cast<const QChar *>(p)) : QString(); }

// The contains function below reads nothing but its arguments: the engine
// may let views and triggers call it (the flag exists from 3.31 on).
#ifdef SQLITE_INNOCUOUS
constexpr int Inofensiva = SQLITE_INNOCUOUS;
#else
constexpr int Inofensiva = 0;
#endif

// QUELVO_CONTEM(text, column, ...): whether one of the columns holds the
// text, as "column LIKE '%text%'" with the text's wildcards escaped holds
// under the engine's LIKE: the letters a-z match either case, every other
// character only itself (UTF-8 has no byte below 0x80 inside a longer
// character, so comparing bytes with a-z folded is comparing characters).
// Null and false as those LIKEs joined by OR: null where no column holds it
// and one is null. LIKE costs the engine a call per column and row; a walk
// over the catalogue pays this one once per row.
unsigned char maiuscula(unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

bool contem(const unsigned char *texto, int n, const unsigned char *trecho, int m)
{
    if (m == 0)
        return true;
    const unsigned char primeira = maiuscula(trecho[0]);
    for (int i = 0; i + m <= n; ++i) {
        if (maiuscula(texto[i]) != primeira)
            continue;
        int j = 1;
        while (j < m && maiuscula(texto[i + j]) == maiuscula(trecho[j]))
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

void quelvoContem(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char *trecho = sqlite3_value_text(argv[0]);
    const int m = sqlite3_value_bytes(argv[0]);
    bool nulo = false;
    for (int k = 1; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            nulo = true;
            continue;
        }
        const unsigned char *texto = sqlite3_value_text(argv[k]);
        if (texto && contem(texto, sqlite3_value_bytes(argv[k]), trecho, m)) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    if (nulo)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, 0);
}

// Statements kept prepared on the connection, for the paths that run the
// same statements over and over (an item and the screen after it): about
// half of what such a statement costs here is its preparation. Values are
// bound and rows read the way Qt's driver does, so the rows are the same
// either way. A statement kept while another connection changes the schema
// is prepared again by the engine itself at its next step.
class ComandosGuardados
{
public:
    ~ComandosGuardados() { esquece(); }

    // Runs the statements in order; NaoSuportado (nothing run) when the
    // connection is not the engine's own here.
    Dialect::Lote executa(const QSqlDatabase &db, const QList<Dialect::Comando> &comandos,
                          QList<ResultadoSql> *resultados, QString *mensagem)
    {
        sqlite3 *c = conexao(db);
        confere(c);
        if (!c)
            return Dialect::Lote::NaoSuportado;
        for (const Dialect::Comando &k : comandos) {
            sqlite3_stmt *s = preparado(c, k.sql, mensagem);
            if (!s)
                return Dialect::Lote::Falhou;
            ResultadoSql lido;
            const bool ok = roda(c, s, k.binds, &lido, mensagem, m_colunas[s]);
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            if (!ok)
                return Dialect::Lote::Falhou;
            if (resultados)
                *resultados << std::move(lido);
        }
        return Dialect::Lote::Executado;
    }

    // Before the connection closes: a kept statement would keep it open.
    void esqueceAntesDeFechar(const QSqlDatabase &db)
    {
        confere(conexao(db));
        esquece();
    }

    // When the connection is not the one the statements were kept on, that
    // one went away without esqueceAntesDeFechar: Qt could not close it
    // while they lived and let go of it open, holding whatever transaction
    // it had. It is closed here.
    void confere(sqlite3 *atual)
    {
        if (atual == m_conexao)
            return;
        const bool abandonada = m_conexao && !m_preparados.isEmpty();
        esquece();
        if (abandonada)
            sqlite3_close(m_conexao);
        m_conexao = atual;
    }

    bool vazio() const { return m_preparados.isEmpty(); }

private:
    static constexpr qsizetype Maximo = 64;

    void esquece()
    {
        for (sqlite3_stmt *s : std::as_const(m_preparados))
            sqlite3_finalize(s);
        m_preparados.clear();
        m_colunas.clear();
    }

    sqlite3_stmt *preparado(sqlite3 *c, const QString &sql, QString *mensagem)
    {
        if (sqlite3_stmt *s = m_preparados.value(sql))
            return s;
        if (m_preparados.size() >= Maximo)
            esquece();
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *s = nullptr;
        const char *resto = nullptr;
        if (sqlite3_prepare_v3(c, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, &resto) !=
            SQLITE_OK) {
            *mensagem = QString::fromUtf8(sqlite3_errmsg(c));
            sqlite3_finalize(s);
            return nullptr;
        }
        if (!s || (resto && !QByteArray(resto).trimmed().isEmpty())) {
            sqlite3_finalize(s);
            *mensagem = s ? QStringLiteral("Unable to execute multiple statements at a time")
                          : QStringLiteral("Unable to execute statement");
            return nullptr;
        }
        m_preparados.insert(sql, s);
        return s;
    }

    static bool nulo(const QVariant &v)
    {
        if (v.isNull())
            return true;
        switch (v.typeId()) {
        case QMetaType::QString: return v.toString().isNull();
        case QMetaType::QByteArray: return v.toByteArray().isNull();
        case QMetaType::QDateTime: return v.toDateTime().isNull();
        case QMetaType::QDate: return v.toDate().isNull();
        case QMetaType::QTime: return v.toTime().isNull();
        default: return false;
        }
    }

    static int liga(sqlite3_stmt *s, int i, const QVariant &v)
    {
        const auto texto = [&](const QString &t) {
            return sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        };
        if (nulo(v))
            return sqlite3_bind_null(s, i);
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::Int:
        case QMetaType::Bool: return sqlite3_bind_int(s, i, v.toInt());
        case QMetaType::Double: return sqlite3_bind_double(s, i, v.toDouble());
        case QMetaType::UInt:
        case QMetaType::LongLong: return sqlite3_bind_int64(s, i, v.toLongLong());
        case QMetaType::QDateTime: return texto(v.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QTime: return texto(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        default: return texto(v.toString());
        }
    }

    // The columns of a statement's rows as Qt's driver describes them. They
    // follow from the statement as the engine prepared it and, for a column
    // without a declared type, from the first row's values (-1 without
    // rows): kept per statement, and made again when either changed.
    struct Colunas
    {
        int preparo = -1; // the engine's count of its own preparations
        QList<int> armazenados;
        QSqlRecord registro;
    };

    static const QSqlRecord &colunas(sqlite3_stmt *s, bool vazio, Colunas &guardadas)
    {
        const int preparo = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
        QVarLengthArray<int, 64> armazenados(sqlite3_column_count(s));
        for (int i = 0; i < armazenados.size(); ++i)
            armazenados[i] = vazio ? -1 : sqlite3_column_type(s, i);
        if (preparo != guardadas.preparo || !std::equal(armazenados.begin(), armazenados.end(),
                                                        guardadas.armazenados.begin(), guardadas.armazenados.end())) {
            guardadas.preparo = preparo;
            guardadas.armazenados = QList<int>(armazenados.begin(), armazenados.end());
            guardadas.registro = colunas(s, guardadas.armazenados);
        }
        return guardadas.registro;
    }

    static QSqlRecord colunas(sqlite3_stmt *s, const QList<int> &armazenados)
    {
        QSqlRecord r;
        for (int i = 0, n = sqlite3_column_count(s); i < n; ++i) {
            const int armazenado = armazenados.at(i);
            QSqlField f(texto16(sqlite3_column_name16(s, i)).remove(QLatin1Char('"')),
                        tipoDeclarado(texto16(sqlite3_column_decltype16(s, i)), armazenado),
                        texto16(sqlite3_column_table_name16(s, i)).remove(QLatin1Char('"')));
            f.setSqlType(armazenado);
            r.append(f);
        }
        return r;
    }

    static QVariant valor(sqlite3_stmt *s, int i)
    {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(s, i)));
        case SQLITE_FLOAT: return sqlite3_column_double(s, i);
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        default:
            return QString(static_cast<const QChar *>(sqlite3_column_text16(s, i)),
                           sqlite3_column_bytes16(s, i) / qsizetype(sizeof(QChar)));
        }
    }

    static bool roda(sqlite3 *c, sqlite3_stmt *s, const QVariantList &binds, ResultadoSql *lido, QString *mensagem,
                     Colunas &guardadas)
    {
        if (binds.size() != sqlite3_bind_parameter_count(s)) {
            *mensagem = QStringLiteral("Parameter count mismatch");
            return false;
        }
        for (int i = 0; i < binds.size(); ++i)
            if (liga(s, i + 1, binds.at(i)) != SQLITE_OK) {
                *mensagem = QString::fromUtf8(sqlite3_errmsg(c));
                return false;
            }
        // The columns are counted once the statement ran: the engine may
        // have prepared it again for a schema changed since.
        int n = 0;
        QSqlRecord registro;
        QList<QVariantList> linhas;
        for (;;) {
            const int r = sqlite3_step(s);
            if (r == SQLITE_DONE)
                break;
            if (r != SQLITE_ROW) {
                *mensagem = QString::fromUtf8(sqlite3_errmsg(c));
                return false;
            }
            if (linhas.isEmpty()) {
                n = sqlite3_column_count(s);
                registro = colunas(s, false, guardadas);
            }
            QVariantList linha;
            linha.reserve(n);
            for (int i = 0; i < n; ++i)
                linha << valor(s, i);
            linhas << std::move(linha);
        }
        if (linhas.isEmpty() && sqlite3_column_count(s) > 0)
            registro = colunas(s, true, guardadas);
        *lido = ResultadoSql(registro, std::move(linhas), sqlite3_changes(c));
        return true;
    }

    sqlite3 *m_conexao = nullptr;
    QHash<QString, sqlite3_stmt *> m_preparados;
    QHash<sqlite3_stmt *, Colunas> m_colunas;
};

// The triggers that keep a search table beside its table: the entry of a row
// inserted, replaced on an update of the searched columns, removed with the
// row. INSERT OR REPLACE on the table deletes the old row without firing the
// delete trigger, so the insert trigger replaces the entry.
QStringList gatilhos(const SearchIndex &ix, const QString &insert, const QString &remove)
{
    return {
        QStringLiteral("CREATE TRIGGER %1_I AFTER INSERT ON %2 BEGIN %3 END").arg(ix.name, ix.table, insert),
        QStringLiteral("CREATE TRIGGER %1_U AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
            .arg(ix.name, (ix.key + ix.columns).join(QStringLiteral(", ")), ix.table, remove, insert),
        QStringLiteral("CREATE TRIGGER %1_D AFTER DELETE ON %2 BEGIN %3 END").arg(ix.name, ix.table, remove),
    };
}

// A search table and its triggers removed, so that they are made anew.
QStringList apaga(const SearchIndex &ix)
{
    return {QStringLiteral("DROP TRIGGER IF EXISTS %1_I").arg(ix.name),
            QStringLiteral("DROP TRIGGER IF EXISTS %1_U").arg(ix.name),
            QStringLiteral("DROP TRIGGER IF EXISTS %1_D").arg(ix.name),
            QStringLiteral("DROP TABLE IF EXISTS %1").arg(ix.name)};
}

// True (as SQL) when the three triggers of a search table are there.
QString gatilhosPresentes(const SearchIndex &ix)
{
    return QStringLiteral("(SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                          "AND name IN ('%1_I', '%1_U', '%1_D')) = 3")
        .arg(ix.name);
}

class SqliteDialect final : public Dialect
{
public:
    QString name() const override { return QStringLiteral("SQLite"); }

    QStringList afterNewIndexes(const QString &table) const override { return {QStringLiteral("ANALYZE ") + table}; }

    QStringList sessionStatements() const override
    {
        // A page cache of 64 MiB instead of the engine's 2 MiB: the product
        // search and the reports read the same pages over and over, and each
        // page the cache cannot hold is read from the file again (a system
        // call each). Memory mapping would save more, but a file that goes
        // away under a map ends the program instead of failing a statement.
        return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL"),
                QStringLiteral("PRAGMA cache_size=-65536")};
    }
    bool forwardOnly() const override { return true; }
    // IMMEDIATE takes the write lock at once: a second station starting at the
    // same moment waits (busy timeout) instead of racing the same DDL.
    QStringList beginUpgradeStep() const override { return {QStringLiteral("BEGIN IMMEDIATE")}; }

    // One writer at a time for the whole file: the key needs no lock of its own.
    QStringList beginSerialized(const QStringList &) const override { return {QStringLiteral("BEGIN IMMEDIATE")}; }

    // A lost file is found by the data module itself; the engine's own errors
    // (a locked or busy file) leave the connection as it was.
    EstadoConexao estadoConexao(const QSqlDatabase &) const override { return EstadoConexao::Viva; }
    bool resultadoAberto(const QSqlDatabase &db) const override
    {
        sqlite3 *c = conexao(db);
        for (sqlite3_stmt *s = c ? sqlite3_next_stmt(c, nullptr) : nullptr; s; s = sqlite3_next_stmt(c, s))
            if (sqlite3_stmt_busy(s))
                return true;
        return false;
    }

    // While plans are kept, statements run prepared once per connection;
    // otherwise through Qt's driver.
    void guardaPlanos(bool guarda) const override { m_guarda = guarda; }
    Lote executaJuntos(const QSqlDatabase &db, const QList<Comando> &comandos, QList<ResultadoSql> *resultados,
                       QString *mensagem) const override
    {
        if (!m_guarda) {
            if (!m_guardados.vazio())
                m_guardados.confere(conexao(db));
            return Lote::NaoSuportado;
        }
        return m_guardados.executa(db, comandos, resultados, mensagem);
    }
    void antesDeFechar(const QSqlDatabase &db) const override { m_guardados.esqueceAntesDeFechar(db); }
    bool aoConectar(const QSqlDatabase &db) const override
    {
        sqlite3 *c = conexao(db);
        return c && sqlite3_create_function_v2(c, "QUELVO_CONTEM", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | Inofensiva,
                                               nullptr, quelvoContem, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    QString contemTexto(const QStringList &colunas) const override
    {
        return QStringLiteral("QUELVO_CONTEM(?, %1)").arg(colunas.join(QStringLiteral(", ")));
    }

    QString insertReturningIdentity(const QString &table, const QStringList &columns,
                                    const QString &identity) const override
    {
        return insertValues(table, columns) + QStringLiteral(" RETURNING ") + identity;
    }

    QString typeName(const Column &c) const override
    {
        switch (c.type) {
        case ColumnType::Int: return QStringLiteral("INTEGER");
        case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
        case ColumnType::Identity: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::VarChar:
            return c.size ? QStringLiteral("VARCHAR(%1)").arg(c.size) : QStringLiteral("TEXT");
        case ColumnType::Char: return QStringLiteral("CHAR(%1)").arg(c.size);
        case ColumnType::Decimal: return QStringLiteral("DECIMAL(%1,%2)").arg(c.size).arg(c.scale);
        case ColumnType::Float: return QStringLiteral("FLOAT");
        case ColumnType::DateTime: return QStringLiteral("DATETIME");
        case ColumnType::Date: return QStringLiteral("DATE");
        case ColumnType::Time: return QStringLiteral("TIME");
        case ColumnType::Blob: return QStringLiteral("BLOB");
        }
        return {};
    }

    QStringList createTable(const Table &t) const override
    {
        // The identity column carries its own PRIMARY KEY clause here.
        Table copy = t;
        for (const Column &c : t.columns)
            if (c.type == ColumnType::Identity && t.primaryKey == QStringList{c.name})
                copy.primaryKey.clear();
        return Dialect::createTable(copy);
    }

    QStringList createUniqueKey(const QString &table, const UniqueKey &uk) const override
    {
        return {QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                    .arg(uk.name, table, uk.columns.join(QLatin1Char(',')))};
    }
    QStringList dropUniqueKey(const QString &, const QString &name) const override
    {
        return {QStringLiteral("DROP INDEX IF EXISTS %1").arg(name)};
    }

    QStringList addIdentityKey(const Table &declared, const QString &, const QString &) const override
    {
        // SQLite cannot add a key column in place: the table is rebuilt from
        // its declaration and the rows copied over (the caller runs this inside
        // one transaction).
        QStringList cols;
        QString old = declared.name + QStringLiteral("_ANTIGA");
        QStringList out{QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(declared.name, old)};
        Table bare = declared;
        bare.uniqueKeys.clear();
        out << createTable(bare);
        for (const Column &c : declared.columns)
            if (c.type != ColumnType::Identity)
                cols << c.name;
        // Only columns the old table had: the caller adds missing ones first.
        out << QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(declared.name, cols.join(QLatin1Char(',')), old);
        out << QStringLiteral("DROP TABLE %1").arg(old);
        for (const UniqueKey &uk : declared.uniqueKeys)
            out << createUniqueKey(declared.name, uk);
        return out;
    }

    QString tablesQuery() const override
    {
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')");
    }
    QString columnsQuery() const override { return QStringLiteral("SELECT name FROM pragma_table_info(?)"); }
    QString indexesQuery() const override { return QStringLiteral("SELECT name FROM pragma_index_list(?)"); }
    // Foreign keys have no names here: a row per referenced column.
    QString foreignKeysQuery() const override { return QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list(?)"); }
    QStringList dropForeignKey(const QString &, const QString &) const override { return {}; }
    QStringList addForeignKey(const QString &, const ForeignKey &) const override { return {}; }

    QStringList createView(const QString &name, const QString &select) const override
    {
        return {QStringLiteral("DROP VIEW IF EXISTS %1").arg(name),
                QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select)};
    }
    QStringList replaceView(const QString &name, const QString &select) const override
    {
        return createView(name, select);
    }

    QString textOf(const QString &intExpr) const override { return QStringLiteral("CAST(%1 AS TEXT)").arg(intExpr); }
    QString padLeftZeros(const QString &t, int width) const override
    {
        return QStringLiteral("CASE WHEN LENGTH(%1) < %2 THEN SUBSTR('%3' || %1, -%2, %2) ELSE %1 END")
            .arg(t)
            .arg(width)
            .arg(QString(width, QLatin1Char('0')));
    }
    // No functions of our own, so a plain sqlite3 reader can read the view:
    // the digits of a number without leading zeros are its absolute value.
    QString digitsOnly(const QString &, const QString &intExpr) const override
    {
        return QStringLiteral("CAST(ABS(%1) AS TEXT)").arg(intExpr);
    }

    // SQLite's LIKE already ignores the case of a-z only, and of nothing else.
    QString foldCase(const QString &expr) const override { return expr; }

    // The search index is an FTS5 table with the trigram tokenizer (SQLite
    // 3.34 and later) over a copy of the searched columns, kept by triggers
    // on the table. An entry's rowid is made of the row's key (not the
    // table's rowid, which VACUUM may renumber): the triggers find it without
    // a scan, and a search reads the table's rows by their key without
    // reading the copies.
    QStringList searchIndexSupport() const override
    {
        return {QStringLiteral("CREATE VIRTUAL TABLE temp.QUELVO_SONDA_FTS USING fts5(x, tokenize='trigram')"),
                QStringLiteral("DROP TABLE temp.QUELVO_SONDA_FTS")};
    }

    QStringList createSearchIndex(const SearchIndex &ix) const override
    {
        const QString cols = ix.columns.join(QStringLiteral(", "));
        const auto values = [&](const QString &prefix) {
            QStringList out{entryId(ix, prefix)};
            for (const QString &c : ix.columns)
                out << prefix + c;
            return out.join(QStringLiteral(", "));
        };
        const QString insert = QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, %2) VALUES (%3);")
                                   .arg(ix.name, cols, values(QStringLiteral("NEW.")));
        const QString remove =
            QStringLiteral("DELETE FROM %1 WHERE rowid = %2;").arg(ix.name, entryId(ix, QStringLiteral("OLD.")));
        return apaga(ix) + QStringList{
            QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize='trigram')").arg(ix.name, cols),
            QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT %3 FROM %4").arg(ix.name, cols, values(QString()), ix.table),
        } + gatilhos(ix, insert, remove);
    }

    // Complete: the three triggers and a table of exactly the searched columns.
    QString searchIndexPresent(const SearchIndex &ix) const override
    {
        return QStringLiteral("SELECT CASE WHEN %1 "
                              "AND (SELECT COUNT(*) FROM pragma_table_info('%2') WHERE name IN ('%3')) = %4 "
                              "AND (SELECT COUNT(*) FROM pragma_table_info('%2')) = %4 "
                              "THEN 1 ELSE 0 END")
            .arg(gatilhosPresentes(ix), ix.name, ix.columns.join(QStringLiteral("', '")))
            .arg(ix.columns.size());
    }

    int searchWalkLimit() const override { return 50000; }
    QString searchSource(const SearchIndex &ix) const override { return ix.name + QStringLiteral("(?)"); }
    QStringList searchKey(const SearchIndex &ix, const QString &alias) const override
    {
        const QString id = alias + QStringLiteral(".rowid");
        if (ix.key.size() == 1)
            return {id};
        const QString low = QStringLiteral("(%1 & 4294967295)").arg(id);
        return {QStringLiteral("(%1 - 2147483648)").arg(low), QStringLiteral("((%1 - %2) / 4294967296)").arg(id, low)};
    }
    // One phrase: rows where a column holds the text, letter case folded.
    QString searchMatch(const QString &text) const override
    {
        return quotedFts(text);
    }
    // Every trigram of a cover of the text (at 0, 3, 6, ... and the last
    // one): no positions to compare, so counting is cheap, and still every
    // row that holds the text.
    QString searchMatchLoose(const QString &text) const override
    {
        QStringList trigramas;
        for (qsizetype i = 0; i + 3 <= text.size(); i += 3)
            trigramas << quotedFts(text.mid(i, 3));
        if (text.size() >= 3 && text.size() % 3 != 0)
            trigramas << quotedFts(text.right(3));
        return trigramas.join(QStringLiteral(" AND "));
    }

    // The short-text index is an FTS5 table of each row's pieces of 1 and 2
    // characters (upper() folds a-z only, as LIKE does), one token each,
    // written as the hex of their UTF-8 so that the ascii tokenizer keeps
    // them whole; triggers keep it, entries numbered like the trigram
    // table's. A numbers table gives the positions: a column longer than it
    // gets the token "longo" instead, and is a candidate for every text.
    QStringList shortSearchSupport() const override
    {
        return {QStringLiteral("CREATE VIRTUAL TABLE temp.QUELVO_SONDA_PEDACOS USING fts5(x, tokenize='ascii', "
                               "detail='none')"),
                QStringLiteral("DROP TABLE temp.QUELVO_SONDA_PEDACOS")};
    }

    QStringList createShortSearchIndex(const SearchIndex &ix) const override
    {
        const QString numeros = ix.name + QStringLiteral("_N");
        const auto pedacos = [&](const QString &prefix) {
            QStringList colunas;
            for (const QString &c : ix.columns)
                colunas << QStringLiteral("SELECT %1%2 AS T").arg(prefix, c);
            return QStringLiteral("(SELECT group_concat(CASE WHEN LENGTH(V.T) > %1 THEN 'longo' "
                                  "ELSE hex(upper(substr(V.T, N.N, L.L))) END, ' ') "
                                  "FROM (%2) V JOIN %3 N ON N.N <= MIN(LENGTH(V.T), %1) "
                                  "JOIN (SELECT 1 AS L UNION ALL SELECT 2) L ON N.N + L.L - 1 <= LENGTH(V.T))")
                .arg(QString::number(MaiorPedacos), colunas.join(QStringLiteral(" UNION ALL ")), numeros);
        };
        const QString insert = QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, PEDACOS) VALUES (%2, %3);")
                                   .arg(ix.name, entryId(ix, QStringLiteral("NEW.")), pedacos(QStringLiteral("NEW.")));
        const QString remove =
            QStringLiteral("DELETE FROM %1 WHERE rowid = %2;").arg(ix.name, entryId(ix, QStringLiteral("OLD.")));
        return apaga(ix) + QStringList{
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (N INTEGER PRIMARY KEY)").arg(numeros),
            QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %2) "
                           "INSERT OR IGNORE INTO %1 (N) SELECT N FROM S")
                .arg(numeros)
                .arg(MaiorPedacos),
            QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(PEDACOS, tokenize='ascii', detail='none')").arg(ix.name),
            QStringLiteral("INSERT INTO %1 (rowid, PEDACOS) SELECT %2, %3 FROM %4 P")
                .arg(ix.name, entryId(ix, QStringLiteral("P.")), pedacos(QStringLiteral("P.")), ix.table),
        } + gatilhos(ix, insert, remove);
    }

    QString shortSearchIndexPresent(const SearchIndex &ix) const override
    {
        return QStringLiteral("SELECT CASE WHEN %1 "
                              "AND (SELECT COUNT(*) FROM pragma_table_info('%2') WHERE name = 'PEDACOS') = 1 "
                              "AND (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '%2_N') = 1 "
                              "THEN 1 ELSE 0 END")
            .arg(gatilhosPresentes(ix), ix.name);
    }

    QString shortSearchSource(const SearchIndex &ix, int) const override { return ix.name + QStringLiteral("(?)"); }
    QStringList shortSearchKey(const SearchIndex &ix, const QString &alias) const override
    {
        return searchKey(ix, alias);
    }
    QString shortSearchMatch(const QString &text) const override
    {
        return QStringLiteral("\"%1\" OR longo").arg(QString::fromLatin1(text.toUtf8().toHex().toUpper()));
    }

private:
    mutable bool m_guarda = false;
    mutable ComandosGuardados m_guardados;

    // The longest column whose pieces are indexed.
    static constexpr int MaiorPedacos = 1000;

    static QString quotedFts(const QString &text)
    {
        return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }

    // The entry of a row: its integer key, or two integer key columns side
    // by side, the first shifted to be positive in the lower 32 bits.
    static QString entryId(const SearchIndex &ix, const QString &prefix)
    {
        if (ix.key.size() == 1)
            return prefix + ix.key.at(0);
        Q_ASSERT(ix.key.size() == 2);
        return QStringLiteral("(%1%3 * 4294967296 + (%1%2 + 2147483648))").arg(prefix, ix.key.at(0), ix.key.at(1));
    }
};

} // namespace

std::unique_ptr<Dialect> makeSqliteDialect() { return std::make_unique<SqliteDialect>(); }

} // namespace quelvo
