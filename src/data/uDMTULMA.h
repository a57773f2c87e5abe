#pragma once

#include "ConnectionSettings.h"
#include "Dialect.h"
#include "Error.h"
#include "ResultadoSql.h"
#include "SchemaUpgrade.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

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
    // Opens the connection again when the last statement found it gone
    // (server restarted, session ended, network cut, database file removed).
    // Every statement outside a transaction does this first on its own, so
    // the next action of any window works once the server is back; Conecta
    // throws when it still cannot. Returns whether it had to.
    bool Reconecta();
    // Whether the connection was found gone and not opened again since.
    bool conexaoPerdida() const { return m_perdida; }
    // "Erro ao atualizar banco de dados " + message; stops at the failing statement.
    UpgradeResult AtualizaBanco();

    // "Erro ao executar comando" + CR + the server's message on failure. The
    // rows come back read to the end: no statement of this connection is
    // ever left open when the call returns. A statement that fails because
    // the connection is gone is never run again by the module.
    void ExecutaSQL(const QString &sql, const QVariantList &binds = {});
    ResultadoSql ExecutaSQL_2(const QString &sql, const QVariantList &binds = {});
    // A write inside a transaction whose rows nobody reads: where the engine
    // takes statements together it travels with the transaction's next
    // statement (at the latest its commit), and a failure fails that one and
    // so the whole transaction. Elsewhere, and outside a transaction, it runs
    // at once like ExecutaSQL.
    void ExecutaAdiado(const QString &sql, const QVariantList &binds = {});
    // Several statements, their rows in the same order: in one round trip
    // where the engine takes them so, else one after the other. The first
    // that fails throws, and the rest are not run.
    QList<ResultadoSql> ExecutaJuntos(const QList<Dialect::Comando> &comandos);
    // Inside a transaction: reads to make once it commits. Where the engine
    // takes statements together they travel with the commit, in its round
    // trip, and recebe gets their rows once the commit went through.
    // Elsewhere, or when the commit went through but the reads did not,
    // recebe is not called and the caller reads for itself.
    using Recebe = std::function<void(QList<ResultadoSql> &)>;
    void LeAoConfirmar(const QList<Dialect::Comando> &leituras, Recebe recebe);
    // While one lives, the server keeps each statement of the module that
    // binds values parsed and planned, and the same statement again travels
    // as its values only (where the engine does so; the embedded engine
    // keeps each statement prepared on the connection instead): for paths
    // that run the same statements over and over and find rows by key, such
    // as an item and the screen after it. Not for searches whose best plan
    // depends on the text typed.
    class PlanosGuardados
    {
    public:
        explicit PlanosGuardados(TDMTULMA &dm) : m_dm(dm), m_antes(dm.m_guardaPlanos) { m_dm.guardaPlanos(true); }
        ~PlanosGuardados() { m_dm.guardaPlanos(m_antes); }
        PlanosGuardados(const PlanosGuardados &) = delete;
        PlanosGuardados &operator=(const PlanosGuardados &) = delete;

    private:
        TDMTULMA &m_dm;
        bool m_antes;
    };

    // Runs corpo in one transaction that stations asking for the same key
    // take in turns; any exception rolls it back and goes on to the caller.
    void Serializado(const QString &chave, const std::function<void()> &corpo);
    // The same, with a first read of the transaction, made once the key is
    // held (in the round trip that opens the transaction, where the engine
    // allows), whose rows corpo receives.
    void Serializado(const QString &chave, const Dialect::Comando &leitura,
                     const std::function<void(ResultadoSql &)> &corpo);
    // The same for work on several keys at once (items moved between two
    // comandas): the keys are taken in one fixed order, so that stations
    // asking for the same keys in opposite orders never wait on each other.
    void Serializado(const QStringList &chaves, const std::function<void()> &corpo);
    // The same with the statements that open the transaction given; with
    // none, corpo runs without a transaction.
    void EmTransacao(const QStringList &inicio, const std::function<void()> &corpo);
    // Whether a transaction opened by EmTransacao (or Serializado) is running.
    bool emTransacao() const { return m_transacoes > 0; }
    // Runs corpo while holding a lock on chave that stations take in turns,
    // without a transaction: corpo's statements commit as they run, and the
    // lock may be held while a printer is slow. Other keys never wait.
    void Exclusivo(const QString &chave, const std::function<void()> &corpo);

    // Every statement is handed to this instead of the connection while it is
    // set (the statements of an engine that is not at hand, written out).
    // With aoLote, the statements go as they would to the engine: writes wait
    // for the next statement, reads travel with the commit, and statements
    // the dialect sends together go one by one to the substitute, then
    // aoLote(n) tells that the last n of them made one round trip.
    using Substituto = std::function<ResultadoSql(const QString &sql, const QVariantList &binds)>;
    using AoLote = std::function<void(qsizetype)>;
    void setSubstituto(Substituto s, AoLote aoLote = {})
    {
        m_substituto = std::move(s);
        m_aoLote = std::move(aoLote);
    }

    // What the module sent since it was created or last zeroed: statements,
    // and round trips to the server (several statements may share one).
    struct Contagem
    {
        qint64 comandos = 0;
        qint64 idasEVoltas = 0;
    };
    Contagem contagem() const { return m_contagem; }
    void zeraContagem() { m_contagem = {}; }

    // Whether the table has the column, read once per connection: for the
    // columns a shop's own database may lack.
    bool temColuna(const QString &tabela, const QString &coluna);
    // Whether Dialect::contemTexto may be used on this connection.
    bool contemProprio() const { return m_contem; }

    // True when every item of the document is cancelled, or it has none.
    bool ComandaCancelada(int documento);

    QSqlDatabase database() const { return QSqlDatabase::database(m_connectionName, false); }
    const Dialect &dialect() const { return *m_dialect; }
    const ConnectionSettings &settings() const { return m_settings; }
    bool isOpen() const;

    // The instance the program created (DMTULMA), or null.
    static TDMTULMA *instance();

