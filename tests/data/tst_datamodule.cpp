#include "BancoTeste.h"
#include "Error.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

class TestDataModule : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        QCOMPARE(TDMTULMA::instance(), m_dm);
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void commandErrorCarriesServerMessage()
    {
        try {
            m_dm->ExecutaSQL(QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Erro ao executar comando\r")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("tabela_que_nao_existe"), Qt::CaseInsensitive),
                     qPrintable(e.message()));
        }
        // And the connection goes on.
        QVERIFY(m_dm->ExecutaSQL_2(QStringLiteral("SELECT COD_LOJA FROM LOJA")).next());
    }

    // Rows come back whole, the statement already finished: a caller may
    // run the next statement while it still walks the rows.
    void resultsAreReadToTheEnd()
    {
        ResultadoSql lojas = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COD_LOJA FROM LOJA"));
        QVERIFY(lojas.next());
        ResultadoSql outra = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM LOJA"));
        QVERIFY(outra.next());
        QCOMPARE(lojas.value(0).toInt(), 1);
        QCOMPARE(lojas.record().value(QStringLiteral("cod_loja")).toInt(), 1);
        QVERIFY(!lojas.next());
    }

    // A statement started while a result of the connection is still open
    // (anything that bypasses the module) is refused before it reaches the
    // engine; the test runs make it fatal.
    void statementWithAResultStillOpen()
    {
        const QByteArray fatal = qgetenv("QUELVO_RESULTADO_ABERTO_FATAL");
        qunsetenv("QUELVO_RESULTADO_ABERTO_FATAL");
        const auto volta = qScopeGuard([&] { qputenv("QUELVO_RESULTADO_ABERTO_FATAL", fatal); });
        for (int i = 0; i < 3; ++i)
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_LOJA, COD_CARTELA) VALUES (1, ?)"), {900 + i});
        {
            QSqlQuery aberta(m_dm->database());
            aberta.setForwardOnly(true);
            QVERIFY(aberta.exec(QStringLiteral("SELECT COD_CARTELA FROM CART_BLOQUEIO")));
            QVERIFY(aberta.next());
            QVERIFY(m_dm->dialect().resultadoAberto(m_dm->database()));
            QVERIFY_THROWS_EXCEPTION(Error, m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CART_BLOQUEIO")));
        }
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CART_BLOQUEIO WHERE COD_CARTELA >= 900"));
    }

    // A write that waits for the transaction's next statement, and reads
    // that travel with the commit: the write fails the transaction with
    // it; reads that fail once the commit went through take nothing back.
    void writesAndReadsAroundTheCommit_data()
    {
        QTest::addColumn<QString>("adiado");
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<bool>("confirmada");
        QTest::newRow("all go through") << QStringLiteral("UPDATE LOJA SET NOME_REDUZIDO = 'DEPOIS' WHERE COD_LOJA = ?")
                                        << QStringLiteral("SELECT NOME_REDUZIDO FROM LOJA WHERE COD_LOJA = ?") << true;
        QTest::newRow("the write fails")
            << QStringLiteral("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1 WHERE Y = ?")
            << QStringLiteral("SELECT NOME_REDUZIDO FROM LOJA WHERE COD_LOJA = ?") << false;
        QTest::newRow("the read fails after the commit")
            << QStringLiteral("UPDATE LOJA SET NOME_REDUZIDO = 'DEPOIS' WHERE COD_LOJA = ?")
            << QStringLiteral("SELECT X FROM TABELA_QUE_NAO_EXISTE WHERE Y = ?") << true;
    }
    void writesAndReadsAroundTheCommit()
    {
        QFETCH(QString, adiado);
        QFETCH(QString, leitura);
        QFETCH(bool, confirmada);
        const auto nome = [this] {
            ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT NOME_REDUZIDO FROM LOJA WHERE COD_LOJA = 1"));
            return q.next() ? q.value(0).toString() : QString();
        };
        m_dm->ExecutaSQL(QStringLiteral("UPDATE LOJA SET NOME_REDUZIDO = 'ANTES' WHERE COD_LOJA = 1"));
        std::optional<QString> lido;
        bool falhou = false;
        try {
            m_dm->Serializado(QStringLiteral("teste"), [&] {
                m_dm->ExecutaSQL(QStringLiteral("UPDATE LOJA SET NOME_REDUZIDO = 'MEIO' WHERE COD_LOJA = 1"));
                m_dm->ExecutaAdiado(adiado, {1});
                m_dm->LeAoConfirmar({{leitura, {1}}}, [&](QList<ResultadoSql> &r) {
                    lido = r.first().next() ? r.first().value(0).toString() : QString();
                });
            });
        } catch (const Error &) {
            falhou = true;
        }
        QCOMPARE(falhou, !confirmada);
        QCOMPARE(nome(), confirmada ? QStringLiteral("DEPOIS") : QStringLiteral("ANTES"));
        // Read with the commit where the engine takes statements together.
        const bool juntos = m_dm->dialect().juntaComandos() && confirmada && !leitura.contains(QLatin1String("NAO_EXISTE"));
        QCOMPARE(lido.has_value(), juntos);
        if (lido)
            QCOMPARE(*lido, QStringLiteral("DEPOIS"));
        // And the connection goes on.
        QCOMPARE(nome(), confirmada ? QStringLiteral("DEPOIS") : QStringLiteral("ANTES"));
    }

    // Kept plans: the server holds the statement, and a table another
    // station changes under it fails nothing that comes next, outside a
    // transaction or in one (which then runs whole, once).
    void planosGuardados()
    {
        m_dm->ExecutaSQL(QStringLiteral("CREATE TABLE PLANO_TESTE (ID INTEGER, NOME VARCHAR(10))"));
        const auto apaga = qScopeGuard([this] { m_dm->ExecutaSQL(QStringLiteral("DROP TABLE PLANO_TESTE")); });
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PLANO_TESTE (ID, NOME) VALUES (1, 'A')"));
        const auto colunas = [this] {
            ResultadoSql r = m_dm->ExecutaSQL_2(QStringLiteral("SELECT * FROM PLANO_TESTE WHERE ID = ?"), {1});
            return r.next() ? r.record().count() : -1;
        };
        const TDMTULMA::PlanosGuardados planos(*m_dm);
        for (int i = 0; i < 7; ++i) // past the executions the server plans one by one
            QCOMPARE(colunas(), 2);
        if (TestDatabase::isPostgres()) {
            ResultadoSql guardados = m_dm->ExecutaSQL_2(
                QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                {QStringLiteral("%PLANO_TESTE WHERE%")});
            QVERIFY(guardados.next());
            QCOMPARE(guardados.value(0).toInt(), 1);
        }
        TDMTULMA outra(m_dm->settings(), QStringLiteral("outra"));
        outra.Conecta();
        outra.ExecutaSQL(QStringLiteral("ALTER TABLE PLANO_TESTE ADD EXTRA INTEGER"));
        QCOMPARE(colunas(), 3);
        outra.ExecutaSQL(QStringLiteral("ALTER TABLE PLANO_TESTE ADD MAIS INTEGER"));
        int vezes = 0;
        int lidas = 0;
        m_dm->Serializado(QStringLiteral("plano"), [&] {
            ++vezes;
            lidas = colunas();
            m_dm->ExecutaSQL(QStringLiteral("UPDATE PLANO_TESTE SET EXTRA = COALESCE(EXTRA, 0) + 1 WHERE ID = ?"), {1});
        });
        QCOMPARE(lidas, 4);
        // The server refuses the kept plan once and the transaction runs
        // again whole; the embedded engine prepares the statement again
        // by itself.
        QCOMPARE(vezes, TestDatabase::isPostgres() ? 2 : 1);
        ResultadoSql extra = m_dm->ExecutaSQL_2(QStringLiteral("SELECT EXTRA FROM PLANO_TESTE WHERE ID = ?"), {1});
        QVERIFY(extra.next());
        QCOMPARE(extra.value(0).toInt(), 1);
        // A column renamed, as many columns as before and values of the same
        // types: the rows carry the new name.
        QCOMPARE(colunas(), 4);
        outra.ExecutaSQL(QStringLiteral("ALTER TABLE PLANO_TESTE RENAME COLUMN MAIS TO OUTRA"));
        ResultadoSql renomeada = m_dm->ExecutaSQL_2(QStringLiteral("SELECT * FROM PLANO_TESTE WHERE ID = ?"), {1});
        QVERIFY(renomeada.next());
        QCOMPARE(renomeada.record().fieldName(3).toUpper(), QStringLiteral("OUTRA"));
    }

    // Statements run with plans kept give the same rows, values and column
    // types as without: bound values of every kind the station binds, read
    // back as bound and as a typed table stores them.
    void planosGuardadosLeemOMesmo()
    {
        m_dm->ExecutaSQL(QStringLiteral("CREATE TABLE TIPOS_TESTE (I BIGINT, D DECIMAL(18,3), T VARCHAR(20), "
                                        "H %1, F FLOAT, C CHAR(1))")
                             .arg(TestDatabase::isPostgres() ? QStringLiteral("TIMESTAMP(3)") : QStringLiteral("DATETIME")));
        const auto apaga = qScopeGuard([this] { m_dm->ExecutaSQL(QStringLiteral("DROP TABLE TIPOS_TESTE")); });
        const QDateTime hora(QDate(2026, 12, 13), QTime(9, 5, 7, 250));
        const QList<QVariantList> linhas{
            {7, QStringLiteral("2.500"), QStringLiteral("Pão de queijo"), hora, 0.5, QStringLiteral("T")},
            {qint64(1) << 40, QStringLiteral("0"), QString(), QDateTime(QDate(1900, 1, 1), QTime(23, 59)),
             QVariant(QMetaType::fromType<double>()), QVariant()},
            {-3, QStringLiteral("-1234.567"), QStringLiteral(""), QVariant(QMetaType::fromType<QDateTime>()), 2.0,
             QStringLiteral("F")},
        };
        const QString insere = QStringLiteral("INSERT INTO TIPOS_TESTE (I, D, T, H, F, C) VALUES (?, ?, ?, ?, ?, ?)");
        const QString le = QStringLiteral("SELECT I, D, T, H, F, C, I + 1 AS MAIS, ? AS LIGADO FROM TIPOS_TESTE "
                                          "WHERE I = ?");
        const auto leTudo = [&](const QVariant &ligado) {
            QList<QVariantList> out;
            QSqlRecord colunas;
            for (const QVariantList &l : linhas) {
                ResultadoSql r = m_dm->ExecutaSQL_2(le, {ligado, l.first()});
                colunas = r.record();
                while (r.next()) {
                    QVariantList v;
                    for (int i = 0; i < r.record().count(); ++i)
                        v << r.value(i);
                    out << v;
                }
            }
            return std::pair{out, colunas};
        };
        const QVariantList ligados{42, QStringLiteral("ação"), hora, QDate(2026, 1, 2), QTime(8, 30), true,
                                   QByteArray("\x00\x01", 2), QVariant(), 1.25};
        for (int sentido = 0; sentido < 2; ++sentido) {
            // One way writes, the other reads, and then the other way round.
            m_dm->ExecutaSQL(QStringLiteral("DELETE FROM TIPOS_TESTE"));
            {
                std::optional<TDMTULMA::PlanosGuardados> planos;
                if (sentido == 0)
                    planos.emplace(*m_dm);
                for (const QVariantList &l : linhas)
                    m_dm->ExecutaSQL(insere, l);
            }
            for (const QVariant &ligado : ligados) {
                const auto semPlanos = leTudo(ligado);
                const TDMTULMA::PlanosGuardados planos(*m_dm);
                const auto comPlanos = leTudo(ligado);
                QCOMPARE(comPlanos.first.size(), linhas.size());
                for (qsizetype i = 0; i < linhas.size(); ++i)
                    for (qsizetype j = 0; j < semPlanos.first.at(i).size(); ++j) {
                        const QVariant a = semPlanos.first.at(i).at(j);
                        const QVariant b = comPlanos.first.at(i).at(j);
                        QVERIFY2(a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b,
                                 qPrintable(QStringLiteral("row %1 column %2: %3 / %4")
                                                .arg(i)
                                                .arg(j)
                                                .arg(QDebug::toString(a), QDebug::toString(b))));
                    }
                QCOMPARE(comPlanos.second.count(), semPlanos.second.count());
                for (int j = 0; j < semPlanos.second.count(); ++j) {
                    QCOMPARE(comPlanos.second.fieldName(j), semPlanos.second.fieldName(j));
                    QCOMPARE(comPlanos.second.field(j).metaType(), semPlanos.second.field(j).metaType());
                }
            }
        }
    }

    void unreachableDatabase()
    {
        ConnectionSettings bad = m_banco->db().settings();
        if (TestDatabase::isPostgres())
            bad.port = 1; // nothing listens there
        else
            bad.database = m_banco->station().file(QStringLiteral("pasta-que-nao-existe/Quelvo.db"));
        TDMTULMA dm(bad, QStringLiteral("unreachable"));
        try {
            dm.DataModuleCreate();
            QFAIL("connected to nothing");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Problemas ao estabelecer conexão com o bando de dados ")) &&
                         e.message().size() > 60,
                     qPrintable(e.message()));
        }
    }

    void comandaCancelada_data()
    {
        QTest::addColumn<QStringList>("items"); // CHK_CANCELADO of each item, "null" for NULL
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("no items") << QStringList{} << true;
        QTest::newRow("one of two cancelled") << QStringList{QStringLiteral("T"), QStringLiteral("F")} << false;
        QTest::newRow("all cancelled") << QStringList{QStringLiteral("T"), QStringLiteral("T")} << true;
        QTest::newRow("null counts as live") << QStringList{QStringLiteral("T"), QStringLiteral("null")} << false;
        QTest::newRow("one live") << QStringList{QStringLiteral("F")} << false;
    }
    void comandaCancelada()
    {
        QFETCH(QStringList, items);
        QFETCH(bool, cancelled);
        static int documento = 5000;
        ++documento;
        int n = 0;
        for (const QString &flag : std::as_const(items)) {
            const QVariant value = flag == QLatin1String("null") ? QVariant(QMetaType::fromType<QString>()) : QVariant(flag);
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_ITEM, CHK_CANCELADO) VALUES (?, ?, ?)"),
                             {documento, ++n, value});
        }
        QCOMPARE(m_dm->ComandaCancelada(documento), cancelled);
    }

    // Texts people type reach the database as bound values, never as SQL.
    void quotesAndSqlInTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QStringLiteral("D'AVILA");
        QTest::newRow("statement") << QStringLiteral("X'); DROP TABLE LOJA; --");
        QTest::newRow("accents and percent") << QStringLiteral("PÃO DE AÇÚCAR 100% \"ESPECIAL\"");
    }
    void quotesAndSqlInTextsRoundTrip()
    {
        QFETCH(QString, text);
        static int code = 100;
        ++code;
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME) VALUES (?, 1, ?)"), {code, text});
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT NOME FROM CLIENTE WHERE NOME = ? AND COD_LOJA = ?"),
                                         {text, 1});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), text);
        QVERIFY(m_dm->ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM LOJA")).next());
    }

    // Only the "?" outside quotes and comments are bound values, counted in
    // order, whatever characters stand around them.
    void placeholdersAmongQuotesAndComments_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QVariantList>("esperado");
        QTest::newRow("in a literal") << QStringLiteral("SELECT '?', ?") << QVariantList{7} << QVariantList{QStringLiteral("?"), 7};
        QTest::newRow("in a quoted name")
            << QStringLiteral("SELECT X.\"A?\", ? FROM (SELECT 1 AS \"A?\") X") << QVariantList{8} << QVariantList{1, 8};
        QTest::newRow("after a comment")
            << QStringLiteral("SELECT ? -- is it? \n, ?") << QVariantList{1, 2} << QVariantList{1, 2};
        QTest::newRow("accents around")
            << QStringLiteral("SELECT 'pão?' || ?, ? || 'ção'") << QVariantList{QStringLiteral("é"), QStringLiteral("ã")}
            << QVariantList{QStringLiteral("pão?é"), QStringLiteral("ãção")};
    }
    void placeholdersAmongQuotesAndComments()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, binds);
        QFETCH(QVariantList, esperado);
        ResultadoSql q = m_dm->ExecutaSQL_2(sql, binds);
        QVERIFY(q.next());
        for (int i = 0; i < esperado.size(); ++i)
            QCOMPARE(q.value(i).toString(), esperado.at(i).toString());
    }

    // The fixed CNPJ setting and the password come from Conexao.ini, a file a
    // technician edits: a quote there must not break the upgrade either.
    void quoteInConnectionSettings()
    {
        TempStation station;
        ConnectionSettings s = m_banco->db().settings();
        s.password = TestDatabase::isPostgres() ? s.password : QStringLiteral("se'nha");
        s.cnpjComandaComZeros = QStringLiteral("12'345");
        QVERIFY(s.save(station.path()));
        const ConnectionSettings back = ConnectionSettings::load(station.path());
        QCOMPARE(back.password, s.password);
        QCOMPARE(back.cnpjComandaComZeros, s.cnpjComandaComZeros);
        QCOMPARE(back.engine, s.engine);
        QCOMPARE(QFile::permissions(station.file(QStringLiteral("Conexao.ini"))) & 0x0077, QFileDevice::Permissions{});
        TDMTULMA dm(back, QStringLiteral("quoted"));
        QCOMPARE(dm.DataModuleCreate().stepsRun, SchemaUpgrade::StepCount);
    }

    // Stored as the station's wall clock, read back unchanged, whatever the
    // server's own zone.
    void timestampsKeepWallClock()
    {
        const QDateTime when(QDate(2026, 3, 1), QTime(23, 30, 15));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA) "
                                        "VALUES (?, 'C', 1, ?, ?)"),
                         {77777, when, when});
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT DATA FROM CMD_NOTA WHERE NUM_COMANDA = ?"), {77777});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDateTime(), when);
    }
};

