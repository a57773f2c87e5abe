// Conference prints: both layouts against golden texts, and the job the
// print service sends to a receipt printer, decoded.
#include "BancoTeste.h"
#include "ConferenciaComanda.h"
#include "DecodificadorPos.h"
#include "MensagensRoteiro.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using Layout = ConferenciaComanda::Layout;

Q_DECLARE_METATYPE(QList<quelvo::ItemConferencia>)

namespace {

const QDateTime Agora(QDate(2026, 5, 10), QTime(21, 7, 33));
const QLocale Brasil(QLocale::Portuguese, QLocale::Brazil);

Valor v(const char *texto) { return *Valor::deTexto(QString::fromLatin1(texto)); }

ItemConferencia item(int cod, const char *descricao, const char *qtde, const char *preco, const char *acrescimo = "0",
                     int comanda = 40, const char *atendente = "MARIA")
{
    ItemConferencia i;
    i.codProd = cod;
    i.descricao = QString::fromUtf8(descricao);
    i.qtde = v(qtde);
    i.preco = v(preco);
    i.total = v(qtde).vezes(v(preco));
    i.acrescimo = v(acrescimo);
    i.numComanda = comanda;
    i.hora = QDateTime(Agora.date(), QTime(20, 15));
    i.atendente = QString::fromUtf8(atendente);
    return i;
}

QString golden(const QString &nome) { return QStringLiteral(QUELVO_CONFERENCIA_GOLDEN "/") + nome + QStringLiteral(".txt"); }

} // namespace

