// The scale driver against a simulated scale on a pseudo-terminal: each
// protocol's bytes both ways, through the real serial port code.
#include "Balanca.h"
#include "BalancaSimulada.h"
#include "Error.h"
#include "PortaSerialNome.h"

#include <QtTest>

using namespace quelvo;
using namespace quelvo::balanca;
using quelvo::test::BalancaSimulada;

Q_DECLARE_METATYPE(quelvo::balanca::ModeloBalanca)
Q_DECLARE_METATYPE(quelvo::balanca::SituacaoPeso)

namespace {

QByteArray quadro(const char *campo)
{
    return '\x02' + QByteArray(campo) + '\x03';
}

const QByteArray Enq("\x05");

// A stable weight as each protocol sends it; `digitos` in thousandths of a
// kilogram, five of them.
QByteArray pesoEstavel(ModeloBalanca modelo, const char *digitos)
{
    const QByteArray d(digitos);
    switch (modelo) {
    case ModeloBalanca::Urano:
        return "\x02PESO L: " + QByteArray::number(d.toInt() / 1000) + '.' + d.right(3) + "kg\x03";
    case ModeloBalanca::Magellan:
        return "S144" + d + '\r';
    default:
        return quadro(digitos);
    }
}

} // namespace

class TestBalanca : public QObject
{
    Q_OBJECT

    // One reading as the order screen makes it: open, price, weight, close.
    static LeituraPeso le(BalancaSimulada &sim, ModeloBalanca modelo, std::optional<Valor> preco = {})
    {
        Balanca b;
        b.configurar({modelo, sim.porta()});
        b.ativar();
        if (preco)
            b.enviarPreco(*preco);
        const LeituraPeso l = b.lerPeso();
        b.desativar();
        return l;
    }

private slots:
    void resposta_data()
    {
        QTest::addColumn<ModeloBalanca>("modelo");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<bool>("emPedacos");
        QTest::addColumn<SituacaoPeso>("situacao");
        QTest::addColumn<QString>("peso"); // the stable weight the screen gets

        using M = ModeloBalanca;
        using S = SituacaoPeso;
        QTest::newRow("toledo stable") << M::Toledo << quadro("00350") << false << S::Estavel << "0.350";
        QTest::newRow("toledo in single bytes") << M::Toledo << quadro("12345") << true << S::Estavel << "12.345";
        QTest::newRow("toledo noise before the frame") << M::Toledo << ("\xff\x13" + quadro("01000")) << false
                                                       << S::Estavel << "1.000";
        QTest::newRow("toledo zero") << M::Toledo << quadro("00000") << false << S::Estavel << "0.000";
        QTest::newRow("toledo unstable") << M::Toledo << quadro("IIIII") << false << S::Instavel << "0.000";
        QTest::newRow("toledo negative") << M::Toledo << quadro("NNNNN") << false << S::Negativo << "0.000";
        QTest::newRow("toledo overload") << M::Toledo << quadro("SSSSS") << false << S::Sobrecarga << "0.000";
        QTest::newRow("toledo short frame") << M::Toledo << quadro("350") << false << S::Invalida << "0.000";
        QTest::newRow("toledo letters in the weight") << M::Toledo << quadro("0A350") << false << S::Invalida
                                                      << "0.000";
        QTest::newRow("toledo frame never closed") << M::Toledo << QByteArray("\x02" "0035012") << false
                                                   << S::Invalida << "0.000";
        QTest::newRow("toledo garbage") << M::Toledo << QByteArray("peso 1,5") << false << S::Invalida << "0.000";
        // Prt5 says nothing while the weight is zero.
        QTest::newRow("toledo silent") << M::Toledo << QByteArray() << false << S::SemResposta << "0.000";
        QTest::newRow("filizola stable") << M::Filizola << quadro("02500") << false << S::Estavel << "2.500";
        QTest::newRow("filizola unstable") << M::Filizola << quadro("IIIII") << false << S::Instavel << "0.000";

        const QByteArray urano = "\x02PESO L:  0.266kg\r\nTARA:  0.000kg\r\nR$/kg:  12,90\r\nTOTAL R$:   3,43\r\n\x03";
        QTest::newRow("urano stable") << M::Urano << urano << false << S::Estavel << "0.266";
        QTest::newRow("urano in single bytes") << M::Urano << urano << true << S::Estavel << "0.266";
        QTest::newRow("urano comma") << M::Urano << QByteArray("\x02PESO L: 1,250kg\x03") << false << S::Estavel
                                     << "1.250";
        QTest::newRow("urano negative") << M::Urano << QByteArray("\x02PESO L: -0.120kg\x03") << false
                                        << S::Negativo << "0.000";
        QTest::newRow("urano dashes") << M::Urano << QByteArray("\x02PESO L: -----kg\x03") << false
                                      << S::Invalida << "0.000";
        QTest::newRow("urano no weight field") << M::Urano << QByteArray("\x02TARA: 0.000kg\x03") << false
                                               << S::Invalida << "0.000";
        QTest::newRow("urano silent") << M::Urano << QByteArray() << false << S::SemResposta << "0.000";

        QTest::newRow("magellan stable") << M::Magellan << QByteArray("S1440350\r") << false << S::Estavel
                                         << "0.350";
        QTest::newRow("magellan after a barcode") << M::Magellan << QByteArray("S08A7891000000017\rS1441500\r")
                                                  << false << S::Estavel << "1.500";
        QTest::newRow("magellan valid-weight answer") << M::Magellan << QByteArray("S1100750\n") << false
                                                      << S::Estavel << "0.750";
        QTest::newRow("magellan cannot zero") << M::Magellan << QByteArray("S140\r") << false << S::Invalida
                                              << "0.000";
        QTest::newRow("magellan unstable") << M::Magellan << QByteArray("S141\r") << false << S::Instavel
                                           << "0.000";
        QTest::newRow("magellan over capacity") << M::Magellan << QByteArray("S142\r") << false << S::Sobrecarga
                                                << "0.000";
        QTest::newRow("magellan stable zero") << M::Magellan << QByteArray("S143\r") << false << S::Estavel
                                              << "0.000";
        QTest::newRow("magellan under zero") << M::Magellan << QByteArray("S145\r") << false << S::Negativo
                                             << "0.000";
        QTest::newRow("magellan digits broken") << M::Magellan << QByteArray("S144O35\r") << false << S::Invalida
                                                << "0.000";
    }
    void resposta()
    {
        QFETCH(ModeloBalanca, modelo);
        QFETCH(QByteArray, resposta);
        QFETCH(bool, emPedacos);
        QFETCH(SituacaoPeso, situacao);
        QFETCH(QString, peso);

        BalancaSimulada sim;
        QVERIFY2(sim.erro().isEmpty(), qPrintable(sim.erro()));
        sim.responde(resposta, emPedacos);
        const LeituraPeso l = le(sim, modelo);
        QCOMPARE(l.situacao, situacao);
        QCOMPARE(l.pesoEstavel().texto(3, QLatin1Char('.')), peso);
        QCOMPARE(sim.recebidos(), modelo == ModeloBalanca::Magellan ? QByteArray("S14\r") : Enq);
    }

