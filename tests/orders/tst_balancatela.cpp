// The order screen's scale readings against the simulated scale: when the
// screen reads, what it sends, the question after a reading without a
// stable weight.
#include "BalancaSimulada.h"
#include "BancoTeste.h"
#include "MensagensRoteiro.h"
#include "uAtendimento.h"
#include "uDMTULMA.h"

#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace quelvo;
using quelvo::test::BalancaSimulada;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;

namespace {

QByteArray quadro(const char *campo)
{
    return '\x02' + QByteArray(campo) + '\x03';
}

const QByteArray Enq("\x05");
const QByteArray Preco2500 = quadro("002500"); // 25.00 a kilogram

} // namespace

class TestBalancaTela : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    int m_comanda = 20;

    std::unique_ptr<TfrmAtendimento> abre(const QByteArray &balanca)
    {
        m_banco->station().write(QStringLiteral("Atendimento.ini"),
                                 "[ATENDIMENTO]\r\nImprime=Nao\r\n[BALANCA]\r\n" + balanca);
        auto frm = std::make_unique<TfrmAtendimento>(
            m_banco->dm(), QStringLiteral("C"), TConfigGeral{}, 1, 256, m_banco->station().path(),
            [] { return QDateTime(QDate(2026, 5, 10), QTime(12, 0)); }, QLocale(QLocale::Portuguese, QLocale::Brazil));
        frm->show();
        if (!QTest::qWaitForWindowExposed(frm.get()))
            return nullptr;
        return frm;
    }
    static QLineEdit *campo(QWidget *frm, const char *nome)
    {
        auto *e = frm->findChild<QLineEdit *>(QLatin1String(nome));
        if (!e)
            qFatal("no field %s", nome);
        return e;
    }
    static void digita(QWidget *frm, const char *nome, const QString &texto, bool enter = true)
    {
        QLineEdit *e = campo(frm, nome);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, texto);
        if (enter)
            QTest::keyClick(e, Qt::Key_Return);
    }
    // The quantities recorded on a number.
    QStringList itens(int numero)
    {
        ResultadoSql q = m_banco->dm().ExecutaSQL_2(
            QStringLiteral("SELECT VLR_QTDE FROM CMD_ITEM WHERE NUM_COMANDA = ? ORDER BY NUM_ITEM"), {numero});
        QStringList out;
        while (q.next())
            out << Valor::deBanco(q.value(0)).texto(3, QLatin1Char('.'));
        return out;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_banco->dm().ExecutaSQL(
            QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, CODIGO_BARRAS, DESCRICAO, CHK_ATIVO, "
                           "FLG_UNIDADE_VENDA, FLG_TIPO_PRODUTO, VLR_PRECO, COD_DEPART) VALUES "
                           "(1234, 1, '7890000012340', 'QUEIJO', 'T', 'KG', 'V', 25, 1), "
                           "(77, 1, NULL, 'PRESUNTO', 'T', 'kg', 'V', 25, 1), "
                           "(18, 1, NULL, 'SUCO', 'T', 'UN', 'V', 4.333, 1)"));
    }
    void cleanupTestCase() { m_banco.reset(); }

    // Each row: the [BALANCA] keys after Ativo and Porta, what the attendant
    // types (the product, then "*" in the quantity when given), the scale's
    // answers, the answers to the question; then the quantity shown, the
    // bytes the scale got, the questions asked and whether the product is
    // still on the line.
    void leitura_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("quantidade"); // typed, then "*"; empty: no "*"
        QTest::addColumn<QList<QByteArray>>("respostas");
        QTest::addColumn<QList<bool>>("sim");
        QTest::addColumn<QString>("quantidadeFinal");
        QTest::addColumn<QByteArray>("enviado");
        QTest::addColumn<int>("perguntas");
        QTest::addColumn<bool>("produtoNaLinha");

        const QList<QByteArray> estavel{quadro("00350")};
        QTest::newRow("weight and price") << QByteArray() << "1234" << "" << estavel << QList<bool>() << "0,350"
                                          << (Preco2500 + Enq) << 0 << true;
        QTest::newRow("ENQ off: no price") << QByteArray("ENQ=Nao\r\n") << "1234" << "" << estavel << QList<bool>()
                                           << "0,350" << Enq << 0 << true;
        QTest::newRow("filizola in lower case: no price frame")
            << QByteArray("Modelo=filizola\r\n") << "1234" << "" << estavel << QList<bool>() << "0,350" << Enq << 0
            << true;
        QTest::newRow("unknown model keeps Toledo") << QByteArray("Modelo=PRIX\r\n") << "1234" << "" << estavel
                                                    << QList<bool>() << "0,350" << (Preco2500 + Enq) << 0 << true;
        QTest::newRow("unit kg in lower case is not weighed") << QByteArray() << "77" << "" << estavel
                                                              << QList<bool>() << "" << QByteArray() << 0 << true;
        QTest::newRow("unit UN is not weighed") << QByteArray() << "18" << "" << estavel << QList<bool>() << "1"
                                                << QByteArray() << 0 << true;
        QTest::newRow("scale off") << QByteArray("Ativo=Nao\r\n") << "1234" << "" << estavel << QList<bool>() << ""
                                   << QByteArray() << 0 << true;
        QTest::newRow("barcode recorded with the weight")
            << QByteArray("ENQ=Nao\r\n") << "7890000012340" << "" << estavel << QList<bool>() << "0.350" << Enq << 0
            << false;
        QTest::newRow("quantity already typed: * reads nothing")
            << QByteArray("ENQ=Nao\r\n") << "1234" << "2" << estavel << QList<bool>() << "2" << Enq << 0 << true;
        QTest::newRow("* on an empty quantity reads again")
            << QByteArray("ENQ=Nao\r\n") << "1234" << "-" << QList<QByteArray>{quadro("00350"), quadro("00500")}
            << QList<bool>() << "0,500" << (Enq + Enq) << 0 << true;
        QTest::newRow("unstable, Yes, then stable")
            << QByteArray("ENQ=Nao\r\n") << "1234" << "" << QList<QByteArray>{quadro("IIIII"), quadro("01200")}
            << QList<bool>{true} << "1,200" << (Enq + Enq) << 1 << true;
        QTest::newRow("negative, No drops the product")
            << QByteArray("ENQ=Nao\r\n") << "1234" << "" << QList<QByteArray>{quadro("NNNNN")} << QList<bool>{false}
            << "" << Enq << 1 << false;
        QTest::newRow("silent scale, Yes twice, then No")
            << QByteArray("ENQ=Nao\r\n") << "1234" << "" << QList<QByteArray>{quadro("00000"), QByteArray(), quadro("SSSSS")}
            << QList<bool>{true, true, false} << "" << (Enq + Enq + Enq) << 3 << false;
    }
    void leitura()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, produto);
        QFETCH(QString, quantidade);
        QFETCH(QList<QByteArray>, respostas);
        QFETCH(QList<bool>, sim);
        QFETCH(QString, quantidadeFinal);
        QFETCH(QByteArray, enviado);
        QFETCH(int, perguntas);
        QFETCH(bool, produtoNaLinha);

        BalancaSimulada balanca;
        QVERIFY2(balanca.erro().isEmpty(), qPrintable(balanca.erro()));
        balanca.respondeEmSequencia(respostas);
        MensagensRoteiro caixas;
        caixas.respostas = sim;
        const QByteArray chaves = (ini.startsWith("Ativo=") ? QByteArray() : QByteArray("Ativo=Sim\r\n")) + "Porta=" +
                                  balanca.porta().toUtf8() + "\r\n" + ini;
        auto frm = abre(chaves);
        QVERIFY(frm);
        const int numero = ++m_comanda;
        digita(frm.get(), "EditComanda", QString::number(numero));
        digita(frm.get(), "edProduto", produto);
        if (!quantidade.isEmpty()) {
            // "-": the "*" on an empty quantity.
            auto *q = campo(frm.get(), "edQuant");
            q->setFocus();
            q->clear();
            if (quantidade != QLatin1String("-"))
                QTest::keyClicks(q, quantidade);
            QTest::keyClick(q, Qt::Key_Asterisk);
        }

        if (produto.size() >= 8) {
            // Recorded at once, with the weight.
            QCOMPARE(itens(numero), QStringList{quantidadeFinal});
        } else {
            QCOMPARE(campo(frm.get(), "edQuant")->text(), quantidadeFinal);
        }
        QCOMPARE(balanca.recebidos(), enviado);
        QCOMPARE(caixas.caixas.size(), perguntas);
        for (const MensagensRoteiro::Caixa &c : caixas.caixas)
            QCOMPARE(c, (MensagensRoteiro::Caixa{Mensagens::Tipo::Pergunta, QStringLiteral("Confirmação"),
                                                  QStringLiteral("Ler o peso novamente da balança?")}));
        QCOMPARE(!campo(frm.get(), "edDescricao")->text().isEmpty(), produtoNaLinha);
        if (!produtoNaLinha && produto.size() < 8) {
            // The next Enter in the quantity records nothing: the product
            // has to be looked up again.
            digita(frm.get(), "edQuant", QStringLiteral("1"));
            QCOMPARE(itens(numero), QStringList());
        }
    }

    // A port that is not there: nothing is shown, the quantity stays empty for
    // the attendant to type.
    void portaAusente()
    {
        MensagensRoteiro caixas;
        auto frm = abre("Ativo=Sim\r\nPorta=/dev/ttyQUELVO_NAO_EXISTE\r\n");
        QVERIFY(frm);
        digita(frm.get(), "EditComanda", QString::number(++m_comanda));
        digita(frm.get(), "edProduto", QStringLiteral("1234"));
        QCOMPARE(campo(frm.get(), "edQuant")->text(), QString());
        QCOMPARE(campo(frm.get(), "edDescricao")->text(), QStringLiteral("QUEIJO"));
        QCOMPARE(caixas.textos(), QStringList());
    }

    // Porta 3 is COM3 and the line runs at 9600 whatever Velocidade says; the
    // settings are applied at the screen's first reading, once.
    void configuracao()
    {
        MensagensRoteiro caixas;
        auto frm = abre("Ativo=Nao\r\nPorta=3\r\nVelocidade=7\r\nModelo=urano\r\n");
        QVERIFY(frm);
        QVERIFY(!frm->BalancaDaTela().IsBalancaConfigurada());
        digita(frm.get(), "EditComanda", QString::number(++m_comanda));
        digita(frm.get(), "edProduto", QStringLiteral("1234"));
        QVERIFY(frm->BalancaDaTela().IsBalancaConfigurada());
        const balanca::ConfiguracaoBalanca &c = frm->BalancaDaTela().configuracao();
        QCOMPARE(c.porta, QStringLiteral("COM3"));
        QCOMPARE(c.velocidade, 9600);
        QCOMPARE(c.modelo, balanca::ModeloBalanca::Urano);
    }
};

QTEST_MAIN(TestBalancaTela)
#include "tst_balancatela.moc"