class TestConferencia : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;

    void sql(const QString &s, const QVariantList &binds = {}) { m_banco->dm().ExecutaSQL(s, binds); }
    int nota(int numero, int vinculo, const char *cancelado = "F")
    {
        TDMTULMA &dm = m_banco->dm();
        ResultadoSql q = dm.ExecutaSQL_2(
            dm.dialect().insertReturningIdentity(
                QStringLiteral("CMD_NOTA"),
                {QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                 QStringLiteral("CHK_BAIXA"), QStringLiteral("CHK_CANCELADO"), QStringLiteral("COD_VINCULO")},
                QStringLiteral("DOCUMENTO")),
            {numero, QStringLiteral("C"), 1, QStringLiteral("F"), QLatin1String(cancelado),
             vinculo ? QVariant(vinculo) : QVariant(QMetaType::fromType<int>())});
        q.next();
        return q.value(0).toInt();
    }
    void itemBanco(int documento, int numero, int prod, const char *qtde, const char *preco, const char *acrescimo,
                   const QVariant &cancelado, int hora, int vend)
    {
        sql(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, VLR_QTDE, "
                           "VLR_PRECO, VLR_TOTAL, ACRESCIMO, HORA, CHK_BAIXA, CHK_CANCELADO, COD_VEND) "
                           "VALUES (?, ?, 1, 1, ?, ?, ?, ?, ?, ?, 'F', ?, ?)"),
            {documento, numero, prod, v(qtde).paraBanco(), v(preco).paraBanco(), v(qtde).vezes(v(preco)).paraBanco(),
             QLatin1String(acrescimo), QDateTime(Agora.date(), QTime(hora, 0)), cancelado, vend});
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        sql(QStringLiteral("UPDATE LOJA SET RAZAO_SOCIAL = ?"),
            {QStringLiteral("PADARIA E CONFEITARIA BOM GOSTO DO BAIRRO LTDA")});
        sql(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO) VALUES (1, 1, 'PAO DE QUEIJO'), "
                           "(2, 1, 'CAFE EXPRESSO'), (3, 1, 'SUCO')"));
        sql(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES (7, 1, 'MARIA')"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    void texto_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<ItemConferencia>>("itens");
        QTest::addColumn<QString>("comandas");
        QTest::addColumn<QString>("rateio");
        QTest::addColumn<QString>("mensagem");
        const int sint = int(Layout::Sintetico);
        const int anal = int(Layout::Analitico);
        QTest::newRow("synthetic with service")
            << "sintetico_servico" << sint
            << QList<ItemConferencia>{item(1, "PAO DE QUEIJO", "3", "2.90", "0.870"),
                                      item(2, "CAFE EXPRESSO COM LEITE VAPORIZADO E CANELA", "1", "4.50", "0.450")}
            << "40" << "1" << "Obrigado pela preferência|Volte sempre";
        QTest::newRow("synthetic without service")
            << "sintetico_sem_servico" << sint << QList<ItemConferencia>{item(1, "PAO DE QUEIJO", "2", "2.90")}
            << "40" << "0" << "Wi-Fi: padaria123";
        QTest::newRow("synthetic split of 3")
            << "sintetico_rateio3" << sint << QList<ItemConferencia>{item(3, "SUCO", "10", "10.00")} << "40" << "3"
            << QString();
        QTest::newRow("analytic group of three")
            << "analitico_grupo" << anal
            << QList<ItemConferencia>{item(1, "PAO DE QUEIJO", "1", "2.90", "0.290", 201),
                                      item(2, "CAFE EXPRESSO", "1", "4.50", "0.450", 202,
                                           "JOSÉ DA SILVA SAURO PEREIRA DOS SANTOS"),
                                      item(3, "SUCO", "1", "7.00", "0.700", 203)}
            << "201|202|203|" << "2" << QString();
        QTest::newRow("analytic wide numbers")
            << "analitico_largo" << anal
            << QList<ItemConferencia>{item(123456, "FARINHA A GRANEL", "12345", "1.00"),
                                      item(2, "CAFE EXPRESSO", "1", "0.67")}
            << "40" << "x" << QString();
    }
    void texto()
    {
        QFETCH(QString, nome);
        QFETCH(int, layout);
        QFETCH(QList<ItemConferencia>, itens);
        QFETCH(QString, comandas);
        QFETCH(QString, rateio);
        QFETCH(QString, mensagem);
        TDMImpressao imp({}, m_banco->station().path());
        ConferenciaComanda c(m_banco->dm(), imp, mensagem, Brasil, [] { return Agora; });
        const QByteArray obtido = c.Texto(Layout(layout), itens, comandas, rateio,
                                          QStringLiteral("PADARIA E CONFEITARIA BOM GOSTO DO BAIRRO LTDA"))
                                      .join(QStringLiteral("\r\n"))
                                      .toUtf8();
        QFile f(golden(nome));
        if (!f.open(QIODevice::ReadOnly)) {
            QFile novo(golden(nome) + QStringLiteral(".novo"));
            QVERIFY(novo.open(QIODevice::WriteOnly));
            novo.write(obtido);
            QFAIL(qPrintable(QStringLiteral("no golden file %1 (the text is in .novo)").arg(nome)));
        }
        QCOMPARE(QString::fromUtf8(obtido), QString::fromUtf8(f.readAll()));
    }

    // The rows of each layout: a note and its group, cancelled items and notes left out.
    void itens()
    {
        const int a = nota(201, 0);
        sql(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = ? WHERE DOCUMENTO = ?"), {a, a});
        const int b = nota(202, a);
        const int cancelada = nota(203, a, "T");
        const int fora = nota(204, 0);
        const QVariant vivo(QMetaType::fromType<QString>());
        itemBanco(a, 201, 1, "1", "2.90", "0.290", vivo, 20, 7);
        itemBanco(b, 202, 1, "2", "2.90", "0.580", QStringLiteral("F"), 21, 8);
        itemBanco(b, 202, 1, "1", "3.10", "0", QStringLiteral(""), 22, 7);
        itemBanco(b, 202, 2, "1", "4.50", "0", QStringLiteral("T"), 22, 7);
        itemBanco(cancelada, 203, 3, "1", "7.00", "0", vivo, 22, 7);
        itemBanco(fora, 204, 3, "1", "7.00", "0", vivo, 22, 7);
        TDMImpressao imp({}, m_banco->station().path());
        ConferenciaComanda c(m_banco->dm(), imp, QString(), Brasil, [] { return Agora; });
        const QList<ItemConferencia> anal = c.Itens(Layout::Analitico, b, a);
        QCOMPARE(anal.size(), 3);
        QCOMPARE(anal.at(0).atendente, QStringLiteral("MARIA"));
        QCOMPARE(anal.at(1).atendente, QString()); // nobody with code 8
        QCOMPARE(anal.at(1).numComanda, 202);
        const QList<ItemConferencia> sint = c.Itens(Layout::Sintetico, b, a);
        QCOMPARE(sint.size(), 2);
        QCOMPARE(sint.at(0).qtde, v("3"));
        QCOMPARE(sint.at(0).acrescimo, v("0.870"));
        QCOMPARE(sint.at(1).preco, v("3.10"));
        // Without a group: the note alone.
        QCOMPARE(c.Itens(Layout::Analitico, fora, -1).size(), 1);
    }

    // The job goes to the receipt printer chosen: its bytes decode to the
    // text, then the feed and the cut.
    void imprime()
    {
        MensagensRoteiro caixas;
        const int d = nota(300, 0);
        itemBanco(d, 300, 1, "2", "2.90", "0", QVariant(QMetaType::fromType<QString>()), 20, 7);
        TConfigGeral geral;
        geral.posprinter_modelo = QStringLiteral("EPSON");
        TDMImpressao imp(geral, m_banco->station().path());
        ConferenciaComanda c(m_banco->dm(), imp, QStringLiteral("A|B"), Brasil, [] { return Agora; });
        PedidoConferencia p{d, -1, 300, QString(), QStringLiteral("1"), QStringLiteral("FILE:conferencia.prn")};
        QVERIFY(c.Imprime(Layout::Sintetico, p));
        imp.ACBrPosPrinter1.desativar();
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Impressão realizada com sucesso!")});
        const QStringList esperado =
            c.Texto(Layout::Sintetico, c.Itens(Layout::Sintetico, d, -1), QStringLiteral("300"), QStringLiteral("1"),
                    QStringLiteral("PADARIA E CONFEITARIA BOM GOSTO DO BAIRRO LTDA"));
        const quelvo::test::Decodificado dec =
            quelvo::test::decodificarPos(m_banco->station().read(QStringLiteral("conferencia.prn")),
                                         pos::Modelo::EscPosEpson);
        QCOMPARE(dec.erro, QString());
        QString texto = dec.texto;
        texto.remove(QRegularExpression(QStringLiteral("\\[[A-Z0-9 ]+\\]")));
        QVERIFY2(texto.startsWith(esperado.join(QLatin1Char('\n')) + QLatin1Char('\n')), qPrintable(dec.texto));
        QVERIFY2(dec.texto.contains(QStringLiteral("[CUT")), qPrintable(dec.texto));

        // Nothing to print, and a printer that fails: said, no success.
        caixas.limpar();
        QVERIFY(!c.Imprime(Layout::Analitico, PedidoConferencia{999999, -1, 9, {}, QStringLiteral("1"), p.impressora}));
        p.impressora = QStringLiteral("FILE:nao-existe/conferencia.prn");
        QVERIFY(!c.Imprime(Layout::Analitico, p));
        QCOMPARE(caixas.textos().size(), 2);
        QCOMPARE(caixas.textos().at(0), QStringLiteral("Nenhum item para ser impresso."));
        QVERIFY2(caixas.textos().at(1).startsWith(QStringLiteral("Erro ao configurar ACBrPos: ")),
                 qPrintable(caixas.textos().at(1)));
    }
};

QTEST_GUILESS_MAIN(TestConferencia)
#include "tst_conferencia.moc"
