// Every statement the station sends to SQL Server, written out and read.
//
// No SQL Server runs here: the data module hands its statements to a
// described database (BancoDescrito) that records them and answers the
// catalogue and the reads. The schema upgrade runs on a new database and on
// an old shop database; the order path, the kitchen tickets and the employee
// identification run over it as the station would. The statements go to
// build/sqlserver/*.sql, one batch each, for a person to read and for the
// T-SQL parser test (tsql/verifica.cjs) to parse.
#include "Autentica.h"
#include "BancoDescrito.h"
#include "BloqueioComanda.h"
#include "ConferenciaComanda.h"
#include "ConsumidorComanda.h"
#include "Error.h"
#include "GestaoComanda.h"
#include "ConsultaProduto.h"
#include "IdentificacaoFuncionario.h"
#include "ImpressaoComanda.h"
#include "LancamentoComanda.h"
#include "MensagensRoteiro.h"
#include "PesquisaProduto.h"
#include "SenhaSuporte.h"
#include "Schema.h"
#include "Terminal.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoDescrito;
using quelvo::test::MensagensRoteiro;
using Comando = BancoDescrito::Comando;

namespace {

// The read-only login's name, which the DENY and ALTER ROLE texts below must contain.
const QString Zelto = QLatin1String(SchemaUpgrade::ReadOnlyLogin);

ConnectionSettings sqlServer()
{
    // The SQL Server engine; the host, port, database and user values appear in none of the checks
    // below.
    ConnectionSettings s;
    s.engine = ConnectionSettings::Engine::SQLServer;
    s.host = QStringLiteral("servidor");
    s.port = 1433;
    s.database = QStringLiteral("LOJA");
    s.user = QStringLiteral("estacao");
    return s;
}

void grava(const QString &arquivo, const QString &titulo, const QList<Comando> &comandos)
{
    // Creates the output directory if needed and overwrites an earlier run's file.
    QDir().mkpath(QStringLiteral(QUELVO_SQLSERVER_DIR));
    QFile f(QStringLiteral(QUELVO_SQLSERVER_DIR "/") + arquivo);
    // A failed open is recorded as a failure and returns from this helper only; the caller goes on
    // to its checks.
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(f.errorString()));
    f.write(BancoDescrito::script(titulo, comandos).toUtf8());
}

// What T-SQL does not have, or has in another order.
void tsqlOnly(const QList<Comando> &comandos)
{
    struct Proibido
    {
        const char *padrao;
        const char *porque;
    };
    // Each pattern is paired with the reason printed when it matches a batch.
    static const Proibido proibidos[] = {
        {"\\bSAVEPOINT\\b", "T-SQL names savepoints with SAVE TRANSACTION"},
        {"\\bRELEASE\\b", "T-SQL has no savepoint release"},
        {"\\bTOP\\s+\\(?\\d+\\)?\\s+DISTINCT\\b", "TOP comes after DISTINCT"},
        {"\\bLIMIT\\b", "T-SQL limits rows with TOP"},
        {"\\bRETURNING\\b", "T-SQL has no RETURNING"},
        {"\\|\\|", "T-SQL joins texts with +"},
        {"sys\\.server_principals", "shows other logins only to administrators"},
    };
    // Every recorded batch is checked, the connection set-up included.
    for (const Comando &c : comandos) {
        QVERIFY2(!c.sql.trimmed().isEmpty(), "an empty batch");
        for (const Proibido &p : proibidos) {
            // Case-insensitive, and the word boundaries keep a longer word that contains a keyword
            // from matching.
            const QRegularExpression re(QLatin1String(p.padrao), QRegularExpression::CaseInsensitiveOption);
            QVERIFY2(!re.match(c.sql).hasMatch(), qPrintable(QLatin1String(p.porque) + QStringLiteral(": ") + c.sql));
        }
        // Row counts turned off for a batch are back on at its end: the
        // session's next statements read theirs.
        const qsizetype desligadas = c.sql.lastIndexOf(QLatin1String("SET NOCOUNT ON"), -1, Qt::CaseInsensitive);
        // "SET NOCOUNT ON; ...; SET NOCOUNT OFF" passes, a batch whose last NOCOUNT is ON fails,
        // and a batch without ON passes.
        QVERIFY2(desligadas < 0 ||
                     c.sql.lastIndexOf(QLatin1String("SET NOCOUNT OFF"), -1, Qt::CaseInsensitive) > desligadas,
                 qPrintable(c.sql));
        // CREATE VIEW and CREATE FUNCTION must open their batch.
        for (const char *criacao : {"CREATE VIEW", "CREATE FUNCTION"})
            if (c.sql.contains(QLatin1String(criacao), Qt::CaseInsensitive))
                QVERIFY2(c.sql.startsWith(QLatin1String(criacao)), qPrintable(c.sql));
    }
}

