#include "BancoTeste.h"
#include "BloqueioComanda.h"
#include "Error.h"
#include "MensagensRoteiro.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

namespace {
const QDate Hoje(2026, 3, 14);
QDateTime dia(const QDate &d) { return QDateTime(d, QTime(0, 0)); }
} // namespace

class TestBloqueioComanda : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    // COMANDA as "number=flag" lines, in number order.
    QStringList comandas() const
    {
        QStringList out;
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT NUM_COMANDA, BLOQUEADA FROM COMANDA ORDER BY 1"));
        while (q.next())
            out << QStringLiteral("%1=%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
        return out;
    }
    // CART_BLOQUEIO as "number/store" lines, in number and store order.
    QStringList bloqueios() const
    {
        QStringList out;
        ResultadoSql q =
            m_dm->ExecutaSQL_2(QStringLiteral("SELECT COD_CARTELA, COD_LOJA FROM CART_BLOQUEIO ORDER BY 1, 2"));
        while (q.next())
            out << QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return out;
    }
    void comanda(int n, const char *flag)
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO COMANDA (NUM_COMANDA, BLOQUEADA) VALUES (?, ?)"),
                         {n, QLatin1String(flag)});
    }
    void renomeia(const char *de, const char *para)
    {
        m_dm->ExecutaSQL(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(de), QLatin1String(para)));
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }
    void init()
    {
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CART_BLOQUEIO"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM COMANDA"));
    }

    void bloqueia_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QStringList>("comandaAntes"); // COMANDA rows "n=flag"
        QTest::addColumn<int>("numero");
        QTest::addColumn<QStringList>("comandaDepois");

        // The typed text is never run: only its digits, as a number.
        QTest::newRow("12-1 is 121") << "12-1" << QStringList{} << 121 << QStringList{QStringLiteral("121=T")};
        QTest::newRow("blanks") << " 12 " << QStringList{} << 12 << QStringList{QStringLiteral("12=T")};
        QTest::newRow("leading zeros") << "007" << QStringList{} << 7 << QStringList{QStringLiteral("7=T")};
        QTest::newRow("statement text")
            << "1; DELETE FROM COMANDA" << QStringList{QStringLiteral("5=F")} << 1
            << QStringList{QStringLiteral("1=T"), QStringLiteral("5=F")};
        QTest::newRow("listed free stays free")
            << "50" << QStringList{QStringLiteral("50=F"), QStringLiteral("51=F")} << 50
            << QStringList{QStringLiteral("50=F"), QStringLiteral("51=F")};
    }
    void bloqueia()
    {
        QFETCH(QString, digitado);
        QFETCH(QStringList, comandaAntes);
        QFETCH(int, numero);
        QFETCH(QStringList, comandaDepois);

        for (const QString &c : comandaAntes)
            comanda(c.section(QLatin1Char('='), 0, 0).toInt(), c.section(QLatin1Char('='), 1).toLatin1().constData());
        MensagensRoteiro caixas;
        BloqueioComanda b(*m_dm, 1);
        const std::optional<CartelaBloqueada> feito = b.bloqueia(digitado, Hoje);
        QVERIFY(feito);
        const CartelaBloqueada esperado{numero, dia(Hoje), 1};
        QCOMPARE(*feito, esperado);
        QCOMPARE(b.lista(), QList<CartelaBloqueada>{esperado});
        QCOMPARE(b.carrega(numero), std::optional<CartelaBloqueada>(esperado));
        QVERIFY(b.RegistroExiste(numero));
        QCOMPARE(comandas(), comandaDepois);
        QVERIFY(caixas.caixas.isEmpty());
    }

    void recusas()
    {
        MensagensRoteiro caixas;
        BloqueioComanda b(*m_dm, 1);
        QVERIFY(b.bloqueia(QStringLiteral("13"), Hoje));

        // Nothing typed, or nothing that is a number.
        for (const QString &t : {QString(), QStringLiteral("   "), QStringLiteral("abc")}) {
            caixas.limpar();
            QVERIFY(!b.bloqueia(t, Hoje));
            QCOMPARE(caixas.textos(), QStringList{QStringLiteral("É necessário informar uma comanda!")});
            QCOMPARE(caixas.caixas.first().tipo, Mensagens::Tipo::Atencao);
        }
        caixas.limpar();

        // Too many digits for a comanda number: said so, nothing stored.
        try {
            b.bloqueia(QStringLiteral("99999999999"), Hoje);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Número de comanda inválido: 99999999999"));
        }
        // Blocked already in this store, however it is typed.
        for (const QString &t : {QStringLiteral("13"), QStringLiteral("0013"), QStringLiteral("1-3")}) {
            try {
                b.bloqueia(t, Hoje.addDays(1));
                QFAIL("no error");
            } catch (const Error &e) {
                QCOMPARE(e.message(), QStringLiteral("Comanda já bloqueada"));
            }
        }
        QCOMPARE(bloqueios(), QStringList{QStringLiteral("13/1")});
        QCOMPARE(comandas(), QStringList{QStringLiteral("13=T")});
        QCOMPARE(b.lista().first().data, dia(Hoje));
        QVERIFY(caixas.caixas.isEmpty());
    }

    void desbloqueia()
    {
        comanda(14, "F");
        BloqueioComanda b(*m_dm, 1);
        QVERIFY(b.bloqueia(QStringLiteral("13"), Hoje));
        QVERIFY(b.bloqueia(QStringLiteral("14"), Hoje));
        QVERIFY(b.bloqueia(QStringLiteral("15"), Hoje));
        QCOMPARE(comandas(), (QStringList{QStringLiteral("13=T"), QStringLiteral("14=F"), QStringLiteral("15=T")}));

        // Exactly the deleted block's number is freed, in both tables.
        b.desbloqueia(*b.carrega(13));
        QCOMPARE(bloqueios(), (QStringList{QStringLiteral("14/1"), QStringLiteral("15/1")}));
        QCOMPARE(comandas(), (QStringList{QStringLiteral("13=F"), QStringLiteral("14=F"), QStringLiteral("15=T")}));
        QVERIFY(!b.RegistroExiste(13));
        QVERIFY(!b.carrega(13));

        // A number the comanda list lost: nothing is added back.
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM COMANDA WHERE NUM_COMANDA = 15"));
        b.desbloqueia(*b.carrega(15));
        QCOMPARE(bloqueios(), QStringList{QStringLiteral("14/1")});
        QCOMPARE(comandas(), (QStringList{QStringLiteral("13=F"), QStringLiteral("14=F")}));

        // And it can be blocked again.
        QVERIFY(b.bloqueia(QStringLiteral("13"), Hoje));
        QCOMPARE(bloqueios(), (QStringList{QStringLiteral("13/1"), QStringLiteral("14/1")}));
        QCOMPARE(comandas(), (QStringList{QStringLiteral("13=F"), QStringLiteral("14=F")}));
    }

    void duasLojas()
    {
        BloqueioComanda loja1(*m_dm, 1);
        BloqueioComanda loja2(*m_dm, 2);
        QVERIFY(loja1.bloqueia(QStringLiteral("30"), Hoje));
        QVERIFY(!loja2.RegistroExiste(30));
        QVERIFY(loja2.bloqueia(QStringLiteral("30"), Hoje.addDays(1)));
        QVERIFY(loja2.bloqueia(QStringLiteral("31"), Hoje));
        QCOMPARE(bloqueios(), (QStringList{QStringLiteral("30/1"), QStringLiteral("30/2"), QStringLiteral("31/2")}));
        QCOMPARE(comandas(), (QStringList{QStringLiteral("30=T"), QStringLiteral("31=T")}));

        // The list shows every store, the search only its own.
        QCOMPARE(loja1.lista().size(), 3);
        QCOMPARE(loja1.pesquisa(QString()), (QList<CartelaBloqueada>{{30, dia(Hoje), 1}}));
        QCOMPARE(loja2.pesquisa(QStringLiteral("3")).size(), 2);

        // Store 1 frees its block; store 2 still blocks the number.
        loja1.desbloqueia(*loja1.carrega(30));
        QCOMPARE(bloqueios(), (QStringList{QStringLiteral("30/2"), QStringLiteral("31/2")}));
        QCOMPARE(comandas(), (QStringList{QStringLiteral("30=T"), QStringLiteral("31=T")}));
        loja2.desbloqueia(*loja2.carrega(30));
        QCOMPARE(bloqueios(), QStringList{QStringLiteral("31/2")});
        QCOMPARE(comandas(), (QStringList{QStringLiteral("30=F"), QStringLiteral("31=T")}));
    }

    void alteraTrocaONumero()
    {
        comanda(61, "F");
        BloqueioComanda b(*m_dm, 1);
        const CartelaBloqueada bloqueio = *b.bloqueia(QStringLiteral("60"), Hoje);
        try {
            b.altera(bloqueio, QStringLiteral("60"));
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Comanda já bloqueada"));
        }
        const std::optional<CartelaBloqueada> novo = b.altera(bloqueio, QStringLiteral("62"));
        QCOMPARE(novo, std::optional<CartelaBloqueada>(CartelaBloqueada{62, dia(Hoje), 1}));
        QCOMPARE(bloqueios(), QStringList{QStringLiteral("62/1")});
        QCOMPARE(comandas(), (QStringList{QStringLiteral("60=F"), QStringLiteral("61=F"), QStringLiteral("62=T")}));
        b.altera(*novo, QStringLiteral("61"));
        QCOMPARE(bloqueios(), QStringList{QStringLiteral("61/1")});
        QCOMPARE(comandas(), (QStringList{QStringLiteral("60=F"), QStringLiteral("61=F"), QStringLiteral("62=F")}));
    }

    // A statement that fails half-way leaves both tables as they were.
    void falhaNoMeio()
    {
        comanda(7, "F");
        BloqueioComanda b(*m_dm, 1);
        QVERIFY(b.bloqueia(QStringLiteral("70"), Hoje));
        const QStringList bloqueiosAntes = bloqueios();
        const QStringList comandasAntes = comandas();

        renomeia("COMANDA", "COMANDA_FORA");
        try {
            b.bloqueia(QStringLiteral("71"), Hoje);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Erro ao executar comando\r")), qPrintable(e.message()));
        }
        QCOMPARE(bloqueios(), bloqueiosAntes);
        try {
            b.desbloqueia(*b.carrega(70));
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Problemas ao excluir comanda Erro ao executar comando\r")),
                     qPrintable(e.message()));
        }
        QCOMPARE(bloqueios(), bloqueiosAntes);
        renomeia("COMANDA_FORA", "COMANDA");
        QCOMPARE(comandas(), comandasAntes);

        renomeia("CART_BLOQUEIO", "CART_BLOQUEIO_FORA");
        try {
            b.bloqueia(QStringLiteral("72"), Hoje);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Erro ao verificar comanda existe Erro ao executar comando\r")),
                     qPrintable(e.message()));
        }
        renomeia("CART_BLOQUEIO_FORA", "CART_BLOQUEIO");
        QCOMPARE(bloqueios(), bloqueiosAntes);
        QCOMPARE(comandas(), comandasAntes);

        // The connection goes on working.
        QVERIFY(b.bloqueia(QStringLiteral("71"), Hoje));
        QCOMPARE(comandas(), (QStringList{QStringLiteral("7=F"), QStringLiteral("70=T"), QStringLiteral("71=T")}));
    }

    void pesquisaEListagem()
    {
        BloqueioComanda b(*m_dm, 1);
        int dias = 0;
        for (const char *n : {"12", "120", "129", "1200", "13", "212"})
            QVERIFY(b.bloqueia(QLatin1String(n), Hoje.addDays(dias++)));
        QVERIFY(BloqueioComanda(*m_dm, 2).bloqueia(QStringLiteral("125"), Hoje));

        const auto numeros = [](const QList<CartelaBloqueada> &l) {
            QList<int> out;
            for (const CartelaBloqueada &c : l)
                out << c.comanda;
            return out;
        };
        QCOMPARE(numeros(b.pesquisa(QStringLiteral("12"))), (QList<int>{12, 120, 129, 1200}));
        QCOMPARE(numeros(b.pesquisa(QStringLiteral("1-2"))), (QList<int>{12, 120, 129, 1200}));
        QCOMPARE(numeros(b.pesquisa(QStringLiteral("abc"))), (QList<int>{12, 13, 120, 129, 212, 1200}));
        QCOMPARE(numeros(b.pesquisa(QStringLiteral("9"))), QList<int>{});
        // Newest first, every store.
        QCOMPARE(numeros(b.lista()), (QList<int>{212, 13, 1200, 129, 120, 12, 125}));
    }
};

QTEST_GUILESS_MAIN(TestBloqueioComanda)
#include "tst_bloqueiocomanda.moc"
