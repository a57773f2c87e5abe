#include "uDMTULMA.h"

#include "Error.h"

#include <algorithm>
#include <utility>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSqlError>

namespace quelvo {

namespace {
TDMTULMA *g_instance = nullptr;

const QString kErroComando = QStringLiteral("Erro ao executar comando\r");
const QString kConexaoPerdida = QStringLiteral("A conexão com o banco de dados foi perdida.");

// A statement while another result of the connection is still open is a
// fault of the program, not of the shop: the test runs make it fatal.
[[noreturn]] void resultadoAindaAberto(const char *onde)
{
    const QString texto = QStringLiteral("Um comando começou com outro resultado da conexão ainda aberto (%1).")
                              .arg(QLatin1String(onde));
    if (qEnvironmentVariableIsSet("QUELVO_RESULTADO_ABERTO_FATAL"))
        qFatal("%s", qPrintable(texto));
    throw Error(kErroComando + texto);
}

// Statements that only read: "SELECT ..." of one statement.
bool soLeitura(const QString &sql)
{
    const QString t = sql.trimmed();
    return t.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) && !t.contains(QLatin1Char(';'));
}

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
    fecha();
}

TDMTULMA *TDMTULMA::instance() { return g_instance; }

void TDMTULMA::fecha()
{
    m_contem = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        m_dialect->antesDeFechar(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool TDMTULMA::isOpen() const { return QSqlDatabase::contains(m_connectionName) && database().isOpen(); }

UpgradeResult TDMTULMA::DataModuleCreate()
{
    Conecta();
    return AtualizaBanco();
}

void TDMTULMA::Conecta()
{
    const QString prefix = QStringLiteral("Problemas ao estabelecer conexão com o bando de dados ");
    fecha();
    // Only the first start may create a database file: opening again after
    // it went missing would start an empty database under the station.
    if (m_conectouAntes && arquivoPerdido())
        throw Error(prefix + QStringLiteral("arquivo %1 não encontrado").arg(m_settings.database));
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
                                          "TDS_Version=7.4;ClientCharset=UTF-8;MARS_Connection=Yes")
                               .arg(odbcValue(m_settings.odbcDriver), odbcValue(m_settings.host))
                               .arg(m_settings.port)
                               .arg(odbcValue(m_settings.database), odbcValue(m_settings.user),
                                    odbcValue(m_settings.password)));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10"));
        break;
    }
    if (!db.open()) {
        const QString motivo = serverMessage(db.lastError());
        throw Error(prefix + (motivo.isEmpty() ? QStringLiteral("o servidor não respondeu") : motivo));
    }
    m_perdida = false;
    m_conectouAntes = true;
    m_colunas.clear();
    m_contem = m_dialect->aoConectar(db);
    try {
        for (const QString &s : m_dialect->sessionStatements())
            ExecutaSQL(s);
    } catch (const Error &e) {
        throw Error(prefix + e.message());
    }
}

bool TDMTULMA::arquivoPerdido() const
{
    if (m_settings.engine != ConnectionSettings::Engine::SQLite || m_settings.database.isEmpty() ||
        m_settings.database == QLatin1String(":memory:"))
        return false;
    return !QFile::exists(m_settings.database);
}

void TDMTULMA::religaSePreciso()
{
    if (m_substituto || m_presas > 0)
        return;
    if (!m_perdida && arquivoPerdido())
        m_perdida = true;
    if (m_perdida || !isOpen())
        Conecta();
}

bool TDMTULMA::Reconecta()
{
    if (!m_perdida && !arquivoPerdido() && isOpen() && responde())
        return false;
    Conecta();
    return true;
}

