#include "Dialect.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QTimeZone>
#include <QVariant>

#include <utility>
#include <vector>

#include <libpq-fe.h>

namespace quelvo {

namespace {

// Logins are roles with LOGIN. Role names keep their letter case (a reader
// connects as "ZeltoAutomacao"), so they are always quoted.
QString role(const QString &login) { return QLatin1Char('"') + login + QLatin1Char('"'); }

QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

PGconn *conexao(const QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}


// The statement with its "?" placeholders numbered as the server takes
// them ($1, $2, ...); a "?" inside quotes or a comment stays as it is.
QByteArray numerados(const QString &sql)
{
    // Quotes, dashes and "?" are single bytes in UTF-8 and no byte of a
    // longer character: the text is scanned as bytes, and copied a stretch
    // at a time.
    const QByteArray texto = sql.toUtf8();
    QByteArray out;
    out.reserve(texto.size() + 16);
    int n = 0;
    char aspas = 0;
    bool comentario = false;
    qsizetype copiado = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto.at(i);
        if (comentario) {
            comentario = c != '\n';
        } else if (aspas) {
            if (c == aspas)
                aspas = 0;
        } else if (c == '\'' || c == '"') {
            aspas = c;
        } else if (c == '-' && i + 1 < texto.size() && texto.at(i + 1) == '-') {
            comentario = true;
        } else if (c == '?') {
            out.append(texto.constData() + copiado, i - copiado);
            out.append('$').append(QByteArray::number(++n));
            copiado = i + 1;
        }
    }
    out.append(texto.constData() + copiado, texto.size() - copiado);
    return out;
}

// PostgreSQL's type numbers of the values a statement binds and reads.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kTimeTz = 1266, kNumeric = 1700
};

// The bound values as the server takes them: text, typed as the literal the
// value would be (a number is a number, a text takes its column's type), a
// date and time as the station's wall clock, bytes in binary.
struct Parametros
{
    std::vector<QByteArray> textos;
    std::vector<Oid> tipos;
    std::vector<const char *> valores;
    std::vector<int> tamanhos;
    std::vector<int> formatos;

    explicit Parametros(const QVariantList &binds)
    {
        const size_t n = size_t(binds.size());
        textos.resize(n);
        tipos.assign(n, 0);
        valores.assign(n, nullptr);
        tamanhos.assign(n, 0);
        formatos.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant &v = binds.at(qsizetype(i));
            if (v.isNull() || !v.isValid())
                continue;
            QByteArray &t = textos[i];
            switch (v.metaType().id()) {
            case QMetaType::Bool: tipos[i] = kBool; t = v.toBool() ? "t" : "f"; break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::Char:
            case QMetaType::SChar: tipos[i] = kInt4; t = QByteArray::number(v.toInt()); break;
            case QMetaType::UInt:
            case QMetaType::UShort:
            case QMetaType::UChar:
            case QMetaType::Long:
            case QMetaType::LongLong: tipos[i] = kInt8; t = QByteArray::number(v.toLongLong()); break;
            case QMetaType::ULong:
            case QMetaType::ULongLong: tipos[i] = kNumeric; t = QByteArray::number(v.toULongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: tipos[i] = kNumeric; t = QByteArray::number(v.toDouble(), 'g', 17); break;
            case QMetaType::QDate: tipos[i] = kDate; t = v.toDate().toString(Qt::ISODate).toLatin1(); break;
            case QMetaType::QTime:
                tipos[i] = kTime;
                t = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
                break;
            case QMetaType::QDateTime: {
                const QDateTime d = v.toDateTime();
                if (!d.isValid())
                    continue;
                // The session runs in the station's zone: its wall clock is what is stored.
                tipos[i] = kTimestamp;
                t = d.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
                break;
            }
            case QMetaType::QByteArray:
                tipos[i] = kBytea;
                t = v.toByteArray();
                formatos[i] = 1;
                tamanhos[i] = int(t.size());
                break;
            default: t = v.toString().toUtf8(); break;
            }
            valores[i] = t.constData();
        }
    }
};