class TestConnectionSettings : public QObject
{
    Q_OBJECT

private slots:
    void conexaoIni_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("described"); // or the error text
        QTest::newRow("no file: embedded") << QByteArray() << QStringLiteral("SQLite Quelvo.db");
        QTest::newRow("postgres") << QByteArray("[Conexao]\r\nMotor=postgresql\r\nServidor=10.0.0.5\r\nBanco=loja\r\n"
                                                "Usuario=caixa\r\nSenha=x\r\n")
                                  << QStringLiteral("PostgreSQL caixa@10.0.0.5:5432/loja");
        QTest::newRow("sql server") << QByteArray("[conexao]\nmotor=SQLServer\nservidor=srv\nporta=1500\nbanco=shop\n"
                                                  "usuario=sa\n")
                                    << QStringLiteral("SQLServer sa@srv:1500/shop");
        QTest::newRow("unknown engine") << QByteArray("[Conexao]\nMotor=Oracle\n")
                                        << QStringLiteral("Valor inválido em Conexao.ini, [Conexao] Motor: 'Oracle'");
        QTest::newRow("bad port") << QByteArray("[Conexao]\nMotor=PostgreSQL\nServidor=a\nBanco=b\nPorta=54x\n")
                                  << QStringLiteral("Valor inválido em Conexao.ini, [Conexao] Porta: '54x'");
        QTest::newRow("server missing") << QByteArray("[Conexao]\nMotor=PostgreSQL\nBanco=b\n")
                                        << QStringLiteral("Valor inválido em Conexao.ini, [Conexao] Servidor: ''");
    }
    void conexaoIni()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, described);
        TempStation station;
        if (!ini.isEmpty())
            station.write(QStringLiteral("Conexao.ini"), ini);
        QString got;
        try {
            got = ConnectionSettings::load(station.path()).describe();
            got.replace(QDir::toNativeSeparators(station.path() + QLatin1Char('/')), QString());
        } catch (const Error &e) {
            got = e.message();
        }
        QCOMPARE(got, described);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestConnectionSettings t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestDataModule t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "tst_datamodule.moc"