    // The line each protocol sets: 9600 baud always, 8N1 but for Urano's two
    // stop bits.
    void linha_data()
    {
        QTest::addColumn<ModeloBalanca>("modelo");
        QTest::addColumn<int>("bits");
        QTest::addColumn<char>("paridade");
        QTest::addColumn<int>("parada");
        QTest::newRow("toledo") << ModeloBalanca::Toledo << 8 << 'N' << 1;
        QTest::newRow("filizola") << ModeloBalanca::Filizola << 8 << 'N' << 1;
        QTest::newRow("urano") << ModeloBalanca::Urano << 8 << 'N' << 2;
        QTest::newRow("magellan") << ModeloBalanca::Magellan << 8 << 'N' << 1;
    }
    void linha()
    {
        QFETCH(ModeloBalanca, modelo);
        QFETCH(int, bits);
        QFETCH(char, paridade);
        QFETCH(int, parada);
        BalancaSimulada sim;
        QVERIFY2(sim.erro().isEmpty(), qPrintable(sim.erro()));
        sim.responde(pesoEstavel(modelo, "00100"));
        QCOMPARE(le(sim, modelo).situacao, SituacaoPeso::Estavel);
        QCOMPARE(sim.linha(), (BalancaSimulada::Linha{9600, bits, paridade, parada}));
    }

