// A PostgreSQL server of this test's own, restarted and stopped under a
// station that goes on recording items.
#include "Autentica.h"
#include "ConsultaProduto.h"
#include "Error.h"
#include "LancamentoComanda.h"
#include "MensagensRoteiro.h"
#include "uDMTULMA.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <memory>

using namespace quelvo;
using quelvo::test::MensagensRoteiro;
using S = ItemGravado::Situacao;

namespace {

const QDateTime Agora(QDate(2026, 5, 10), QTime(12, 0));

// initdb and pg_ctl of the newest PostgreSQL installed, run as the
// postgres user when the test runs as root (the server refuses root).
class Servidor
{
public:
    Servidor()
    {
        QStringList versoes = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versoes.begin(), versoes.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        if (!versoes.isEmpty())
            m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versoes.last());
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost);
        porta = livre.serverPort();
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), m_dir.path()});
    }
    ~Servidor() { pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")}); }

    bool cria()
    {
        return !m_bin.isEmpty() &&
               roda(QStringLiteral("initdb"), {QStringLiteral("-D"), dados(), QStringLiteral("-U"), QStringLiteral("quelvo"),
                                               QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                                               QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")});
    }
    bool inicia()
    {
        return pgCtl({QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")),
                      QStringLiteral("-o"),
                      QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories=%2 -c fsync=off")
                          .arg(porta)
                          .arg(m_dir.path())});
    }
    bool para() { return pgCtl({QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast")}); }

    ConnectionSettings conexao() const
    {
        ConnectionSettings c;
        c.engine = ConnectionSettings::Engine::PostgreSQL;
        c.host = QStringLiteral("127.0.0.1");
        c.port = porta;
        c.database = QStringLiteral("postgres");
        c.user = QStringLiteral("quelvo");
        return c;
    }

    quint16 porta = 0;

private:
    QString dados() const { return m_dir.filePath(QStringLiteral("data")); }
    bool pgCtl(QStringList args)
    {
        args << QStringLiteral("-D") << dados();
        return roda(QStringLiteral("pg_ctl"), args);
    }
    bool roda(const QString &programa, const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (geteuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                           QStringLiteral("--"), m_bin + programa} +
                                                   args);
        else
            p.start(m_bin + programa, args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_bin;
};

TConfigAtendimento config()
{
    TConfigAtendimento c;
    c.iCrtMin = 1;
    c.iCrtMax = 500;
    c.HoraInicial = -1;
    c.HoraFinal = 1000;
    c.QuantidadePadraoAutomatica = true;
    return c;
}

} // namespace

class TestReinicioServidor : public QObject
{
    Q_OBJECT

private slots:
    void estacaoSobreviveAoServidor()
    {
        Servidor servidor;
        QVERIFY2(servidor.cria(), "initdb failed");
        QVERIFY2(servidor.inicia(), "the server did not start");
        TDMTULMA dm(servidor.conexao());
        dm.DataModuleCreate();
        dm.ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, FLG_UNIDADE_VENDA, "
                                     "FLG_TIPO_PRODUTO, VLR_PRECO, COD_DEPART) "
                                     "VALUES (7, 1, 'PAO DE QUEIJO', 'T', 'UN', 'V', 3.5, 1)"));

        MensagensRoteiro roteiro;
        LancamentoComanda lc(dm, QStringLiteral("C"), 1, 256, config(), {}, [] { return Agora; });
        lc.AutenticaCmdNota = [&dm](int documento) { AutenticaCmdNota(dm, documento); };
        lc.AutenticaCmdItem = [&dm](int documento, int item, const ResultadoSql *linha) { AutenticaCmdItem(dm, documento, item, linha); };
        // The order screen's sequence: number, product, quantity.
        const auto item = [&]() -> S {
            try {
                lc.InicializaComanda(QStringLiteral("15"));
                ConsultaProduto cp(dm, 1, config(), [] { return Agora; }, QLocale(QLocale::Portuguese, QLocale::Brazil));
                if (!cp.BuscaProduto(QStringLiteral("7")))
                    return S::Erro;
                EntradaItem e;
                e.quantidade = QStringLiteral("1");
                return lc.InsereComanda(cp, e).situacao;
            } catch (const Error &e) {
                roteiro.caixas << MensagensRoteiro::Caixa{Mensagens::Tipo::Erro, QString(), e.message()};
                return S::Erro;
            }
        };
        QCOMPARE(item(), S::Gravado);

        // Restarted between two items: the next one works.
        QVERIFY(servidor.para());
        QVERIFY(servidor.inicia());
        QCOMPARE(item(), S::Gravado);
        QCOMPARE(roteiro.caixas.size(), 0);

        // Stopped: the action says why, with the database's own words.
        QVERIFY(servidor.para());
        QCOMPARE(item(), S::Erro);
        QVERIFY(!roteiro.caixas.isEmpty());
        for (const auto &c : std::as_const(roteiro.caixas))
            QVERIFY2(!c.texto.section(QLatin1Char('\r'), -1).trimmed().isEmpty(), qPrintable(c.texto));
        // Back again: the next action works.
        QVERIFY(servidor.inicia());
        roteiro.caixas.clear();
        QCOMPARE(item(), S::Gravado);
        QCOMPARE(roteiro.caixas.size(), 0);

        ResultadoSql q = dm.ExecutaSQL_2(QStringLiteral(
            "SELECT COUNT(*), COUNT(DISTINCT NUM_ITEM), SUM(CASE WHEN AUTENTICA IS NULL THEN 1 ELSE 0 END) FROM CMD_ITEM"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toInt(), 3);
        QCOMPARE(q.value(2).toInt(), 0);
        q = dm.ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestReinicioServidor)
#include "tst_reinicioservidor.moc"
