#include "BancoTeste.h"
#include "Error.h"
#include "SenhaSuporte.h"
#include "TempStation.h"
#include "Terminal.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QtTest>

#include <thread>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

class TestTerminal : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    QStringList terminais()
    {
        QStringList out;
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COD_TERM, TOKEN FROM CMD_TERMINAIS ORDER BY COD_TERM"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
    }
    void init() { m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_TERMINAIS")); }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void novoTerminal_data()
    {
        QTest::addColumn<QList<int>>("existentes");
        QTest::addColumn<int>("novo");
        QTest::newRow("empty table") << QList<int>{} << 256;
        QTest::newRow("only low codes") << QList<int>{1, 7} << 256;
        QTest::newRow("highest 300") << QList<int>{256, 300} << 301;
    }
    void novoTerminal()
    {
        QFETCH(QList<int>, existentes);
        QFETCH(int, novo);
        for (int c : existentes)
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, TOKEN, CHK_ATIVO) VALUES (?, ?, 'T')"),
                             {c, QStringLiteral("OUTRO%1").arg(c)});
        const SituacaoTerminal s = VerificaTerminal(*m_dm, QStringLiteral("MAQUINA"));
        QCOMPARE(s.estado, SituacaoTerminal::Estado::Novo);
        QCOMPARE(s.codTerm, 0); // the code counts from the next start
        QVERIFY(terminais().contains(QStringLiteral("%1:MAQUINA").arg(novo)));
        const SituacaoTerminal depois = VerificaTerminal(*m_dm, QStringLiteral("MAQUINA"));
        QCOMPARE(depois.estado, SituacaoTerminal::Estado::Ativo);
        QCOMPARE(depois.codTerm, novo);
    }

    void situacaoDoTerminal_data()
    {
        QTest::addColumn<QVariant>("ativo");
        QTest::addColumn<int>("estado");
        QTest::newRow("T") << QVariant(QStringLiteral("T")) << int(SituacaoTerminal::Estado::Ativo);
        QTest::newRow("empty") << QVariant(QString()) << int(SituacaoTerminal::Estado::Ativo);
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << int(SituacaoTerminal::Estado::Ativo);
        QTest::newRow("F") << QVariant(QStringLiteral("F")) << int(SituacaoTerminal::Estado::Inativo);
    }
    void situacaoDoTerminal()
    {
        QFETCH(QVariant, ativo);
        QFETCH(int, estado);
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, TOKEN, CHK_ATIVO) VALUES (270, ?, ?)"),
                         {QStringLiteral("MAQUINA"), ativo});
        const SituacaoTerminal s = VerificaTerminal(*m_dm, QStringLiteral("MAQUINA"));
        QCOMPARE(int(s.estado), estado);
        QCOMPARE(s.codTerm, 270);
    }

    void tokenComAspas()
    {
        const QString token = QStringLiteral("AB'); DELETE FROM CMD_TERMINAIS; --");
        QCOMPARE(VerificaTerminal(*m_dm, token.left(20)).estado, SituacaoTerminal::Estado::Novo);
        QCOMPARE(VerificaTerminal(*m_dm, token.left(20)).estado, SituacaoTerminal::Estado::Ativo);
        QCOMPARE(terminais(), QStringList{QStringLiteral("256:") + token.left(20)});
    }

    void semTokenOuSemBanco()
    {
        QCOMPARE(VerificaTerminal(*m_dm, QString()).estado, SituacaoTerminal::Estado::Ignorado);
        QVERIFY(terminais().isEmpty());
        m_dm->ExecutaSQL(QStringLiteral("ALTER TABLE CMD_TERMINAIS RENAME TO CMD_TERMINAIS_X"));
        const SituacaoTerminal s = VerificaTerminal(*m_dm, QStringLiteral("MAQUINA"));
        m_dm->ExecutaSQL(QStringLiteral("ALTER TABLE CMD_TERMINAIS_X RENAME TO CMD_TERMINAIS"));
        QCOMPARE(s.estado, SituacaoTerminal::Estado::Ignorado);
        QCOMPARE(s.codTerm, 0);
    }

    // Stations switched on together each get their own code.
    void terminaisAoMesmoTempo()
    {
        constexpr int Estacoes = 6;
        std::vector<std::thread> threads;
        for (int i = 0; i < Estacoes; ++i) {
            threads.emplace_back([this, i] {
                TDMTULMA dm(m_banco->db().settings(), QStringLiteral("estacao-%1").arg(i));
                dm.Conecta();
                VerificaTerminal(dm, QStringLiteral("MAQUINA%1").arg(i));
            });
        }
        for (auto &t : threads)
            t.join();
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT COD_TERM), MIN(COD_TERM), MAX(COD_TERM) "
                                                        "FROM CMD_TERMINAIS"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), Estacoes);
        QCOMPARE(q.value(1).toInt(), Estacoes);
        QCOMPARE(q.value(2).toInt(), 256);
        QCOMPARE(q.value(3).toInt(), 256 + Estacoes - 1);
    }

    void senhaDoSuporte()
    {
        const QDate hoje(2026, 12, 12);
        const QString senha = SenhaSuporteDoDia(hoje);
        QCOMPARE(senha.size(), 6);
        QCOMPARE(SenhaSuporteDoDia(hoje), senha);
        QVERIFY(SenhaSuporteDoDia(hoje.addDays(1)) != senha);
        for (QChar c : senha)
            QVERIFY(c.isDigit() || c.isUpper());

        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM SENHA"));
        QVERIFY(!AtualizaSenhaSuporte(*m_dm, 1, hoje)); // no row: nothing to refresh
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA) VALUES (1000, 'F', 1, 'velha'), "
                                        "(1000, 'C', 1, 'cliente'), (1000, 'F', 2, 'outra')"));
        QVERIFY(AtualizaSenhaSuporte(*m_dm, 1, hoje));
        QVERIFY(!AtualizaSenhaSuporte(*m_dm, 1, hoje));
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT SENHA FROM SENHA ORDER BY COD_LOJA, FLG_ORIGEM"));
        QStringList senhas;
        while (q.next())
            senhas << q.value(0).toString();
        QCOMPARE(senhas, (QStringList{QStringLiteral("cliente"), senha, QStringLiteral("outra")}));

        m_dm->ExecutaSQL(QStringLiteral("ALTER TABLE SENHA RENAME TO SENHA_X"));
        try {
            AtualizaSenhaSuporte(*m_dm, 1, hoje);
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Problemas ao abrir tabela .: Erro ao executar comando\r")),
                     qPrintable(e.message()));
        }
        m_dm->ExecutaSQL(QStringLiteral("ALTER TABLE SENHA_X RENAME TO SENHA"));
    }
};

QTEST_GUILESS_MAIN(TestTerminal)
#include "tst_terminal.moc"
