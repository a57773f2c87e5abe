/*
 * Stands in for a SQL Server database. operator() records each statement with its bound values and
 * the pending section title. It answers the dialect's catalogue queries from a list of described
 * tables, and segueDdl updates that list from the DDL it sees. Other statements are answered from
 * registered answers, from made-up rows built by linhaInventada, or with no rows. The table list
 * is filled by tabela and tabelasDeclaradas before statements arrive; answers are registered with
 * umaLinha and responde and tried in registration order. juntaUltimos folds recorded statements
 * into one batch, and script with literal turns the record into a T-SQL file.
 */
#include "BancoDescrito.h"

#include "Schema.h"

#include <QDateTime>
#include <QRegularExpression>

namespace quelvo::test {

namespace {

// Shared by the DDL and prefix patterns, so keywords match in whatever case the statement writes
// them.
const auto CI = QRegularExpression::CaseInsensitiveOption;

// Every name lookup in this file goes through this, so "cmd_nota" and "CMD_NOTA" name the same
// table, column, index or constraint.
bool mesmoNome(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The parts of a list separated by commas outside parentheses.
QStringList partes(const QString &lista)
{
    QStringList out;
    // Parenthesis depth: a comma separates only at depth 0 and outside quotes, so "A, COUNT(B, C)
    // AS N" splits into "A" and "COUNT(B, C) AS N".
    int nivel = 0;
    // Flipped by every single quote, so a doubled quote inside a literal flips twice and the text
    // stays inside the literal.
    bool aspas = false;
    QString atual;
    for (QChar c : lista) {
        if (c == QLatin1Char('\''))
            aspas = !aspas;
        if (!aspas && c == QLatin1Char('('))
            ++nivel;
        if (!aspas && c == QLatin1Char(')'))
            --nivel;
        if (!aspas && nivel == 0 && c == QLatin1Char(',')) {
            // The separating comma itself is dropped, and each part is trimmed.
            out << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    // A blank tail is not kept, so an empty list gives no parts and "A," gives just "A".
    if (!atual.trimmed().isEmpty())
        out << atual.trimmed();
    return out;
}

// Where " FROM " stands outside parentheses, or -1.
qsizetype fromExterno(const QString &s)
{
    // The match is case-insensitive and needs a space on both sides: "A from T" gives 1, while a
    // FROM inside a subquery's parentheses is passed over.
    int nivel = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('('))
            ++nivel;
        else if (c == QLatin1Char(')'))
            --nivel;
        else if (nivel == 0 && s.mid(i, 6).compare(QLatin1String(" FROM "), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Tries the preferred table first, then every declared table in order, so a name shared by several
// tables takes its type from the statement's own table when that table declares it; null when no
// table declares it.
const Column *colunaDeclarada(const QString &nome, const QString &tabelaPreferida)
{
    for (const Table &t : schema::tables())
        if (mesmoNome(t.name, tabelaPreferida))
            if (const Column *c = t.column(nome))
                return c;
    for (const Table &t : schema::tables())
        if (const Column *c = t.column(nome))
            return c;
    return nullptr;
}

// A plausible value of a column: numbers 1, flags "F", the sales unit "UN",
// dates on a fixed day.
QVariant valorInventado(const QString &nome, const QString &tabela)
{
    // Upper-cased once so the prefix and name tests below ignore case.
    const QString n = nome.toUpper();
    const Column *c = colunaDeclarada(nome, tabela);
    // An undeclared name, such as the alias N of COUNT(*), is treated as an integer and gets 1.
    const ColumnType tipo = c ? c->type : ColumnType::Int;
    switch (tipo) {
    case ColumnType::Int:
    case ColumnType::SmallInt:
    case ColumnType::Identity: return 1;
    case ColumnType::Decimal:
    case ColumnType::Float: return QStringLiteral("1.000");
    // A fixed day at noon, so the made-up rows are the same on every run.
    case ColumnType::DateTime: return QDateTime(QDate(2026, 5, 10), QTime(12, 0));
    case ColumnType::Date: return QDate(2026, 5, 10);
    case ColumnType::Time: return QTime(12, 0);
    case ColumnType::Blob: return QByteArray();
    case ColumnType::VarChar:
    case ColumnType::Char:
        // The prefix tests come before the exact names; any other text column gets "X".
        if (n.startsWith(QLatin1String("CHK_")) || n.startsWith(QLatin1String("STS_")))
            return QStringLiteral("F");
        if (n == QLatin1String("FLG_UNIDADE_VENDA"))
            return QStringLiteral("UN");
        if (n == QLatin1String("FLG_TIPO_DOC"))
            return QStringLiteral("C");
        if (n == QLatin1String("SENHA"))
            return QStringLiteral("1234");
        return QStringLiteral("X");
    }
    // Reached only for a type the switch does not list.
    return 1;
}

} // namespace

// Always the ODBC driver's dialect, whose catalogue query texts operator() compares statements
// against.
BancoDescrito::BancoDescrito() : m_dialeto(Dialect::forDriver(QStringLiteral("QODBC"))) {}

// Returns the first table whose name matches without case; the pointer refers into m_tabelas and
// is invalidated when that list grows or shrinks.
BancoDescrito::Tabela *BancoDescrito::acha(const QString &nome)
{
    for (Tabela &t : m_tabelas)
        if (mesmoNome(t.nome, nome))
            return &t;
    return nullptr;
}

bool BancoDescrito::temTabela(const QString &nome) const
{
    for (const Tabela &t : m_tabelas)
        if (mesmoNome(t.nome, nome))
            return true;
    return false;
}

QStringList BancoDescrito::colunas(const QString &tabela) const
{
    for (const Tabela &t : m_tabelas)
        if (mesmoNome(t.nome, tabela))
            return t.colunas;
    return {};
}

void BancoDescrito::tabela(const QString &nome, const QStringList &colunas, const QStringList &indices,
                           const QStringList &chavesEstrangeiras)
{
    // Describing a known name again replaces its columns, indexes and keys wholesale in the same
    // position, so a name never appears twice.
    if (Tabela *t = acha(nome))
        *t = Tabela{nome, colunas, indices, chavesEstrangeiras};
    else
        m_tabelas << Tabela{nome, colunas, indices, chavesEstrangeiras};
}

// Each declared table gets an index named "PK_" plus its name when it has a primary key, plus its
// unique and foreign key names; for example, a table T with a primary key gets PK_T. Tables
// already described under these names are replaced.
void BancoDescrito::tabelasDeclaradas()
{
    for (const Table &t : schema::tables()) {
        QStringList cols;
        for (const Column &c : t.columns)
            cols << c.name;
        QStringList indices;
        if (!t.primaryKey.isEmpty())
            indices << QStringLiteral("PK_") + t.name;
        for (const UniqueKey &uk : t.uniqueKeys)
            indices << uk.name;
        QStringList chaves;
        for (const ForeignKey &fk : t.foreignKeys)
            chaves << fk.name;
        tabela(t.name, cols, indices, chaves);
    }
}

void BancoDescrito::removeColuna(const QString &tabela, const QString &coluna)
{
    // A table that is not described is left alone, and so is a column it lacks.
    if (Tabela *t = acha(tabela))
        t->colunas.removeIf([&](const QString &c) { return mesmoNome(c, coluna); });
}

// The columns and rows stay empty because linhaInventada builds them from each statement it
// answers.
void BancoDescrito::umaLinha(const QString &trecho) { m_respostas << Resposta{trecho, true, {}, {}}; }

void BancoDescrito::responde(const QString &trecho, const QStringList &colunas, const QList<QVariantList> &linhas)
{
    m_respostas << Resposta{trecho, false, colunas, linhas};
}

// The patterns are tried in order, and the first that matches handles the statement. Only CREATE
// TABLE and CREATE VIEW are anchored at the start; the others may match anywhere in a batch. An
// ALTER on an undescribed table and a statement that matches nothing change nothing.
void BancoDescrito::segueDdl(const QString &sql)
{
    QRegularExpressionMatch m;
    static const QRegularExpression criaTabela(QStringLiteral("^\\s*CREATE TABLE (\\w+) \\((.*)\\)\\s*$"), CI);
    if ((m = criaTabela.match(sql)).hasMatch()) {
        Tabela t{m.captured(1), {}, {}, {}};
        // Each top-level part is a column named by its first word, unless it is a named PRIMARY
        // KEY or FOREIGN KEY constraint: "ID int NOT NULL, CONSTRAINT PK_T PRIMARY KEY (ID)" gives
        // column ID and index PK_T.
        for (const QString &p : partes(m.captured(2))) {
            static const QRegularExpression restricao(QStringLiteral("^CONSTRAINT (\\w+) (PRIMARY KEY|FOREIGN KEY)"), CI);
            const QRegularExpressionMatch r = restricao.match(p);
            if (!r.hasMatch())
                t.colunas << p.section(QLatin1Char(' '), 0, 0);
            else if (r.captured(2).startsWith(QLatin1String("PRIMARY"), Qt::CaseInsensitive))
                t.indices << r.captured(1);
            else
                t.chaves << r.captured(1);
        }
        // Goes through tabela, so creating a described table again replaces it.
        tabela(t.nome, t.colunas, t.indices, t.chaves);
        return;
    }
    static const QRegularExpression restricaoNova(
        QStringLiteral("ALTER TABLE (\\w+) (?:WITH NOCHECK )?ADD CONSTRAINT (\\w+) (UNIQUE|FOREIGN KEY)"), CI);
    // A UNIQUE constraint goes to the indexes and a FOREIGN KEY to the keys; WITH NOCHECK is
    // accepted before ADD.
    if ((m = restricaoNova.match(sql)).hasMatch()) {
        if (Tabela *t = acha(m.captured(1)))
            (m.captured(3).startsWith(QLatin1String("UNIQUE"), Qt::CaseInsensitive) ? t->indices : t->chaves)
                << m.captured(2);
        return;
    }
    // The lookahead keeps ADD CONSTRAINT from being read as a column named CONSTRAINT.
    static const QRegularExpression colunaNova(QStringLiteral("ALTER TABLE (\\w+) ADD (?!CONSTRAINT\\b)(\\w+)\\b"), CI);
    if ((m = colunaNova.match(sql)).hasMatch()) {
        if (Tabela *t = acha(m.captured(1))) {
            t->colunas << m.captured(2);
            // A column added with its own primary key constraint also adds that constraint's name
            // to the indexes.
            static const QRegularExpression chave(QStringLiteral("CONSTRAINT (\\w+) PRIMARY KEY"), CI);
            const QRegularExpressionMatch k = chave.match(sql);
            if (k.hasMatch())
                t->indices << k.captured(1);
        }
        return;
    }
    static const QRegularExpression semColuna(QStringLiteral("ALTER TABLE (\\w+) DROP COLUMN (\\w+)"), CI);
    if ((m = semColuna.match(sql)).hasMatch()) {
        removeColuna(m.captured(1), m.captured(2));
        return;
    }
    static const QRegularExpression semRestricao(QStringLiteral("ALTER TABLE (\\w+) DROP CONSTRAINT (\\w+)"), CI);
    // The dropped name may be a unique key or a foreign key, so it is removed from both lists.
    if ((m = semRestricao.match(sql)).hasMatch()) {
        if (Tabela *t = acha(m.captured(1))) {
            t->indices.removeIf([&](const QString &i) { return mesmoNome(i, m.captured(2)); });
            t->chaves.removeIf([&](const QString &i) { return mesmoNome(i, m.captured(2)); });
        }
        return;
    }
    static const QRegularExpression criaIndice(QStringLiteral("CREATE (?:UNIQUE )?INDEX (\\w+) ON (\\w+)"), CI);
    if ((m = criaIndice.match(sql)).hasMatch()) {
        if (Tabela *t = acha(m.captured(2)))
            t->indices << m.captured(1);
        return;
    }
    static const QRegularExpression semIndice(QStringLiteral("DROP INDEX (\\w+) ON (\\w+)"), CI);
    if ((m = semIndice.match(sql)).hasMatch()) {
        if (Tabela *t = acha(m.captured(2)))
            t->indices.removeIf([&](const QString &i) { return mesmoNome(i, m.captured(1)); });
        return;
    }
    static const QRegularExpression criaVisao(QStringLiteral("^\\s*CREATE VIEW dbo\\.(\\w+)"), CI);
    // A view is described as a table without columns: it is listed by the table-name query, and
    // its column query answers none. Only dbo-qualified names match.
    if ((m = criaVisao.match(sql)).hasMatch()) {
        tabela(m.captured(1), {});
        return;
    }
    static const QRegularExpression semVisao(QStringLiteral("DROP VIEW dbo\\.(\\w+)"), CI);
    // Removes every entry with that name, whether it was made as a view or a table.
    if ((m = semVisao.match(sql)).hasMatch())
        m_tabelas.removeIf([&](const Tabela &t) { return mesmoNome(t.nome, m.captured(1)); });
}

// For example, "SELECT TOP 1 I.AUTONUM, COUNT(*) AS N FROM CMD_ITEM I" gives table CMD_ITEM, names
// AUTONUM and N, and one row typed by CMD_ITEM's declarations, with N as 1.
ResultadoSql BancoDescrito::linhaInventada(const QString &sql) const
{
    // The outermost SELECT of the statement: the first one.
    const qsizetype i = sql.indexOf(QLatin1String("SELECT "), 0, Qt::CaseInsensitive);
    // A statement without SELECT gets no rows.
    if (i < 0)
        return {};
    // 7 skips "SELECT ".
    QString resto = sql.mid(i + 7).trimmed();
    // Removes DISTINCT and TOP n or TOP (n), in that order, so they are not taken as the first
    // column.
    static const QRegularExpression prefixo(QStringLiteral("^(DISTINCT\\s+)?(TOP\\s+\\(?\\d+\\)?\\s+)?"), CI);
    resto.remove(prefixo);
    const qsizetype from = fromExterno(resto);
    // Without an outer FROM, the whole rest is the column list and the table stays empty.
    const QString lista = from < 0 ? resto : resto.left(from);
    QString tabela;
    if (from >= 0) {
        // Takes the first word after FROM, skipping spaces and opening parentheses.
        static const QRegularExpression primeira(QStringLiteral("^[\\s(]*(\\w+)"));
        tabela = primeira.match(resto.mid(from + 6)).captured(1);
    }
    QStringList nomes;
    for (const QString &item : partes(lista)) {
        // A star expands to the described table's columns. When it has none (for example, a view),
        // the declared schema's columns for that name are used instead.
        if (item == QLatin1String("*") || item.endsWith(QLatin1String(".*"))) {
            nomes << colunas(tabela);
            if (nomes.isEmpty()) {
                for (const Table &t : schema::tables())
                    if (mesmoNome(t.name, tabela))
                        for (const Column &c : t.columns)
                            nomes << c.name;
            }
            continue;
        }
        // The last word of the item, which is its alias or bare column: "I.AUTONUM" gives AUTONUM
        // and "COUNT(*) AS N" gives N.
        static const QRegularExpression apelido(QStringLiteral("(\\w+)\\s*$"));
        nomes << apelido.match(item).captured(1);
    }
    QVariantList linha;
    for (const QString &n : std::as_const(nomes))
        linha << valorInventado(n, tabela);
    // Always exactly one row.
    return ResultadoSql(nomes, {linha});
}

ResultadoSql BancoDescrito::operator()(const QString &sql, const QVariantList &binds)
{
    // Every call is recorded before it is answered, catalogue queries included.
    m_comandos << Comando{sql, binds, m_secao};
    // A section title labels one statement only.
    m_secao.clear();
    const auto umaColuna = [](const QString &coluna, const QStringList &valores) {
        QList<QVariantList> linhas;
        for (const QString &v : valores)
            linhas << QVariantList{v};
        return ResultadoSql({coluna}, linhas);
    };
    // Catalogue queries are recognised by exact text equality with the dialect's; any other text
    // falls through to the answers below.
    if (sql == m_dialeto->tablesQuery()) {
        QStringList nomes;
        for (const Tabela &t : std::as_const(m_tabelas))
            nomes << t.nome;
        return umaColuna(QStringLiteral("TABLE_NAME"), nomes);
    }
    if (sql == m_dialeto->columnsQuery() || sql == m_dialeto->indexesQuery() || sql == m_dialeto->foreignKeysQuery()) {
        // The table name is the first bound value; an unknown name answers an empty list.
        const QString nome = binds.value(0).toString();
        QStringList valores;
        for (const Tabela &t : std::as_const(m_tabelas))
            if (mesmoNome(t.nome, nome))
                valores = sql == m_dialeto->columnsQuery() ? t.colunas
                          : sql == m_dialeto->indexesQuery() ? t.indices
                                                             : t.chaves;
        return umaColuna(QStringLiteral("name"), valores);
    }
    // DDL is followed before the identity and answer checks, so a batch that creates something and
    // also reads still updates the tables.
    segueDdl(sql);
    // An insert answering its identity (one that reads its whole row back
    // goes to the answers below).
    if (sql.contains(QLatin1String("SELECT CAST(SCOPE_IDENTITY() AS int)")))
        return ResultadoSql({QStringLiteral("ID")}, {{++m_identidade}}, 1);
    // The first registered fragment the statement contains wins, so a fragment registered earlier
    // shadows a more specific one registered later.
    for (const Resposta &r : std::as_const(m_respostas))
        if (sql.contains(r.trecho, Qt::CaseInsensitive))
            return r.automatica ? linhaInventada(sql) : ResultadoSql(r.colunas, r.linhas);
    return {};
}

void BancoDescrito::juntaUltimos(qsizetype n)
{
    // Expects n from 1 to the number recorded. Three statements with binds (1), () and (2, 3)
    // become one joined by "; " with binds 1, 2, 3 and the first one's section.
    const QList<Comando> ultimos = m_comandos.mid(m_comandos.size() - n);
    m_comandos.resize(m_comandos.size() - n);
    Comando lote{QString(), {}, ultimos.first().secao};
    QStringList textos;
    for (const Comando &c : ultimos) {
        textos << c.sql;
        lote.binds += c.binds;
    }
    lote.sql = textos.join(QStringLiteral("; "));
    m_comandos << lote;
}

QString BancoDescrito::literal(const QVariant &v)
{
    // Both an invalid value and a null of any type print NULL.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // Numbers are printed unquoted, as QVariant writes them.
    case QMetaType::Double: return v.toString();
    case QMetaType::QDateTime: return QLatin1Char('\'') + v.toDateTime().toString(Qt::ISODateWithMs) + QLatin1Char('\'');
    case QMetaType::QDate: return QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    case QMetaType::QTime: return QLatin1Char('\'') + v.toTime().toString(Qt::ISODateWithMs) + QLatin1Char('\'');
    // Bytes print as a hex literal: 0x01 and 0xAB give 0x01ab.
    case QMetaType::QByteArray: return QStringLiteral("0x") + QString::fromLatin1(v.toByteArray().toHex());
    default: break;
    }
    // Strings and any other type become a Unicode literal with quotes doubled: D'AVILA gives
    // N'D''AVILA'.
    return QStringLiteral("N'") + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString BancoDescrito::script(const QString &titulo, const QList<Comando> &comandos)
{
    QString out = QStringLiteral("-- %1\n"
                                 "-- Every batch the station sent, in order, GO after each.\n"
                                 "-- Each ? is a value bound through ODBC; the values of a batch are in the\n"
                                 "-- \"binds\" comment above it.\n")
                      .arg(titulo);
    for (const Comando &c : comandos) {
        // The banner appears only where secao was called before that statement.
        if (!c.secao.isEmpty())
            out += QStringLiteral("\n-- ==== %1 ====\n").arg(c.secao);
        if (!c.binds.isEmpty()) {
            QStringList valores;
            for (const QVariant &v : c.binds)
                valores << literal(v);
            out += QStringLiteral("-- binds: ") + valores.join(QStringLiteral(", ")) + QLatin1Char('\n');
        }
        // Every command ends with GO, so each recorded statement or joined batch is its own batch
        // in the script.
        out += c.sql + QStringLiteral("\nGO\n");
    }
    return out;
}

} // namespace quelvo::test
