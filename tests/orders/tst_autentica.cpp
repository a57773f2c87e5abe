#include "Autentica.h"
#include "BancoTeste.h"
#include "Error.h"
#include "Valor.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;

namespace {

// The digest of a text made only of Latin-1 characters, counted by hand.
double somaPosicional(const QString &texto)
{
    const QByteArray b = texto.toLatin1();
    double d = 0;
    for (qsizetype i = 0; i < b.size() && i < 255; ++i)
        d += double(i + 1) * static_cast<unsigned char>(b[i]);
    return d;
}

QVariant nulo() { return QVariant(QMetaType(QMetaType::QString)); }

} // namespace

class TestAutentica : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;
    int m_proximoDocumento = 100;

    int insereNota(const QVariant &data, const QVariant &cnpj, const QVariant &contato, const QVariant &coo,
                   const QVariant &ecf)
    {
        const int documento = ++m_proximoDocumento;
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (DOCUMENTO, NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, "
                                        "CNPJ_CPF, CONTATO, COO, ECF) VALUES (?, 15, 'C', 1, ?, ?, ?, ?, ?)"),
                         {documento, data, cnpj, contato, coo, ecf});
        return documento;
    }
    QVariant armazenado(const QString &sql, const QVariantList &binds)
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(sql, binds);
        return q.next() ? q.value(0) : QVariant();
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO ICMS (COD_ICMS, PERCENTUAL) VALUES (1, ?), (2, ?)"),
                         {Valor::inteiro(18).paraBanco(), Valor::milesimos(7500).paraBanco()});
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, FLG_UNIDADE_VENDA, "
                                        "FLG_SITUACAO_TRIB, COD_ICMS) VALUES (?, 1, ?, ?, ?, ?)"),
                         {7, QStringLiteral("PÃO FRANCÊS"), QStringLiteral("KG"), QStringLiteral("T"), 1});
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, FLG_UNIDADE_VENDA, "
                                        "FLG_SITUACAO_TRIB, COD_ICMS) VALUES (?, 1, ?, ?, ?, ?)"),
                         {8, QStringLiteral("REFRIGERANTE"), QStringLiteral("UN"), QStringLiteral("F"), 2});
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, FLG_UNIDADE_VENDA) "
                                        "VALUES (9, 1, 'SEM ICMS', 'UN')"));
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void cabecalho_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QVariant>("cnpj");
        QTest::addColumn<QVariant>("contato");
        QTest::addColumn<QVariant>("coo");
        QTest::addColumn<QVariant>("ecf");
        QTest::addColumn<QString>("texto");

        const QDate d(2026, 3, 5);
        QTest::newRow("only number and date") << QVariant(QDateTime(d, QTime(0, 0))) << nulo() << nulo() << nulo()
                                              << nulo() << QStringLiteral("1505/03/2026");
        QTest::newRow("every field") << QVariant(QDateTime(d, QTime(18, 0, 7))) << QVariant(QStringLiteral("52998224725"))
                                     << QVariant(QStringLiteral("JOSÉ")) << QVariant(123) << QVariant(2)
                                     << QStringLiteral("1505/03/2026 18:00:0752998224725JOSÉ1232");
        QTest::newRow("date written as text by another program")
            << QVariant(QStringLiteral("2026-03-05 09:30:00")) << nulo() << QVariant(QStringLiteral("ANA")) << QVariant(0)
            << nulo() << QStringLiteral("1505/03/2026 09:30:00ANA0");
    }
    void cabecalho()
    {
        QFETCH(QVariant, data);
        QFETCH(QVariant, cnpj);
        QFETCH(QVariant, contato);
        QFETCH(QVariant, coo);
        QFETCH(QVariant, ecf);
        QFETCH(QString, texto);

        const int documento = insereNota(data, cnpj, contato, coo, ecf);
        const double d = AutenticaCmdNota(*m_dm, documento);
        QCOMPARE(d, somaPosicional(texto));
        QCOMPARE(armazenado(QStringLiteral("SELECT AUTENTICA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {documento})
                     .toLongLong(),
                 qint64(d));
    }

    void item_data()
    {
        QTest::addColumn<int>("produto");
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("cancelado");
        QTest::addColumn<QString>("texto");

        // NUM_COMANDA, DATA, NUM_ITEM, COD_PROD, DESCRICAO, FLG_UNIDADE_VENDA,
        // FLG_SITUACAO_TRIB, ICMS percent, VLR_QTDE, VLR_PRECO, VLR_TOTAL, CHK_CANCELADO.
        QTest::newRow("weighed") << 7 << QStringLiteral("0.35") << QStringLiteral("4.45") << QStringLiteral("F")
                                 << QStringLiteral("1505/03/2026 18:00:0717PÃO FRANCÊSKGT180,354,451,558F");
        QTest::newRow("pieces, fractional ICMS") << 8 << QStringLiteral("3") << QStringLiteral("4.333")
                                                 << QStringLiteral("T")
                                                 << QStringLiteral("1505/03/2026 18:00:0718REFRIGERANTEUNF7,534,33312,999T");
        QTest::newRow("product without ICMS") << 9 << QStringLiteral("0.5") << QStringLiteral("39.90")
                                              << QStringLiteral("F")
                                              << QStringLiteral("1505/03/2026 18:00:0719SEM ICMSUN0,539,919,95F");
        QTest::newRow("product missing") << 404 << QStringLiteral("2") << QStringLiteral("1.50") << QStringLiteral("F")
                                         << QStringLiteral("1505/03/2026 18:00:07140421,53F");
    }
    void item()
    {
        QFETCH(int, produto);
        QFETCH(QString, qtde);
        QFETCH(QString, preco);
        QFETCH(QString, cancelado);
        QFETCH(QString, texto);

        const int documento = insereNota(QDateTime(QDate(2026, 3, 5), QTime(0, 0)), nulo(), nulo(), nulo(), nulo());
        const Valor q = *Valor::deTexto(qtde);
        const Valor p = *Valor::deTexto(preco);
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, "
                                        "VLR_QTDE, VLR_PRECO, VLR_TOTAL, DATA, CHK_CANCELADO) "
                                        "VALUES (?, 15, 1, 1, ?, ?, ?, ?, ?, ?)"),
                         {documento, produto, q.paraBanco(), p.paraBanco(), q.vezes(p).paraBanco(),
                          QDateTime(QDate(2026, 3, 5), QTime(18, 0, 7)), cancelado});

        const double d = AutenticaCmdItem(*m_dm, documento, 1);
        QCOMPARE(d, somaPosicional(texto));
        QCOMPARE(armazenado(QStringLiteral("SELECT AUTENTICA FROM CMD_ITEM WHERE DOCUMENTO = ? AND NUM_ITEM = ?"),
                            {documento, 1})
                     .toLongLong(),
                 qint64(d));
        // Another item number of the same document is not there: nothing stored.
        QCOMPARE(AutenticaCmdItem(*m_dm, documento, 2), 0.0);
    }

    void missingRowStoresNothing() { QCOMPARE(AutenticaCmdNota(*m_dm, 999999), 0.0); }

    void readErrorGoesToCaller()
    {
        QVERIFY_THROWS_EXCEPTION(Error, AutenticaTable(*m_dm, QStringLiteral("CMD_NOTA"),
                                                       QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE"), {},
                                                       QStringLiteral("UPDATE CMD_NOTA SET AUTENTICA = ?"), {},
                                                       {{QStringLiteral("NADA"), formatos::TipoExibicao::Texto}}));
    }

    // A shop database without the digest column: the digest gives 0 and the
    // record being written goes on, in a transaction or out of one. Run last:
    // it drops the column of the shared fixture.
    void withoutDigestColumnRecordingGoesOn()
    {
        m_dm->ExecutaSQL(m_dm->dialect().dropColumn(QStringLiteral("CMD_NOTA"), QStringLiteral("AUTENTICA")));
        m_dm->Conecta(); // a station starting on that database

        const int fora = insereNota(QDateTime(QDate(2026, 3, 5), QTime(0, 0)), nulo(), nulo(), nulo(), nulo());
        QCOMPARE(AutenticaCmdNota(*m_dm, fora), 0.0);

        int dentro = 0;
        m_dm->Serializado(QStringLiteral("CMD15"), [&] {
            dentro = insereNota(QDateTime(QDate(2026, 3, 5), QTime(0, 0)), nulo(), nulo(), nulo(), nulo());
            QCOMPARE(AutenticaCmdNota(*m_dm, dentro), 0.0);
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD) "
                                            "VALUES (?, 15, 1, 1, 7)"),
                             {dentro});
            QVERIFY(AutenticaCmdItem(*m_dm, dentro, 1) > 0);
        });
        QCOMPARE(armazenado(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE DOCUMENTO = ?"), {dentro}).toInt(), 1);
        QVERIFY(armazenado(QStringLiteral("SELECT AUTENTICA FROM CMD_ITEM WHERE DOCUMENTO = ?"), {dentro}).toLongLong() >
                0);
    }
};

QTEST_GUILESS_MAIN(TestAutentica)
#include "tst_autentica.moc"