QMetaType tipoQt(Oid tipo)
{
    switch (tipo) {
    case kBool: return QMetaType(QMetaType::Bool);
    case kInt8: return QMetaType(QMetaType::LongLong);
    case kInt2:
    case kInt4: return QMetaType(QMetaType::Int);
    case kOid: return QMetaType(QMetaType::UInt);
    case kFloat4:
    case kFloat8:
    case kNumeric: return QMetaType(QMetaType::Double);
    case kDate: return QMetaType(QMetaType::QDate);
    case kTime:
    case kTimeTz: return QMetaType(QMetaType::QTime);
    case kTimestamp:
    case kTimestampTz: return QMetaType(QMetaType::QDateTime);
    case kBytea: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

QVariant valorLido(const char *texto, int tamanho, Oid tipo)
{
    const QByteArray bruto = QByteArray::fromRawData(texto, tamanho);
    switch (tipo) {
    case kBool: return texto[0] == 't';
    case kInt8: return bruto.toLongLong();
    case kInt2:
    case kInt4: return bruto.toInt();
    case kOid: return bruto.toUInt();
    case kFloat4:
    case kFloat8:
    case kNumeric: {
        bool ok = false;
        const double d = bruto.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(QMetaType(QMetaType::Double));
    }
    case kDate: return QDate::fromString(QString::fromLatin1(bruto), Qt::ISODate);
    case kTime:
    case kTimeTz: return QTime::fromString(QString::fromLatin1(bruto.left(12)), Qt::ISODateWithMs);
    case kTimestamp: {
        QDateTime d = QDateTime::fromString(QString::fromLatin1(bruto), Qt::ISODateWithMs);
        return d.isValid() ? d : QDateTime::fromString(QString::fromLatin1(bruto), Qt::ISODate);
    }
    case kTimestampTz: {
        QString z = QString::fromLatin1(bruto);
        const QChar sinal = z.size() > 3 ? z.at(z.size() - 3) : QChar();
        if (sinal == QLatin1Char('+') || sinal == QLatin1Char('-'))
            z += QStringLiteral(":00");
        return QDateTime::fromString(z, Qt::ISODateWithMs).toLocalTime();
    }
    case kBytea: {
        size_t n = 0;
        unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(texto), &n);
        QByteArray a(reinterpret_cast<const char *>(b), qsizetype(n));
        PQfreemem(b);
        return a;
    }
    default: return QString::fromUtf8(bruto);
    }
}

// The rows of one statement's result; false with the server's words when it failed.
bool leResultado(PGresult *r, PGconn *c, ResultadoSql *out, QString *mensagem)
{
    const ExecStatusType estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) {
        if (mensagem) {
            const char *primaria = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
            *mensagem = QString::fromUtf8(primaria ? primaria : PQerrorMessage(c)).trimmed();
        }
        return false;
    }
    QSqlRecord colunas;
    QList<QVariantList> linhas;
    if (estado == PGRES_TUPLES_OK) {
        const int nc = PQnfields(r);
        std::vector<Oid> tipos(size_t(nc), 0);
        for (int j = 0; j < nc; ++j) {
            tipos[size_t(j)] = PQftype(r, j);
            QSqlField f(QString::fromUtf8(PQfname(r, j)), tipoQt(tipos[size_t(j)]));
            colunas.append(f);
        }
        const int nl = PQntuples(r);
        linhas.reserve(nl);
        for (int i = 0; i < nl; ++i) {
            QVariantList linha;
            linha.reserve(nc);
            for (int j = 0; j < nc; ++j) {
                const Oid t = tipos[size_t(j)];
                linha << (PQgetisnull(r, i, j) ? QVariant(tipoQt(t))
                                               : valorLido(PQgetvalue(r, i, j), PQgetlength(r, i, j), t));
            }
            linhas << std::move(linha);
        }
    }
    const char *afetadas = PQcmdTuples(r);
    *out = ResultadoSql(std::move(colunas), std::move(linhas), *afetadas ? QByteArray(afetadas).toInt() : -1);
    return true;
}

PGresult *executaUm(PGconn *c, const Dialect::Comando &k)
{
    // Without values, the simple protocol: it takes several statements.
    if (k.binds.isEmpty())
        return PQexec(c, k.sql.toUtf8().constData());
    const Parametros p(k.binds);
    return PQexecParams(c, numerados(k.sql).constData(), int(k.binds.size()), p.tipos.data(), p.valores.data(),
                        p.tamanhos.data(), p.formatos.data(), 0);
}