bool TDMTULMA::responde() const
{
    QSqlQuery probe = newQuery();
    const bool ok = probe.exec(QStringLiteral("SELECT 1")) && probe.next();
    probe.finish();
    return ok;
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

void TDMTULMA::antesDoComando()
{
    if (m_executando)
        resultadoAindaAberto("comando dentro de outro");
    if (m_substituto)
        return;
    if (m_presas == 0)
        religaSePreciso();
    else if (m_perdida)
        // A transaction or a session lock does not survive its connection:
        // what is left of it fails until it ends.
        throw Error(kErroComando + kConexaoPerdida);
    if (m_dialect->resultadoAberto(database()))
        resultadoAindaAberto("resultado não lido até o fim");
}

Error TDMTULMA::falhou(const QSqlError &erro)
{
    QString motivo = serverMessage(erro);
    Dialect::EstadoConexao estado = m_dialect->estadoConexao(database());
    if (estado == Dialect::EstadoConexao::Desconhecida)
        estado = responde() ? Dialect::EstadoConexao::Viva : Dialect::EstadoConexao::Perdida;
    if (estado == Dialect::EstadoConexao::Perdida || arquivoPerdido())
        m_perdida = true;
    if (m_perdida && arquivoPerdido())
        motivo = QStringLiteral("arquivo %1 não encontrado").arg(m_settings.database);
    if (motivo.isEmpty())
        motivo = m_perdida ? kConexaoPerdida : QStringLiteral("O servidor recusou o comando sem dar o motivo.");
    return Error(kErroComando + motivo);
}

ResultadoSql TDMTULMA::ExecutaSQL_2(const QString &sql, const QVariantList &binds)
{
    // A step the engine has no statement for (a savepoint release on SQL Server).
    if (sql.isEmpty())
        return {};
    antesDoComando();
    if (m_substituto && !m_aoLote) {
        ++m_contagem.comandos;
        ++m_contagem.idasEVoltas;
        return m_substituto(sql, binds);
    }
    try {
        return executa(sql, binds);
    } catch (const Error &e) {
        // A read outside any transaction has no outcome to lose: when it
        // found the connection gone, it runs once more on a new one.
        if (!m_perdida || m_presas > 0 || !soLeitura(sql))
            throw;
        const Error original = e;
        try {
            Conecta();
        } catch (const Error &) {
            throw original;
        }
        return executa(sql, binds);
    }
}

void TDMTULMA::ExecutaAdiado(const QString &sql, const QVariantList &binds)
{
    if (m_transacoes == 0 || !juntando()) {
        ExecutaSQL(sql, binds);
        return;
    }
    m_adiados << Dialect::Comando{sql, binds};
}

ResultadoSql TDMTULMA::executa(const QString &sql, const QVariantList &binds)
{
    if (!m_adiados.isEmpty()) {
        QList<ResultadoSql> r;
        juntos({Dialect::Comando{sql, binds}}, &r);
        return r.value(0);
    }
    m_executando = true;
    const auto fim = qScopeGuard([this] { m_executando = false; });
    QList<ResultadoSql> r;
    umaIda({{sql, binds}}, &r);
    return r.value(0);
}

// Statements that travel in one round trip, their rows appended to r; the
// first that fails throws, with the rows of those before it in r.
void TDMTULMA::umaIda(const QList<Dialect::Comando> &lote, QList<ResultadoSql> *r)
{
    m_contagem.comandos += lote.size();
    ++m_contagem.idasEVoltas;
    if (m_substituto) {
        for (const Dialect::Comando &k : lote)
            *r << m_substituto(k.sql, k.binds);
        if (lote.size() > 1 && m_aoLote)
            m_aoLote(lote.size());
        return;
    }
    QString mensagem;
    switch (m_dialect->executaJuntos(database(), lote, r, &mensagem)) {
    case Dialect::Lote::Executado: return;
    case Dialect::Lote::Falhou: throw falhou(QSqlError(QString(), mensagem, QSqlError::StatementError));
    case Dialect::Lote::NaoSuportado: break;
    }
    if (lote.size() != 1)
        throw Error(kErroComando + QStringLiteral("comandos juntos não aceitos pelo banco"));
    QSqlQuery q = newQuery();
    if (!Dialect::executaQuery(q, lote.first()))
        throw falhou(q.lastError());
    QSqlError erro;
    ResultadoSql lido = ResultadoSql::lerTudo(q, &erro);
    if (erro.isValid())
        throw falhou(erro);
    *r << std::move(lido);
}

// The statements in one round trip where the engine takes them so; false
// when it does not (nothing sent).
bool TDMTULMA::emLote(const QStringList &comandos)
{
    if (comandos.size() < 2 || m_substituto)
        return false;
    antesDoComando();
    QString mensagem;
    const Dialect::Lote r = m_dialect->executaLote(database(), comandos, &mensagem);
    if (r == Dialect::Lote::NaoSuportado)
        return false;
    m_contagem.comandos += comandos.size();
    ++m_contagem.idasEVoltas;
    if (r == Dialect::Lote::Falhou)
        throw falhou(QSqlError(QString(), mensagem, QSqlError::StatementError));
    return true;
}

// The statements in as few round trips as the engine takes them with their
// values; false when it takes none together (nothing sent).
// The writes waiting to travel go first; their rows are dropped.
bool TDMTULMA::juntos(const QList<Dialect::Comando> &comandos, QList<ResultadoSql> *resultados)
{
    if (comandos.size() + m_adiados.size() < 2 || !juntando())
        return false;
    antesDoComando();
    m_executando = true;
    const auto fim = qScopeGuard([this] { m_executando = false; });
    const QList<Dialect::Comando> todos = m_adiados + comandos;
    const qsizetype adiados = m_adiados.size();
    m_adiados.clear();
    QList<ResultadoSql> r;
    // After a failure, the rows of the statements that went through before it.
    const auto entrega = qScopeGuard([&] {
        if (resultados)
            *resultados = r.mid(adiados);
    });
    qsizetype inicio = 0;
    for (const qsizetype n : m_dialect->lotes(todos)) {
        umaIda(todos.mid(inicio, n), &r);
        inicio += n;
    }
    return true;
}

void TDMTULMA::LeAoConfirmar(const QList<Dialect::Comando> &leituras, Recebe recebe)
{
    if (m_transacoes == 0 || !juntando())
        return;
    m_aoConfirmar = leituras;
    m_recebe = std::move(recebe);
}

// The commit, with the reads that travel with it; their rows once it went through.
std::optional<QList<ResultadoSql>> TDMTULMA::confirma()
{
    QList<Dialect::Comando> leituras = std::exchange(m_aoConfirmar, {});
    if (leituras.isEmpty()) {
        ExecutaSQL(m_dialect->commit());
        return std::nullopt;
    }
    leituras.prepend(Dialect::Comando{m_dialect->commit(), {}});
    QList<ResultadoSql> lidos;
    try {
        juntos(leituras, &lidos);
    } catch (const Error &) {
        // Nothing came back of the commit: it failed, or the connection
        // went with it.
        if (lidos.isEmpty())
            throw;
        return std::nullopt;
    }
    lidos.removeFirst();
    return lidos;
}

QList<ResultadoSql> TDMTULMA::ExecutaJuntos(const QList<Dialect::Comando> &comandos)
{
    QList<ResultadoSql> r;
    try {
        if (juntos(comandos, &r))
            return r;
    } catch (const Error &) {
        // Reads outside any transaction run once more on a new connection,
        // as ExecutaSQL_2 does with one.
        if (!m_perdida || m_presas > 0 ||
            !std::all_of(comandos.begin(), comandos.end(), [](const Dialect::Comando &k) { return soLeitura(k.sql); }))
            throw;
        Conecta();
        if (juntos(comandos, &r))
            return r;
    }
    r.clear();
    for (const Dialect::Comando &k : comandos)
        r << ExecutaSQL_2(k.sql, k.binds);
    return r;
}

ResultadoSql TDMTULMA::comecaUnidade(const QStringList &inicio, const std::optional<Dialect::Comando> &leitura)
{
    // The statements that open a transaction or take a lock have done
    // nothing yet when they find the connection gone: they run once more on
    // a new one. Any later statement of the unit fails with the unit.
    QList<Dialect::Comando> todos;
    for (const QString &s : inicio)
        todos << Dialect::Comando{s, {}};
    if (leitura)
        todos << *leitura;
    QList<ResultadoSql> lidos;
    const auto emUmaIda = [&] { return leitura ? juntos(todos, &lidos) : emLote(inicio); };
    try {
        if (emUmaIda())
            return lidos.value(todos.size() - 1);
    } catch (const Error &) {
        if (!m_perdida)
            throw;
        Conecta();
        if (emUmaIda())
            return lidos.value(todos.size() - 1);
    }
    for (qsizetype i = 0; i < inicio.size(); ++i) {
        try {
            ExecutaSQL(inicio.at(i));
        } catch (const Error &) {
            if (i > 0 || !m_perdida)
                throw;
            Conecta();
            ExecutaSQL(inicio.at(i));
        }
    }
    return leitura ? ExecutaSQL_2(leitura->sql, leitura->binds) : ResultadoSql();
}

void TDMTULMA::ExecutaSQL(const QString &sql, const QVariantList &binds) { ExecutaSQL_2(sql, binds); }

void TDMTULMA::Serializado(const QString &chave, const std::function<void()> &corpo)
{
    EmTransacao(m_dialect->beginSerialized({chave}), corpo);
}

void TDMTULMA::Serializado(const QStringList &chaves, const std::function<void()> &corpo)
{
    // Always locked in the same order, so that two stations wanting the same
    // keys never each hold one while waiting for the other.
    QStringList ordem = chaves;
    ordem.sort();
    ordem.removeDuplicates();
    EmTransacao(m_dialect->beginSerialized(ordem.isEmpty() ? QStringList{QString()} : ordem), corpo);
}

void TDMTULMA::Serializado(const QString &chave, const Dialect::Comando &leitura,
                           const std::function<void(ResultadoSql &)> &corpo)
{
    const QStringList inicio = m_dialect->beginSerialized({chave});
    if (inicio.isEmpty()) {
        ResultadoSql lido = ExecutaSQL_2(leitura.sql, leitura.binds);
        corpo(lido);
        return;
    }
    emTransacao(inicio, leitura, corpo);
}

void TDMTULMA::EmTransacao(const QStringList &inicio, const std::function<void()> &corpo)
{
    if (inicio.isEmpty()) {
        corpo();
        return;
    }
    emTransacao(inicio, std::nullopt, [&corpo](ResultadoSql &) { corpo(); });
}

void TDMTULMA::emTransacao(const QStringList &inicio, const std::optional<Dialect::Comando> &leitura,
                           const std::function<void(ResultadoSql &)> &corpo)
{
    religaSePreciso();
    Recebe recebe;
    std::optional<QList<ResultadoSql>> lidos;
    const auto tenta = [&] {
        ++m_presas;
        ++m_transacoes;
        const auto fechada = qScopeGuard([this] {
            --m_transacoes;
            --m_presas;
        });
        try {
            ResultadoSql lido = comecaUnidade(inicio, leitura);
            corpo(lido);
            recebe = std::exchange(m_recebe, nullptr);
            lidos = confirma();
        } catch (...) {
            m_adiados.clear();
            m_aoConfirmar.clear();
            m_recebe = nullptr;
            // A failed commit whose connection is gone may have happened or not:
            // it is reported, never tried again.
            if (!m_perdida) {
                try {
                    ExecutaSQL(m_dialect->rollback());
                } catch (const Error &) {
                }
            }
            throw;
        }
    };
    try {
        tenta();
    } catch (const Error &) {
        // A plan the server kept no longer fits its table: the transaction
        // was rolled back whole, and runs again with the plans made afresh.
        if (m_perdida || !m_dialect->planoVencido())
            throw;
        tenta();
    }
    if (lidos && recebe)
        recebe(*lidos);
}

void TDMTULMA::Exclusivo(const QString &chave, const std::function<void()> &corpo)
{
    const QStringList trava = m_dialect->lockSession(chave);
    if (trava.isEmpty()) {
        // A lock file beside the database; a station that died holding it
        // leaves it stale, and the next one takes it over.
        const QFileInfo banco(m_settings.database);
        const QString nome = QString::fromLatin1(
            QCryptographicHash::hash(chave.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
        QLockFile arquivo(banco.absolutePath() + QLatin1Char('/') + banco.fileName() + QStringLiteral("-trava-") +
                          nome + QStringLiteral(".lock"));
        arquivo.setStaleLockTime(120000);
        if (!arquivo.tryLock(120000))
            throw Error(kErroComando + QStringLiteral("Outro terminal não liberou \"%1\".").arg(chave));
        corpo();
        return;
    }
    religaSePreciso();
    ++m_presas;
    const auto fechada = qScopeGuard([this] { --m_presas; });
    comecaUnidade(trava);
    try {
        corpo();
    } catch (...) {
        if (!m_perdida) {
            try {
                for (const QString &s : m_dialect->unlockSession(chave))
                    ExecutaSQL(s);
            } catch (const Error &) {
            }
        }
        throw;
    }
    // The lock ends with the connection too: a failure here loses nothing.
    try {
        for (const QString &s : m_dialect->unlockSession(chave))
            ExecutaSQL(s);
    } catch (const Error &) {
    }
}

bool TDMTULMA::temColuna(const QString &tabela, const QString &coluna)
{
    const QString t = tabela.toUpper();
    auto it = m_colunas.find(t);
    if (it == m_colunas.end()) {
        QSet<QString> nomes;
        ResultadoSql q = ExecutaSQL_2(m_dialect->columnsQuery(), {tabela});
        while (q.next())
            nomes.insert(q.value(0).toString().toUpper());
        it = m_colunas.insert(t, nomes);
    }
    return it->contains(coluna.toUpper());
}

bool TDMTULMA::ComandaCancelada(int documento)
{
    ResultadoSql q = ExecutaSQL_2(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN CHK_CANCELADO = 'T' THEN 1 ELSE 0 END) "
                       "FROM CMD_ITEM WHERE DOCUMENTO = ?"),
        {documento});
    if (!q.next())
        return true;
    return q.value(0).toLongLong() == q.value(1).toLongLong(); // SUM of no rows is null, read as 0
}

} // namespace quelvo
