#pragma once

#include "ConnectionSettings.h"
#include "Dialect.h"
#include "SchemaUpgrade.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quelvo {

// The data module: the process's one database connection and the commands
// every window shares. Values always travel as bound parameters.
class TDMTULMA
{
public:
    explicit TDMTULMA(ConnectionSettings settings, const QString &connectionName = QStringLiteral("DMTULMA"));
    ~TDMTULMA();
    TDMTULMA(const TDMTULMA &) = delete;
    TDMTULMA &operator=(const TDMTULMA &) = delete;

    // The module's start: connection, then the schema upgrade. Throws
    // quelvo::Error with the texts of Conecta and AtualizaBanco.
    UpgradeResult DataModuleCreate();
    // "Problemas ao estabelecer conexão com o bando de dados " + message.
    void Conecta();
    // Called after an operation failed: when the connection no longer
    // answers (server restarted, session ended, network cut), opens it again
    // with Conecta, which throws when that fails. Returns whether it had to.
    // Nothing runs it on its own: a connection never changes under a caller.
    bool Reconecta();
    // "Erro ao atualizar banco de dados " + message; stops at the failing statement.
    UpgradeResult AtualizaBanco();

    // "Erro ao executar comando" + CR + the server's message on failure.
    void ExecutaSQL(const QString &sql, const QVariantList &binds = {});
    QSqlQuery ExecutaSQL_2(const QString &sql, const QVariantList &binds = {});
    // Runs corpo in one transaction that stations asking for the same key
    // take in turns; any exception rolls it back and goes on to the caller.
    void Serializado(const QString &chave, const std::function<void()> &corpo);
    // The same with the statements that open the transaction given; with
    // none, corpo runs without a transaction.
    void EmTransacao(const QStringList &inicio, const std::function<void()> &corpo);
    // Whether a transaction opened by EmTransacao (or Serializado) is running.
    bool emTransacao() const { return m_transacoes > 0; }

    // True when every item of the document is cancelled, or it has none.
    bool ComandaCancelada(int documento);

    QSqlDatabase database() const { return QSqlDatabase::database(m_connectionName, false); }
    const Dialect &dialect() const { return *m_dialect; }
    const ConnectionSettings &settings() const { return m_settings; }
    bool isOpen() const;

    // The instance the program created (DMTULMA), or null.
    static TDMTULMA *instance();

private:
    QSqlQuery newQuery() const;

    ConnectionSettings m_settings;
    QString m_connectionName;
    std::unique_ptr<Dialect> m_dialect;
    int m_transacoes = 0;
};

// The server's own words of an error, without the driver's decoration.
QString serverMessage(const class QSqlError &error);

} // namespace quelvo