private:
    void guardaPlanos(bool guarda)
    {
        m_guardaPlanos = guarda;
        m_dialect->guardaPlanos(guarda);
    }
    void fecha();
    QSqlQuery newQuery() const;
    void antesDoComando();
    ResultadoSql executa(const QString &sql, const QVariantList &binds);
    void umaIda(const QList<Dialect::Comando> &lote, QList<ResultadoSql> *r);
    // Whether statements travel together: the engine takes them so, and no
    // substitute stands in for it that would not know.
    bool juntando() const { return m_dialect->juntaComandos() && (!m_substituto || m_aoLote); }
    ResultadoSql comecaUnidade(const QStringList &inicio, const std::optional<Dialect::Comando> &leitura = {});
    void emTransacao(const QStringList &inicio, const std::optional<Dialect::Comando> &leitura,
                     const std::function<void(ResultadoSql &)> &corpo);
    bool juntos(const QList<Dialect::Comando> &comandos, QList<ResultadoSql> *resultados);
    std::optional<QList<ResultadoSql>> confirma();
    bool emLote(const QStringList &comandos);
    void religaSePreciso();
    Error falhou(const class QSqlError &erro);
    bool arquivoPerdido() const;
    bool responde() const; // answers "SELECT 1"

    ConnectionSettings m_settings;
    QString m_connectionName;
    std::unique_ptr<Dialect> m_dialect;
    Substituto m_substituto;
    AoLote m_aoLote;
    int m_transacoes = 0;
    int m_presas = 0; // transactions and session locks: they end with their connection
    bool m_perdida = false;
    bool m_executando = false;
    bool m_conectouAntes = false;
    bool m_contem = false;
    bool m_guardaPlanos = false;
    Contagem m_contagem;
    QList<Dialect::Comando> m_adiados; // writes waiting for the transaction's next statement
    QList<Dialect::Comando> m_aoConfirmar; // reads travelling with the commit
    Recebe m_recebe;
    QHash<QString, QSet<QString>> m_colunas; // upper-case table -> upper-case columns
};

// The server's own words of an error, without the driver's decoration.
QString serverMessage(const class QSqlError &error);

} // namespace quelvo
