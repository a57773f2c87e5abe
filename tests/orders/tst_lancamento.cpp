// Product lookup and item recording of the order screen, on the run's engine.
#include "Autentica.h"
#include "BancoTeste.h"
#include "ConsultaProduto.h"
#include "Error.h"
#include "LancamentoComanda.h"
#include "MensagensRoteiro.h"
#include "ProxyContador.h"
#include "TestDatabase.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using quelvo::test::ProxyContador;
using quelvo::test::TestDatabase;
using Caixa = MensagensRoteiro::Caixa;
using Tipo = Mensagens::Tipo;
using S = ItemGravado::Situacao;

namespace {

const QDate Hoje(2026, 5, 10);

TConfigAtendimento configPadrao()
{
    TConfigAtendimento c;
    c.iCrtMin = 1;
    c.iCrtMax = 100;
    c.HoraInicial = -1;
    c.HoraFinal = 1000;
    c.BloquearItemMesaFechada = true;
    c.QuantidadePadraoAutomatica = true;
    c.CodCliente = 3;
    c.CodClientePre = 2;
    return c;
}

QVariant v(const char *s) { return QString::fromLatin1(s); }

} // namespace

class TestLancamento : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;
    QDateTime m_agora;

    Relogio relogio()
    {
        return [this] { return m_agora; };
    }
    ConsultaProduto consulta(const TConfigAtendimento &config = configPadrao())
    {
        return ConsultaProduto(*m_dm, 1, config, relogio(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    LancamentoComanda lancamento(const QString &tipo = QStringLiteral("C"),
                                 const TConfigAtendimento &config = configPadrao(), const TConfigGeral &geral = {})
    {
        return LancamentoComanda(*m_dm, tipo, 1, 256, config, geral, relogio());
    }
    QVariant um(const QString &sql, const QVariantList &binds = {})
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(sql, binds);
        return q.next() ? q.value(0) : QVariant();
    }
    void produto(int cod, const char *barras, const char *desc, const char *un, const char *preco, int depart = 1)
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, CODIGO_BARRAS, DESCRICAO, CHK_ATIVO, "
                                        "FLG_UNIDADE_VENDA, FLG_TIPO_PRODUTO, VLR_PRECO, COD_DEPART) "
                                        "VALUES (?, 1, ?, ?, 'T', ?, 'V', ?, ?)"),
                         {cod, barras ? v(barras) : QVariant(QMetaType(QMetaType::QString)), v(desc), v(un), v(preco),
                          depart});
    }
    void configuracao(std::optional<int> codBal, const char *limite)
    {
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CONFIGURACAO SET COD_BAL = ?, LIMITE_QTDE = ? WHERE COD_LOJA = 1"),
                         {codBal ? QVariant(*codBal) : QVariant(QMetaType(QMetaType::Int)),
                          limite ? v(limite) : QVariant(QMetaType(QMetaType::QString))});
    }
    // Records `quantidade` of product `cod` on the number typed.
    ItemGravado grava(LancamentoComanda &lc, const QString &numero, const QString &cod, const QString &quantidade,
                      const EntradaItem &base = {})
    {
        if (lc.campoNumero() != numero)
            lc.InicializaComanda(numero);
        ConsultaProduto cp = consulta();
        if (!cp.BuscaProduto(cod))
            return {};
        EntradaItem e = base;
        e.quantidade = quantidade;
        return lc.InsereComanda(cp, e);
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_agora = QDateTime(Hoje, QTime(12, 0));
        produto(1, "7891000000017", "PAO FRANCES", "UN", "0.500");
        produto(1234, nullptr, "QUEIJO", "KG", "25.000", 2);
        produto(12340, nullptr, "PRESUNTO", "KG", "40.000", 2);
        produto(15, nullptr, "BOLO PROMOCAO HOJE", "UN", "0.000");
        produto(16, nullptr, "BOLO PROMOCAO AMANHA", "UN", "0.000");
        produto(17, nullptr, "TORTA CLIENTE", "UN", "0.000");
        produto(18, nullptr, "SUCO", "UN", "4.333", 3);
        produto(123456, nullptr, "SEIS DIGITOS", "UN", "1.000");
        produto(30, "1234567", "SETE DIGITOS", "UN", "2.000");
        produto(40, "2555500010009", "BARRAS COMECA COM 2", "UN", "9.000");
        produto(50, nullptr, "PRATO", "UN", "50.000", 1);
        produto(60, nullptr, "GRANEL DEZ", "KG", "10.000", 2);
        produto(61, nullptr, "GRANEL DEZ E UM", "KG", "10.001", 2);
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO_PROMOCAO = 3, DATA_PROM_INICIAL = ?, "
                                        "DATA_PROM_FINAL = ? WHERE COD_PROD = 15"),
                         {QDateTime(Hoje.addDays(-5), QTime(0, 0)), QDateTime(Hoje, QTime(0, 0))});
        m_dm->ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET VLR_PRECO_PROMOCAO = 3, DATA_PROM_INICIAL = ?, "
                                        "DATA_PROM_FINAL = ? WHERE COD_PROD = 16"),
                         {QDateTime(Hoje.addDays(1), QTime(0, 0)), QDateTime(Hoje.addDays(9), QTime(0, 0))});
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRECO_DIFERENCIADO (COD_LOJA, COD_PROD, COD_CLI, VLR_PRECO) "
                                        "VALUES (1, 17, 7, 2.5), (1, 1, 7, 0.4)"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO BARRAS_VINCULADA (COD_LOJA, CODIGO_BARRAS, COD_PROD) "
                                        "VALUES (1, '999', 18)"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO DEPARTAMENTO (COD_DEPART, COD_LOJA, DESCRICAO, PERC_ACRESCIMO) "
                                        "VALUES (1, 1, 'COZINHA', 10), (2, 1, 'FRIOS', 0)"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_CARTELA, DATA, COD_LOJA) VALUES (13, ?, 2)"),
                         {QDateTime(Hoje, QTime(0, 0))});
        configuracao(std::nullopt, nullptr);
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    // ---- Product lookup ------------------------------------------------------

    void buscaProduto_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("codBal"); // -1: null
        QTest::addColumn<bool>("achou");
        QTest::addColumn<int>("codProd");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("quantidade"); // "" none
        QTest::addColumn<QStringList>("mensagens");

        const QStringList nada;
        QTest::newRow("internal code") << "1" << -1 << true << 1 << "1" << "" << nada;
        QTest::newRow("leading zeros") << "0001" << -1 << true << 1 << "0001" << "" << nada;
        QTest::newRow("barcode") << "7891000000017" << -1 << true << 1 << "1" << "" << nada;
        QTest::newRow("6 characters: code") << "123456" << -1 << true << 123456 << "123456" << "" << nada;
        QTest::newRow("7 characters: barcode") << "1234567" << -1 << true << 30 << "30" << "" << nada;
        QTest::newRow("linked barcode") << "999" << -1 << true << 18 << "18" << "" << nada;
        QTest::newRow("scale, COD_BAL null") << "2123400125078" << -1 << true << 1234 << "1234" << "5.003" << nada;
        QTest::newRow("scale, COD_BAL 5") << "2123400125078" << 5 << true << 12340 << "12340" << "3.127" << nada;
        QTest::newRow("scale code that is a barcode")
            << "2555500010009" << -1 << true << 40 << "40" << "" << nada;
        QTest::newRow("scale, product part not a number")
            << "21,3400125078" << -1 << false << 0 << "" << "" << QStringList{QStringLiteral("Código de Barras Inválido!")};
        QTest::newRow("not a number") << "12A" << -1 << false << 0 << "" << ""
                                      << QStringList{QStringLiteral("O valor 12A não é um código de produto válido! ")};
        QTest::newRow("unknown") << "777" << -1 << false << 0 << "" << "" << nada;
        QTest::newRow("promotion ending today") << "15" << -1 << true << 15 << "15" << "" << nada;
        QTest::newRow("promotion from tomorrow") << "16" << -1 << false << 16 << "" << ""
                                                 << QStringList{QStringLiteral("Preço Inválido!")};
    }
    void buscaProduto()
    {
        QFETCH(QString, codigo);
        QFETCH(int, codBal);
        QFETCH(bool, achou);
        QFETCH(int, codProd);
        QFETCH(QString, campo);
        QFETCH(QString, quantidade);
        QFETCH(QStringList, mensagens);
        configuracao(codBal < 0 ? std::nullopt : std::optional<int>(codBal), nullptr);
        MensagensRoteiro roteiro;
        ConsultaProduto cp = consulta();
        QCOMPARE(cp.BuscaProduto(codigo), achou);
        QCOMPARE(roteiro.textos(), mensagens);
        if (codProd) {
            QVERIFY(cp.produto());
            QCOMPARE(cp.produto()->codProd, codProd);
        }
        if (achou)
            QCOMPARE(cp.campoProduto(), campo);
        QCOMPARE(cp.quantidadeCodigo() ? cp.quantidadeCodigo()->texto(3, QLatin1Char('.')) : QString(), quantidade);
        configuracao(std::nullopt, nullptr);
    }

    void productNotFoundMessage()
    {
        MensagensRoteiro roteiro;
        ConsultaProduto cp = consulta();
        QVERIFY(!cp.ProdutoDigitado(QStringLiteral("777")));
        QCOMPARE(roteiro.caixas, (QList<Caixa>{{Tipo::Informacao, TituloPadrao, QStringLiteral("Produto não encontrado!")}}));
    }

    void price_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("codCli");
        QTest::addColumn<QString>("preco");
        QTest::newRow("plain") << "1" << 0 << "0.500";
        QTest::newRow("customer price") << "1" << 7 << "0.400";
        QTest::newRow("promotion ending today") << "15" << 0 << "3.000";
        QTest::newRow("customer price of a zero-price product") << "17" << 7 << "2.500";
        QTest::newRow("other customer") << "18" << 7 << "4.333";
    }
    void price()
    {
        QFETCH(QString, codigo);
        QFETCH(int, codCli);
        QFETCH(QString, preco);
        MensagensRoteiro roteiro;
        ConsultaProduto cp = consulta();
        QVERIFY(cp.BuscaProduto(codigo, codCli));
        QCOMPARE(cp.ConsultaPrecoProduto(codCli).texto(3, QLatin1Char('.')), preco);
        QVERIFY(roteiro.caixas.isEmpty());
    }

    void quantityLimit_data()
    {
        QTest::addColumn<QString>("limiteQtde"); // LIMITE_QTDE, "" null
        QTest::addColumn<int>("limiteVenda");    // [ATENDIMENTO] LimiteQuantidadeVenda
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QStringList>("mensagens");
        const QStringList acima{QStringLiteral("Quantidade Acima do Limite !!!")};
        QTest::newRow("config 50, at the limit") << "50" << 0 << "50" << QStringList{};
        QTest::newRow("config 50, above") << "50" << 0 << "50,001" << acima;
        QTest::newRow("station 20 replaces") << "50" << 20 << "21" << acima;
        QTest::newRow("station 20, at it") << "50" << 20 << "20" << QStringList{};
        QTest::newRow("both unset: 10000") << "" << 0 << "10000" << QStringList{};
        QTest::newRow("both unset, above") << "" << 0 << "10001" << acima;
        QTest::newRow("config 0: 10000") << "0" << 0 << "9999" << QStringList{};
        QTest::newRow("empty") << "50" << 0 << "" << QStringList{QStringLiteral("Quantidade inválida!")};
    }
    void quantityLimit()
    {
        QFETCH(QString, limiteQtde);
        QFETCH(int, limiteVenda);
        QFETCH(QString, quantidade);
        QFETCH(QStringList, mensagens);
        configuracao(std::nullopt, limiteQtde.isEmpty() ? nullptr : qPrintable(limiteQtde));
        TConfigAtendimento config = configPadrao();
        config.LimiteQuantidadeVenda = limiteVenda;
        MensagensRoteiro roteiro;
        ConsultaProduto cp = consulta(config);
        QCOMPARE(cp.VerificaQuantidade(quantidade), !mensagens.isEmpty());
        QCOMPARE(roteiro.textos(), mensagens);
        if (quantidade.isEmpty())
            QCOMPARE(roteiro.caixas.first().titulo, QStringLiteral("Atenção!"));
        configuracao(std::nullopt, nullptr);
    }

    void quantityKeys()
    {
        ConsultaProduto cp = consulta();
        QVERIFY(cp.BuscaProduto(QStringLiteral("1"))); // UN
        QVERIFY(cp.AceitaTeclaQuantidade(QLatin1Char('7')));
        QVERIFY(!cp.AceitaTeclaQuantidade(QLatin1Char(',')));
        QVERIFY(!cp.AceitaTeclaQuantidade(QLatin1Char('*')));
        QCOMPARE(cp.QuantidadePadrao(), std::optional<QString>(QStringLiteral("1")));
        QVERIFY(cp.BuscaProduto(QStringLiteral("1234"))); // KG
        QVERIFY(cp.AceitaTeclaQuantidade(QLatin1Char(',')));
        QVERIFY(!cp.AceitaTeclaQuantidade(QLatin1Char('.')));
        QCOMPARE(cp.QuantidadePadrao(), std::nullopt);
    }

    // ---- Number entry ----------------------------------------------------------

    void numberEntry_data()
    {
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("abertura");
        QTest::addColumn<QStringList>("mensagens");
        using A = LancamentoComanda::Abertura;
        const QStringList intervalo{QStringLiteral("Intervalo de cartão inválido! ")};
        QTest::newRow("leading zeros") << "" << "0012" << "12" << int(A::Nova) << QStringList{};
        QTest::newRow("prefix") << "CMD" << "CMD0012" << "12" << int(A::Nova) << QStringList{};
        QTest::newRow("prefix missing") << "CMD" << "0012" << "0" << int(A::ForaDoIntervalo) << intervalo;
        QTest::newRow("top of range") << "" << "100" << "100" << int(A::Nova) << QStringList{};
        QTest::newRow("above range") << "" << "101" << "101" << int(A::ForaDoIntervalo) << intervalo;
        QTest::newRow("open comanda outside range") << "" << "500" << "500" << int(A::Aberta) << QStringList{};
        QTest::newRow("blocked, other store") << "" << "13" << "" << int(A::Bloqueada)
                                             << QStringList{QStringLiteral("Comanda Bloqueada!")};
        QTest::newRow("no digits") << "" << "abc" << "" << int(A::SemNumero) << QStringList{};
    }
    void numberEntry()
    {
        QFETCH(QString, prefixo);
        QFETCH(QString, digitado);
        QFETCH(QString, numero);
        QFETCH(int, abertura);
        QFETCH(QStringList, mensagens);
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, CHK_BAIXA) "
                                        "SELECT 500, 'C', 1, 'F' WHERE NOT EXISTS "
                                        "(SELECT 1 FROM CMD_NOTA WHERE NUM_COMANDA = 500)"));
        TConfigGeral geral;
        geral.PrefixoComanda = prefixo;
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento(QStringLiteral("C"), configPadrao(), geral);
        QCOMPARE(int(lc.InicializaComanda(digitado)), abertura);
        QCOMPARE(lc.numeroDigitado(), numero);
        // Only a number that was taken is held for the items.
        const bool aceito = abertura == int(LancamentoComanda::Abertura::Nova) ||
                            abertura == int(LancamentoComanda::Abertura::Aberta);
        QCOMPARE(lc.campoNumero(), aceito ? numero : QString());
        QCOMPARE(roteiro.textos(), mensagens);
    }

    // The telephone field as digits are typed: landlines and mobiles.
    void telefoneFormatado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("campo");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("area code") << "11" << "(11";
        QTest::newRow("partial") << "113333" << "(11)3333";
        QTest::newRow("landline") << "1133334444" << "(11)3333-4444";
        QTest::newRow("mobile") << "11999990000" << "(11)99999-0000";
        QTest::newRow("masked landline retyped") << "(11)3333-44445" << "(11)33334-4445";
        QTest::newRow("twelfth digit dropped") << "119999900001" << "(11)99999-0000";
    }
    void telefoneFormatado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, campo);
        QCOMPARE(LancamentoComanda::TelefoneFormatado(digitado), campo);
    }

    // ---- Recording ---------------------------------------------------------------

    // What one item costs on the way to the server, digests and the screen's
    // refresh included: a later change cannot quietly add round trips.
    void idasEVoltasPorItem()
    {
        MensagensRoteiro roteiro;
        // On a server the round trips are counted on the wire too, through a
        // relay: what the module counts is what the network carries.
        std::unique_ptr<ProxyContador> rede;
        std::unique_ptr<TDMTULMA> remoto;
        TDMTULMA *const local = m_dm;
        const auto volta = qScopeGuard([&] { m_dm = local; });
        if (TestDatabase::isPostgres()) {
            ConnectionSettings s = m_banco->db().settings();
            rede = std::make_unique<ProxyContador>(s.host, s.port);
            s.port = rede->porta();
            remoto = std::make_unique<TDMTULMA>(s, QStringLiteral("pela-rede"));
            remoto->Conecta();
            m_dm = remoto.get();
        }
        LancamentoComanda lc = lancamento();
        lc.AutenticaCmdNota = [this](int doc) { AutenticaCmdNota(*m_dm, doc); };
        lc.AutenticaCmdItem = [this](int doc, int item, const ResultadoSql *linha) { AutenticaCmdItem(*m_dm, doc, item, linha); };
        QVERIFY(grava(lc, QStringLiteral("77"), QStringLiteral("1"), QStringLiteral("1")).gravado());
        ConsultaProduto cp = consulta();
        QVERIFY(cp.BuscaProduto(QStringLiteral("1")));
        EntradaItem e;
        e.quantidade = QStringLiteral("2");
        e.tela = PeriodoAbertas{QDate(2000, 1, 1), QDate(2099, 12, 31), true};
        m_dm->zeraContagem();
        if (rede)
            rede->zera();
        const ItemGravado r = lc.InsereComanda(cp, e);
        QVERIFY(r.gravado());
        const bool postgres = TestDatabase::isPostgres();
        QCOMPARE(r.tela.has_value(), postgres);
        const TelaComanda tela = r.tela ? *r.tela : lc.LeTela(r.documento, 77, *e.tela);
        QCOMPARE(tela.itens.size(), 2);
        QCOMPARE(tela.total.texto(2, QLatin1Char('.')), QStringLiteral("1.50"));
        QVERIFY(tela.aberta && tela.aberta->numComanda == 77);
        const TDMTULMA::Contagem c = m_dm->contagem();
        // PostgreSQL, one round trip each: the transaction with its lock and
        // the read of blocked number, header and item number; the item with
        // the final hour, returning what its digest covers; the digest, the
        // commit, and the grid, total and open-list row. SQLite: one
        // statement at a time, the digest read among them.
        QCOMPARE(c.comandos, postgres ? 9 : 10);
        QCOMPARE(c.idasEVoltas, postgres ? 3 : 10);
        if (rede)
            QCOMPARE(rede->idasEVoltas(), c.idasEVoltas);
        QCOMPARE(roteiro.textos(), QStringList{});
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = 77"));
    }

    void firstItemWritesHeaderAndItem()
    {
        MensagensRoteiro roteiro;
        // History: comanda 15 had items up to 7, closed by the cashier.
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, CHK_BAIXA) "
                                        "VALUES (-5, 15, 7, 1, 'T'), (-6, 15, 9, 2, 'T')"));
        m_agora = QDateTime(Hoje, QTime(19, 30, 15));
        LancamentoComanda lc = lancamento();
        QList<int> digeridos;
        lc.AutenticaCmdNota = [&](int doc) { digeridos << doc; };
        lc.AutenticaCmdItem = [&](int doc, int item, const ResultadoSql *) { digeridos << doc << item; };
        const ItemGravado r = grava(lc, QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("3"));
        QCOMPARE(roteiro.textos(), QStringList{});
        QVERIFY(r.gravado());
        QCOMPARE(r.numItem, 8);
        QCOMPARE(digeridos, (QList<int>{r.documento, r.documento, 8}));

        ResultadoSql n = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT NUM_COMANDA, CHK_BAIXA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA, HORA_FINAL, CONTATO, "
                           "COD_CLI, COD_FUNC FROM CMD_NOTA WHERE DOCUMENTO = ?"),
            {r.documento});
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toInt(), 15);
        QCOMPARE(n.value(1).toString(), QStringLiteral("F"));
        QCOMPARE(n.value(2).toString(), QStringLiteral("C"));
        QCOMPARE(n.value(3).toInt(), 1);
        QCOMPARE(n.value(4).toDateTime(), QDateTime(Hoje, QTime(0, 0)));
        QCOMPARE(n.value(5).toDateTime(), m_agora);
        QCOMPARE(n.value(6).toDateTime().time(), QTime(19, 30, 15));
        QVERIFY(n.value(7).isNull() && n.value(8).isNull() && n.value(9).isNull());

        ResultadoSql i = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT AUTONUM, DOCUMENTO, CHK_BAIXA, COD_LOJA, NUM_COMANDA, NUM_ITEM, COD_PROD, VLR_QTDE, "
                           "VLR_PRECO, VLR_TOTAL, DATA, HORA, COD_VEND, FLG_STATUS, ACRESCIMO, TERMINAL, OBS, "
                           "CHK_CANCELADO, STS_IMP_ITENS FROM CMD_ITEM WHERE DOCUMENTO = ?"),
            {r.documento});
        QVERIFY(i.next());
        QCOMPARE(i.value(0).toLongLong(), r.autonum);
        QCOMPARE(i.value(2).toString(), QStringLiteral("F"));
        QCOMPARE(i.value(4).toInt(), 15);
        QCOMPARE(i.value(5).toInt(), 8);
        QCOMPARE(i.value(6).toInt(), 1);
        QCOMPARE(Valor::deBanco(i.value(7)), Valor::inteiro(3));
        QCOMPARE(Valor::deBanco(i.value(8)), Valor::milesimos(500));
        QCOMPARE(Valor::deBanco(i.value(9)), Valor::milesimos(1500));
        QCOMPARE(i.value(10).toDateTime(), QDateTime(Hoje, QTime(0, 0)));
        QCOMPARE(i.value(11).toDateTime(), m_agora);
        QVERIFY(i.value(12).isNull());
        QCOMPARE(i.value(13).toString(), QStringLiteral("N"));
        QCOMPARE(Valor::deBanco(i.value(14)), Valor());
        QCOMPARE(i.value(15).toInt(), 256);
        QVERIFY(i.value(16).isNull() && i.value(17).isNull() && i.value(18).isNull());
        QVERIFY(!i.next());

        // The second item joins the header; grid, total, open list.
        const ItemGravado r2 = grava(lc, QStringLiteral("15"), QStringLiteral("18"), QStringLiteral("3"));
        QCOMPARE(r2.documento, r.documento);
        QCOMPARE(r2.numItem, 9);
        QCOMPARE(r2.total, Valor::milesimos(12999));
        const QList<LinhaItem> grade = lc.ShowItems(r.documento);
        QCOMPARE(grade.size(), 2);
        QCOMPARE(grade.at(0).descricao, QStringLiteral("PAO FRANCES"));
        QCOMPARE(lc.SomaTotal(), Valor::milesimos(14499));
        const QList<ComandaAberta> abertas = lc.ComandasAbertas(QDate(2000, 1, 1), QDate(2099, 12, 31), true);
        auto it = std::find_if(abertas.begin(), abertas.end(), [](const ComandaAberta &c) { return c.numComanda == 15; });
        QVERIFY(it != abertas.end());
        QCOMPARE(it->total, Valor::milesimos(14499));
        QCOMPARE(it->status, QStringLiteral("Aberta"));
        m_agora = QDateTime(Hoje, QTime(12, 0));
    }

    // The header's digest covers columns an item leaves alone: it is written
    // with the header, not again while it is current, and again once the row
    // was changed elsewhere without a new digest.
    void headerDigestOnlyWhenStale()
    {
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        int escritas = 0;
        lc.AutenticaCmdNota = [&](int doc) {
            ++escritas;
            AutenticaCmdNota(*m_dm, doc);
        };
        const ItemGravado r = grava(lc, QStringLiteral("36"), QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(r.gravado());
        QCOMPARE(escritas, 1);
        const auto digesto = [&] {
            return um(QStringLiteral("SELECT AUTENTICA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {r.documento}).toLongLong();
        };
        const qint64 primeiro = digesto();
        QVERIFY(primeiro != 0);
        QVERIFY(grava(lc, QStringLiteral("36"), QStringLiteral("1"), QStringLiteral("1")).gravado());
        QCOMPARE(escritas, 1);
        QCOMPARE(digesto(), primeiro);

        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CONTATO = 'MESA DO FUNDO' WHERE DOCUMENTO = ?"),
                         {r.documento});
        QVERIFY(grava(lc, QStringLiteral("36"), QStringLiteral("1"), QStringLiteral("1")).gravado());
        QCOMPARE(escritas, 2);
        QVERIFY(digesto() != primeiro);
        QCOMPARE(digesto(), qint64(AutenticaCmdNota(*m_dm, r.documento)));
        QCOMPARE(roteiro.textos(), QStringList{});
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no number") << "0" << "1" << int(S::SemNumero) << "Informe o número do cartão!";
        QTest::newRow("zero quantity") << "20" << "0" << int(S::QuantidadeInvalida) << "Quantidade Inválida!";
        QTest::newRow("empty quantity") << "20" << "" << int(S::QuantidadeInvalida) << "Quantidade Inválida!";
    }
    void refusals()
    {
        QFETCH(QString, numero);
        QFETCH(QString, quantidade);
        QFETCH(int, situacao);
        QFETCH(QString, mensagem);
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        lc.InicializaComanda(numero);
        roteiro.limpar();
        ConsultaProduto cp = consulta();
        QVERIFY(cp.BuscaProduto(QStringLiteral("1")));
        EntradaItem e;
        e.quantidade = quantidade;
        QCOMPARE(int(lc.InsereComanda(cp, e).situacao), situacao);
        QCOMPARE(roteiro.caixas, (QList<Caixa>{{Tipo::Atencao, TituloPadrao, mensagem}}));
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA = 20")).toInt(), 0);
    }

    void blockedWhileOpen()
    {
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        QVERIFY(grava(lc, QStringLiteral("21"), QStringLiteral("1"), QStringLiteral("1")).gravado());
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_CARTELA, COD_LOJA) VALUES (21, 1)"));
        const ItemGravado r = grava(lc, QStringLiteral("21"), QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(r.situacao, S::Bloqueada);
        QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Comanda Bloqueada!")});
        QCOMPARE(lc.campoNumero(), QString());
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = 21")).toInt(), 1);
    }

    void serviceFee_data()
    {
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<int>("produto");
        QTest::addColumn<QString>("acrescimo");
        QTest::newRow("17:59 free") << QTime(17, 59) << 50 << "0.000";
        QTest::newRow("18:00 charged") << QTime(18, 0) << 50 << "5.000";
        QTest::newRow("05:59 charged") << QTime(5, 59) << 50 << "5.000";
        QTest::newRow("06:00 free") << QTime(6, 0) << 50 << "0.000";
        QTest::newRow("department at 0 %") << QTime(18, 0) << 1234 << "0.000";
        QTest::newRow("department without row") << QTime(18, 0) << 18 << "0.000";
    }
    void serviceFee()
    {
        QFETCH(QTime, hora);
        QFETCH(int, produto);
        QFETCH(QString, acrescimo);
        TConfigAtendimento config = configPadrao();
        config.HoraInicial = 6;
        config.HoraFinal = 17;
        m_agora = QDateTime(Hoje, hora);
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento(QStringLiteral("C"), config);
        const ItemGravado r = grava(lc, QStringLiteral("30"), QString::number(produto), QStringLiteral("1"));
        QVERIFY(r.gravado());
        QCOMPARE(r.acrescimo.texto(3, QLatin1Char('.')), acrescimo);
        QCOMPARE(Valor::deBanco(um(QStringLiteral("SELECT ACRESCIMO FROM CMD_ITEM WHERE AUTONUM = ?"), {r.autonum}))
                     .texto(3, QLatin1Char('.')),
                 acrescimo);
        // The fee stays out of the item's total.
        QCOMPARE(r.total, r.preco.vezes(Valor::inteiro(1)));
        m_agora = QDateTime(Hoje, QTime(12, 0));
    }

    void closingAndReopening()
    {
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        const ItemGravado r = grava(lc, QStringLiteral("40"), QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(r.gravado());
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COO = 77 WHERE DOCUMENTO = ?"), {r.documento});
        QVERIFY(lc.ChkMesaFechada(r.documento));
        QCOMPARE(grava(lc, QStringLiteral("40"), QStringLiteral("1"), QStringLiteral("1")).situacao, S::EmFechamento);
        QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("A comanda está em fechamento, o item não será inserido!")});
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ?"), {r.documento}).toInt(), 1);

        // Without BloquearItemMesaFechada the item goes in.
        TConfigAtendimento livre = configPadrao();
        livre.BloquearItemMesaFechada = false;
        LancamentoComanda lc2 = lancamento(QStringLiteral("C"), livre);
        QVERIFY(!lc2.ChkMesaFechada(r.documento));
        QVERIFY(grava(lc2, QStringLiteral("40"), QStringLiteral("1"), QStringLiteral("1")).gravado());

        // F11: asked, refused, then authorised.
        roteiro.limpar();
        QVERIFY(!lc.ReabreComanda([] { return true; })); // question answered "No"
        roteiro.respostas << true;
        QVERIFY(!lc.ReabreComanda([] { return false; })); // employee dialog cancelled
        QCOMPARE(um(QStringLiteral("SELECT COO FROM CMD_NOTA WHERE DOCUMENTO = ?"), {r.documento}).toInt(), 77);
        roteiro.respostas << true;
        roteiro.limpar();
        QVERIFY(lc.ReabreComanda([] { return true; }));
        QCOMPARE(roteiro.caixas,
                 (QList<Caixa>{{Tipo::Pergunta, QStringLiteral("Informação"),
                                QStringLiteral("Atenção!\rDeseja realmente reabrir a comanda 40?")},
                               {Tipo::Informacao, TituloPadrao, QStringLiteral("A Comanda 40 foi reaberta com sucesso!")}}));
        QCOMPARE(um(QStringLiteral("SELECT COO FROM CMD_NOTA WHERE DOCUMENTO = ?"), {r.documento}).toInt(), 0);
        QVERIFY(grava(lc, QStringLiteral("40"), QStringLiteral("1"), QStringLiteral("1")).gravado());
    }

    void closingCheckFailsClosed()
    {
        // A database error answers "in closing" and says so.
        MensagensRoteiro roteiro;
        TDMTULMA outro(m_banco->db().settings(), QStringLiteral("fechado"));
        outro.DataModuleCreate();
        LancamentoComanda lc(outro, QStringLiteral("C"), 1, 256, configPadrao(), {}, relogio());
        outro.setSubstituto([](const QString &, const QVariantList &) -> ResultadoSql {
            throw Error(QStringLiteral("Erro ao executar comando\rfalha simulada"));
        });
        QVERIFY(lc.ChkMesaFechada(1));
        QCOMPARE(roteiro.caixas.size(), 1);
        QVERIFY(roteiro.caixas.first().texto.startsWith(QStringLiteral("Não foi possível verificar")));
    }

    void attendantAndCustomerMandatory()
    {
        MensagensRoteiro roteiro;
        TConfigAtendimento config = configPadrao();
        config.AtendenteAutomatico = true;
        LancamentoComanda lc = lancamento(QStringLiteral("C"), config);
        lc.PedeAtendente = [] { return 0; };
        ItemGravado r = grava(lc, QStringLiteral("41"), QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(r.situacao, S::SemAtendente);
        QCOMPARE(roteiro.textos(),
                 QStringList{QStringLiteral("A identificação do vendedor é obrigatória, o item não será gravado!")});
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA = 41")).toInt(), 0);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = 41")).toInt(), 0);

        // Identified: stamped on this item and the next without asking again.
        int perguntas = 0;
        lc.PedeAtendente = [&] { ++perguntas; return 4; };
        r = grava(lc, QStringLiteral("41"), QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(r.gravado());
        const ItemGravado r2 = grava(lc, QStringLiteral("41"), QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(perguntas, 1);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ? AND COD_VEND = 4"),
                    {r.documento}).toInt(), 2);
        QCOMPARE(r2.numItem, r.numItem + 1);

        // Removing the last item keeps a header that has another one.
        lc.ExcluiItem(r2.autonum, r2.documento, true);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE DOCUMENTO = ?"), {r.documento}).toInt(), 1);

        // Customer authorisation refused: item removed, header stays.
        roteiro.limpar();
        TConfigAtendimento cli = configPadrao();
        cli.ModoSenhaCliente = true;
        LancamentoComanda d = lancamento(QStringLiteral("P"), cli);
        d.PedeCliente = [](const QString &) { return QString(); };
        QCOMPARE(d.AbreNumeroGerado(d.MaxNumComandaDav()), LancamentoComanda::Abertura::Nova);
        EntradaItem e;
        e.cliente.codCli = QStringLiteral("7");
        const ItemGravado rc = grava(d, d.campoNumero(), QStringLiteral("1"), QStringLiteral("1"), e);
        QCOMPARE(rc.situacao, S::SemCliente);
        QCOMPARE(roteiro.textos(),
                 QStringList{QStringLiteral("A identificação do cliente é obrigatória, o item não será gravado!")});
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ?"), {rc.documento}).toInt(), 0);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE DOCUMENTO = ?"), {rc.documento}).toInt(), 1);
    }

    void observation()
    {
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        const ItemGravado r = grava(lc, QStringLiteral("42"), QStringLiteral("1"), QStringLiteral("1"));
        const QString texto = QStringLiteral("sem cebola'; DROP TABLE CMD_ITEM; --");
        QVERIFY(lc.GravaObservacao(r.autonum, texto));
        QCOMPARE(um(QStringLiteral("SELECT OBS FROM CMD_ITEM WHERE AUTONUM = ?"), {r.autonum}).toString(), texto);
        QVERIFY(lc.GravaObservacao(r.autonum, std::nullopt)); // dialog closed: kept
        QCOMPARE(um(QStringLiteral("SELECT OBS FROM CMD_ITEM WHERE AUTONUM = ?"), {r.autonum}).toString(), texto);
        QVERIFY(lc.GravaObservacao(r.autonum, QString())); // confirmed empty: cleared
        QCOMPARE(um(QStringLiteral("SELECT OBS FROM CMD_ITEM WHERE AUTONUM = ?"), {r.autonum}).toString(), QString());
    }

    // DECIMAL(18,3) holds 15 digits before the point. An item whose total
    // would not fit is refused before anything is written, with the same
    // message and the same empty tables on every engine; one at the edge is
    // recorded exactly.
    void valoresAlemDasColunas_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("mensagem"); // empty: recorded
        QTest::addColumn<QString>("total");
        const QString acima = QStringLiteral("Total do item acima do valor máximo permitido!");
        QTest::newRow("total at the edge") << "71" << "60" << "99999999999999" << QString() << "999999999999990.000";
        QTest::newRow("one thousandth of price over") << "72" << "61" << "99999999999999" << acima << QString();
        QTest::newRow("far over") << "73" << "50" << "99999999999999,999" << acima << QString();
        QTest::newRow("quantity of 15 digits") << "74" << "60" << "999999999999999" << acima << QString();
        QTest::newRow("quantity of 16 digits") << "75" << "60" << "1000000000000000" << "Quantidade Inválida!"
                                               << QString();
    }
    void valoresAlemDasColunas()
    {
        QFETCH(QString, numero);
        QFETCH(QString, produto);
        QFETCH(QString, quantidade);
        QFETCH(QString, mensagem);
        QFETCH(QString, total);
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        const ItemGravado r = grava(lc, numero, produto, quantidade);
        const auto conta = [&](const char *tabela) {
            return um(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NUM_COMANDA = ?").arg(QLatin1String(tabela)),
                      {numero.toInt()})
                .toInt();
        };
        if (mensagem.isEmpty()) {
            QCOMPARE(roteiro.textos(), QStringList{});
            QVERIFY(r.gravado());
            QCOMPARE(Valor::deBanco(um(QStringLiteral("SELECT VLR_TOTAL FROM CMD_ITEM WHERE AUTONUM = ?"), {r.autonum}))
                         .texto(3, QLatin1Char('.')),
                     total);
            QCOMPARE(conta("CMD_ITEM"), 1);
        } else {
            QCOMPARE(roteiro.caixas, (QList<Caixa>{{Tipo::Atencao, TituloPadrao, mensagem}}));
            QCOMPARE(r.situacao, S::QuantidadeInvalida);
            QCOMPARE(conta("CMD_NOTA"), 0);
            QCOMPARE(conta("CMD_ITEM"), 0);
        }
    }

    // CMD_ITEM.OBS holds 60 characters. A longer text (a ready-made
    // observation may have 100) is refused before the engine is asked: the
    // same message and the same stored observation on every engine.
    void observacaoLonga_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("60") << 60 << true;
        QTest::newRow("61") << 61 << false;
        QTest::newRow("10000") << 10000 << false;
    }
    void observacaoLonga()
    {
        QFETCH(int, tamanho);
        QFETCH(bool, aceita);
        MensagensRoteiro roteiro;
        LancamentoComanda lc = lancamento();
        const ItemGravado r = grava(lc, QStringLiteral("42"), QStringLiteral("1"), QStringLiteral("1"));
        QVERIFY(r.gravado());
        QVERIFY(lc.GravaObservacao(r.autonum, QStringLiteral("SEM SAL")));
        const QString texto(tamanho, QLatin1Char('X'));
        QCOMPARE(lc.GravaObservacao(r.autonum, texto), aceita);
        const QString guardada = um(QStringLiteral("SELECT OBS FROM CMD_ITEM WHERE AUTONUM = ?"), {r.autonum}).toString();
        QCOMPARE(guardada, aceita ? texto : QStringLiteral("SEM SAL"));
        const QList<Caixa> recusa{{Tipo::Erro, TituloPadrao, QStringLiteral("A observação aceita no máximo 60 caracteres!")}};
        QCOMPARE(roteiro.caixas, aceita ? QList<Caixa>{} : recusa);
    }

    // The quote search by name: any case, anywhere in the contact, and "%"
    // and "_" are the characters typed, not wildcards.
    void localizaOrcamentoPorNome_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("contatos"); // highest number first
        QTest::newRow("percent") << "%" << QStringList{QStringLiteral("CASA%BELA")};
        QTest::newRow("underscore") << "_" << QStringList{QStringLiteral("JOAO_SILVA")};
        QTest::newRow("a%b") << "a%b" << QStringList{QStringLiteral("CASA%BELA")};
        QTest::newRow("plain, any case") << "silva"
                                         << QStringList{QStringLiteral("maria silva"), QStringLiteral("JOAO_SILVA")};
        QTest::newRow("nothing") << "ZZ%" << QStringList{};
    }
    void localizaOrcamentoPorNome()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, contatos);
        if (um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA BETWEEN 900001 AND 900004")).toInt() == 0) {
            int numero = 900001;
            for (const char *c : {"CASA%BELA", "JOAO_SILVA", "ANA BETO", "maria silva"})
                m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, CHK_BAIXA, "
                                                "CONTATO) VALUES (?, 'D', 1, 'F', ?)"),
                                 {numero++, QString::fromLatin1(c)});
        }
        LancamentoComanda lc = lancamento(QStringLiteral("D"));
        QStringList achados;
        for (const OrcamentoEncontrado &o : lc.LocalizaOrcamentos(PesquisaOrcamento::Nome, texto))
            achados << o.contato;
        QCOMPARE(achados, contatos);
    }

    void tableStored()
    {
        MensagensRoteiro roteiro;
        TConfigAtendimento config = configPadrao();
        config.sCartaoMesa = true;
        LancamentoComanda lc = lancamento(QStringLiteral("C"), config);
        EntradaItem e;
        e.mesa = 9;
        e.ocupantes = 4;
        const ItemGravado r = grava(lc, QStringLiteral("43"), QStringLiteral("1"), QStringLiteral("1"), e);
        QVERIFY(r.gravado());
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT MESA, NUM_OCUPANTE FROM CMD_NOTA WHERE DOCUMENTO = ?"),
                                         {r.documento});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 9);
        QCOMPARE(q.value(1).toInt(), 4);
        q.finish();
        lc.InsereMesa(std::nullopt, std::nullopt); // nothing chosen: kept
        QCOMPARE(um(QStringLiteral("SELECT MESA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {r.documento}).toInt(), 9);
    }

    // ---- Generated numbers -------------------------------------------------------

    void generatedNumbers()
    {
        MensagensRoteiro roteiro;
        TConfigAtendimento config = configPadrao();
        LancamentoComanda d = lancamento(QStringLiteral("D"), config);
        d.ValidaCpfCnpj = [](const QString &doc, bool) { return doc == QStringLiteral("52998224725"); };
        QCOMPARE(d.MaxNumComandaDav(), 200001);

        // Quote checks.
        EntradaItem e;
        e.cliente.contato = QStringLiteral("MARIA");
        QCOMPARE(d.AbreNumeroGerado(200001), LancamentoComanda::Abertura::Nova);
        QCOMPARE(grava(d, d.campoNumero(), QStringLiteral("1"), QStringLiteral("1"), e).situacao, S::DocumentoInvalido);
        e.cliente.cnpjCpf = QStringLiteral("529.982.247-26");
        QCOMPARE(grava(d, d.campoNumero(), QStringLiteral("1"), QStringLiteral("1"), e).situacao, S::DocumentoInvalido);
        e.cliente.cnpjCpf = QStringLiteral("529.982.247-25");
        e.cliente.telefone = QStringLiteral("(11)3333-4444");
        e.cliente.codCli = QStringLiteral("7");
        QCOMPARE(roteiro.textos(), (QStringList{QStringLiteral("O Campo CPF/CNPJ deve ser preenchido!"),
                                                QStringLiteral("CPF Inválido!")}));

        // Another station takes 200001 first: this one writes 200002 and says so.
        LancamentoComanda outra = lancamento(QStringLiteral("D"), config);
        QCOMPARE(outra.AbreNumeroGerado(outra.MaxNumComandaDav()), LancamentoComanda::Abertura::Nova);
        QCOMPARE(outra.campoNumero(), QStringLiteral("200001"));
        outra.ValidaCpfCnpj = d.ValidaCpfCnpj;
        roteiro.limpar();
        QVERIFY(grava(outra, outra.campoNumero(), QStringLiteral("1"), QStringLiteral("1"), e).gravado());
        const ItemGravado r = grava(d, d.campoNumero(), QStringLiteral("1"), QStringLiteral("2"), e);
        QVERIFY(r.gravado());
        QCOMPARE(r.numComanda, 200002);
        QCOMPARE(d.campoNumero(), QStringLiteral("200002"));
        QCOMPARE(roteiro.textos(), QStringList{QStringLiteral(
                                       "O número 200001 foi usado por outro terminal. O documento foi gravado com o número 200002.")});
        // The customer's price applies to the header's customer.
        QCOMPARE(r.preco, Valor::milesimos(400));
        ResultadoSql q = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT CNPJ_CPF, CONTATO, TELEFONE, COD_CLI FROM CMD_NOTA WHERE DOCUMENTO = ?"), {r.documento});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("52998224725"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("MARIA"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("1133334444"));
        QCOMPARE(q.value(3).toInt(), 7);
        q.finish();
        // Its next item stays on 200002.
        QCOMPARE(grava(d, d.campoNumero(), QStringLiteral("1"), QStringLiteral("1"), e).documento, r.documento);
    }

    void numberBlocks_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("maior"); // 0: none
        QTest::addColumn<QString>("resultado");
        QTest::newRow("pre-sale first") << "P" << 5 << 0 << "8000001";
        QTest::newRow("pre-sale next") << "P" << 5 << 8000100 << "8000101";
        QTest::newRow("pre-sale base 0") << "P" << 0 << 0
                                         << "Problemas ao gerar codigo DAV! É necessário configurar chave "
                                            "\"CodigoClientePre\" no atendimento.ini ";
        QTest::newRow("quote block full") << "D" << 9 << 900000
                                          << "Problemas ao gerar codigo DAV! Todos os números de 800001 a 900000 já foram usados.";
    }
    void numberBlocks()
    {
        QFETCH(QString, tipo);
        QFETCH(int, base);
        QFETCH(int, maior);
        QFETCH(QString, resultado);
        TConfigAtendimento config = configPadrao();
        config.CodCliente = base;
        config.CodClientePre = base;
        if (maior)
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, CHK_BAIXA) "
                                            "VALUES (?, ?, 2, 'T')"),
                             {maior, tipo});
        LancamentoComanda lc = lancamento(tipo, config);
        QString obtido;
        try {
            obtido = QString::number(lc.MaxNumComandaDav());
        } catch (const Error &e) {
            obtido = e.message();
        }
        QCOMPARE(obtido, resultado);
    }

    // ---- Many stations -----------------------------------------------------------

    void concurrentStations_data()
    {
        QTest::addColumn<int>("comandas");
        QTest::newRow("one comanda") << 1;
        QTest::newRow("50 comandas") << 50;
    }
    void concurrentStations()
    {
        QFETCH(int, comandas);
        const int estacoes = 8;
        const int itens = 200;
        const int primeiro = comandas == 1 ? 60 : 100;
        TConfigAtendimento config = configPadrao();
        config.iCrtMax = 1000;
        std::atomic<int> gravados{0};
        std::atomic<int> falhas{0};
        QList<QThread *> threads;
        const ConnectionSettings settings = m_banco->db().settings();
        for (int s = 0; s < estacoes; ++s) {
            threads << QThread::create([&, s] {
                try {
                    TDMTULMA dm(settings, QStringLiteral("estacao-%1").arg(s));
                    dm.Conecta();
                    LancamentoComanda lc(dm, QStringLiteral("C"), 1, 300 + s, config, {}, relogio());
                    ConsultaProduto cp(dm, 1, config, relogio(), QLocale::c());
                    if (!cp.BuscaProduto(QStringLiteral("1")))
                        throw Error(QStringLiteral("produto"));
                    for (int k = 0; k < itens; ++k) {
                        lc.InicializaComanda(QString::number(primeiro + (s * itens + k) % comandas));
                        EntradaItem e;
                        e.quantidade = QStringLiteral("1");
                        if (lc.InsereComanda(cp, e).gravado())
                            ++gravados;
                        else
                            ++falhas;
                    }
                } catch (const Error &) {
                    ++falhas;
                }
            });
        }
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            t->wait();
            delete t;
        }
        QCOMPARE(falhas.load(), 0);
        QCOMPARE(gravados.load(), estacoes * itens);
        const QVariantList faixa{primeiro, primeiro + comandas - 1};
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA BETWEEN ? AND ?"), faixa).toInt(),
                 estacoes * itens);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUM_COMANDA, NUM_ITEM FROM CMD_ITEM "
                                   "WHERE NUM_COMANDA BETWEEN ? AND ? GROUP BY NUM_COMANDA, NUM_ITEM "
                                   "HAVING COUNT(*) > 1) D"),
                    faixa).toInt(),
                 0);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA BETWEEN ? AND ? "
                                   "AND CHK_BAIXA = 'F'"),
                    faixa).toInt(),
                 comandas);
        // Numbers run 1..n without gaps on each comanda.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUM_COMANDA FROM CMD_ITEM "
                                   "WHERE NUM_COMANDA BETWEEN ? AND ? GROUP BY NUM_COMANDA "
                                   "HAVING MAX(NUM_ITEM) <> COUNT(*)) G"),
                    faixa).toInt(),
                 0);
        // Every item belongs to the open header of its number.
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                                   "WHERE I.NUM_COMANDA BETWEEN ? AND ? AND N.NUM_COMANDA = I.NUM_COMANDA"),
                    faixa).toInt(),
                 estacoes * itens);
    }

    void concurrentQuoteNumbers()
    {
        // Two stations generate the same number and record at once: two documents.
        TConfigAtendimento config = configPadrao();
        config.CodCliente = 7;
        const ConnectionSettings settings = m_banco->db().settings();
        QList<int> numeros(2);
        QList<QThread *> threads;
        for (int s = 0; s < 2; ++s) {
            threads << QThread::create([&, s] {
                TDMTULMA dm(settings, QStringLiteral("orcamento-%1").arg(s));
                dm.Conecta();
                LancamentoComanda lc(dm, QStringLiteral("D"), 1, 400 + s, config, TConfigGeral{}, relogio());
                lc.AbreNumeroGerado(600001); // what both generated
                ConsultaProduto cp(dm, 1, config, relogio(), QLocale::c());
                cp.BuscaProduto(QStringLiteral("1"));
                EntradaItem e;
                e.quantidade = QStringLiteral("1");
                e.cliente.cnpjCpf = QStringLiteral("52998224725");
                e.cliente.contato = QStringLiteral("CLIENTE %1").arg(s);
                numeros[s] = lc.InsereComanda(cp, e).numComanda;
            });
        }
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            t->wait();
            delete t;
        }
        std::sort(numeros.begin(), numeros.end());
        QCOMPARE(numeros, (QList<int>{600001, 600002}));
        QCOMPARE(um(QStringLiteral("SELECT COUNT(DISTINCT CONTATO) FROM CMD_NOTA WHERE NUM_COMANDA BETWEEN 600001 AND 600002")).toInt(), 2);
    }

    // ---- Lost connection -----------------------------------------------------------

    void connectionLostWhileRecording()
    {
        MensagensRoteiro roteiro;
        TDMTULMA estacao(m_banco->db().settings(), QStringLiteral("cai"));
        estacao.Conecta();
        TDMTULMA admin(m_banco->db().settings(), QStringLiteral("admin"));
        admin.Conecta();
        LancamentoComanda lc(estacao, QStringLiteral("C"), 1, 256, configPadrao(), {}, relogio());
        ConsultaProduto cp(estacao, 1, configPadrao(), relogio(), QLocale::c());
        QVERIFY(cp.BuscaProduto(QStringLiteral("1")));
        QCOMPARE(lc.InicializaComanda(QStringLiteral("44")), LancamentoComanda::Abertura::Nova);
        // The connection goes away after the header is written, before the item.
        lc.AutenticaCmdNota = [&](int) {
            if (TestDatabase::isPostgres()) {
                ResultadoSql pid = estacao.ExecutaSQL_2(QStringLiteral("SELECT pg_backend_pid()"));
                pid.next();
                admin.ExecutaSQL(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.value(0).toInt()});
            } else {
                estacao.database().close();
            }
        };
        EntradaItem e;
        e.quantidade = QStringLiteral("2");
        QCOMPARE(lc.InsereComanda(cp, e).situacao, S::Erro);
        QCOMPARE(roteiro.caixas.size(), 1);
        QCOMPARE(roteiro.caixas.first().tipo, Tipo::Erro);
        QVERIFY2(roteiro.caixas.first().texto.startsWith(QStringLiteral("Problemas ao gravar tabela CMD_ITEM Erro ao executar comando\r")),
                 qPrintable(roteiro.caixas.first().texto));
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE NUM_COMANDA = 44")).toInt(), 0);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = 44")).toInt(), 0);

        // The next item reconnects and goes in whole.
        lc.AutenticaCmdNota = nullptr;
        roteiro.limpar();
        const ItemGravado r = lc.InsereComanda(cp, e);
        QVERIFY(r.gravado());
        QCOMPARE(roteiro.caixas.size(), 0);
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE DOCUMENTO = ?"), {r.documento}).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLancamento)
#include "tst_lancamento.moc"