qsizetype primeiro(const QList<Comando> &comandos, const QString &trecho, qsizetype desde = 0)
{
    // Callers pass the previous hit plus one to find the next occurrence.
    for (qsizetype i = desde; i < comandos.size(); ++i)
        if (comandos.at(i).sql.contains(trecho, Qt::CaseInsensitive))
            return i;
    // -1 when no command from desde on contains the fragment.
    return -1;
}

// The upgrade takes the session's application lock first and lets it go last.
void travaEmVolta(const QList<Comando> &upgrade)
{
    // Checked first, so first() and last() below always have a command to read.
    QVERIFY(!upgrade.isEmpty());
    QVERIFY2(upgrade.first().sql.contains(QLatin1String("sp_getapplock")) &&
                 upgrade.first().sql.contains(QLatin1String("@LockOwner = 'Session'")),
             qPrintable(upgrade.first().sql));
    QVERIFY2(upgrade.last().sql.contains(QLatin1String("sp_releaseapplock")) &&
                 upgrade.last().sql.contains(QLatin1String("@LockOwner = 'Session'")),
             qPrintable(upgrade.last().sql));
    // Only the commands strictly between the first and last are scanned; any mention of applock
    // there fails.
    for (qsizetype i = 1; i + 1 < upgrade.size(); ++i)
        QVERIFY2(!upgrade.at(i).sql.contains(QLatin1String("applock")), qPrintable(upgrade.at(i).sql));
}

// Whenever the read-only login is made a reader, every table it must not
// read that exists is denied before: a DENY holds against the grants after it.
void negaAntesDeLer(const QList<Comando> &upgrade, const QStringList &existentes)
{
    // The exact statement text, login name included.
    const QString membro = QStringLiteral("ALTER ROLE db_datareader ADD MEMBER ") + Zelto;
    qsizetype de = 0;
    int vezes = 0;
    // Each membership statement closes a window that starts at the previous one, or at the first
    // command. With memberships at 5 and 40, the DENYs are looked for in commands 0 to 4 and then
    // 5 to 39.
    for (qsizetype i = primeiro(upgrade, membro); i >= 0; i = primeiro(upgrade, membro, i + 1), ++vezes) {
        const QList<Comando> antes = upgrade.mid(de, i - de);
        // Both the required and the optional denied lists are checked, but only the tables in
        // existentes need a DENY.
        for (const QString &t : SchemaUpgrade::readerDeniedTables() + SchemaUpgrade::readerDeniedOptional())
            if (existentes.contains(t, Qt::CaseInsensitive))
                QVERIFY2(primeiro(antes, QStringLiteral("DENY SELECT ON dbo.%1 TO %2").arg(t, Zelto)) >= 0,
                         qPrintable(t + QStringLiteral(" not denied before the login reads")));
        de = i;
    }
    QCOMPARE(vezes, 2); // steps 3 and 11
}

} // namespace

// Each slot builds its own BancoDescrito and TDMTULMA, so no recorded statement or described table
// passes from one slot to the next.
class TestSqlServer : public QObject
{
    Q_OBJECT

private slots:
    void upgradeOfANewDatabase()
    {
        BancoDescrito banco;
        // The CNPJ read is the only registered answer; the upgrade's other reads get catalogue
        // answers or no rows.
        banco.responde(QStringLiteral("SELECT CNPJ FROM LOJA"), {QStringLiteral("CNPJ")}, {{QStringLiteral("12.345.678/0001-95")}});
        // banco is declared first, so it is destroyed after dm, whose functions capture it by
        // reference.
        TDMTULMA dm(sqlServer(), QStringLiteral("nova"));
        // The second function forwards the module's batching to juntaUltimos, so the record holds
        // one command per batch sent.
        dm.setSubstituto([&banco](const QString &sql, const QVariantList &binds) { return banco(sql, binds); },
                        [&banco](qsizetype n) { banco.juntaUltimos(n); });
        // The title labels the first session statement only.
        banco.secao(QStringLiteral("connection set-up"));
        for (const QString &s : dm.dialect().sessionStatements())
            dm.ExecutaSQL(s);
        // Where the upgrade's commands begin in the record, for the mid below.
        const qsizetype inicio = banco.quantos();
        banco.secao(QStringLiteral("schema upgrade"));

        const UpgradeResult r = dm.AtualizaBanco();

        // Written before any check, so the script exists for reading and parsing even when a check
        // fails.
        grava(QStringLiteral("upgrade-new.sql"), QStringLiteral("Quelvo on SQL Server: the upgrade of a new database"),
              banco.comandos());
        QVERIFY(r.newDatabase);
        QCOMPARE(r.stepsRun, SchemaUpgrade::StepCount);
        QVERIFY(r.failedIndexes.isEmpty());
        const QList<Comando> upgrade = banco.comandos().mid(inicio);
        // The whole record is checked, session statements included, while the lock and DENY checks
        // take only the upgrade's part.
        tsqlOnly(banco.comandos());
        travaEmVolta(upgrade);
        QStringList todas;
        for (const Table &t : schema::tables())
            todas << t.name;
        // A new database has every declared table by the time the login reads, so every denied
        // table must be denied in each window.
        negaAntesDeLer(upgrade, todas);
        // The catalogue lists these only because segueDdl followed the upgrade's CREATE TABLE
        // statements; the described database started empty.
        for (const char *t : {"CMD_NOTA", "Enroll", "SENHA", "CMD_CONSUMIDOR"})
            QVERIFY(banco.temTabela(QLatin1String(t)));
    }

