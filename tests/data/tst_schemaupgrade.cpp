#include "Error.h"
#include "Schema.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <thread>

using namespace quelvo;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

private:
    // Tables, views, columns and indexes as the engine reports them.
    static QStringList describe(TDMTULMA &dm)
    {
        QStringList out;
        ResultadoSql t = dm.ExecutaSQL_2(dm.dialect().tablesQuery());
        QStringList tables;
        while (t.next())
            tables << t.value(0).toString().toUpper();
        tables.sort();
        for (const QString &name : std::as_const(tables)) {
            ResultadoSql c = dm.ExecutaSQL_2(dm.dialect().columnsQuery(), {name});
            QStringList cols;
            while (c.next())
                cols << c.value(0).toString().toUpper();
            ResultadoSql i = dm.ExecutaSQL_2(dm.dialect().indexesQuery(), {name});
            QStringList idx;
            while (i.next())
                idx << i.value(0).toString().toUpper();
            idx.sort();
            out << name + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(") [") +
                       idx.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        return out;
    }

    static QStringList rows(TDMTULMA &dm, const QString &sql)
    {
        QStringList out;
        ResultadoSql q = dm.ExecutaSQL_2(sql);
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << q.value(i).toString().trimmed();
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

private slots:
    void newDatabaseGetsEverything()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        const UpgradeResult r = dm.DataModuleCreate();

        QVERIFY(r.newDatabase);
        QCOMPARE(r.stepsRun, SchemaUpgrade::StepCount);
        QCOMPARE(r.createdTables.size(), schema::tables().size());
        QCOMPARE(r.createdIndexes.size(), schema::indexes().size());
        QVERIFY(r.addedColumns.isEmpty());
        QCOMPARE(rows(dm, QStringLiteral("SELECT COD_LOJA FROM LOJA")), QStringList{QStringLiteral("1")});
        QCOMPARE(rows(dm, QStringLiteral("SELECT COD_LOJA FROM CONFIGURACAO")), QStringList{QStringLiteral("1")});
        for (const char *view : {"VIEW_COMANDA_ABERTAS", "VIEW_SOLIDTICKETGATE", "TB_COMANDAS_OTTOM"})
            QVERIFY(rows(dm, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(view))).isEmpty());
    }

    void secondStartChangesNothing()
    {
        TempStation station;
        TestDatabase db(station.path());
        QStringList before;
        {
            TDMTULMA dm(db.settings());
            dm.DataModuleCreate();
            before = describe(dm);
        }
        TDMTULMA dm(db.settings());
        const UpgradeResult r = dm.DataModuleCreate();
        QVERIFY(!r.newDatabase);
        QCOMPARE(r.stepsRun, SchemaUpgrade::StepCount);
        QVERIFY(r.createdTables.isEmpty());
        QVERIFY(r.createdIndexes.isEmpty());
        QVERIFY(r.addedColumns.isEmpty());
        QCOMPARE(describe(dm), before);
    }

    // Stations switched on together all run the upgrade on a new database.
    void stationsStartingTogether()
    {
        TempStation station;
        TestDatabase db(station.path());
        constexpr int Stations = 4;
        QStringList errors[Stations];
        std::vector<std::thread> threads;
        for (int i = 0; i < Stations; ++i) {
            threads.emplace_back([&, i] {
                try {
                    TDMTULMA dm(db.settings(), QStringLiteral("station-%1").arg(i));
                    if (dm.DataModuleCreate().stepsRun != SchemaUpgrade::StepCount)
                        errors[i] << QStringLiteral("upgrade stopped early");
                } catch (const Error &e) {
                    errors[i] << e.message();
                }
            });
        }
        for (auto &t : threads)
            t.join();
        for (const QStringList &e : errors)
            QVERIFY2(e.isEmpty(), qPrintable(e.join(QLatin1Char('\n'))));
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        QCOMPARE(rows(dm, QStringLiteral("SELECT COD_LOJA FROM LOJA")), QStringList{QStringLiteral("1")});
        QCOMPARE(rows(dm, QStringLiteral("SELECT COD_LOJA FROM CONFIGURACAO")), QStringList{QStringLiteral("1")});
    }

    void oldKitColumnIsConverted()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("ALTER TABLE CMD_NOTA ADD FLG_TIPO_KIT CHAR(1)"));
        const QString insert = QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, FLG_TIPO_KIT) VALUES (?, ?, ?)");
        dm.ExecutaSQL(insert, {1, QStringLiteral("K"), QStringLiteral("P")});
        dm.ExecutaSQL(insert, {2, QStringLiteral("K"), QStringLiteral("T")});
        dm.ExecutaSQL(insert, {3, QStringLiteral("K"), QVariant(QMetaType::fromType<QString>())});
        dm.ExecutaSQL(insert, {4, QStringLiteral("C"), QStringLiteral("P")});

        dm.AtualizaBanco();

        QCOMPARE(rows(dm, QStringLiteral("SELECT NUM_COMANDA, FLG_TIPO_DOC FROM CMD_NOTA ORDER BY NUM_COMANDA")),
                 (QStringList{QStringLiteral("1|K"), QStringLiteral("2|T"), QStringLiteral("3|T"), QStringLiteral("4|C")}));
        ResultadoSql c = dm.ExecutaSQL_2(dm.dialect().columnsQuery(), {QStringLiteral("CMD_NOTA")});
        while (c.next())
            QVERIFY(c.value(0).toString().compare(QLatin1String("FLG_TIPO_KIT"), Qt::CaseInsensitive) != 0);
    }

    // A shop database from before: columns and keys the station added later
    // are missing, and the printer links still have the old unique key.
    void oldShopDatabaseIsBroughtUp()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("DROP VIEW VIEW_COMANDA_ABERTAS"));
        dm.ExecutaSQL(QStringLiteral("DROP VIEW VIEW_SOLIDTICKETGATE"));
        dm.ExecutaSQL(QStringLiteral("DROP VIEW TB_COMANDAS_OTTOM"));
        dm.ExecutaSQL(QStringLiteral("ALTER TABLE CMD_NOTA DROP COLUMN DELIVERYWEB"));
        dm.ExecutaSQL(QStringLiteral("ALTER TABLE CMD_TERMINAIS DROP COLUMN CHK_SENHA_VEND"));
        dm.ExecutaSQL(QStringLiteral("DROP TABLE CMD_LISTA_IMPRESSAO_ITEM"));
        dm.ExecutaSQL(QStringLiteral("DROP TABLE CMD_CONSUMIDOR"));
        // The old links: no ID, the list may be empty, a foreign key of
        // another name and the old unique key, both on COD_LISTA.
        dm.ExecutaSQL(QStringLiteral("CREATE TABLE CMD_LISTA_IMPRESSAO_ITEM (COD_LISTA INT CONSTRAINT FK_ANTIGA "
                                     "REFERENCES CMD_LISTA_IMPRESSAO (COD_LISTA), COD_DEPART INT, "
                                     "COD_SUBDEPART INT, COD_IMP INT)"));
        dm.ExecutaSQL(QStringLiteral("CREATE UNIQUE INDEX UK_CMD_LISTA_IMPRESSAO_ITEM ON CMD_LISTA_IMPRESSAO_ITEM "
                                     "(COD_LISTA, COD_DEPART)"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO (DESCRICAO) VALUES ('COZINHA')"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO_ITEM VALUES (1, 10, NULL, 1)"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO_ITEM VALUES (1, 20, 3, 2)"));
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO_ITEM VALUES (NULL, 30, NULL, 1)"));

        const UpgradeResult r = dm.AtualizaBanco();

        QCOMPARE(r.stepsRun, SchemaUpgrade::StepCount);
        QVERIFY(r.addedColumns.contains(QStringLiteral("CMD_NOTA.DELIVERYWEB")));
        QVERIFY(r.addedColumns.contains(QStringLiteral("CMD_TERMINAIS.CHK_SENHA_VEND")));
        QVERIFY(r.addedColumns.contains(QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM.ID")));
        QCOMPARE(r.createdTables, QStringList{QStringLiteral("CMD_CONSUMIDOR")});
        // The link without a list kept, inactive, in an inactive list of its own.
        QCOMPARE(rows(dm, QStringLiteral("SELECT I.COD_DEPART, I.COD_IMP, I.CHK_ATIVO, L.DESCRICAO, L.CHK_ATIVO "
                                         "FROM CMD_LISTA_IMPRESSAO_ITEM I JOIN CMD_LISTA_IMPRESSAO L "
                                         "ON L.COD_LISTA = I.COD_LISTA WHERE I.ID IS NOT NULL ORDER BY I.COD_DEPART")),
                 (QStringList{QStringLiteral("10|1|T|COZINHA|T"), QStringLiteral("20|2|T|COZINHA|T"),
                              QStringLiteral("30|1|F|SEM LISTA|F")}));
        QStringList keys = rows(dm, dm.dialect().foreignKeysQuery().replace(QLatin1Char('?'), QStringLiteral("'CMD_LISTA_IMPRESSAO_ITEM'")));
        QVERIFY(!keys.isEmpty());
        if (TestDatabase::isPostgres())
            QCOMPARE(keys, QStringList{QStringLiteral("fk_cmd_lista_impressao_item")});
        // Old key gone: the same department twice in a list is fine now, the new key still holds.
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO_ITEM (COD_LISTA, COD_DEPART, COD_SUBDEPART, COD_IMP) "
                                     "VALUES (1, 10, NULL, 3)"));
        QVERIFY_THROWS_EXCEPTION(Error, dm.ExecutaSQL(QStringLiteral(
                                            "INSERT INTO CMD_LISTA_IMPRESSAO_ITEM (COD_LISTA, COD_DEPART, COD_SUBDEPART, "
                                            "COD_IMP) VALUES (1, 20, 3, 2)")));
        QCOMPARE(rows(dm, QStringLiteral("SELECT NUM_COMANDA FROM VIEW_COMANDA_ABERTAS")), QStringList{});
        QCOMPARE(rows(dm, QStringLiteral("SELECT COUNT(*) FROM CMD_TERMINAIS WHERE CHK_SENHA_VEND IS NULL")),
                 QStringList{QStringLiteral("0")});

        // The next start finds nothing left to do.
        const UpgradeResult again = dm.AtualizaBanco();
        QCOMPARE(again.stepsRun, SchemaUpgrade::StepCount);
        QVERIFY(again.addedColumns.isEmpty());
        QCOMPARE(rows(dm, QStringLiteral("SELECT COUNT(*) FROM CMD_LISTA_IMPRESSAO")), QStringList{QStringLiteral("2")});
    }

    // An index the shop's table refuses is reported, once, and the rest of
    // the upgrade runs: the other indexes and all 16 steps.
    void refusedIndexDoesNotStopTheUpgrade()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("DROP INDEX IX_PRODUTO_BARRAS"));
        dm.ExecutaSQL(QStringLiteral("DROP INDEX IX_PRODUTO_EMBALAGEM"));
        dm.ExecutaSQL(QStringLiteral("DROP VIEW TB_COMANDAS_OTTOM"));
        // Its name is taken by a table: the engine refuses the index.
        dm.ExecutaSQL(QStringLiteral("CREATE TABLE IX_PRODUTO_BARRAS (X INT)"));

        const UpgradeResult r = dm.AtualizaBanco();

        QCOMPARE(r.stepsRun, SchemaUpgrade::StepCount);
        QCOMPARE(r.failedIndexes.size(), 1);
        QVERIFY2(r.failedIndexes.first().startsWith(QStringLiteral("IX_PRODUTO_BARRAS: Erro ao executar comando\r")),
                 qPrintable(r.failedIndexes.first()));
        QCOMPARE(r.createdIndexes, QStringList{QStringLiteral("IX_PRODUTO_EMBALAGEM")});
        QVERIFY(rows(dm, QStringLiteral("SELECT * FROM TB_COMANDAS_OTTOM")).isEmpty());
    }

    // A shop's database with years of items gets the new index on the
    // store and date: a comanda's items are still read by their document,
    // not by every item of the store.
    void newIndexOnABigTableKeepsTheDocumentPlan()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("DROP INDEX IX_CMD_ITEM_LOJA_DATA"));
        dm.EmTransacao({QStringLiteral("BEGIN")}, [&] {
            for (int i = 0; i < 3000; ++i)
                dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, COD_LOJA, NUM_COMANDA, NUM_ITEM, COD_PROD, "
                                             "DATA, CHK_BAIXA) VALUES (?, 1, ?, ?, 1, ?, 'T')"),
                              {i / 5, i / 5, i % 5 + 1, QDateTime(QDate(2026, 1, 1).addDays(i / 50), QTime(0, 0))});
        });
        const UpgradeResult r = dm.AtualizaBanco();
        QCOMPARE(r.createdIndexes, QStringList{QStringLiteral("IX_CMD_ITEM_LOJA_DATA")});
        QVERIFY(r.failedIndexes.isEmpty());
        // The plan is the engine's own words; the embedded engine is the one
        // that chooses without statistics unless the upgrade makes them.
        if (TestDatabase::isPostgres())
            return;
        const QString plano = rows(dm, QStringLiteral(
                                           "EXPLAIN QUERY PLAN SELECT I.AUTONUM FROM CMD_ITEM I WHERE I.DOCUMENTO = 7 "
                                           "AND I.COD_LOJA = 1 AND I.CHK_BAIXA = 'F'"))
                                  .join(QLatin1Char('\n'));
        QVERIFY2(plano.contains(QLatin1String("IX_CMD_ITEM_DOCUMENTO")), qPrintable(plano));
    }

    // Years of closed notes and a few open ones: the open notes of a store
    // are found through the index of open notes, not by walking every note
    // (what the embedded engine's averages chose without it).
    void openNotesIndexOnABigTable()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("DROP INDEX IX_CMD_NOTA_EM_ABERTO"));
        dm.EmTransacao({QStringLiteral("BEGIN")}, [&] {
            for (int i = 0; i < 3000; ++i)
                dm.ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (DOCUMENTO, COD_LOJA, NUM_COMANDA, FLG_TIPO_DOC, "
                                             "CHK_BAIXA, DATA) VALUES (?, 1, ?, 'C', ?, ?)"),
                              {i + 1, i % 300, i < 2990 ? QStringLiteral("T") : QStringLiteral("F"),
                               QDateTime(QDate(2026, 1, 1).addDays(i / 50), QTime(0, 0))});
        });
        const UpgradeResult r = dm.AtualizaBanco();
        QCOMPARE(r.createdIndexes, QStringList{QStringLiteral("IX_CMD_NOTA_EM_ABERTO")});
        QVERIFY(r.failedIndexes.isEmpty());
        if (TestDatabase::isPostgres())
            return;
        const QString plano =
            rows(dm, QStringLiteral("EXPLAIN QUERY PLAN SELECT N.DOCUMENTO FROM CMD_NOTA N WHERE N.COD_LOJA = 1 "
                                    "AND N.FLG_TIPO_DOC = 'C' AND N.CHK_BAIXA = 'F' "
                                    "AND (N.NUM_COMANDA = 5 OR N.COD_VINCULO = 5) ORDER BY N.NUM_COMANDA"))
                .join(QLatin1Char('\n'));
        QVERIFY2(plano.contains(QLatin1String("IX_CMD_NOTA_EM_ABERTO")), qPrintable(plano));
    }

    // The hook tests use to stop a start after a chosen step.
    void lastStepEndsTheUpgrade()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.Conecta();
        QCOMPARE(SchemaUpgrade(dm, 5).run().stepsRun, 5);
        QVERIFY(rows(dm, QStringLiteral("SELECT * FROM VIEW_COMANDA_ABERTAS")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(Error, dm.ExecutaSQL(QStringLiteral("SELECT * FROM VIEW_SOLIDTICKETGATE")));
        QCOMPARE(SchemaUpgrade(dm).run().stepsRun, SchemaUpgrade::StepCount);
        QVERIFY(rows(dm, QStringLiteral("SELECT * FROM VIEW_SOLIDTICKETGATE")).isEmpty());
    }

    void missingTableStopsAtThatStep()
    {
        TempStation station;
        TestDatabase db(station.path());
        TDMTULMA dm(db.settings());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("DROP TABLE vale"));
        dm.ExecutaSQL(QStringLiteral("DROP VIEW TB_COMANDAS_OTTOM"));

        try {
            dm.AtualizaBanco();
            QFAIL("the upgrade went on without table vale");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Erro ao atualizar banco de dados Erro ao executar comando\r")),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("vale"), Qt::CaseInsensitive), qPrintable(e.message()));
        }
        // Step 13 did not run.
        QVERIFY_THROWS_EXCEPTION(Error, dm.ExecutaSQL(QStringLiteral("SELECT * FROM TB_COMANDAS_OTTOM")));
        // The connection stays usable for the rest of the program.
        QCOMPARE(rows(dm, QStringLiteral("SELECT COD_LOJA FROM LOJA")), QStringList{QStringLiteral("1")});
    }

    void viewsForOutsideReaders_data()
    {
        QTest::addColumn<QString>("cnpjSetting");
        QTest::addColumn<QStringList>("gate");
        // The store 1 CNPJ below is 12.345.678/0001-95.
        QTest::newRow("plain numbers") << QString()
                                       << QStringList{QStringLiteral("1|B"), QStringLiteral("5|C"),
                                                      QStringLiteral("7|L"), QStringLiteral("123|L"),
                                                      QStringLiteral("1000|L")};
        QTest::newRow("other store's CNPJ") << QStringLiteral("99.999.999/0001-99")
                                            << QStringList{QStringLiteral("1|B"), QStringLiteral("5|C"),
                                                           QStringLiteral("7|L"), QStringLiteral("123|L"),
                                                           QStringLiteral("1000|L")};
        QTest::newRow("zero-padded store") << QStringLiteral("12345678000195")
                                           << QStringList{QStringLiteral("001|B"), QStringLiteral("005|C"),
                                                          QStringLiteral("007|L"), QStringLiteral("123|L"),
                                                          QStringLiteral("1000|L")};
    }

    void viewsForOutsideReaders()
    {
        QFETCH(QString, cnpjSetting);
        QFETCH(QStringList, gate);
        TempStation station;
        TestDatabase db(station.path());
        ConnectionSettings settings = db.settings();
        settings.cnpjComandaComZeros = cnpjSetting;
        TDMTULMA dm(settings);
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("UPDATE LOJA SET CNPJ = ? WHERE COD_LOJA = 1"), {QStringLiteral("12.345.678/0001-95")});
        for (int n : {1, 5, 7, 123, 1000})
            dm.ExecutaSQL(QStringLiteral("INSERT INTO COMANDA (NUM_COMANDA, BLOQUEADA) VALUES (?, 'F')"), {n});
        dm.ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_CARTELA, COD_LOJA) VALUES (1, 1)"));
        const QString header = QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA, "
                                              "CHK_BAIXA, CHK_CANCELADO) VALUES (?, 'C', 1, ?, ?, ?, ?)");
        const QDateTime when(QDate(2026, 12, 12), QTime(19, 45, 10));
        const QVariant noText(QMetaType::fromType<QString>());
        dm.ExecutaSQL(header, {5, when, when, QStringLiteral("F"), noText});   // open
        dm.ExecutaSQL(header, {5, when, when, QStringLiteral("T"), noText});   // settled earlier
        dm.ExecutaSQL(header, {7, when, when, QStringLiteral("F"), QStringLiteral("T")}); // cancelled
        dm.ExecutaSQL(header, {123, when, when, QStringLiteral("T"), QStringLiteral("F")});
        dm.AtualizaBanco(); // the CNPJ rule reads the store row at start

        QCOMPARE(rows(dm, QStringLiteral("SELECT NCOMANDA, STATUSCOMANDA FROM VIEW_SOLIDTICKETGATE ORDER BY STATUSCOMANDA, NCOMANDA")).size(), 5);
        QStringList got = rows(dm, QStringLiteral("SELECT NCOMANDA, STATUSCOMANDA FROM VIEW_SOLIDTICKETGATE"));
        got.sort();
        gate.sort();
        QCOMPARE(got, gate);
        QStringList open = rows(dm, QStringLiteral("SELECT NUM_COMANDA FROM VIEW_COMANDA_ABERTAS"));
        open.sort();
        QCOMPARE(open, (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
        QCOMPARE(rows(dm, QStringLiteral("SELECT NCOMANDA, FLAG FROM TB_COMANDAS_OTTOM ORDER BY NCOMANDA")),
                 (QStringList{QStringLiteral("5|0"), QStringLiteral("7|1"), QStringLiteral("123|1")}));
        if (TestDatabase::isPostgres()) {
            QCOMPARE(rows(dm, QStringLiteral("SELECT * FROM UDF_STS_COMANDA('5')")),
                     QStringList{QStringLiteral("5|12/12/2026|19:45:10|C")});
            QVERIFY(rows(dm, QStringLiteral("SELECT * FROM UDF_STS_COMANDA('7')")).isEmpty());
            QVERIFY(rows(dm, QStringLiteral("SELECT * FROM UDF_STS_COMANDA('x')")).isEmpty());
        } else {
            // A plain sqlite3 reader, without any function of ours, reads the views.
            QProcess reader;
            reader.start(QStringLiteral("sqlite3"),
                         {db.settings().database, QStringLiteral("SELECT NCOMANDA || '|' || STATUSCOMANDA FROM VIEW_SOLIDTICKETGATE;")});
            QVERIFY2(reader.waitForFinished(10000), "sqlite3 did not finish");
            QCOMPARE(reader.exitCode(), 0);
            QStringList fromCli = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            fromCli.sort();
            QCOMPARE(fromCli, gate);
        }
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
