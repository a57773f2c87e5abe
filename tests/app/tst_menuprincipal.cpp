#include "MenuPrincipal.h"
#include "TempStation.h"

#include <QtTest>

using namespace quelvo;
using quelvo::test::TempStation;

class TestMenuPrincipal : public QObject
{
    Q_OBJECT

private slots:
    // What the menu looks like after the first activation, by Atendimento.ini.
    void primeiraAtivacao_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no file at all
        QTest::addColumn<QString>("esperado");
        // Each entry: name=visible/enabled[/caption]
        QTest::newRow("no file: everything off")
            << QByteArray() << QStringLiteral("Quelvo1=0/1 Oramento11=0/1 PreVenda11=0/1 kitdeProdutos1=0/1 "
                                              "RelatriodoCondomnio1=0/1 Cadastro1=1/1");
        QTest::newRow("empty file: the defaults")
            << QByteArray("[ATENDIMENTO]\r\n") << QStringLiteral("Quelvo1=1/1 Oramento11=0/1 PreVenda11=0/1 kitdeProdutos1=1/1");
        QTest::newRow("sim is on") << QByteArray("[ATENDIMENTO]\r\nHabilitaQuelvo=sim\r\nHabilitaOrcamento=Sim\r\n")
                                   << QStringLiteral("Quelvo1=1/1 Oramento11=1/1/Orçamento");
        QTest::newRow("S is off") << QByteArray("[atendimento]\r\nhabilitaquelvo=S\r\n[KIT]\r\nHabilitaKitProd=NAO\r\n")
                                  << QStringLiteral("Quelvo1=0/1 kitdeProdutos1=0/1");
        QTest::newRow("condominium")
            << QByteArray("[ATENDIMENTO]\r\nCondominio=SIM\r\nHabilitaOrcamento=SIM\r\n")
            << QStringLiteral("Oramento11=1/1/Lançamento Oramento1=1/1/Lançamento RelatriodoCondomnio1=1/1 Quelvo1=1/0");
        QTest::newRow("restricted station")
            << QByteArray("[ATENDIMENTO]\r\nAbreAtendimentoInicializacao=SIM\r\nHabilitaPrevenda=SIM\r\n")
            << QStringLiteral("Oramento11=0/0 kitdeProdutos1=1/0 Cadastro1=1/0 PreVenda11=1/0 BloqueioComanda1=1/0 "
                              "Relatrios1=1/0 Quelvo1=1/1 AtualizarSistema1=1/1");
        QTest::newRow("condominium and restricted")
            << QByteArray("[ATENDIMENTO]\r\nCondominio=SIM\r\nAbreAtendimentoInicializacao=SIM\r\n")
            << QStringLiteral("Quelvo1=1/0 Relatrios1=1/0 Cadastro1=1/0");
    }
    void primeiraAtivacao()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, esperado);
        TempStation station;
        if (!ini.isEmpty())
            station.write(QStringLiteral("Atendimento.ini"), ini);
        TConfigGeral config;
        HabilitaMenus(config, station.path());
        MenuPrincipal menu;
        const bool abre = menu.aplicaAtivacao(config);
        QCOMPARE(abre, esperado.contains(QLatin1String("Cadastro1=1/0")));
        for (const QString &entrada : esperado.split(QLatin1Char(' '))) {
            const QStringList partes = entrada.split(QLatin1Char('='));
            const QStringList valores = partes.at(1).split(QLatin1Char('/'));
            const MenuPrincipal::Estado &e = menu.estado(partes.at(0));
            QVERIFY2(e.visivel == (valores.at(0) == QLatin1String("1")), qPrintable(entrada));
            QVERIFY2(e.habilitado == (valores.at(1) == QLatin1String("1")), qPrintable(entrada));
            if (valores.size() > 2)
                QCOMPARE(e.titulo, valores.at(2));
        }
    }

    // Switches changed later take effect at the next activation; the
    // condominium captions stay until the program starts again.
    void ativacoesSeguintes()
    {
        TConfigGeral config;
        config.ModoCondominio = true;
        config.HabilitaQuelvo = true;
        MenuPrincipal menu;
        menu.aplicaAtivacao(config);
        config.ModoCondominio = false;
        config.HabilitaQuelvo = false;
        menu.aplicaAtivacao(config);
        QCOMPARE(menu.estado(QStringLiteral("Oramento11")).titulo, QStringLiteral("Lançamento"));
        QVERIFY(!menu.estado(QStringLiteral("Quelvo1")).visivel);
    }

    void versaoInstalada_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<int>("numero");
        QTest::newRow("four parts") << QStringLiteral("1.2.3.45") << 12345;
        QTest::newRow("leading zero part") << QStringLiteral("0.1.0.1") << 101;
        QTest::newRow("two parts") << QStringLiteral("2.7") << 2700;
    }
    void versaoInstalada()
    {
        QFETCH(QString, versao);
        QFETCH(int, numero);
        QCOMPARE(VersaoInstalada(versao), numero);
    }
};

QTEST_GUILESS_MAIN(TestMenuPrincipal)
#include "tst_menuprincipal.moc"
