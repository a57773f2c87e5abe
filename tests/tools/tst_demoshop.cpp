#include "DemoShop.h"
#include "Error.h"
#include "StationSettings.h"
#include "TempStation.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QtTest>

using namespace quelvo;
using quelvo::test::TempStation;

class TestDemoShop : public QObject
{
    Q_OBJECT

    static qint64 count(TDMTULMA &dm, const char *sql)
    {
        ResultadoSql q = dm.ExecutaSQL_2(QLatin1String(sql));
        return q.next() ? q.value(0).toLongLong() : -1;
    }

private slots:
    void laysOutTheShopOnceAndKeepsIt()
    {
        TempStation station;
        const QDate today(2026, 12, 12);
        DemoShop demo(station.path(), today);
        demo.layOut();
        QVERIFY(demo.createdDatabase());
        {
            TDMTULMA dm(ConnectionSettings::embedded(station.path()), QStringLiteral("check"));
            dm.DataModuleCreate();
            QVERIFY(count(dm, "SELECT COUNT(*) FROM PRODUTO") >= 140);
            QCOMPARE(count(dm, "SELECT COUNT(DISTINCT CODIGO_BARRAS) FROM PRODUTO"), count(dm, "SELECT COUNT(*) FROM PRODUTO"));
            QVERIFY(count(dm, "SELECT COUNT(*) FROM PRODUTO WHERE FLG_UNIDADE_VENDA = 'KG'") > 0);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM DEPARTAMENTO"), 3);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM PRECO_DIFERENCIADO"), 1);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM CMD_NOTA WHERE CHK_BAIXA = 'F' AND FLG_TIPO_DOC = 'C'"), 2);
            // The month's history the reports show: closed and cancelled
            // comandas, a cancelled item, quotes, all within this month.
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM CMD_NOTA WHERE CHK_CANCELADO = 'T' AND NUM_COMANDA = 40"), 1);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM CMD_ITEM WHERE CHK_CANCELADO = 'T' AND NUM_COMANDA = 12"), 1);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM CMD_NOTA WHERE FLG_TIPO_DOC = 'D' AND NUM_COMANDA IN (100001, 100002)"),
                     2);
            ResultadoSql primeiro = dm.ExecutaSQL_2(
                QStringLiteral("SELECT MIN(DATA) FROM CMD_NOTA WHERE NUM_COMANDA IN (5, 12, 33, 40, 100001, 100002)"));
            QVERIFY(primeiro.next());
            QCOMPARE(primeiro.value(0).toDate(), QDate(2026, 12, 9));
            // Condominium entries charged to residents of apartments, one without a customer.
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM CMD_NOTA N JOIN CLIENTE C ON C.COD_CLI = N.COD_CLI AND "
                               "C.COD_LOJA = N.COD_LOJA JOIN cliente_tipo T ON T.cod_tipo_cli = C.cod_tipo_cli "
                               "WHERE N.FLG_TIPO_DOC = 'D' AND T.descricao LIKE 'APTO%'"), 5);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM CMD_NOTA WHERE FLG_TIPO_DOC = 'D' AND COD_CLI IS NULL"), 1);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM CMD_TERMINAIS WHERE COD_TERM = 256"), 1);
            // Sold table comandas, and the same sales at the cashier.
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM CMD_NOTA WHERE CUPOM IS NOT NULL AND NUM_OCUPANTE > 0"), 23);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM vnd_nota"), 23);
            QCOMPARE(count(dm, "SELECT COUNT(*) FROM vnd_item I WHERE NOT EXISTS (SELECT 1 FROM vnd_nota N "
                               "WHERE N.cod_vnd_nota = I.cod_vnd_nota)"), 0);
            ResultadoSql promo = dm.ExecutaSQL_2(QStringLiteral("SELECT DATA_PROM_INICIAL FROM PRODUTO WHERE VLR_PRECO_PROMOCAO IS NOT NULL"));
            QVERIFY(promo.next());
            QCOMPARE(promo.value(0).toDate(), today);
            // A sale kept between two runs of the demo.
            dm.ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET DESCRICAO = ? WHERE COD_PROD = 1"), {QStringLiteral("PRATO DA CASA")});
        }
        DemoShop again(station.path(), today);
        again.layOut();
        QVERIFY(!again.createdDatabase());
        TDMTULMA dm(ConnectionSettings::embedded(station.path()), QStringLiteral("again"));
        dm.DataModuleCreate();
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAO = 'PRATO DA CASA'"), 1);
        QVERIFY(station.read(QStringLiteral("Atendimento.ini")).contains("[ORÇAMENTO]"));
        // The version check of the demo never leaves this machine, also in a
        // folder laid out before the web settings existed.
        const QByteArray antigo = station.read(QStringLiteral("Atendimento.ini"));
        station.write(QStringLiteral("Atendimento.ini"), antigo.left(antigo.indexOf("[WEB]")));
        DemoShop(station.path(), today).layOut();
        QVERIFY(station.read(QStringLiteral("Atendimento.ini")).endsWith(
            "[WEB]\r\nServidorRest=http://127.0.0.1:1/rest\r\nServidorDownload=http://127.0.0.1:1\r\n"));
    }

    // Comandas, quotes, pre-sales and kits are numbered in blocks of their
    // own: a quote never takes the number of a comanda card.
    void numberBlocksDoNotOverlap()
    {
        TempStation station;
        DemoShop(station.path(), QDate(2026, 12, 12)).layOut();
        TConfigAtendimento c;
        QVERIFY(InicializaQuelvo(c, station.path()));
        const auto block = [](qint64 base, qint64 width) { return std::pair{base * width - (width - 1), base * width}; };
        const QList<std::pair<qint64, qint64>> blocks{{c.iCrtMin, c.iCrtMax},
                                                      block(c.CodCliente, 100000),
                                                      block(c.CodClientePre, 2000000),
                                                      block(c.CodClienteKit, 2000000)};
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            QVERIFY(blocks[i].first >= 1 && blocks[i].first <= blocks[i].second);
            for (qsizetype j = i + 1; j < blocks.size(); ++j)
                QVERIFY2(blocks[i].second < blocks[j].first || blocks[j].second < blocks[i].first,
                         qPrintable(QStringLiteral("blocks %1 and %2").arg(i).arg(j)));
        }
    }

    void neverTouchesAnotherDatabase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("a shop's own embedded database")
            << QStringLiteral("Quelvo.db") << QStringLiteral("já tem um Quelvo.db que não é o da demonstração");
        QTest::newRow("a station pointed at a server")
            << QStringLiteral("Conexao.ini") << QStringLiteral("tem um Conexao.ini");
    }
    void neverTouchesAnotherDatabase()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        TempStation station;
        const QByteArray content("conteudo da loja\n");
        station.write(file, content);
        try {
            DemoShop(station.path()).layOut();
            QFAIL("the demo wrote into a folder that is not its own");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(error), qPrintable(e.message()));
        }
        QCOMPARE(station.read(file), content);
        QVERIFY(!QFile::exists(station.file(QLatin1String(DemoShop::MarkerFile))));
    }
};

QTEST_GUILESS_MAIN(TestDemoShop)
#include "tst_demoshop.moc"