    // A shop database the cashier's programs made years ago: the links of
    // the print lists without ID, with lists left empty, the old unique key
    // and a foreign key on COD_LISTA; the old kit column; columns and tables
    // added since then missing.
    void upgradeOfAnOldShopDatabase()
    {
        // The tables the upgrade must create. They are left out of the described database and must
        // be reported, in this order, as createdTables.
        const QStringList novas{QStringLiteral("CMD_CONSUMIDOR"), QStringLiteral("PRODUTO_CATEGORIA"),
                                QStringLiteral("CMD_CONFIG_MOBILE"), QStringLiteral("IMP_CONTROLE")};
        BancoDescrito loja;
        QStringList existentes;
        // Every other declared table is described with all its declared columns and only its
        // primary key index, without unique or foreign keys.
        for (const Table &t : schema::tables()) {
            if (novas.contains(t.name))
                continue;
            QStringList cols;
            for (const Column &c : t.columns)
                cols << c.name;
            QStringList indices;
            if (!t.primaryKey.isEmpty())
                indices << QStringLiteral("PK_") + t.name;
            loja.tabela(t.name, cols, indices);
            existentes << t.name;
        }
        // Replaces the declared shape with the old one: no ID column, plus the old unique key and
        // foreign key the checks below expect to be dropped.
        loja.tabela(QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM"),
                    {QStringLiteral("COD_LISTA"), QStringLiteral("COD_DEPART"), QStringLiteral("COD_SUBDEPART"),
                     QStringLiteral("COD_IMP")},
                    {QStringLiteral("UK_CMD_LISTA_IMPRESSAO_ITEM")}, {QStringLiteral("FK_LISTA_ITEM_LISTA")});
        loja.tabela(QStringLiteral("CMD_LISTA_IMPRESSAO"), {QStringLiteral("COD_LISTA"), QStringLiteral("DESCRICAO")},
                    {QStringLiteral("PK_CMD_LISTA_IMPRESSAO")});
        loja.tabela(QStringLiteral("CMD_IMPRESSAO"),
                    {QStringLiteral("COD_IMP"), QStringLiteral("DESCRICAO"), QStringLiteral("PORTA_IMPRESSAO")},
                    {QStringLiteral("PK_CMD_IMPRESSAO")});
        // The old observations table is described with no index at all.
        loja.tabela(QStringLiteral("CMD_OBS"), {QStringLiteral("COD_OBS"), QStringLiteral("OBSERVACAO")});
        // Columns newer than the old database are taken out of their tables, so the upgrade has to
        // add them.
        for (const auto &[tabela, coluna] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"CMD_NOTA", "DELIVERYWEB"}, {"CMD_NOTA", "DATA_CONCLUIDO_DELIVERY"}, {"CMD_NOTA", "DATA_ENTREGA"},
                 {"CMD_NOTA", "NUM_OCUPANTE"}, {"CMD_NOTA", "COD_VINCULO"}, {"CMD_NOTA", "COD_CONDICAO_PRECO"},
                 {"CMD_ITEM", "DELIVERYWEB"}, {"CMD_ITEM", "ID_ITEM_CARDAPIO"}, {"CMD_ITEM", "CHK_PRECO_COMANDA"},
                 {"CMD_TERMINAIS", "TOKEN"}, {"CMD_TERMINAIS", "COD_ATALHOS"},
                 {"CMD_TERMINAIS", "CHK_IDENTIFICA_VEND_UMA_VEZ"}, {"CMD_TERMINAIS", "CHK_VEND_INI_IT"},
                 {"CMD_TERMINAIS", "CHK_SENHA_VEND"}, {"CLIENTE", "COMPLEMENTO"}, {"PRODUTO", "COD_CATEGORIA"}})
            loja.removeColuna(QLatin1String(tabela), QLatin1String(coluna));
        // Appends the old kit column to CMD_NOTA's remaining columns; the index list passed
        // replaces CMD_NOTA's with just its primary key.
        loja.tabela(QStringLiteral("CMD_NOTA"), loja.colunas(QStringLiteral("CMD_NOTA")) << QStringLiteral("FLG_TIPO_KIT"),
                    {QStringLiteral("PK_CMD_NOTA")});
        // Views an older version left.
        loja.tabela(QStringLiteral("VIEW_COMANDA_ABERTAS"), {QStringLiteral("NUM_COMANDA")});
        loja.tabela(QStringLiteral("VIEW_SOLIDTICKETGATE"), {QStringLiteral("NCOMANDA"), QStringLiteral("STATUSCOMANDA")});
        // Any statement with this text gets one row with N as 2: links without a list that the
        // upgrade must give one.
        loja.responde(QStringLiteral("WHERE COD_LISTA IS NULL"), {QStringLiteral("N")}, {{2}});
        loja.responde(QStringLiteral("SELECT CNPJ FROM LOJA"), {QStringLiteral("CNPJ")}, {{QStringLiteral("12.345.678/0001-95")}});

        TDMTULMA dm(sqlServer(), QStringLiteral("antiga"));
        dm.setSubstituto([&loja](const QString &sql, const QVariantList &binds) { return loja(sql, binds); },
                        [&loja](qsizetype n) { loja.juntaUltimos(n); });
        loja.secao(QStringLiteral("connection set-up"));
        for (const QString &s : dm.dialect().sessionStatements())
            dm.ExecutaSQL(s);
        const qsizetype inicio = loja.quantos();
        loja.secao(QStringLiteral("schema upgrade"));

        const UpgradeResult r = dm.AtualizaBanco();

        grava(QStringLiteral("upgrade-old.sql"), QStringLiteral("Quelvo on SQL Server: the upgrade of an old shop database"),
              loja.comandos());
        // Not new, since the catalogue already lists tables.
        QVERIFY(!r.newDatabase);
        QCOMPARE(r.stepsRun, SchemaUpgrade::StepCount);
        // The comparison of the two lists also checks their order.
        QCOMPARE(r.createdTables, novas);
        const QList<Comando> upgrade = loja.comandos().mid(inicio);
        tsqlOnly(loja.comandos());
        travaEmVolta(upgrade);
        negaAntesDeLer(upgrade, existentes);

        // Step 10: what uses COD_LISTA goes before the column changes and
        // comes back after it; the links without a list get one first.
        const QString links = QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM");
        // Each position is -1 when absent, and the loop below then fails on it.
        const qsizetype semChaveAntiga = primeiro(upgrade, QStringLiteral("DROP CONSTRAINT UK_CMD_LISTA_IMPRESSAO_ITEM"));
        const qsizetype semIndiceAntigo = primeiro(upgrade, QStringLiteral("DROP INDEX UK_CMD_LISTA_IMPRESSAO_ITEM ON"));
        const qsizetype semEstrangeira = primeiro(upgrade, links + QStringLiteral(" DROP CONSTRAINT FK_LISTA_ITEM_LISTA"));
        const qsizetype listaNova = primeiro(upgrade, QStringLiteral("INSERT INTO CMD_LISTA_IMPRESSAO (DESCRICAO, CHK_ATIVO)"));
        const qsizetype semNulos = primeiro(upgrade, QStringLiteral("UPDATE CMD_LISTA_IMPRESSAO_ITEM SET COD_LISTA = ?"));
        const qsizetype alteraColuna = primeiro(upgrade, links + QStringLiteral(" ALTER COLUMN COD_LISTA int NOT NULL"));
        const qsizetype id = primeiro(upgrade, links + QStringLiteral(" ADD ID int IDENTITY(1,1) NOT NULL"));
        const qsizetype estrangeira = primeiro(upgrade, QStringLiteral("ADD CONSTRAINT FK_CMD_LISTA_IMPRESSAO_ITEM FOREIGN KEY"));
        const qsizetype chaveNova = primeiro(upgrade, QStringLiteral("ADD CONSTRAINT UK2_CMD_LISTA_IMPRESSAO_ITEM UNIQUE"));
        for (qsizetype i : {semChaveAntiga, semIndiceAntigo, semEstrangeira, listaNova, semNulos})
            QVERIFY2(i >= 0 && i < alteraColuna, qPrintable(upgrade.value(i).sql));
        QVERIFY(listaNova < semNulos);
        // 101 because the new list's insert is the first identity read in this record, and
        // BancoDescrito counts from 100.
        QCOMPARE(upgrade.at(semNulos).binds, QVariantList{101}); // the identity the new list received
        QVERIFY(alteraColuna < id);
        QVERIFY(id < estrangeira);
        QVERIFY(id < chaveNova);
        // ID is there only because segueDdl followed the upgrade's ADD ID.
        QVERIFY(loja.colunas(links).contains(QStringLiteral("ID")));

        // Flags added to the printers and lists are 'T' on the rows there.
        QVERIFY(primeiro(upgrade, QStringLiteral("ALTER TABLE CMD_IMPRESSAO ADD CHK_ATIVO varchar(1) DEFAULT 'T' WITH VALUES")) >= 0);
        // The old kit column went, after its values did, its default first.

        const qsizetype kits = primeiro(upgrade, QStringLiteral("THEN 'K' ELSE 'T' END"));
        // kits >= 0 is needed because -1 is smaller than any found position.
        QVERIFY(kits >= 0 && kits < primeiro(upgrade, QStringLiteral("DROP COLUMN FLG_TIPO_KIT")));
        // The consumers' table is denied as soon as it is made.
        const qsizetype consumidor = primeiro(upgrade, QStringLiteral("CREATE TABLE CMD_CONSUMIDOR"));
        // value() keeps a missing CREATE TABLE (-1) from reading outside the list; the DENY must
        // end the very next command.
        QVERIFY(upgrade.value(consumidor + 1).sql.endsWith(QStringLiteral("DENY SELECT ON dbo.CMD_CONSUMIDOR TO ") + Zelto));
    }

    // The statements of the order path, the kitchen tickets, the employee
    // identification, the start-up checks, the product search, the blocked
    // numbers and the consumers of a comanda, driven as the station drives
    // them.
    void queriesOfTheStation()
    {
        // Its collected texts are printed when an item fails to record, and its respostas are
        // filled before the steps below that use them.
        MensagensRoteiro caixas;
        BancoDescrito banco;
        // All declared tables are described, so the catalogue queries and star selects have
        // columns to answer.
        banco.tabelasDeclaradas();
        // A read containing any of these fragments gets one made-up row, typed by the declared
        // columns; the fragments are tried in this order.
        for (const char *trecho : {"FROM CONFIGURACAO", "FROM PRODUTO WHERE COD_LOJA",
                                   "SELECT NUM_COMANDA, DATA, CNPJ_CPF, CONTATO, COO, ECF FROM CMD_NOTA",
                                   "SELECT I.AUTONUM, I.NUM_COMANDA, I.DATA", "FROM DEPARTAMENTO", "FROM FUNCIONARIO",
                                   "FROM SENHA", "FROM CONDICAO_PRECO", "FROM CLIENTE"})
            banco.umaLinha(QLatin1String(trecho));
        TDMTULMA dm(sqlServer(), QStringLiteral("estacao"));
        dm.setSubstituto([&banco](const QString &sql, const QVariantList &binds) { return banco(sql, binds); },
                        [&banco](qsizetype n) { banco.juntaUltimos(n); });

        // One fixed moment is the clock, the order dates and the open-list period, so every run
        // sends the same values.
        const QDateTime agora(QDate(2026, 5, 10), QTime(12, 0));
        const Relogio relogio = [agora] { return agora; };
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        TConfigAtendimento config;
        config.iCrtMin = 1;
        config.iCrtMax = 500;
        config.HoraInicial = 0; // the service fee at any hour: its department is read
        config.HoraFinal = -1;
        config.BloquearItemMesaFechada = true;
        config.QuantidadePadraoAutomatica = true;
        config.CodCliente = 3;
        config.CodClientePre = 2;

        // ---- Order path ----------------------------------------------------
        LancamentoComanda lc(dm, QStringLiteral("C"), 1, 256, config, {}, relogio);
        // The digest callbacks call the free functions with dm, so their statements are recorded
        // in banco too.
        lc.AutenticaCmdNota = [&dm](int documento) { AutenticaCmdNota(dm, documento); };
        lc.AutenticaCmdItem = [&dm](int documento, int item, const ResultadoSql *linha) { AutenticaCmdItem(dm, documento, item, linha); };
        // A section title labels only the next statement sent. A step that sends nothing leaves it
        // to be overwritten by the next title.
        banco.secao(QStringLiteral("order screen: comanda number typed"));
        QCOMPARE(lc.InicializaComanda(QStringLiteral("5")), LancamentoComanda::Abertura::Nova);
        banco.secao(QStringLiteral("order screen: product code typed"));
        ConsultaProduto produto(dm, 1, config, relogio, brasil);
        QVERIFY(produto.BuscaProduto(QStringLiteral("1")));
        banco.secao(QStringLiteral("order screen: item recorded (header, number, item, digests)"));
        EntradaItem entrada;
        entrada.quantidade = QStringLiteral("2");
        const ItemGravado item = lc.InsereComanda(produto, entrada);
        QVERIFY2(item.gravado(), qPrintable(caixas.textos().join(QLatin1Char('\n'))));
        banco.secao(QStringLiteral("order screen: grid, total and open list"));
        lc.ShowItems(item.documento);
        lc.SomaTotal();
        lc.ComandasAbertas(agora.date().addDays(-1), agora.date(), false);
        lc.ComandaAbertaDe(5, PeriodoAbertas{agora.date().addDays(-1), agora.date(), false});
        {
            // The next item on the open comanda, its header's digest current:
            // what each one costs on the wire, the screen's refresh included.
            const QStringList nota{QStringLiteral("NUM_COMANDA"), QStringLiteral("DATA"), QStringLiteral("CNPJ_CPF"),
                                   QStringLiteral("CONTATO"), QStringLiteral("COO"), QStringLiteral("ECF")};
            // The header values the combined read below returns; the date is the fixed day at
            // midnight.
            const QVariantList valores{5, QDateTime(agora.date(), QTime(0, 0)), QString(), QString(), 0, 0};
            // A separate described database, used only to compute the digest AutenticaCmdNota
            // gives for these header values, so that banco's record gets none of those statements.
            BancoDescrito cabecalho;
            cabecalho.tabelasDeclaradas();
            cabecalho.responde(QStringLiteral("FROM CMD_NOTA WHERE DOCUMENTO"), nota, {valores});
            TDMTULMA digestos(sqlServer(), QStringLiteral("digestos"));
            // No batching function is passed here.
            digestos.setSubstituto([&cabecalho](const QString &sql, const QVariantList &b) { return cabecalho(sql, b); });
            const double autentica = AutenticaCmdNota(digestos, item.documento);
            // The combined read returns the header with that digest, so the header's digest is
            // current when the next item is recorded.
            banco.responde(QStringLiteral("SELECT X.QUELVO_BLOQUEADA"),
                           QStringList{QStringLiteral("QUELVO_BLOQUEADA"), QStringLiteral("QUELVO_ULTIMO_ITEM"),
                                       QStringLiteral("DOCUMENTO"), QStringLiteral("FLG_TIPO_DOC"),
                                       QStringLiteral("AUTENTICA")} + nota,
                           {QVariantList{0, 1, item.documento, QStringLiteral("C"), qint64(autentica)} + valores});
            banco.secao(QStringLiteral("order screen: the comanda typed again, its next item and the screen's refresh"));
            TConfigAtendimento semTaxa = config; // an hour without the service fee
            semTaxa.HoraFinal = 23;
            // A second LancamentoComanda with the same callbacks, so its digests also go through
            // dm.
            LancamentoComanda outra(dm, QStringLiteral("C"), 1, 256, semTaxa, {}, relogio);
            outra.AutenticaCmdNota = lc.AutenticaCmdNota;
            outra.AutenticaCmdItem = lc.AutenticaCmdItem;
            outra.InicializaComanda(QStringLiteral("5"));
            // Commands before this point, the comanda typed again included, are outside the count
            // of six.
            const qsizetype antes = banco.quantos();
            EntradaItem proximo;
            proximo.quantidade = QStringLiteral("1");
            proximo.tela = PeriodoAbertas{agora.date().addDays(-1), agora.date(), false};
            // Counting restarts right before the insert, so the round trips cover only this item
            // and its refresh.
            dm.zeraContagem();
            const ItemGravado segundo = outra.InsereComanda(produto, proximo);
            QVERIFY2(segundo.gravado(), qPrintable(caixas.textos().join(QLatin1Char('\n'))));
            QCOMPARE(segundo.numItem, 2);
            if (!segundo.tela)
                outra.LeTela(segundo.documento, 5, *proximo.tela);
            // The transaction with its lock; the read of blocked number,
            // header and item number; the final hour with the item,
            // returning what its digest covers; the digest; the commit; the
            // grid, the total and the open-list row in one batch.
            QStringList enviados;
            for (const Comando &k : banco.comandos().mid(antes))
                enviados << k.sql.left(60);
            QVERIFY2(banco.quantos() - antes == 6, qPrintable(enviados.join(QLatin1Char('\n'))));
            // The module's own round-trip count must also be six.
            QCOMPARE(dm.contagem().idasEVoltas, 6);
        }
        banco.secao(QStringLiteral("order screen: table, observation, attendant, price condition"));
        lc.InsereMesa(3, 2);
        lc.ChkMesaFechada(item.documento);
        lc.GravaObservacao(item.autonum, QStringLiteral("SEM CEBOLA"));
        lc.setAtendente(3);
        lc.InsereAtendenteAutomatico(item.autonum);
        lc.CondicoesPreco();
        lc.GravaCondicaoPreco(1);
        lc.NomeFuncionario(3);
        lc.AtualizaHora(item.documento);
        banco.secao(QStringLiteral("order screen: comanda reopened, item removed"));
        caixas.respostas << true;
        lc.ReabreComanda([] { return true; });
        lc.ExcluiItem(item.autonum, item.documento, true);
        banco.secao(QStringLiteral("order screen: quotes (number block, customer, search)"));
        // A quote-type LancamentoComanda, with document type "D".
        LancamentoComanda orcamento(dm, QStringLiteral("D"), 1, 256, config, {}, relogio);
        orcamento.MaxNumComandaDav();
        orcamento.BuscaCliente(1);
        orcamento.PesquisaClientes(QStringLiteral("JO"));
        orcamento.LocalizaOrcamentos(PesquisaOrcamento::Nome, QStringLiteral("MARIA"));
        orcamento.LocalizaOrcamentos(PesquisaOrcamento::Numero, QStringLiteral("200001"));

        // ---- Kitchen tickets and the print queue --------------------------
        QTemporaryDir pasta;
        // Print files go into a temporary folder that is removed when pasta goes out of scope.
        TDMImpressao impressao({}, pasta.path());
        ImpressaoComanda tickets(dm, impressao, config, brasil, relogio);
        const DocumentoImpressao documento{item.documento, 5, 3, QStringLiteral("C")};
        banco.secao(QStringLiteral("kitchen tickets: printers and items of the document"));
        tickets.ImpressorasDocumento(documento);
        tickets.ItensImpressora(documento, QStringLiteral("COZINHA"));
        tickets.ImprimeQuelvo(documento);
        tickets.AtualizaStatusImpressao(item.documento, {item.autonum});
        banco.secao(QStringLiteral("quote receipt"));
        tickets.ItensOrcamento(documento);
        tickets.ImprimeLancamento(documento);
        banco.secao(QStringLiteral("print queue of the outside print service"));
        TConfigAtendimento fila = config;
        // With ImpNuvriPrinter set, the document is queued for the outside print service instead
        // of printed here.
        fila.ImpNuvriPrinter = true;
        ImpressaoComanda enfileira(dm, impressao, fila, brasil, relogio);
        enfileira.EnfileiraDocumento(documento);

        // ---- Employee identification --------------------------------------
        banco.secao(QStringLiteral("employee identification: code, password, permission"));
        // Uses a default general configuration.
        IdentificacaoFuncionario funcionario(dm, 1, TConfigGeral{});
        funcionario.SolicitaSenha = true;
        funcionario.checkPermissao = true;
        funcionario.sNivel = QStringLiteral("CHK_SANGRIAS");
        funcionario.saiCodigo(QStringLiteral("3"));
        funcionario.confirmaSenha(QStringLiteral("1234"));
        banco.secao(QStringLiteral("employee identification: badge"));
        // Clears the code entered above, so the badge identification starts fresh.
        funcionario.limpa();
        funcionario.saiCodigo(QStringLiteral("12345678"));

        // ---- Start-up, searches and small registries ------------------------
        // What they answer does not matter here, only what they send.
        const auto semErro = [](const std::function<void()> &passo) {
            try {
                passo();
            } catch (const Error &) {
            }
        };
        banco.secao(QStringLiteral("start-up: station check and the support password"));
        semErro([&] { VerificaTerminal(dm, QStringLiteral("TOKEN-DA-MAQUINA")); });
        semErro([&] { AtualizaSenhaSuporte(dm, 1, agora.date()); });
        banco.secao(QStringLiteral("product search"));
        PesquisaProduto pesquisa(dm, agora.date());
        semErro([&] { pesquisa.pesquisar(QStringLiteral("PAO DE QUEIJO")); });
        semErro([&] { pesquisa.pesquisar(QStringLiteral("7891")); });
        banco.secao(QStringLiteral("blocked comanda numbers"));
        BloqueioComanda bloqueio(dm, 1);
        semErro([&] { bloqueio.lista(); });
        semErro([&] { bloqueio.pesquisa(QStringLiteral("13")); });
        semErro([&] { bloqueio.bloqueia(QStringLiteral("13"), agora.date()); });
        // Blocked number 13 at the fixed moment, used by altera and desbloqueia.
        const CartelaBloqueada bloqueada{13, agora, 1};
        semErro([&] { bloqueio.altera(bloqueada, QStringLiteral("14")); });
        semErro([&] { bloqueio.desbloqueia(bloqueada); });
        banco.secao(QStringLiteral("consumer of a comanda"));
        ConsumidorComanda consumidor(dm, 1);
        semErro([&] { consumidor.VerificaComandaUsada(QStringLiteral("5")); });
        ConsumidorComanda::Vinculo vinculo = ConsumidorComanda::novo(agora);
        vinculo.numComanda = QStringLiteral("5");
        vinculo.contato = QStringLiteral("MARIA");
        semErro([&] { consumidor.grava(vinculo); });
        semErro([&] { consumidor.carrega(1); });
        semErro([&] { consumidor.exclui(1); });
        banco.secao(QStringLiteral("comanda management and conference"));
        // These answers are registered before the management calls; each fragment is distinct, so
        // registration order does not decide between them.
        const QStringList nota{QStringLiteral("DOCUMENTO"), QStringLiteral("NUM_COMANDA"), QStringLiteral("DATA"),
                               QStringLiteral("HORA")};
        banco.responde(QStringLiteral("SELECT N.DOCUMENTO, N.NUM_COMANDA, N.DATA, N.HORA FROM CMD_NOTA N"), nota,
                       {{10, 40, agora, agora}});
        banco.responde(QStringLiteral("SELECT I.AUTONUM FROM CMD_ITEM I"), {QStringLiteral("AUTONUM")}, {{100}, {101}});
        banco.responde(QStringLiteral("SELECT I.DOCUMENTO, I.CHK_CANCELADO, N.DATA, N.HORA FROM CMD_ITEM I"),
                       {QStringLiteral("DOCUMENTO"), QStringLiteral("CHK_CANCELADO"), QStringLiteral("DATA"),
                        QStringLiteral("HORA")},
                       {{10, QStringLiteral("F"), agora, agora}});
        banco.responde(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO"), {QStringLiteral("N")}, {{2}});
        banco.responde(QStringLiteral("SELECT DOCUMENTO FROM CMD_NOTA WHERE NUM_COMANDA"), {QStringLiteral("DOCUMENTO")},
                       {{11}});
        banco.responde(QStringLiteral("SELECT DOCUMENTO, NUM_COMANDA FROM CMD_NOTA WHERE DOCUMENTO"),
                       {QStringLiteral("DOCUMENTO"), QStringLiteral("NUM_COMANDA")}, {{10, 40}});
        banco.responde(QStringLiteral("SELECT AUTONUM, VLR_TOTAL FROM CMD_ITEM"),
                       {QStringLiteral("AUTONUM"), QStringLiteral("VLR_TOTAL")}, {{100, QStringLiteral("2.900")}});
        // A null link code.
        banco.responde(QStringLiteral("SELECT COD_VINCULO FROM CMD_NOTA WHERE DOCUMENTO"),
                       {QStringLiteral("COD_VINCULO")}, {{QVariant()}});
        banco.responde(QStringLiteral("SELECT DOCUMENTO FROM CMD_NOTA WHERE COD_VINCULO"), {QStringLiteral("DOCUMENTO")},
                       {{10}});
        GestaoComanda gestao(dm, QStringLiteral("C"), 1, config);
        // Answers employee 9 for whatever it is passed.
        gestao.Identifica = [](const QString &) { return 9; };
        ComandaGestao vista;
        vista.numero = 40;
        for (qint64 autonum : {100, 101}) {
            ItemGestao i;
            i.documento = 10;
            i.numComanda = 40;
            i.autonum = autonum;
            vista.itens << i;
        }
        // Three queued answers for the management steps below.
        caixas.respostas = {true, true, true};
        semErro([&] { gestao.AchaCartao(40); });
        QCOMPARE(gestao.TransfereItem(vista.itens.first(), 40, 41), GestaoComanda::Resultado::Feito);
        QCOMPARE(gestao.TransfereTudo(vista, 40, 41), GestaoComanda::Resultado::Feito);
        QCOMPARE(gestao.CancelaItem(vista.itens.first()), GestaoComanda::Resultado::Feito);
        QCOMPARE(gestao.CancelaComanda(vista, 40), GestaoComanda::Resultado::Feito);
        QCOMPARE(gestao.AdicionaServico(vista.itens.first()), GestaoComanda::Resultado::Feito);
        QCOMPARE(gestao.RemoveServico(vista.itens.first()), GestaoComanda::Resultado::Feito);
        semErro([&] { gestao.ComandasNaoAgrupadas(); });
        semErro([&] { gestao.Grupos(); });
        QCOMPARE(gestao.Agrupa({40, 10}, 0), std::optional<int>(10));
        QCOMPARE(gestao.Desagrupa(10), GestaoComanda::Resultado::Feito);
        semErro([&] { gestao.Impressoras(); });
        ConferenciaComanda conferencia(dm, impressao, QString());
        semErro([&] { conferencia.Itens(ConferenciaComanda::Layout::Sintetico, 10, 10); });

        // Written before the checks, so the script exists even when they fail.
        grava(QStringLiteral("queries.sql"), QStringLiteral("Quelvo on SQL Server: the station's own statements"),
              banco.comandos());
        tsqlOnly(banco.comandos());
        // The item and its digests are one transaction, under the comanda's lock.
        const QList<Comando> &c = banco.comandos();
        // Searched over the whole record; the item checks below start from it.
        const qsizetype inicio = primeiro(c, QStringLiteral("BEGIN TRANSACTION"));
        QVERIFY(inicio >= 0);
        // Owned by the transaction, so sp_getapplock's lock is released at commit or rollback,
        // unlike the upgrade's session lock.
        QVERIFY(c.at(inicio).sql.contains(QLatin1String("@LockOwner = 'Transaction'")));
        // Both searches start at the transaction, so statements before it do not count.
        const qsizetype insercao = primeiro(c, QStringLiteral("INSERT INTO CMD_ITEM"), inicio);
        const qsizetype digesto = primeiro(c, QStringLiteral("UPDATE CMD_ITEM SET AUTENTICA"), inicio);
        QVERIFY(insercao > inicio);
        QVERIFY(digesto > insercao);
        // The final hour, the item and the read of its digested columns go
        // in one batch.
        QVERIFY2(c.at(insercao).sql.contains(QLatin1String("HORA_FINAL")) &&
                     c.at(insercao).sql.contains(QLatin1String("SELECT I.AUTONUM")),
                 qPrintable(c.at(insercao).sql));
        // An empty range passes when the column check was sent earlier on this connection.
        for (qsizetype i = insercao + 1; i < digesto; ++i) // the column check, once per connection
            QVERIFY2(c.at(i).sql.startsWith(QLatin1String("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA")),
                     qPrintable(c.at(i).sql));
        // The commit must come after the digest update.
        QVERIFY(primeiro(c, QStringLiteral("COMMIT TRANSACTION"), inicio) > digesto);
    }
};

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSqlServer)
#include "tst_sqlserver.moc"
