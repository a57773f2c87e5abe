#include "SchemaUpgrade.h"

#include "Error.h"
#include "Schema.h"
#include "SomenteDigitos.h"
#include "uDMTULMA.h"

#include <QSqlQuery>

namespace quelvo {

namespace {

// A header that is neither settled nor cancelled.
const QString OpenHeader = QStringLiteral(
    "(N.CHK_BAIXA IS NULL OR N.CHK_BAIXA = 'F') AND (N.CHK_CANCELADO IS NULL OR N.CHK_CANCELADO = 'F')");

// Tables that numbered steps create; the rest of the station's own tables
// are created before the steps run.
const QStringList TablesOfSteps = {
    QStringLiteral("CMD_CONSUMIDOR"),     QStringLiteral("PRODUTO_CATEGORIA"),
    QStringLiteral("CMD_OBS"),            QStringLiteral("CMD_IMPRESSAO"),
    QStringLiteral("CMD_LISTA_IMPRESSAO"), QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM"),
    QStringLiteral("CMD_CONFIG_MOBILE"),  QStringLiteral("IMP_CONTROLE"),
};

const QStringList ReaderDenied = {
    QStringLiteral("produto"),     QStringLiteral("departamento"), QStringLiteral("icms"),
    QStringLiteral("cmd_item"),    QStringLiteral("cmd_nota"),     QStringLiteral("GRV_FISCAL"),
    QStringLiteral("GRV_ITENS"),   QStringLiteral("cliente"),      QStringLiteral("funcionario"),
    QStringLiteral("SENHA"),       QStringLiteral("receita"),      QStringLiteral("vale"),
    QStringLiteral("loja"),        QStringLiteral("configuracao"), QStringLiteral("icms"),
    QStringLiteral("vnd_item"),    QStringLiteral("vnd_nota"),     QStringLiteral("comanda"),
};
// Fingerprint templates, consumers' names, documents and phones, and the
// customers' own prices: not every shop database has them.
const QStringList ReaderDeniedOptional = {
    QStringLiteral("Enroll"),
    QStringLiteral("CMD_CONSUMIDOR"),
    QStringLiteral("PRECO_DIFERENCIADO"),
};

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QLatin1String(n);
    return out;
}

bool containsName(const QStringList &list, const QString &name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

} // namespace

SchemaUpgrade::SchemaUpgrade(TDMTULMA &dm, int lastStep) : m_dm(dm), m_lastStep(lastStep) {}

const QStringList &SchemaUpgrade::readerDeniedTables() { return ReaderDenied; }
const QStringList &SchemaUpgrade::readerDeniedOptional() { return ReaderDeniedOptional; }

void SchemaUpgrade::exec(const QStringList &statements)
{
    for (const QString &s : statements)
        m_dm.ExecutaSQL(s);
}

void SchemaUpgrade::step(int number, const std::function<void()> &body)
{
    if (number > m_lastStep)
        return;
    // Another station may have changed the schema since the last step; under
    // the step's lock what is read now stays true until it commits.
    m_tables.reset();
    m_columns.clear();
    m_indexes.clear();
    m_dm.EmTransacao(m_dm.dialect().beginUpgradeStep(), body);
    if (number > 0)
        m_result.stepsRun = number;
}

namespace {
QStringList firstColumn(ResultadoSql q)
{
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}
} // namespace

bool SchemaUpgrade::tableExists(const QString &table)
{
    if (!m_tables)
        m_tables = firstColumn(m_dm.ExecutaSQL_2(m_dm.dialect().tablesQuery()));
    return containsName(*m_tables, table);
}

QStringList SchemaUpgrade::columnsOf(const QString &table)
{
    const QString key = table.toUpper();
    if (!m_columns.contains(key))
        m_columns.insert(key, firstColumn(m_dm.ExecutaSQL_2(m_dm.dialect().columnsQuery(), {table})));
    return m_columns.value(key);
}

QStringList SchemaUpgrade::indexesOf(const QString &table)
{
    const QString key = table.toUpper();
    if (!m_indexes.contains(key))
        m_indexes.insert(key, firstColumn(m_dm.ExecutaSQL_2(m_dm.dialect().indexesQuery(), {table})));
    return m_indexes.value(key);
}

QStringList SchemaUpgrade::foreignKeysOf(const QString &table)
{
    return firstColumn(m_dm.ExecutaSQL_2(m_dm.dialect().foreignKeysQuery(), {table}));
}

void SchemaUpgrade::forget(const QString &table)
{
    m_tables.reset();
    m_columns.remove(table.toUpper());
    m_indexes.remove(table.toUpper());
}

void SchemaUpgrade::createTableIfMissing(const QString &table)
{
    if (tableExists(table))
        return;
    const Table &declared = schema::table(table);
    exec(m_dm.dialect().createTable(declared));
    // Where the read-only login reads every table (SQL Server), a table it
    // must not read is denied before anything is written to it.
    if (containsName(ReaderDenied, table) || containsName(ReaderDeniedOptional, table))
        exec(m_dm.dialect().denyOnCreate(declared.name, QLatin1String(ReadOnlyLogin)));
    forget(table);
    m_result.createdTables << table;
}

void SchemaUpgrade::addColumnsIfMissing(const QString &table, const QStringList &columns)
{
    const Table &declared = schema::table(table);
    const QStringList existing = columnsOf(table);
    for (const QString &name : columns) {
        if (containsName(existing, name))
            continue;
        const Column *c = declared.column(name);
        Q_ASSERT(c);
        m_dm.ExecutaSQL(m_dm.dialect().addColumn(declared.name, *c));
        forget(table);
        m_result.addedColumns << declared.name + QLatin1Char('.') + c->name;
    }
}

void SchemaUpgrade::createBaseTables()
{
    // A database without the store table nor the comanda table is a new one:
    // it gets every table the station reads, with the store row it needs.
    // On a shop database the cashier's tables are theirs and left alone.
    m_result.newDatabase = !tableExists(QStringLiteral("LOJA")) && !tableExists(QStringLiteral("CMD_NOTA"));
    for (const Table &t : schema::tables()) {
        const bool ours = t.owner == Table::Owner::Station && !containsName(TablesOfSteps, t.name);
        if (ours || m_result.newDatabase)
            createTableIfMissing(t.name);
    }
    if (m_result.newDatabase) {
        m_dm.ExecutaSQL(QStringLiteral("INSERT INTO LOJA (COD_LOJA, RAZAO_SOCIAL, NOME_REDUZIDO) VALUES (?, ?, ?)"),
                        {1, QStringLiteral("LOJA 1"), QStringLiteral("LOJA 1")});
        m_dm.ExecutaSQL(QStringLiteral("INSERT INTO CONFIGURACAO (COD_LOJA, COD_BAL, LIMITE_QTDE, CHK_MARK_MARGE) "
                                       "VALUES (?, ?, ?, ?)"),
                        {1, 5, 10000, QStringLiteral("F")});
    }
}

void SchemaUpgrade::createIndexes()
{
    QStringList comNovos; // tables that got an index
    for (const Index &ix : schema::indexes()) {
        if (!tableExists(ix.table) || (!ix.where.isEmpty() && !m_dm.dialect().partialIndexes()))
            continue;
        const QStringList cols = columnsOf(ix.table);
        bool complete = true;
        for (const QString &c : ix.columns)
            complete = complete && containsName(cols, c);
        if (!complete || containsName(indexesOf(ix.table), ix.name))
            continue;
        // The cashier's tables are theirs: an index one of them refuses (a
        // column type that cannot be a key, a login without the right) is
        // reported, and the steps go on without it. Each index stands alone,
        // so a refused one undoes nothing else.
        try {
            m_dm.EmTransacao(m_dm.dialect().beginUpgradeStep(), [&] { m_dm.ExecutaSQL(m_dm.dialect().createIndex(ix)); });
            m_result.createdIndexes << ix.name;
            if (!comNovos.contains(ix.table))
                comNovos << ix.table;
        } catch (const Error &e) {
            if (m_dm.conexaoPerdida())
                throw;
            m_result.failedIndexes << ix.name + QStringLiteral(": ") + e.message();
        }
        forget(ix.table);
    }
    for (const QString &tabela : std::as_const(comNovos))
        for (const QString &sql : m_dm.dialect().afterNewIndexes(tabela)) {
            try {
                m_dm.ExecutaSQL(sql);
            } catch (const Error &e) {
                if (m_dm.conexaoPerdida())
                    throw;
                m_result.failedIndexes << sql + QStringLiteral(": ") + e.message();
            }
        }
}

void SchemaUpgrade::denyReader()
{
    const Dialect &d = m_dm.dialect();
    if (!d.hasLogins())
        return;
    QStringList done;
    for (const QString &t : ReaderDenied + ReaderDeniedOptional) {
        if (containsName(done, t) || !tableExists(t))
            continue;
        exec(d.denySelect(t, QLatin1String(ReadOnlyLogin)));
        done << t;
    }
}

void SchemaUpgrade::readerRights(const std::function<void()> &grants)
{
    // No moment in which the login reads a table it must not: where a denial
    // holds against later grants (SQL Server, whose steps are no
    // transactions) the denials come first; elsewhere the revokes follow the
    // grants inside the step's transaction.
    if (m_dm.dialect().denyHoldsAgainstGrant()) {
        denyReader();
        grants();
    } else {
        grants();
        denyReader();
    }
}

void SchemaUpgrade::upgradePrinterLinks()
{
    const Dialect &d = m_dm.dialect();
    const QString links = QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM");
    const Table &declared = schema::table(links);
    const QString oldKey = QStringLiteral("UK_CMD_LISTA_IMPRESSAO_ITEM");
    const UniqueKey &newKey = declared.uniqueKeys.constFirst();
    const ForeignKey &listKey = declared.foreignKeys.constFirst();

    if (containsName(indexesOf(links), oldKey)) {
        exec(d.dropUniqueKey(links, oldKey));
        forget(links);
    }
    if (!containsName(columnsOf(links), QStringLiteral("ID"))) {
        // SQL Server refuses to change a column that a key or an index uses:
        // whatever uses COD_LISTA goes first and comes back after.
        for (const QString &fk : foreignKeysOf(links))
            exec(d.dropForeignKey(links, fk));
        if (containsName(indexesOf(links), newKey.name))
            exec(d.dropUniqueKey(links, newKey.name));
        forget(links);
        // A link without a list never routed a ticket. It is kept, inactive,
        // in an inactive list of its own, where the registry shows it.
        ResultadoSql semLista =
            m_dm.ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM CMD_LISTA_IMPRESSAO_ITEM WHERE COD_LISTA IS NULL"));
        if (semLista.next() && semLista.value(0).toLongLong() > 0) {
            ResultadoSql lista = m_dm.ExecutaSQL_2(
                d.insertReturningIdentity(QStringLiteral("CMD_LISTA_IMPRESSAO"),
                                          {QStringLiteral("DESCRICAO"), QStringLiteral("CHK_ATIVO")},
                                          QStringLiteral("COD_LISTA")),
                {QStringLiteral("SEM LISTA"), QStringLiteral("F")});
            if (!lista.next())
                throw Error(QStringLiteral("Erro ao executar comando\rCMD_LISTA_IMPRESSAO sem COD_LISTA"));
            m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_LISTA_IMPRESSAO_ITEM SET COD_LISTA = ?, CHK_ATIVO = 'F' "
                                           "WHERE COD_LISTA IS NULL"),
                            {lista.value(0).toInt()});
        }
        exec(d.addIdentityKey(declared, QStringLiteral("ID"), QStringLiteral("COD_LISTA")));
        forget(links);
        m_result.addedColumns << links + QStringLiteral(".ID");
    }
    if (foreignKeysOf(links).isEmpty()) {
        exec(d.addForeignKey(links, listKey));
        forget(links);
    }
    if (!containsName(indexesOf(links), newKey.name)) {
        exec(d.createUniqueKey(links, newKey));
        forget(links);
    }
}

