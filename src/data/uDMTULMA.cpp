#include "uDMTULMA.h"

#include "Error.h"

#include <QSqlError>

namespace quelvo {

namespace {
TDMTULMA *g_instance = nullptr;

QString odbcValue(const QString &v)
{
    // Braces make any character safe inside an ODBC connection string.
    return QLatin1Char('{') + QString(v).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
}
} // namespace

QString serverMessage(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.driverText().trimmed() : db;
}

TDMTULMA::TDMTULMA(ConnectionSettings settings, const QString &connectionName)
    : m_settings(std::move(settings)), m_connectionName(connectionName),
      m_dialect(Dialect::forDriver(m_settings.qtDriver()))
{
    if (!g_instance)
        g_instance = this;
}

TDMTULMA::~TDMTULMA()
{
    if (g_instance == this)
        g_instance = nullptr;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

TDMTULMA *TDMTULMA::instance() { return g_instance; }

bool TDMTULMA::isOpen() const { return QSqlDatabase::contains(m_connectionName) && database().isOpen(); }

UpgradeResult TDMTULMA::DataModuleCreate()
{
    Conecta();
    return AtualizaBanco();
}

void TDMTULMA::Conecta()
{
    const QString prefix = QStringLiteral("Problemas ao estabelecer conexão com o bando de dados ");
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(m_settings.qtDriver(), m_connectionName);
    if (!db.isValid())
        throw Error(prefix + QStringLiteral("driver %1 não instalado").arg(m_settings.qtDriver()));

    switch (m_settings.engine) {
    case ConnectionSettings::Engine::SQLite:
        db.setDatabaseName(m_settings.database);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        break;
    case ConnectionSettings::Engine::PostgreSQL:
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.database);
        db.setUserName(m_settings.user);
        db.setPassword(m_settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        break;
    case ConnectionSettings::Engine::SQLServer:
        db.setDatabaseName(QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;"
                                          "TDS_Version=7.4;ClientCharset=UTF-8")
                               .arg(odbcValue(m_settings.odbcDriver), odbcValue(m_settings.host))
                               .arg(m_settings.port)
                               .arg(odbcValue(m_settings.database), odbcValue(m_settings.user),
                                    odbcValue(m_settings.password)));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10"));
        break;
    }
    if (!db.open())
        throw Error(prefix + serverMessage(db.lastError()));
    try {
        for (const QString &s : m_dialect->sessionStatements())
            ExecutaSQL(s);
    } catch (const Error &e) {
        throw Error(prefix + e.message());
    }
}

bool TDMTULMA::Reconecta()
{
    if (isOpen()) {
        QSqlQuery probe = newQuery();
        if (probe.exec(QStringLiteral("SELECT 1")) && probe.next())
            return false;
    }
    Conecta();
    return true;
}

UpgradeResult TDMTULMA::AtualizaBanco()
{
    try {
        return SchemaUpgrade(*this).run();
    } catch (const Error &e) {
        throw Error(QStringLiteral("Erro ao atualizar banco de dados ") + e.message());
    }
}

QSqlQuery TDMTULMA::newQuery() const
{
    QSqlQuery q(database());
    q.setForwardOnly(m_dialect->forwardOnly());
    return q;
}

QSqlQuery TDMTULMA::ExecutaSQL_2(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = newQuery();
    bool ok;
    if (binds.isEmpty()) {
        // Unprepared: PostgreSQL cannot prepare DDL.
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : binds)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok)
        throw Error(QStringLiteral("Erro ao executar comando\r") + serverMessage(q.lastError()));
    return q;
}

void TDMTULMA::ExecutaSQL(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = ExecutaSQL_2(sql, binds);
    q.finish();
}

void TDMTULMA::Serializado(const QString &chave, const std::function<void()> &corpo)
{
    EmTransacao(m_dialect->beginSerialized(chave), corpo);
}

void TDMTULMA::EmTransacao(const QStringList &inicio, const std::function<void()> &corpo)
{
    if (inicio.isEmpty()) {
        corpo();
        return;
    }
    ++m_transacoes;
    const auto fechada = qScopeGuard([this] { --m_transacoes; });
    for (const QString &s : inicio)
        ExecutaSQL(s);
    try {
        corpo();
        ExecutaSQL(m_dialect->commit());
    } catch (...) {
        try {
            ExecutaSQL(m_dialect->rollback());
        } catch (const Error &) {
            // The connection is gone; the server rolled back on its own.
        }
        throw;
    }
}

bool TDMTULMA::ComandaCancelada(int documento)
{
    QSqlQuery q = ExecutaSQL_2(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN CHK_CANCELADO = 'T' THEN 1 ELSE 0 END) "
                       "FROM CMD_ITEM WHERE DOCUMENTO = ?"),
        {documento});
    if (!q.next())
        return true;
    return q.value(0).toLongLong() == q.value(1).toLongLong(); // SUM of no rows is null, read as 0
}

} // namespace quelvo
