#include "BancoTeste.h"
#include "PesquisaProduto.h"
#include "Schema.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

namespace {

const QDate Hoje(2025, 6, 30);

QList<int> codigos(const QList<ProdutoPesquisado> &linhas)
{
    QList<int> out;
    for (const ProdutoPesquisado &p : linhas)
        out << p.codProd;
    return out;
}

QVariant nulo() { return QVariant(QMetaType::fromType<QString>()); }
QVariant nuloData() { return QVariant(QMetaType::fromType<QDateTime>()); }

} // namespace

class TestPesquisaProduto : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    void produto(int cod, const QString &descricao, const QVariant &barras = nulo(), const QVariant &embalagem = nulo(),
                 const QVariant &referencia = nulo(), const QString &ativo = QStringLiteral("T"),
                 const QString &tipo = QStringLiteral("V"))
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CODIGO_BARRAS, "
                                        "BARRAS_EMBALAGEM, REFERENCIA_FORN, CHK_ATIVO, FLG_TIPO_PRODUTO, "
                                        "FLG_UNIDADE_VENDA, VLR_PRECO, QTDE_DEPOSITO, QTDE_ESTOQUE_LOJA) "
                                        "VALUES (?, 1, ?, ?, ?, ?, ?, ?, 'UN', 10, 2.5, 1.25)"),
                         {cod, descricao, barras, embalagem, referencia, ativo, tipo});
    }
    void definePromocao(int cod, const QVariant &preco, const QVariant &inicio, const QVariant &fim)
    {
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO_PROMOCAO = ?, DATA_PROM_INICIAL = ?, "
                                        "DATA_PROM_FINAL = ? WHERE COD_PROD = ?"),
                         {preco, inicio, fim, cod});
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();

        produto(1, QStringLiteral("PAO DE QUEIJO"), QStringLiteral("7891000000011"), nulo(), QStringLiteral("REF-A"));
        produto(2, QStringLiteral("PÃO DE AÇÚCAR"), QStringLiteral("7891000000028"));
        produto(3, QStringLiteral("pão caseiro"), QStringLiteral("7891000000035"));
        produto(4, QStringLiteral("DESCONTO 100% REAL"));
        produto(5, QStringLiteral("CAFE_EXPRESSO"));
        produto(6, QStringLiteral("CAFE EXPRESSO"), nulo(), QStringLiteral("7801234567003"));
        produto(7, QStringLiteral("D'AVILA QUEIJO MINAS"));
        produto(8, QStringLiteral("MACARRAO 1230G"), nulo(), nulo(), QStringLiteral("X[1]\\2"));
        produto(9, QStringLiteral("BOLO INATIVO"), nulo(), nulo(), nulo(), QStringLiteral("F"));
        produto(10, QStringLiteral("BOLO MATERIA PRIMA"), nulo(), nulo(), nulo(), QStringLiteral("T"),
                QStringLiteral("M"));
        produto(11, QStringLiteral("TORTA \"ESPECIAL\""));
        produto(123, QStringLiteral("REFRIGERANTE LATA"), QStringLiteral("7894900011517"), nulo(), nulo(),
                QStringLiteral("T"), QStringLiteral("S"));
        produto(1234567, QStringLiteral("GELO"));
        produto(12, QStringLiteral("BOLO SEM ATIVO"), nulo(), nulo(), nulo(), QString());
        // Keys the index must take apart again: a negative code, a code
        // shared by two stores.
        produto(-7, QStringLiteral("PRODUTO NEGATIVO"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, FLG_TIPO_PRODUTO) "
                                        "VALUES (7, 2, 'SUCO LOJA DOIS', 'T', 'V')"));
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    // The station's own contains function answers what the LIKEs it stands
    // for answer, null included, for every pair of stored value and typed
    // text: letter case, accents, wildcards, multi-byte characters.
    void contemComoLike()
    {
        if (!m_dm->contemProprio())
            QSKIP("the engine compares with LIKE itself");
        const QVariantList valores{nulo(), QStringLiteral(""), QStringLiteral("pao de queijo"), QStringLiteral("PAO"),
                                   QStringLiteral("Pão"), QStringLiteral("PÃO"), QStringLiteral("pÃo"),
                                   QStringLiteral("a%b"), QStringLiteral("a_b"), QStringLiteral("a\\b"),
                                   QStringLiteral("x[y]"), QStringLiteral("çé ÇÉ"), QStringLiteral("日本語"),
                                   QStringLiteral("x😀y"), QStringLiteral("7891234567890"), 12345};
        const QStringList textos{QStringLiteral(""), QStringLiteral("PAO"), QStringLiteral("pao"),
                                 QStringLiteral("PÃO"), QStringLiteral("Ã"),   QStringLiteral("%"),
                                 QStringLiteral("_"), QStringLiteral("\\"), QStringLiteral("["),
                                 QStringLiteral("A%B"), QStringLiteral("A_B"), QStringLiteral("ÇÉ"),
                                 QStringLiteral("本"), QStringLiteral("😀Y"), QStringLiteral("23"),
                                 QStringLiteral("PAO DE QUEIJO X")};
        const auto padrao = [](const QString &t) { return QLatin1Char('%') + Dialect::escapeLike(t) + QLatin1Char('%'); };
        for (const QString &t : textos)
            for (const QVariant &a : valores)
                for (const QVariant &b : {nulo(), QVariant(QStringLiteral("zzz")), QVariant(QStringLiteral("PAO"))}) {
                    ResultadoSql q = m_dm->ExecutaSQL_2(
                        QStringLiteral("SELECT QUELVO_CONTEM(?, A, B), (A LIKE ? ESCAPE '\\' OR B LIKE ? ESCAPE '\\') "
                                       "FROM (SELECT ? AS A, ? AS B) X"),
                        {t, padrao(t), padrao(t), a, b});
                    QVERIFY(q.next());
                    QVERIFY2(q.value(0) == q.value(1) && q.value(0).isNull() == q.value(1).isNull(),
                             qPrintable(QStringLiteral("%1 in (%2, %3): %4, LIKE %5")
                                            .arg(t, a.toString(), b.toString(), q.value(0).toString(),
                                                 q.value(1).toString())));
                }
    }

    void indexExists()
    {
        // The search index is there on the engines that have one.
        PesquisaProduto p(*m_dm, Hoje);
        QVERIFY(p.usaIndice());
        QVERIFY(p.usaIndiceCurto());
        if (TestDatabase::isPostgres()) {
            ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral(
                "SELECT COUNT(*) FROM pg_indexes WHERE indexname IN ('produto_busca', 'produto_pedacos')"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 2);
        }
    }

    void texts_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("esperados"); // in description order
        QTest::newRow("word in the middle") << QStringLiteral("QUEIJO") << QList<int>{7, 1};
        QTest::newRow("typed lower-case") << QStringLiteral("queijo") << QList<int>{7, 1};
        QTest::newRow("stored lower-case, a-z fold") << QStringLiteral("CASEIRO") << QList<int>{3};
        QTest::newRow("accent compares as stored") << QStringLiteral("PÃO") << QList<int>{2};
        QTest::newRow("accent typed lower-case") << QStringLiteral("pão d") << QList<int>{2};
        QTest::newRow("without the accent") << QStringLiteral("PAO") << QList<int>{1};
        QTest::newRow("percent is literal") << QStringLiteral("%") << QList<int>{4};
        QTest::newRow("percent inside") << QStringLiteral("100% R") << QList<int>{4};
        QTest::newRow("underscore is literal") << QStringLiteral("CAFE_") << QList<int>{5};
        QTest::newRow("underscore alone") << QStringLiteral("_") << QList<int>{5};
        QTest::newRow("space") << QStringLiteral("CAFE E") << QList<int>{6};
        QTest::newRow("quote") << QStringLiteral("D'AVILA") << QList<int>{7};
        QTest::newRow("double quote") << QStringLiteral("\"ESP") << QList<int>{11};
        QTest::newRow("bracket and backslash") << QStringLiteral("X[1]\\2") << QList<int>{8};
        QTest::newRow("two characters") << QStringLiteral("QU") << QList<int>{7, 1};
        QTest::newRow("one character") << QStringLiteral("'") << QList<int>{7};
        QTest::newRow("barcode part") << QStringLiteral("00000002") << QList<int>{2};
        QTest::newRow("package barcode") << QStringLiteral("1234567003") << QList<int>{6};
        QTest::newRow("supplier reference") << QStringLiteral("REF-") << QList<int>{1};
        // Code 123 and the texts that contain 123.
        QTest::newRow("code of 3 digits") << QStringLiteral("123") << QList<int>{6, 8, 123};
        // Seven digits: code 0, so product 1234567 only by its texts.
        QTest::newRow("code of 7 digits") << QStringLiteral("1234567") << QList<int>{6};
        QTest::newRow("inactive, no flag, type M left out") << QStringLiteral("BOLO") << QList<int>{};
        QTest::newRow("negative code") << QStringLiteral("NEGATIVO") << QList<int>{-7};
        QTest::newRow("second store") << QStringLiteral("LOJA DOIS") << QList<int>{7};
        QTest::newRow("nothing") << QStringLiteral("XYZW") << QList<int>{};
        QTest::newRow("empty text") << QString() << QList<int>{};
        // The ways a keystroke may take: a rare text (few candidates in the
        // index), a text in many rows (the walk in description order), one
        // or two letters (too short for trigrams), the start of a barcode,
        // two letters nothing holds.
        QTest::newRow("rare text") << QStringLiteral("AVILA Q") << QList<int>{7};
        QTest::newRow("one letter") << QStringLiteral("Q") << QList<int>{7, 1};
        QTest::newRow("one letter in many rows") << QStringLiteral("L") << QList<int>{7, 4, 1234567, 123, 7, 11};
        QTest::newRow("one letter, stored lower-case") << QStringLiteral("c") << QList<int>{6, 5, 4, 8, 2, 7, 11, 3};
        QTest::newRow("two letters, no match") << QStringLiteral("XA") << QList<int>{};
        QTest::newRow("barcode prefix") << QStringLiteral("789") << QList<int>{1, 2, 123, 3};
        QTest::newRow("barcode, whole") << QStringLiteral("7894900011517") << QList<int>{123};
    }
    // The same rows through the index (few candidates), as a common text
    // (the first products in description order, then every candidate) and
    // on a plain scan.
    void texts()
    {
        QFETCH(QString, texto);
        QFETCH(QList<int>, esperados);
        const PesquisaProduto p(*m_dm, Hoje);
        const QList<ProdutoPesquisado> comIndice = p.pesquisar(texto);
        QCOMPARE(codigos(comIndice), esperados);
        QCOMPARE(p.pesquisarSemIndice(texto), comIndice);
        PesquisaProduto comum(*m_dm, Hoje);
        comum.definirLimiarDenso(1);
        QCOMPARE(comum.pesquisar(texto), comIndice);
        comum.definirLimiteCaminhada(3);
        QCOMPARE(comum.pesquisar(texto), comIndice);
    }

    void codeParameter_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigo");
        QTest::newRow("3 digits") << QStringLiteral("123") << 123;
        QTest::newRow("6 digits, zeros") << QStringLiteral("000123") << 123;
        QTest::newRow("7 digits") << QStringLiteral("1234567") << 0;
        QTest::newRow("letters") << QStringLiteral("12A") << 0;
        QTest::newRow("blank") << QStringLiteral(" 12") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void codeParameter()
    {
        QFETCH(QString, texto);
        QFETCH(int, codigo);
        QCOMPARE(PesquisaProduto::codigoDoTexto(texto), codigo);
    }

    void priceOfTheDay_data()
    {
        QTest::addColumn<QVariant>("promocao");
        QTest::addColumn<QVariant>("inicio");
        QTest::addColumn<QVariant>("fim");
        QTest::addColumn<qint64>("preco");
        const QDateTime hoje(Hoje, QTime(0, 0));
        QTest::newRow("ending today") << QVariant(3.99) << QVariant(hoje.addDays(-5)) << QVariant(hoje) << qint64(3990);
        QTest::newRow("ending today, with a time") << QVariant(3.99) << QVariant(hoje.addDays(-5))
                                                   << QVariant(hoje.addSecs(15 * 3600)) << qint64(3990);
        QTest::newRow("starting today at 10:00") << QVariant(3.99) << QVariant(hoje.addSecs(10 * 3600))
                                                 << QVariant(hoje.addDays(3)) << qint64(3990);
        QTest::newRow("starting tomorrow") << QVariant(3.99) << QVariant(hoje.addDays(1)) << QVariant(hoje.addDays(9))
                                           << qint64(10000);
        QTest::newRow("ended yesterday") << QVariant(3.99) << QVariant(hoje.addDays(-9)) << QVariant(hoje.addDays(-1))
                                         << qint64(10000);
        QTest::newRow("no promotion price") << QVariant(0) << QVariant(hoje.addDays(-1)) << QVariant(hoje.addDays(1))
                                            << qint64(10000);
        QTest::newRow("no dates") << QVariant(3.99) << nuloData() << nuloData() << qint64(10000);
    }
    void priceOfTheDay()
    {
        QFETCH(QVariant, promocao);
        QFETCH(QVariant, inicio);
        QFETCH(QVariant, fim);
        QFETCH(qint64, preco);
        definePromocao(11, promocao, inicio, fim);
        const QList<ProdutoPesquisado> r = PesquisaProduto(*m_dm, Hoje).pesquisar(QStringLiteral("TORTA"));
        QCOMPARE(codigos(r), QList<int>{11});
        QCOMPARE(r.first().precoMilesimos, preco);
        QCOMPARE(r.first().estoqueMilesimos, qint64(3750));
        QCOMPARE(r.first().unidade, QStringLiteral("UN"));
    }

    // The index follows every change of the table.
    void indexFollowsChanges()
    {
        // Each text long and short ("SF", "ZZ", "99", "IB": one product each).
        const PesquisaProduto p(*m_dm, Hoje);
        produto(500, QStringLiteral("ESFIHA DE CARNE"));
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("ESFIHA"))), QList<int>{500});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("sf"))), QList<int>{500});
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET DESCRICAO = 'PIZZA DE CARNE' WHERE COD_PROD = 500"));
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("ESFIHA"))), QList<int>{});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("SF"))), QList<int>{});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("PIZZA"))), QList<int>{500});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("ZZ"))), QList<int>{500});
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET CODIGO_BARRAS = '7899999999994' WHERE COD_PROD = 500"));
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("99999999"))), QList<int>{500});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("99"))), QList<int>{500});
        // Stock moves on every sale and leaves the index alone.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET QTDE_ESTOQUE_LOJA = 7 WHERE COD_PROD = 500"));
        QCOMPARE(p.pesquisar(QStringLiteral("PIZZA")).first().estoqueMilesimos, qint64(9500));
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET COD_PROD = 501 WHERE COD_PROD = 500"));
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("PIZZA"))), QList<int>{501});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("ZZ"))), QList<int>{501});
        if (!TestDatabase::isPostgres()) {
            // A replace deletes the old row without the delete trigger.
            m_dm->ExecutaSQL(QStringLiteral("INSERT OR REPLACE INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, "
                                            "FLG_TIPO_PRODUTO) VALUES (501, 1, 'QUIBE ASSADO', 'T', 'V')"));
            QCOMPARE(codigos(p.pesquisar(QStringLiteral("PIZZA"))), QList<int>{});
            QCOMPARE(codigos(p.pesquisar(QStringLiteral("ZZ"))), QList<int>{});
            QCOMPARE(codigos(p.pesquisar(QStringLiteral("QUIBE"))), QList<int>{501});
            QCOMPARE(codigos(p.pesquisar(QStringLiteral("IB"))), QList<int>{501});
        }
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM PRODUTO WHERE COD_PROD = 501"));
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("CARNE"))), QList<int>{});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("QUIBE"))), QList<int>{});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("ZZ"))), QList<int>{});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("IB"))), QList<int>{});
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("99"))), QList<int>{});
    }

    // A server database of the version before the sorted first rows: the
    // upgrade adds the function and keeps the pieces' index as it is (made
    // again, it would hold the products' writes for as long as it takes).
    void firstRowsAddedOverAnExistingIndex()
    {
        if (!TestDatabase::isPostgres())
            QSKIP("the server's function");
        const auto oid = [](TDMTULMA &dm) {
            ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral("SELECT CAST(oid AS integer) FROM pg_class "
                                                            "WHERE relname = 'produto_pedacos'"));
            return q.next() ? q.value(0).toInt() : 0;
        };
        const int antes = oid(*m_dm);
        m_dm->ExecutaSQL(QStringLiteral("DROP FUNCTION PRODUTO_PEDACOS_PRIMEIROS(text, integer)"));
        TDMTULMA outra(m_banco->db().settings(), QStringLiteral("segunda"));
        outra.DataModuleCreate();
        QCOMPARE(oid(outra), antes);
        PesquisaProduto p(outra, Hoje);
        p.definirLimiteCaminhada(3);
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("QU"))), (QList<int>{7, 1}));
    }

    // A database whose products came before the index gets it filled; on
    // PostgreSQL an index over the columns folded another way (translate,
    // which the searches no longer write and so never reach) is made again.
    void indexBuiltOverExistingRows()
    {
        if (TestDatabase::isPostgres()) {
            m_dm->ExecutaSQL(QStringLiteral("DROP INDEX PRODUTO_BUSCA"));
            QStringList antigas;
            for (const QString &c : schema::productSearch().columns)
                antigas << QStringLiteral("translate(CAST(%1 AS text), 'abcdefghijklmnopqrstuvwxyz', "
                                          "'ABCDEFGHIJKLMNOPQRSTUVWXYZ') gin_trgm_ops")
                               .arg(c);
            m_dm->ExecutaSQL(QStringLiteral("CREATE INDEX PRODUTO_BUSCA ON PRODUTO USING gin (%1)")
                                 .arg(antigas.join(QStringLiteral(", "))));
            m_dm->ExecutaSQL(QStringLiteral("DROP INDEX PRODUTO_PEDACOS"));
        } else {
            m_dm->ExecutaSQL(QStringLiteral("DROP TRIGGER PRODUTO_BUSCA_I"));
            m_dm->ExecutaSQL(QStringLiteral("DROP TRIGGER PRODUTO_PEDACOS_I"));
        }
        TDMTULMA outra(m_banco->db().settings(), QStringLiteral("segunda"));
        outra.DataModuleCreate();
        const PesquisaProduto p(outra, Hoje);
        QVERIFY(p.usaIndice());
        QVERIFY(p.usaIndiceCurto());
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("QUEIJO"))), (QList<int>{7, 1}));
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("QU"))), (QList<int>{7, 1}));
        produto(600, QStringLiteral("QUEIJO PRATO"));
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("QUEIJO"))), (QList<int>{7, 1, 600}));
        QCOMPARE(codigos(p.pesquisar(QStringLiteral("QU"))), (QList<int>{7, 1, 600}));
        if (TestDatabase::isPostgres()) {
            ResultadoSql q = outra.ExecutaSQL_2(QStringLiteral(
                "SELECT indexdef FROM pg_indexes WHERE indexname = 'produto_busca'"));
            QVERIFY(q.next());
            const QString def = q.value(0).toString();
            QVERIFY2(!def.contains(QStringLiteral("translate")), qPrintable(def));
            // Over each column folded as the searches fold it, so that their
            // LIKE conditions reach it.
            for (const QString &c : schema::productSearch().columns)
                QVERIFY2(def.contains(QStringLiteral("upper(((%1)::text COLLATE \"C\")) gin_trgm_ops").arg(c.toLower())),
                         qPrintable(def));
        }
    }

    // A text common to many products lists the first ones by description,
    // whichever way it is looked up.
    void resultIsBounded()
    {
        const int n = PesquisaProduto::LimiteLinhas + 5;
        for (int i = 0; i < n; ++i)
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, "
                                            "FLG_TIPO_PRODUTO) VALUES (?, 1, ?, 'T', 'V')"),
                             {10000 + i, QStringLiteral("ZZ ITEM %1").arg(n - i, 4, 10, QLatin1Char('0'))});
        PesquisaProduto p(*m_dm, Hoje);
        for (const QString &texto : {QStringLiteral("ZZ"), QStringLiteral("ZZ ITEM"), QStringLiteral("ITEM 0")}) {
            const QList<ProdutoPesquisado> r = p.pesquisar(texto);
            QCOMPARE(r.size(), PesquisaProduto::LimiteLinhas);
            QCOMPARE(r.first().descricao, QStringLiteral("ZZ ITEM 0001"));
            QCOMPARE(r.last().descricao, QStringLiteral("ZZ ITEM 0200"));
            QCOMPARE(p.pesquisarSemIndice(texto), r);
            p.definirLimiarDenso(n);
            QCOMPARE(p.pesquisar(texto), r);
            // Common: the first products in description order (those of the
            // earlier cases, then these) hold them...
            p.definirLimiarDenso(1);
            QCOMPARE(p.pesquisar(texto), r);
            p.definirLimiteCaminhada(20 + PesquisaProduto::LimiteLinhas);
            QCOMPARE(p.pesquisar(texto), r);
            // ... or too few of them do, and every candidate is read.
            p.definirLimiteCaminhada(150);
            QCOMPARE(p.pesquisar(texto), r);
            p.definirLimiteCaminhada(PesquisaProduto::LimiteCaminhada);
            p.definirLimiarDenso(PesquisaProduto::LimiarDenso);
        }
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM PRODUTO WHERE COD_PROD >= 10000"));
    }

    // Typed letter by letter, a search takes the way the earlier texts
    // showed (fewer statements than one that learnt nothing) and still
    // gives the plain scan's rows at every keystroke.
    void typedLetterByLetter()
    {
        const int n = PesquisaProduto::LimiteLinhas + 5;
        for (int i = 0; i < n; ++i)
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, "
                                            "FLG_TIPO_PRODUTO) VALUES (?, 1, ?, 'T', 'V')"),
                             {10000 + i, QStringLiteral("ZZ ITEM %1").arg(n - i, 4, 10, QLatin1Char('0'))});
        const auto apaga =
            qScopeGuard([this] { m_dm->ExecutaSQL(QStringLiteral("DELETE FROM PRODUTO WHERE COD_PROD >= 10000")); });
        const auto nova = [this] {
            auto p = std::make_unique<PesquisaProduto>(*m_dm, Hoje);
            p->definirLimiarDenso(1);      // every text has many candidates
            p->definirLimiteCaminhada(150); // and too few in the first products
            p->pesquisar(QStringLiteral("Q")); // the one-time reads done
            p->pesquisar(QStringLiteral("QUEIJO"));
            return p;
        };
        const std::unique_ptr<PesquisaProduto> digitando = nova();
        qint64 aprendendo = 0;
        qint64 sozinhas = 0;
        QString texto;
        for (const QChar c : QStringLiteral("ZZ ITEM 01")) {
            texto += c;
            m_dm->zeraContagem();
            const QList<ProdutoPesquisado> r = digitando->pesquisar(texto);
            aprendendo += m_dm->contagem().comandos;
            QCOMPARE(r, digitando->pesquisarSemIndice(texto));
            const std::unique_ptr<PesquisaProduto> sozinha = nova();
            m_dm->zeraContagem();
            QCOMPARE(sozinha->pesquisar(texto), r);
            sozinhas += m_dm->contagem().comandos;
        }
        QVERIFY2(aprendendo < sozinhas, qPrintable(QStringLiteral("%1 / %2").arg(aprendendo).arg(sozinhas)));
    }

    void nearestRow_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("linha");
        QTest::newRow("exact") << QStringLiteral("BOLO") << 1;
        QTest::newRow("between") << QStringLiteral("BOLA") << 1;
        QTest::newRow("first") << QStringLiteral("A") << 0;
        QTest::newRow("past the end") << QStringLiteral("ZZZ") << 2;
    }
    void nearestRow()
    {
        QFETCH(QString, texto);
        QFETCH(int, linha);
        QList<ProdutoPesquisado> linhas(3);
        linhas[0].descricao = QStringLiteral("BISCOITO");
        linhas[1].descricao = QStringLiteral("BOLO DE FUBA");
        linhas[2].descricao = QStringLiteral("PAO");
        QCOMPARE(PesquisaProduto::linhaMaisProxima(linhas, texto), linha);
        QCOMPARE(PesquisaProduto::linhaMaisProxima({}, texto), -1);
    }

    void numbers_data()
    {
        QTest::addColumn<QVariant>("armazenado");
        QTest::addColumn<qint64>("milesimos");
        QTest::addColumn<QString>("valorBr");
        QTest::addColumn<QString>("quantidadeUs");
        QTest::newRow("price as real") << QVariant(3.99) << qint64(3990) << QStringLiteral("3,99") << QStringLiteral("3.990");
        QTest::newRow("price as text") << QVariant(QStringLiteral("12.500")) << qint64(12500) << QStringLiteral("12,50")
                                       << QStringLiteral("12.500");
        QTest::newRow("half cent rounds up") << QVariant(3.995) << qint64(3995) << QStringLiteral("4,00")
                                             << QStringLiteral("3.995");
        QTest::newRow("fourth decimal") << QVariant(QStringLiteral("1.2345")) << qint64(1235) << QStringLiteral("1,24")
                                        << QStringLiteral("1.235");
        QTest::newRow("whole") << QVariant(7) << qint64(7000) << QStringLiteral("7,00") << QStringLiteral("7");
        QTest::newRow("negative") << QVariant(-2.5) << qint64(-2500) << QStringLiteral("-2,50") << QStringLiteral("-2.500");
        QTest::newRow("null") << nulo() << qint64(0) << QStringLiteral("0,00") << QStringLiteral("0");
    }
    void numbers()
    {
        QFETCH(QVariant, armazenado);
        QFETCH(qint64, milesimos);
        QFETCH(QString, valorBr);
        QFETCH(QString, quantidadeUs);
        QCOMPARE(PesquisaProduto::milesimos(armazenado), milesimos);
        QCOMPARE(PesquisaProduto::formataValor(milesimos, QLocale(QLocale::Portuguese, QLocale::Brazil)), valorBr);
        QCOMPARE(PesquisaProduto::formataQuantidade(milesimos, QLocale(QLocale::English, QLocale::UnitedStates)),
                 quantidadeUs);
    }
};

QTEST_GUILESS_MAIN(TestPesquisaProduto)
#include "tst_pesquisaproduto.moc"