QString SchemaUpgrade::ticketGateSelect(bool digitsOnly) const
{
    const Dialect &d = m_dm.dialect();
    QString number = d.padLeftZeros(d.textOf(QStringLiteral("C.NUM_COMANDA")), 3);
    if (digitsOnly)
        number = d.digitsOnly(number, QStringLiteral("C.NUM_COMANDA"));
    return QStringLiteral("SELECT %1 AS NCOMANDA, "
                          "CASE WHEN EXISTS (SELECT 1 FROM CART_BLOQUEIO B WHERE B.COD_CARTELA = C.NUM_COMANDA) THEN 'B' "
                          "WHEN EXISTS (SELECT 1 FROM CMD_NOTA N WHERE N.NUM_COMANDA = C.NUM_COMANDA AND %2) THEN 'C' "
                          "ELSE 'L' END AS STATUSCOMANDA FROM COMANDA C")
        .arg(number, OpenHeader);
}

UpgradeResult SchemaUpgrade::run()
{
    m_dm.Exclusivo(QStringLiteral("atualizacao-banco"), [this] { steps(); });
    return m_result;
}

void SchemaUpgrade::steps()
{
    const Dialect &d = m_dm.dialect();
    const QString zelto = QLatin1String(ReadOnlyLogin);
    const QString nuvri = QLatin1String(GateLogin);

    step(0, [&] { createBaseTables(); });
    // One transaction per index (createIndexes).
    m_tables.reset();
    m_columns.clear();
    m_indexes.clear();
    createIndexes();
    // The product search's indexes. The engine's support for them is
    // optional: when it cannot be installed (no FTS5 or no trigram tokenizer
    // in this SQLite, pg_trgm missing or not ours to install) the statements
    // are undone to the savepoint and the search keeps its plain LIKE scans,
    // with the same results. Any other failure stops the upgrade.
    const auto indiceDeBusca = [&](const SearchIndex &ix, const QStringList &create, const QString &present,
                                   const QStringList &support) {
        step(0, [&] {
            if (create.isEmpty() || !tableExists(ix.table))
                return;
            const QStringList cols = columnsOf(ix.table);
            for (const QString &c : ix.key + ix.columns)
                if (!containsName(cols, c))
                    return;
            ResultadoSql presente = m_dm.ExecutaSQL_2(present);
            const bool complete = presente.next() && presente.value(0).toInt() == 1;
            presente.finish();
            if (complete)
                return;
            const QString mark = QStringLiteral("QUELVO_BUSCA");
            m_dm.ExecutaSQL(d.savepoint(mark));
            try {
                exec(support);
            } catch (const Error &) {
                m_dm.ExecutaSQL(d.rollbackToSavepoint(mark));
                m_dm.ExecutaSQL(d.releaseSavepoint(mark));
                return;
            }
            m_dm.ExecutaSQL(d.releaseSavepoint(mark));
            exec(create);
            forget(ix.table);
        });
    };
    const SearchIndex &busca = schema::productSearch();
    indiceDeBusca(busca, d.createSearchIndex(busca), d.searchIndexPresent(busca), d.searchIndexSupport());
    // The pieces of 1 and 2 characters, for texts too short for the first.
    const SearchIndex &curta = schema::productShortSearch();
    indiceDeBusca(curta, d.createShortSearchIndex(curta), d.shortSearchIndexPresent(curta), d.shortSearchSupport());

    // The store row opens the connection's first real read.
    m_dm.ExecutaSQL(QStringLiteral("SELECT * FROM LOJA WHERE COD_LOJA = ?"), {1});

    step(1, [&] {
        exec(d.createStatusFunction());
        // Made again, it lost its grant where the engine drops it first.
        exec(d.whenUserExists(zelto, d.grantFunction(QStringLiteral("UDF_STS_COMANDA"), zelto)));
    });
    step(2, [&] {
        if (!containsName(columnsOf(QStringLiteral("CMD_NOTA")), QStringLiteral("FLG_TIPO_KIT")))
            return;
        m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET FLG_TIPO_DOC = CASE WHEN FLG_TIPO_KIT = 'P' "
                                       "THEN 'K' ELSE 'T' END WHERE FLG_TIPO_DOC = 'K'"));
        m_dm.ExecutaSQL(d.dropColumn(QStringLiteral("CMD_NOTA"), QStringLiteral("FLG_TIPO_KIT")));
        forget(QStringLiteral("CMD_NOTA"));
    });
    step(3, [&] {
        exec(d.ensureLogin(zelto, QLatin1String(ReadOnlyPassword)));
        exec(d.ensureUser(zelto));
        readerRights([&] {
            exec(d.addToDataReader(zelto));
            exec(d.denyViewDefinition(zelto));
            exec(d.grantSelectOnDatabase(zelto));
            exec(d.grantFunction(QStringLiteral("UDF_STS_COMANDA"), zelto));
        });
    });
    step(4, [&] {
        addColumnsIfMissing(QStringLiteral("CMD_NOTA"), names({"DATA_CONCLUIDO_DELIVERY", "DELIVERYWEB"}));
        addColumnsIfMissing(QStringLiteral("CMD_ITEM"), names({"DELIVERYWEB"}));
        addColumnsIfMissing(QStringLiteral("CMD_TERMINAIS"), names({"COD_ATALHOS", "TOKEN"}));
        addColumnsIfMissing(QStringLiteral("CMD_NOTA"), names({"DATA_ENTREGA"}));
        addColumnsIfMissing(QStringLiteral("CMD_TERMINAIS"),
                            names({"CHK_IDENTIFICA_VEND_UMA_VEZ", "CHK_VEND_INI_IT", "CHK_SENHA_VEND"}));
    });
    step(5, [&] {
        exec(d.createView(QStringLiteral("VIEW_COMANDA_ABERTAS"),
                          QStringLiteral("SELECT N.NUM_COMANDA FROM CMD_NOTA N WHERE %1 "
                                         "UNION ALL SELECT B.COD_CARTELA FROM CART_BLOQUEIO B")
                              .arg(OpenHeader)));
        exec(d.whenUserExists(zelto, d.grantSelect(QStringLiteral("VIEW_COMANDA_ABERTAS"), zelto)));
    });
    step(6, [&] { createTableIfMissing(QStringLiteral("CMD_CONSUMIDOR")); });
    step(7, [&] {
        exec(d.createView(QStringLiteral("VIEW_SOLIDTICKETGATE"), ticketGateSelect(false)));
        exec(d.whenUserExists(zelto, d.grantSelect(QStringLiteral("VIEW_SOLIDTICKETGATE"), zelto)));
    });
    step(8, [&] {
        addColumnsIfMissing(QStringLiteral("CLIENTE"), names({"COMPLEMENTO"}));
        addColumnsIfMissing(QStringLiteral("CMD_NOTA"), names({"NUM_OCUPANTE", "COD_VINCULO"}));
    });
    step(9, [&] {
        for (const char *t : {"PRODUTO_CATEGORIA", "CMD_OBS", "CMD_IMPRESSAO", "CMD_LISTA_IMPRESSAO",
                              "CMD_LISTA_IMPRESSAO_ITEM", "CMD_CONFIG_MOBILE", "IMP_CONTROLE"})
            createTableIfMissing(QLatin1String(t));
    });
    step(10, [&] {
        addColumnsIfMissing(QStringLiteral("PRODUTO"), names({"COD_CATEGORIA"}));
        addColumnsIfMissing(QStringLiteral("CMD_OBS"), names({"ID_DEPARTAMENTO", "ID_SUB_DEPARTAMENTO", "CHK_ATIVO"}));
        addColumnsIfMissing(QStringLiteral("CMD_IMPRESSAO"), names({"COLUNAS", "ESP_RODAPE", "FONTE_NOME",
                                                                    "FONTE_TAMANHO", "FONTE_ESTILO", "CHK_ATIVO"}));
        addColumnsIfMissing(QStringLiteral("CMD_LISTA_IMPRESSAO"), names({"CHK_ATIVO"}));
        addColumnsIfMissing(QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM"), names({"CHK_ATIVO"}));
        upgradePrinterLinks();
        addColumnsIfMissing(QStringLiteral("CMD_CONFIG_MOBILE"), names({"CONFIG_JSON"}));
        addColumnsIfMissing(QStringLiteral("CMD_ITEM"), names({"ID_ITEM_CARDAPIO", "CHK_PRECO_COMANDA"}));
        addColumnsIfMissing(QStringLiteral("CMD_NOTA"), names({"COD_CONDICAO_PRECO"}));
    });
    step(11, [&] {
        exec(d.ensureLogin(zelto, QLatin1String(ReadOnlyPassword)));
        exec(d.recreateUser(zelto));
        readerRights([&] {
            exec(d.addToDataReader(zelto));
            exec(d.denyViewDefinition(zelto));
            exec(d.grantSelect(QStringLiteral("VIEW_COMANDA_ABERTAS"), zelto));
            exec(d.grantSelect(QStringLiteral("VIEW_SOLIDTICKETGATE"), zelto));
            // Re-creating the user took its right on the status function too.
            exec(d.grantFunction(QStringLiteral("UDF_STS_COMANDA"), zelto));
        });
    });
    step(12, [&] {
        for (const QString &t : ReaderDenied)
            exec(d.denySelect(t, zelto));
        for (const QString &t : ReaderDeniedOptional)
            if (tableExists(t))
                exec(d.denySelect(t, zelto));
    });
    step(13, [&] {
        exec(d.createView(QStringLiteral("TB_COMANDAS_OTTOM"),
                          QStringLiteral("SELECT D.NUM_COMANDA AS NCOMANDA, CASE WHEN EXISTS (SELECT 1 FROM CMD_NOTA N "
                                         "WHERE N.NUM_COMANDA = D.NUM_COMANDA AND %1) THEN 0 ELSE 1 END AS FLAG "
                                         "FROM (SELECT DISTINCT NUM_COMANDA FROM CMD_NOTA) D")
                              .arg(OpenHeader)));
        exec(d.whenUserExists(nuvri, d.grantSelect(QStringLiteral("TB_COMANDAS_OTTOM"), nuvri)));
    });
    step(14, [&] {
        exec(d.ensureLogin(nuvri, QLatin1String(GatePassword)));
        exec(d.recreateUser(nuvri));
        exec(d.denyViewDefinition(nuvri));
        exec(d.grantSelect(QStringLiteral("TB_COMANDAS_OTTOM"), nuvri));
    });
    step(15, [&] { exec(d.createDigitsFunction()); });
    step(16, [&] {
        ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT CNPJ FROM LOJA WHERE COD_LOJA = ?"), {1});
        const QString cnpj = q.next() ? q.value(0).toString() : QString();
        q.finish();
        const QString kept = SomenteDigitos(m_dm.settings().cnpjComandaComZeros);
        if (kept.isEmpty() || SomenteDigitos(cnpj) != kept)
            exec(d.replaceView(QStringLiteral("VIEW_SOLIDTICKETGATE"), ticketGateSelect(true)));
    });
}

} // namespace quelvo