// The statements the server keeps parsed and planned for one connection,
// by text and value types. A connection opened again starts without them:
// the same client handle may come back with another server process.
struct Planos
{
    static constexpr int Maximo = 500; // beyond that, statements go unnamed

    PGconn *conexao = nullptr;
    int processo = 0;
    QHash<QByteArray, QByteArray> nomes;
    quint64 proximo = 0; // names are never used twice on a connection
    bool vencido = false; // the last failure was a plan the server no longer takes

    void confere(PGconn *c)
    {
        if (c != conexao || PQbackendPID(c) != processo) {
            conexao = c;
            processo = PQbackendPID(c);
            nomes.clear();
        }
    }
    static QByteArray chave(const QByteArray &sql, const Parametros &p)
    {
        return sql + QByteArray(reinterpret_cast<const char *>(p.tipos.data()), qsizetype(p.tipos.size() * sizeof(Oid)));
    }
};

// What one message of a pipeline is: a statement's own, or the preparing of
// the statement that follows it (its result is not the caller's).
struct Envio
{
    QByteArray prepara; // the key of the plan being kept, or empty
    QByteArray nome;
};

// Statements in one round trip: sent one after the other in pipeline mode,
// then read in order. After a failure the server skips the rest. With
// planos, statements that bind values go by name: prepared in the same
// round trip the first time they come.
Dialect::Lote executaEmSequencia(PGconn *c, const QList<Dialect::Comando> &comandos, QList<ResultadoSql> *resultados,
                                 QString *mensagem, Planos *planos = nullptr)
{
    if (PQpipelineStatus(c) != PQ_PIPELINE_OFF || PQenterPipelineMode(c) != 1)
        return Dialect::Lote::NaoSuportado;
    if (planos)
        planos->confere(c);
    QList<Envio> envios;
    bool enviado = true;
    for (const Dialect::Comando &k : comandos) {
        const Parametros p(k.binds);
        const QByteArray sql = numerados(k.sql);
        const int n = int(k.binds.size());
        QByteArray nome;
        if (planos && n > 0) {
            const QByteArray chave = Planos::chave(sql, p);
            nome = planos->nomes.value(chave);
            if (nome.isEmpty() && planos->nomes.size() < Planos::Maximo) {
                nome = "quelvo_" + QByteArray::number(++planos->proximo);
                if (PQsendPrepare(c, nome.constData(), sql.constData(), n, p.tipos.data()) != 1) {
                    enviado = false;
                    break;
                }
                envios << Envio{chave, nome};
            }
        }
        const int r = nome.isEmpty() ? PQsendQueryParams(c, sql.constData(), n, p.tipos.data(), p.valores.data(),
                                                         p.tamanhos.data(), p.formatos.data(), 0)
                                     : PQsendQueryPrepared(c, nome.constData(), n, p.valores.data(),
                                                           p.tamanhos.data(), p.formatos.data(), 0);
        if (r != 1) {
            enviado = false;
            break;
        }
        envios << Envio{};
    }
    if (PQpipelineSync(c) != 1)
        enviado = false;
    if (!enviado) {
        // Nothing can be read back from a send that broke off: the
        // connection is in no state to go on.
        if (mensagem)
            *mensagem = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        return Dialect::Lote::Falhou;
    }
    bool ok = true;
    // Every message answers its result and then a null; the sync ends it.
    // Two nulls in a row: the connection broke off.
    bool nulo = false;
    qsizetype indice = 0;
    for (;;) {
        PGresult *r = PQgetResult(c);
        if (!r) {
            if (nulo || PQstatus(c) != CONNECTION_OK) {
                ok = false;
                break;
            }
            nulo = true;
            continue;
        }
        nulo = false;
        const ExecStatusType estado = PQresultStatus(r);
        if (estado == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        const Envio envio = envios.value(indice++);
        if (estado == PGRES_PIPELINE_ABORTED) {
            PQclear(r);
            continue;
        }
        if (!envio.prepara.isEmpty()) {
            if (estado == PGRES_COMMAND_OK)
                planos->nomes.insert(envio.prepara, envio.nome);
            else if (ok) {
                leResultado(r, c, nullptr, mensagem);
                ok = false;
            }
            PQclear(r);
            continue;
        }
        // A kept plan the server no longer takes (a table changed under a
        // statement that reads all its columns): every plan is made again.
        if (planos && estado == PGRES_FATAL_ERROR) {
            const char *codigo = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            if (codigo && (qstrcmp(codigo, "0A000") == 0 || qstrcmp(codigo, "26000") == 0)) {
                planos->nomes.clear();
                planos->vencido = true;
            }
        }
        ResultadoSql lido;
        if (ok && !leResultado(r, c, &lido, mensagem))
            ok = false;
        else if (ok && resultados)
            *resultados << std::move(lido);
        PQclear(r);
        if (PQstatus(c) != CONNECTION_OK) {
            ok = false;
            break;
        }
    }
    if (PQstatus(c) == CONNECTION_OK)
        PQexitPipelineMode(c);
    if (!ok && mensagem && mensagem->isEmpty())
        *mensagem = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    return ok ? Dialect::Lote::Executado : Dialect::Lote::Falhou;
}

class PostgresDialect final : public Dialect
{
public:
    QString name() const override { return QStringLiteral("PostgreSQL"); }

    QStringList sessionStatements() const override
    {
        // Timestamps are stored without zone as the station's wall clock; the
        // session must run in the station's zone or values shift on the way.
        QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId());
        if (zone.isEmpty() || zone.contains(QLatin1Char('\'')))
            zone = QStringLiteral("UTC");
        return {QStringLiteral("SET TIME ZONE '%1'").arg(zone),
                // The upgrade's "drop if exists" would fill the console with notices.
                QStringLiteral("SET client_min_messages = warning")};
    }
    // One upgrade step at a time across stations; the lock ends with the step.
    QStringList beginUpgradeStep() const override
    {
        return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(7421001)")};
    }

    QStringList beginSerialized(const QStringList &keys) const override
    {
        // hashtext() turns a key into its lock number; the lock ends with the transaction.
        QStringList r{QStringLiteral("BEGIN")};
        for (const QString &key : keys)
            r << QStringLiteral("SELECT pg_advisory_xact_lock(7421002, hashtext(%1))").arg(literal(key));
        return r;
    }

    QStringList lockSession(const QString &key) const override
    {
        return {QStringLiteral("SELECT pg_advisory_lock(7421003, hashtext(%1))").arg(literal(key))};
    }
    QStringList unlockSession(const QString &key) const override
    {
        return {QStringLiteral("SELECT pg_advisory_unlock(7421003, hashtext(%1))").arg(literal(key))};
    }

    EstadoConexao estadoConexao(const QSqlDatabase &db) const override
    {
        PGconn *c = conexao(db);
        if (!c)
            return EstadoConexao::Desconhecida;
        return PQstatus(c) == CONNECTION_OK ? EstadoConexao::Viva : EstadoConexao::Perdida;
    }
    // The simple-query protocol takes several statements in one message.
    Lote executaLote(const QSqlDatabase &db, const QStringList &comandos, QString *mensagem) const override
    {
        PGconn *c = conexao(db);
        if (!c)
            return Lote::NaoSuportado;
        PGresult *r = PQexec(c, comandos.join(QStringLiteral("; ")).toUtf8().constData());
        const ExecStatusType estado = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        const bool ok = estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK;
        if (!ok && mensagem) {
            const char *primaria = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
            *mensagem = QString::fromUtf8(primaria ? primaria : PQerrorMessage(c)).trimmed();
        }
        PQclear(r);
        return ok ? Lote::Executado : Lote::Falhou;
    }
    // Straight through the client library: one round trip per statement
    // (the SQL driver's own binding costs three), values bound on the server.
    Lote executaJuntos(const QSqlDatabase &db, const QList<Comando> &comandos, QList<ResultadoSql> *resultados,
                       QString *mensagem) const override
    {
        PGconn *c = conexao(db);
        if (!c || comandos.isEmpty())
            return Lote::NaoSuportado;
        if (comandos.size() > 1 || (m_guarda && !comandos.first().binds.isEmpty())) {
            m_planos.vencido = false;
            const qsizetype antes = resultados ? resultados->size() : 0;
            Lote l = executaEmSequencia(c, comandos, resultados, mensagem, m_guarda ? &m_planos : nullptr);
            // Outside a transaction nothing ran: again, with the plans made afresh.
            if (l == Lote::Falhou && m_planos.vencido && PQtransactionStatus(c) == PQTRANS_IDLE) {
                m_planos.vencido = false;
                if (resultados)
                    resultados->resize(antes);
                l = executaEmSequencia(c, comandos, resultados, mensagem, &m_planos);
            }
            return l;
        }
        PGresult *r = executaUm(c, comandos.first());
        ResultadoSql lido;
        const bool ok = leResultado(r, c, &lido, mensagem);
        PQclear(r);
        if (ok && resultados)
            *resultados << std::move(lido);
        return ok ? Lote::Executado : Lote::Falhou;
    }
    bool juntaComandos() const override { return true; }
    void guardaPlanos(bool guarda) const override { m_guarda = guarda; }
    bool planoVencido() const override { return std::exchange(m_planos.vencido, false); }
    bool resultadoAberto(const QSqlDatabase &db) const override
    {
        PGconn *c = conexao(db);
        return c && PQtransactionStatus(c) == PQTRANS_ACTIVE;
    }

    // The write and the insert in a WITH clause, the read over what the
    // insert returned.
    std::optional<EscritaEInsercao> escreveEInsere(const QString &escrita, const QString &table,
                                                   const QStringList &columns, const QString &) const override
    {
        return EscritaEInsercao{QStringLiteral("WITH QUELVO_ESCRITA AS (%1), QUELVO_INSERIDA AS (%2 RETURNING *) ")
                                    .arg(escrita, insertValues(table, columns)),
                                QStringLiteral("QUELVO_INSERIDA")};
    }

    QString insertReturningIdentity(const QString &table, const QStringList &columns,
                                    const QString &identity) const override
    {
        return insertValues(table, columns) + QStringLiteral(" RETURNING ") + identity;
    }

    QString typeName(const Column &c) const override
    {
        switch (c.type) {
        case ColumnType::Int: return QStringLiteral("integer");
        case ColumnType::SmallInt: return QStringLiteral("smallint");
        case ColumnType::Identity: return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY");
        case ColumnType::VarChar: return c.size ? QStringLiteral("varchar(%1)").arg(c.size) : QStringLiteral("text");
        case ColumnType::Char: return QStringLiteral("char(%1)").arg(c.size);
        case ColumnType::Decimal: return QStringLiteral("numeric(%1,%2)").arg(c.size).arg(c.scale);
        case ColumnType::Float: return QStringLiteral("double precision");
        case ColumnType::DateTime: return QStringLiteral("timestamp(3)");
        case ColumnType::Date: return QStringLiteral("date");
        case ColumnType::Time: return QStringLiteral("time");
        case ColumnType::Blob: return QStringLiteral("bytea");
        }
        return {};
    }

    QString addColumn(const QString &table, const Column &c) const override
    {
        return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnDefinition(c));
    }

    QStringList dropUniqueKey(const QString &table, const QString &name) const override
    {
        return {QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2").arg(table, name),
                QStringLiteral("DROP INDEX IF EXISTS %1").arg(name)};
    }

    QStringList addIdentityKey(const Table &declared, const QString &column, const QString &notNullColumn) const override
    {
        return {QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(declared.name, notNullColumn),
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 integer GENERATED BY DEFAULT AS IDENTITY "
                               "CONSTRAINT PK_%1 PRIMARY KEY")
                    .arg(declared.name, column)};
    }

    QString tablesQuery() const override
    {
        return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()");
    }
    QString columnsQuery() const override
    {
        return QStringLiteral("SELECT column_name FROM information_schema.columns "
                              "WHERE table_schema = current_schema() AND table_name = lower(?)");
    }
    QString indexesQuery() const override
    {
        return QStringLiteral("SELECT indexname FROM pg_indexes "
                              "WHERE schemaname = current_schema() AND tablename = lower(?)");
    }
    QString foreignKeysQuery() const override
    {
        return QStringLiteral("SELECT constraint_name FROM information_schema.table_constraints "
                              "WHERE table_schema = current_schema() AND table_name = lower(?) "
                              "AND constraint_type = 'FOREIGN KEY'");
    }
    QStringList dropForeignKey(const QString &table, const QString &name) const override
    {
        return {QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2").arg(table, name)};
    }
    // NOT VALID: the rows already there are not checked against it.
    QStringList addForeignKey(const QString &table, const ForeignKey &fk) const override
    {
        return {Dialect::addForeignKey(table, fk).constFirst() + QStringLiteral(" NOT VALID")};
    }

    QStringList createView(const QString &name, const QString &select) const override
    {
        return {QStringLiteral("DROP VIEW IF EXISTS %1").arg(name),
                QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select)};
    }
    // Keeps the view's grants.
    QStringList replaceView(const QString &name, const QString &select) const override
    {
        return {QStringLiteral("CREATE OR REPLACE VIEW %1 AS %2").arg(name, select)};
    }

    QString textOf(const QString &intExpr) const override { return QStringLiteral("CAST(%1 AS varchar)").arg(intExpr); }
    QString padLeftZeros(const QString &t, int width) const override
    {
        return QStringLiteral("CAST(CASE WHEN LENGTH(%1) < %2 THEN RIGHT('%3' || %1, %2) ELSE %1 END AS varchar)")
            .arg(t)
            .arg(width)
            .arg(QString(width, QLatin1Char('0')));
    }
    QString digitsOnly(const QString &textExpr, const QString &) const override
    {
        return QStringLiteral("UDF_SOMENTENUMEROS(%1)").arg(textExpr);
    }

    // CREATE OR REPLACE rather than drop and create: a view that uses the
    // function would block the drop here.
    QStringList createStatusFunction() const override
    {
        return {QStringLiteral(
                    "CREATE OR REPLACE FUNCTION UDF_STS_COMANDA(p_num_comanda varchar) "
                    "RETURNS TABLE (NUM_COMANDA integer, DATA varchar, HORA varchar, STS varchar) "
                    "LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $f$ "
                    "SELECT n.NUM_COMANDA, CAST(to_char(n.DATA, 'DD/MM/YYYY') AS varchar), "
                    "CAST(to_char(n.HORA, 'HH24:MI:SS') AS varchar), CAST('C' AS varchar) "
                    "FROM CMD_NOTA n "
                    "WHERE n.NUM_COMANDA = CASE WHEN btrim(p_num_comanda) ~ '^-?[0-9]{1,9}$' "
                    "THEN CAST(btrim(p_num_comanda) AS integer) END "
                    "AND (n.CHK_BAIXA IS NULL OR n.CHK_BAIXA = 'F') "
                    "AND (n.CHK_CANCELADO IS NULL OR n.CHK_CANCELADO = 'F') LIMIT 1 $f$"),
                // It reads the tables with its owner's rights: only the logins granted below may call it.
                QStringLiteral("REVOKE ALL ON FUNCTION UDF_STS_COMANDA(varchar) FROM PUBLIC")};
    }
    QStringList createDigitsFunction() const override
    {
        return {QStringLiteral(
            "CREATE OR REPLACE FUNCTION UDF_SOMENTENUMEROS(p_texto text) RETURNS varchar "
            "LANGUAGE sql IMMUTABLE AS $f$ "
            "SELECT CAST(CASE WHEN d = '' THEN d ELSE CAST(CAST(d AS bigint) AS text) END AS varchar) "
            "FROM (SELECT regexp_replace(p_texto, '[^0-9]', '', 'g') AS d) s $f$")};
    }

    // UPPER by the database's locale would change accented letters too;
    // under the "C" collation it changes a-z only. (translate() gives the
    // same text at twenty times the cost, which a scan pays on every row.)
    QString foldCase(const QString &expr) const override
    {
        return QStringLiteral("upper(CAST(%1 AS text) COLLATE \"C\")").arg(expr);
    }

    // A trigram GIN index over the folded columns, which LIKE '%text%' on the
    // same expressions uses. pg_trgm ships with the server; a login without
    // the right to install it leaves the search on plain scans.
    QStringList searchIndexSupport() const override
    {
        return {QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")};
    }
    QStringList createSearchIndex(const SearchIndex &ix) const override
    {
        QStringList exprs;
        for (const QString &c : ix.columns)
            exprs << foldCase(c) + QStringLiteral(" gin_trgm_ops");
        // An index over another folding (translate, before) is made again.
        return {QStringLiteral("DROP INDEX IF EXISTS %1").arg(ix.name),
                QStringLiteral("CREATE INDEX %1 ON %2 USING gin (%3)")
                    .arg(ix.name, ix.table, exprs.join(QStringLiteral(", ")))};
    }
    // Complete: the index is there over the columns as foldCase gives them.
    QString searchIndexPresent(const SearchIndex &ix) const override
    {
        return QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() "
                              "AND tablename = lower('%1') AND indexname = lower('%2') "
                              "AND indexdef LIKE '%upper(%COLLATE \"C\")%' AND indexdef NOT LIKE '%translate(%'")
            .arg(ix.table, ix.name);
    }

    // The short-text index: a GIN index over the pieces of 1 and 2
    // characters of the folded columns (QUELVO_PEDACOS), and a function that
    // reads the rows holding one piece through it alone. The planner would
    // otherwise walk another index and compute the pieces of every row, which
    // costs a hundred times more; inside the function only a bitmap scan is
    // left to it.
    QStringList shortSearchSupport() const override
    {
        return {QStringLiteral(
            "CREATE OR REPLACE FUNCTION QUELVO_PEDACOS(p_texto text) RETURNS text[] "
            "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ "
            "SELECT ARRAY(SELECT DISTINCT substr(p_texto, i, n) FROM generate_series(1, length(p_texto)) i "
            "CROSS JOIN (VALUES (1), (2)) v(n) WHERE i + n - 1 <= length(p_texto)) $f$")};
    }
    QStringList createShortSearchIndex(const SearchIndex &ix) const override
    {
        const auto pedacos = [&](const QString &prefix) {
            QStringList out;
            for (const QString &c : ix.columns)
                out << QStringLiteral("QUELVO_PEDACOS(%1)").arg(foldCase(prefix + c));
            return QLatin1Char('(') + out.join(QStringLiteral(" || ")) + QLatin1Char(')');
        };
        QStringList chave;
        QStringList colunas;
        for (const QString &k : ix.key) {
            chave << QStringLiteral("CAST(P.%1 AS integer)").arg(k);
            colunas << k + QStringLiteral(" integer");
        }
        QStringList ordem;
        for (const QString &c : ix.order)
            ordem << QStringLiteral("P.") + c;
        // The index is made again only when it is missing or over another
        // folding: on a large catalogue that takes a while, with the
        // products' writes waiting.
        QStringList out{QStringLiteral("DO $d$ BEGIN IF NOT EXISTS (%1) THEN DROP INDEX IF EXISTS %2; "
                                       "CREATE INDEX %2 ON %3 USING gin (%4); END IF; END $d$")
                            .arg(indiceDePedacos(ix), ix.name, ix.table, pedacos(QString())),
                        QStringLiteral("CREATE OR REPLACE FUNCTION %1_DE(p_pedaco text, p_limite integer) "
                                       "RETURNS TABLE (%5) LANGUAGE sql STABLE %6 AS $f$ SELECT %2 FROM %3 P "
                                       "WHERE %4 @> ARRAY[p_pedaco] LIMIT p_limite $f$")
                            .arg(ix.name, chave.join(QStringLiteral(", ")), ix.table, pedacos(QStringLiteral("P.")),
                                 colunas.join(QStringLiteral(", ")), SoPedacos)};
        if (!ordem.isEmpty())
            out << QStringLiteral("CREATE OR REPLACE FUNCTION %1_PRIMEIROS(p_pedaco text, p_limite integer) "
                                  "RETURNS TABLE (%5) LANGUAGE sql STABLE %6 AS $f$ SELECT %2 FROM %3 P "
                                  "WHERE %4 @> ARRAY[p_pedaco] AND (%7) ORDER BY %8 LIMIT p_limite $f$")
                       .arg(ix.name, chave.join(QStringLiteral(", ")), ix.table, pedacos(QStringLiteral("P.")),
                            colunas.join(QStringLiteral(", ")), SoPedacos, ix.shown, ordem.join(QStringLiteral(", ")));
        return out;
    }
    // The functions read the rows holding the piece through the index alone.
    static constexpr QLatin1StringView SoPedacos{
        "SET enable_seqscan = off SET enable_indexscan = off SET enable_indexonlyscan = off SET jit = off"};
    static QString indiceDePedacos(const SearchIndex &ix)
    {
        return QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() "
                              "AND tablename = lower('%1') AND indexname = lower('%2') "
                              "AND indexdef LIKE '%quelvo_pedacos(upper(%'")
            .arg(ix.table, ix.name);
    }
    QString shortSearchIndexPresent(const SearchIndex &ix) const override
    {
        QString sql = QStringLiteral("SELECT CASE WHEN EXISTS (%1) "
                                     "AND EXISTS (SELECT 1 FROM pg_proc WHERE proname = lower('%2_DE'))")
                          .arg(indiceDePedacos(ix), ix.name);
        if (!ix.order.isEmpty())
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM pg_proc WHERE proname = lower('%1_PRIMEIROS'))").arg(ix.name);
        return sql + QStringLiteral(" THEN 1 ELSE 0 END");
    }
    QString shortSearchSource(const SearchIndex &ix, int limite) const override
    {
        return QStringLiteral("%1_DE(CAST(? AS text), %2)").arg(ix.name).arg(limite);
    }
    QString shortSearchFirstSource(const SearchIndex &ix, int limite) const override
    {
        return ix.order.isEmpty() ? QString()
                                  : QStringLiteral("%1_PRIMEIROS(CAST(? AS text), %2)").arg(ix.name).arg(limite);
    }
    QStringList shortSearchKey(const SearchIndex &ix, const QString &alias) const override
    {
        QStringList out;
        for (const QString &k : ix.key)
            out << alias + QLatin1Char('.') + k;
        return out;
    }

    bool hasLogins() const override { return true; }
    QStringList ensureLogin(const QString &login, const QString &password) const override
    {
        // Roles belong to the whole cluster: two databases upgrading at once
        // may both try to create it.
        return {QStringLiteral("DO $d$ BEGIN "
                               "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                               "CREATE ROLE %2 LOGIN PASSWORD '%3'; END IF; "
                               "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $d$")
                    .arg(login, role(login), password)};
    }
    QStringList ensureUser(const QString &login) const override
    {
        return {QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role(login))};
    }
    // Dropping and re-creating a database user resets its rights in this database.
    QStringList recreateUser(const QString &login) const override
    {
        return {QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(role(login)),
                QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA public FROM %1").arg(role(login)),
                QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role(login))};
    }
    QStringList addToDataReader(const QString &login) const override
    {
        return {QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(role(login))};
    }
    QStringList grantSelectOnDatabase(const QString &login) const override { return addToDataReader(login); }
    // Catalogue definitions are readable by every role in PostgreSQL; nothing to deny.
    QStringList denyViewDefinition(const QString &) const override { return {}; }
    QStringList grantSelect(const QString &object, const QString &login) const override
    {
        return {QStringLiteral("GRANT SELECT ON %1 TO %2").arg(object, role(login))};
    }
    QStringList grantFunction(const QString &function, const QString &login) const override
    {
        return {QStringLiteral("GRANT EXECUTE ON FUNCTION %1(varchar) TO %2").arg(function, role(login))};
    }
    QStringList denySelect(const QString &table, const QString &login) const override
    {
        return {QStringLiteral("REVOKE SELECT ON %1 FROM %2").arg(table, role(login))};
    }
    QStringList whenUserExists(const QString &login, const QStringList &statements) const override
    {
        if (statements.isEmpty())
            return {};
        return {QStringLiteral("DO $d$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = %1) THEN %2; "
                               "END IF; END $d$")
                    .arg(literal(login), statements.join(QStringLiteral("; ")))};
    }

private:
    mutable bool m_guarda = false;
    mutable Planos m_planos;
};

} // namespace

std::unique_ptr<Dialect> makePostgresDialect() { return std::make_unique<PostgresDialect>(); }

} // namespace quelvo
