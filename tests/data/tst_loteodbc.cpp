// Reads sent together as one batch through ODBC, as the station sends them
// to SQL Server: the driver manager and Qt's ODBC driver are the real ones,
// and the server behind them is the test PostgreSQL server, reached through
// its own ODBC driver, which answers a batch of statements with one result
// each, as SQL Server does.

#include "Dialect.h"
#include "TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace quelvo;
using namespace quelvo::test;

namespace {

// A table of results as text: one line per result, its rows separated by
// " | ", the values of a row by ",".
QString resumo(const QList<ResultadoSql> &resultados)
{
    QStringList linhas;
    for (ResultadoSql r : resultados) {
        QStringList rows;
        while (r.next()) {
            QStringList valores;
            for (int i = 0; i < r.record().count(); ++i)
                valores << r.value(i).toString();
            rows << valores.join(QLatin1Char(','));
        }
        linhas << rows.join(QStringLiteral(" | "));
    }
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

class TestLoteOdbc : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;
    std::unique_ptr<TestDatabase> m_banco;
    std::unique_ptr<Dialect> m_dialeto = Dialect::forDriver(QStringLiteral("QODBC"));

    QSqlDatabase db() const { return QSqlDatabase::database(QStringLiteral("odbc")); }

    void executa(const QString &sql)
    {
        QSqlQuery q(db());
        QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestDatabase::isPostgres());
        m_banco = std::make_unique<TestDatabase>(m_pasta.path());
        const ConnectionSettings &s = m_banco->settings();
        QSqlDatabase odbc = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("odbc"));
        odbc.setDatabaseName(QStringLiteral("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD={%5};")
                                 .arg(s.host)
                                 .arg(s.port)
                                 .arg(s.database, s.user, s.password));
        QVERIFY2(odbc.open(), qPrintable(QStringLiteral("the PostgreSQL ODBC driver (package odbc-postgresql): ") +
                                         odbc.lastError().text()));
        executa(QStringLiteral("CREATE TABLE ITEM (NUM int, DESCRICAO varchar(20))"));
        executa(QStringLiteral("INSERT INTO ITEM VALUES (1, 'PAO'), (2, 'CAFE'), (3, 'SUCO')"));
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(QStringLiteral("odbc")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("odbc"));
        m_banco.reset();
    }

    // Each read's rows come back as its own result, in order, whatever the
    // others answered (many rows, none, bound values or not).
    void leiturasJuntas_data()
    {
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QList<QVariantList>>("binds");
        QTest::addColumn<QString>("esperado");
        const QStringList tres{QStringLiteral("SELECT NUM, DESCRICAO FROM ITEM WHERE NUM >= ? ORDER BY NUM"),
                               QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE DESCRICAO = ?"),
                               QStringLiteral("SELECT DESCRICAO FROM ITEM WHERE NUM = ?")};
        QTest::newRow("bound values") << tres << QList<QVariantList>{{2}, {QStringLiteral("PAO")}, {3}}
                                      << QStringLiteral("2,CAFE | 3,SUCO\n1\nSUCO");
        QTest::newRow("a read without rows between")
            << tres << QList<QVariantList>{{9}, {QStringLiteral("PAO")}, {1}} << QStringLiteral("\n1\nPAO");
        QTest::newRow("no bound value")
            << QStringList{QStringLiteral("SELECT NUM FROM ITEM ORDER BY NUM"), QStringLiteral("SELECT MAX(NUM) FROM ITEM")}
            << QList<QVariantList>{{}, {}} << QStringLiteral("1 | 2 | 3\n3");
    }
    void leiturasJuntas()
    {
        QFETCH(QStringList, textos);
        QFETCH(QList<QVariantList>, binds);
        QFETCH(QString, esperado);
        QList<Dialect::Comando> comandos;
        for (qsizetype i = 0; i < textos.size(); ++i)
            comandos << Dialect::Comando{textos.at(i), binds.at(i)};
        QCOMPARE(m_dialeto->lotes(comandos), QList<qsizetype>{comandos.size()});
        QList<ResultadoSql> r;
        QString mensagem;
        QCOMPARE(m_dialeto->executaJuntos(db(), comandos, &r, &mensagem), Dialect::Lote::Executado);
        QCOMPARE(resumo(r), esperado);
        QCOMPARE(r.first().record().fieldName(0).toUpper(), QStringLiteral("NUM"));
    }

    // A read the server refuses ends the batch: the server's words say why,
    // the results before it are there where the driver handed them over
    // before the failure (SQL Server's does; PostgreSQL's fails the whole
    // batch at once), and the connection takes the next statement: nothing
    // of the batch is left open on it.
    void leituraRecusada()
    {
        const QList<Dialect::Comando> comandos{
            {QStringLiteral("SELECT DESCRICAO FROM ITEM WHERE NUM = ?"), {2}},
            {QStringLiteral("SELECT NUM / (NUM - ?) FROM ITEM"), {1}},
            {QStringLiteral("SELECT COUNT(*) FROM ITEM"), {}}};
        QList<ResultadoSql> r;
        QString mensagem;
        QCOMPARE(m_dialeto->executaJuntos(db(), comandos, &r, &mensagem), Dialect::Lote::Falhou);
        QVERIFY2(r.isEmpty() || resumo(r) == QLatin1String("CAFE"), qPrintable(resumo(r)));
        QVERIFY2(mensagem.contains(QLatin1String("division by zero")), qPrintable(mensagem));
        QSqlQuery q(db());
        QVERIFY2(q.exec(QStringLiteral("SELECT COUNT(*) FROM ITEM")) && q.next(), qPrintable(q.lastError().text()));
        QCOMPARE(q.value(0).toInt(), 3);
    }

    // A result that is not rows (a row count; what the driver moves on to
    // after a statement that failed without ending the batch) fails the
    // batch: the results after it are never taken for the reads that follow.
    void resultadoSemLinhas()
    {
        const QList<Dialect::Comando> comandos{{QStringLiteral("SELECT DESCRICAO FROM ITEM WHERE NUM = ?"), {1}},
                                               {QStringLiteral("UPDATE ITEM SET NUM = NUM WHERE NUM = ?"), {9}},
                                               {QStringLiteral("SELECT COUNT(*) FROM ITEM"), {}}};
        QList<ResultadoSql> r;
        QString mensagem;
        QCOMPARE(m_dialeto->executaJuntos(db(), comandos, &r, &mensagem), Dialect::Lote::Falhou);
        QCOMPARE(resumo(r), QStringLiteral("PAO"));
        QVERIFY(!mensagem.isEmpty());
        QSqlQuery q(db());
        QVERIFY2(q.exec(QStringLiteral("SELECT 1")) && q.next(), qPrintable(q.lastError().text()));
    }
};

QTEST_GUILESS_MAIN(TestLoteOdbc)
#include "tst_loteodbc.moc"