    // The price per kilogram goes before the request, byte for byte, only to
    // the scales that take one and only when the frame can carry it.
    void preco_data()
    {
        QTest::addColumn<ModeloBalanca>("modelo");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QByteArray>("enviado");
        QTest::newRow("toledo") << ModeloBalanca::Toledo << "12.90" << (quadro("001290") + Enq);
        QTest::newRow("toledo rounds to cents") << ModeloBalanca::Toledo << "4.333" << (quadro("000433") + Enq);
        QTest::newRow("toledo largest") << ModeloBalanca::Toledo << "9999.99" << (quadro("999999") + Enq);
        QTest::newRow("toledo too large") << ModeloBalanca::Toledo << "10000" << Enq;
        QTest::newRow("toledo zero") << ModeloBalanca::Toledo << "0" << Enq;
        QTest::newRow("filizola") << ModeloBalanca::Filizola << "12.90" << Enq;
        QTest::newRow("urano") << ModeloBalanca::Urano << "12.90" << Enq;
        QTest::newRow("magellan") << ModeloBalanca::Magellan << "12.90" << QByteArray("S14\r");
    }
    void preco()
    {
        QFETCH(ModeloBalanca, modelo);
        QFETCH(QString, preco);
        QFETCH(QByteArray, enviado);
        BalancaSimulada sim;
        QVERIFY2(sim.erro().isEmpty(), qPrintable(sim.erro()));
        sim.responde(pesoEstavel(modelo, "00200"));
        const LeituraPeso l = le(sim, modelo, Valor::deTexto(preco));
        QCOMPARE(l.pesoEstavel(), Valor::milesimos(200));
        QCOMPARE(sim.recebidos(), enviado);
    }

    // The port is opened for each reading and closed after it: the next
    // reading opens it again; an answer left over from before is not taken
    // for the weight.
    void portaAbertaACadaLeitura()
    {
        BalancaSimulada sim;
        QVERIFY2(sim.erro().isEmpty(), qPrintable(sim.erro()));
        sim.responde(quadro("00100"));
        QCOMPARE(le(sim, ModeloBalanca::Toledo).pesoEstavel(), Valor::milesimos(100));
        sim.responde(quadro("00250"));
        QCOMPARE(le(sim, ModeloBalanca::Toledo).pesoEstavel(), Valor::milesimos(250));
        QCOMPARE(sim.pedidos(), 2);

        Balanca b;
        b.configurar({ModeloBalanca::Toledo, sim.porta()});
        b.ativar();
        sim.responde({});
        QCOMPARE(b.lerPeso().situacao, SituacaoPeso::SemResposta);
        sim.responde(quadro("00300"));
        QCOMPARE(b.lerPeso().pesoEstavel(), Valor::milesimos(300));
    }

    // A port that is not there, or a name that is no port, is an error; a
    // driver that was never activated reads nothing.
    void erros_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("missing device") << "/dev/ttyQUELVO_NAO_EXISTE"
                                        << "Não foi possível abrir a porta da balança /dev/ttyQUELVO_NAO_EXISTE: "
                                           "dispositivo /dev/ttyQUELVO_NAO_EXISTE não encontrado";
        QTest::newRow("not a port") << "USB" << "Não foi possível abrir a porta da balança USB: nome de porta "
                                                "serial inválido";
    }
    void erros()
    {
        QFETCH(QString, porta);
        QFETCH(QString, mensagem);
        Balanca b;
        b.configurar({ModeloBalanca::Toledo, porta});
        try {
            b.ativar();
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.message(), mensagem);
        }
        QVERIFY(!b.ativa());
        QVERIFY_THROWS_EXCEPTION(Error, b.lerPeso());
        QVERIFY_THROWS_EXCEPTION(Error, b.enviarPreco(Valor::inteiro(1)));
    }

    void nomes_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("dispositivo");
        QTest::newRow("COM1") << "COM1" << "/dev/ttyS0";
        QTest::newRow("COM3") << "COM3" << "/dev/ttyS2";
        QTest::newRow("COM99") << "COM99" << "/dev/ttyS98";
        QTest::newRow("COM100") << "COM100" << "";
        QTest::newRow("COM0") << "COM0" << "";
        QTest::newRow("com3") << "com3" << "";
        QTest::newRow("path") << "/dev/ttyUSB0" << "/dev/ttyUSB0";
        QTest::newRow("other") << "LPT1" << "";
    }
    void nomes()
    {
        QFETCH(QString, nome);
        QFETCH(QString, dispositivo);
        QCOMPARE(DispositivoSerial(nome), dispositivo);
    }

    void modelos()
    {
        QCOMPARE(modeloBalancaDoNome(QStringLiteral("filizola")), ModeloBalanca::Filizola);
        QCOMPARE(modeloBalancaDoNome(QStringLiteral("URANO")), ModeloBalanca::Urano);
        QCOMPARE(modeloBalancaDoNome(QStringLiteral("Magellan")), ModeloBalanca::Magellan);
        QCOMPARE(modeloBalancaDoNome(QStringLiteral("toledo")), ModeloBalanca::Toledo);
        QCOMPARE(modeloBalancaDoNome(QStringLiteral("PRIX")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestBalanca)
#include "tst_balanca.moc"
