// The comanda management window through its keys and controls, offscreen,
// with scripted boxes and identification, on the run's engine.
#include "BancoTeste.h"
#include "DecodificadorPos.h"
#include "IdentificacaoRoteiro.h"
#include "MensagensRoteiro.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"
#include "unImpPre.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::IdentificacaoRoteiro;
using quelvo::test::MensagensRoteiro;

namespace {

template<typename T>
T *w(QWidget *janela, const char *nome)
{
    T *c = janela->findChild<T *>(QLatin1String(nome));
    if (!c)
        qFatal("no widget %s", nome);
    return c;
}

QStringList abas(QTabWidget *t)
{
    QStringList out;
    for (int i = 0; i < t->count(); ++i)
        out << t->tabText(i);
    return out;
}

} // namespace

class TestUnImpPre : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;
    std::unique_ptr<TDMImpressao> m_imp;

    QVariant um(const QString &sql, const QVariantList &binds = {})
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(sql, binds);
        return q.next() ? q.value(0) : QVariant();
    }
    int nota(int numero, int vinculo = 0)
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(
            m_dm->dialect().insertReturningIdentity(
                QStringLiteral("CMD_NOTA"),
                {QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                 QStringLiteral("CHK_BAIXA"), QStringLiteral("COD_VINCULO"), QStringLiteral("DATA"),
                 QStringLiteral("HORA")},
                QStringLiteral("DOCUMENTO")),
            {numero, QStringLiteral("C"), 1, QStringLiteral("F"),
             vinculo ? QVariant(vinculo) : QVariant(QMetaType::fromType<int>()),
             QDateTime(QDate(2026, 5, 10), QTime(0, 0)), QDateTime(QDate(2026, 5, 10), QTime(20, 0))});
        q.next();
        return q.value(0).toInt();
    }
    void item(int documento, int numero, int numItem, int prod, const char *preco, const char *acrescimo = "0")
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, "
                                        "VLR_QTDE, VLR_PRECO, VLR_TOTAL, ACRESCIMO, HORA, CHK_BAIXA, COD_VEND) "
                                        "VALUES (?, ?, ?, 1, ?, '1', ?, ?, ?, ?, 'F', 7)"),
                         {documento, numero, numItem, prod, QLatin1String(preco), QLatin1String(preco),
                          QLatin1String(acrescimo), QDateTime(QDate(2026, 5, 10), QTime(20, 30))});
    }
    std::unique_ptr<TfmImpPre> janela(const QString &tipo = QStringLiteral("C"), const TConfigGeral &geral = {},
                                      const QByteArray &ini = {})
    {
        m_banco->station().write(QStringLiteral("Atendimento.ini"), ini);
        TConfigAtendimento config;
        config.TaxaServicoMilesimos = 10000;
        auto j = std::make_unique<TfmImpPre>(*m_dm, tipo, geral, config, 1, m_banco->station().path(), m_imp.get());
        j->show();
        if (!QTest::qWaitForWindowExposed(j.get()))
            return nullptr;
        return j;
    }
    static void digita(QWidget *j, const char *campo, const QString &texto)
    {
        auto *e = w<QLineEdit>(j, campo);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        TConfigGeral geral;
        geral.posprinter_modelo = QStringLiteral("EPSON");
        m_imp = std::make_unique<TDMImpressao>(geral, m_banco->station().path());
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO) VALUES "
                                        "(1, 1, 'PAO DE QUEIJO'), (2, 1, 'CAFE'), (3, 1, 'SUCO')"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_IMPRESSAO (DESCRICAO, PORTA_IMPRESSAO) VALUES "
                                        "('COZINHA', 'COZINHA'), ('CAIXA', 'FILE:caixa.prn'), ('BAR', 'BAR')"));
    }
    void init()
    {
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_NOTA"));
    }
    void cleanupTestCase()
    {
        m_imp.reset();
        m_banco.reset();
    }

    // The comanda field with and without a prefix; a group's labels.
    void lookUp_data()
    {
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("linhas");
        QTest::newRow("prefix typed") << "C" << "C0042" << "42" << 1;
        QTest::newRow("prefix missing") << "C" << "42" << "0" << 0;
        QTest::newRow("no prefix, leading zeros") << "" << "0042" << "42" << 1;
        QTest::newRow("grouped") << "" << "202" << "202" << 3;
    }
    void lookUp()
    {
        QFETCH(QString, prefixo);
        QFETCH(QString, digitado);
        QFETCH(QString, campo);
        QFETCH(int, linhas);
        MensagensRoteiro caixas;
        const int c42 = nota(42);
        item(c42, 42, 1, 1, "2.900", "0.290");
        const int a = nota(201);
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_VINCULO = ? WHERE DOCUMENTO = ?"), {a, a});
        item(a, 201, 1, 1, "1.000", "0.825");
        item(nota(202, a), 202, 1, 2, "2.000", "0.825");
        item(nota(203, a), 203, 1, 3, "3.000", "0.809");
        TConfigGeral geral;
        geral.PrefixoComanda = prefixo;
        auto j = janela(QStringLiteral("C"), geral);
        QVERIFY(j);
        QVERIFY(!w<QTabWidget>(j.get(), "PageComanda")->isEnabled());
        digita(j.get(), "edCart", digitado);
        QCOMPARE(w<QLineEdit>(j.get(), "edCart")->text(), campo);
        QCOMPARE(w<QTableView>(j.get(), "DBGrid1")->model()->rowCount(), linhas);
        QVERIFY(w<QTableView>(j.get(), "DBGrid1")->hasFocus());
        QCOMPARE(w<QPushButton>(j.get(), "btConfere")->isEnabled(), linhas > 0);
        auto *grupo1 = w<QLabel>(j.get(), "lbGrupo1");
        auto *grupo2 = w<QLabel>(j.get(), "lbGrupo2");
        if (linhas == 3) {
            QCOMPARE(grupo1->text(), QStringLiteral("Grupo de 3 comandas"));
            QCOMPARE(grupo2->text(), QStringLiteral("201 | 202 | 203 | "));
            QCOMPARE(grupo2->font().pointSize(), 14);
            QVERIFY(grupo2->isVisible());
            QCOMPARE(w<QLabel>(j.get(), "lbTotal")->text(), QStringLiteral("R$6,00"));
            QCOMPARE(w<QLabel>(j.get(), "lbServico")->text(), QStringLiteral("R$2,45")); // 2,459 down
        } else {
            QVERIFY(!grupo1->isVisible());
            QCOMPARE(w<QLabel>(j.get(), "lbTotal")->text(), linhas ? QStringLiteral("R$2,90") : QStringLiteral("R$0,00"));
        }
        QCOMPARE(caixas.textos(), QStringList());
    }

    // Modes: the tabs go once, whatever the activations.
    void modes_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<bool>("botoes");
        const QStringList todas{QStringLiteral("Comanda"), QStringLiteral("[F5]-Transfere"),
                                QStringLiteral("[F6]-Cancela"), QStringLiteral("[F7]-Transfere tudo")};
        QTest::newRow("comanda") << "C" << todas << "Comanda:" << true;
        QTest::newRow("quote") << "D" << QStringList{QStringLiteral("Comanda"), QStringLiteral("[F6]-Cancela")}
                               << QString::fromUtf8("Orçamento") << false;
        QTest::newRow("kit") << "K" << QStringList{QStringLiteral("Kit"), QStringLiteral("[F6]-Cancela")} << "Kit "
                             << false;
        QTest::newRow("pre-sale") << "P" << QStringList{QStringLiteral("Comanda"), QStringLiteral("[F6]-Cancela")}
                                  << "Pre Venda" << true;
    }
    void modes()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, tabs);
        QFETCH(QString, rotulo);
        QFETCH(bool, botoes);
        auto j = janela(tipo);
        QVERIFY(j);
        j->TrataFormulario(tipo);
        j->TrataFormulario(tipo);
        QCOMPARE(abas(w<QTabWidget>(j.get(), "PageComanda")), tabs);
        QCOMPARE(w<QLabel>(j.get(), "Label7")->text(), rotulo);
        for (const char *b : {"btAddServico", "btRemServico", "btAgrupar", "btConfere"})
            QCOMPARE(w<QPushButton>(j.get(), b)->isVisible(), botoes);
        QCOMPARE(j->windowTitle(), tipo == QLatin1String("K") ? QStringLiteral("Controle de Kit")
                                                              : QStringLiteral("Gestão de Comandas"));
    }

    // F5 / F6 / F7 / F8 by the keyboard, each behind the employee's password
    // with its permission.
    void changesByKeys()
    {
        MensagensRoteiro caixas;
        IdentificacaoRoteiro ident;
        const int c40 = nota(40);
        item(c40, 40, 1, 1, "2.900");
        item(c40, 40, 2, 2, "4.500");
        item(c40, 40, 3, 3, "7.000");
        auto j = janela();
        QVERIFY(j);
        digita(j.get(), "edCart", QStringLiteral("40"));
        auto *grade = w<QTableView>(j.get(), "DBGrid1");
        auto *paginas = w<QTabWidget>(j.get(), "PageComanda");

        // F5: the first item to 41.
        QTest::keyClick(grade, Qt::Key_F5);
        QCOMPARE(paginas->currentWidget()->objectName(), QStringLiteral("tsTransfere"));
        QCOMPARE(w<QLabel>(j.get(), "lbTransfereProduto")->text(), QStringLiteral("1 - PAO DE QUEIJO"));
        ident.responde(true, 9);
        digita(j.get(), "edDestino", QStringLiteral("41"));
        QVERIFY(w<QPushButton>(j.get(), "btTransferir")->hasFocus());
        QTest::keyClick(w<QPushButton>(j.get(), "btTransferir"), Qt::Key_Return);
        QCOMPARE(ident.pedidos.size(), 1);
        QCOMPARE(ident.pedidos.first(),
                 (PedidoFuncionario{QStringLiteral(" Senha de Funcionário"), true, QStringLiteral("CHK_EXCLUIR_ITEM")}));
        QCOMPARE(paginas->currentWidget()->objectName(), QStringLiteral("tsComanda"));
        QCOMPARE(grade->model()->rowCount(), 2);
        QVERIFY(!paginas->isTabEnabled(1));

        // F6: the current item cancelled.
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_F6);
        QCOMPARE(paginas->currentWidget()->objectName(), QStringLiteral("tsCancela"));
        ident.responde(true, 9);
        QTest::mouseClick(w<QPushButton>(j.get(), "btCancelarItem"), Qt::LeftButton);
        QCOMPARE(grade->model()->rowCount(), 1);

        // F7: everything left to 41.
        QTest::keyClick(grade, Qt::Key_F7);
        QCOMPARE(paginas->currentWidget()->objectName(), QStringLiteral("tsTransfereTudo"));
        QVERIFY(w<QLineEdit>(j.get(), "edDestinoTudo")->hasFocus());
        ident.responde(true, 9);
        digita(j.get(), "edDestinoTudo", QStringLiteral("41"));
        QTest::keyClick(w<QPushButton>(j.get(), "btTransferirTudo"), Qt::Key_Return);
        QCOMPARE(grade->model()->rowCount(), 0);

        // F8 on 41: asked, identified with the note permission, cancelled.
        digita(j.get(), "edCart", QStringLiteral("41"));
        QCOMPARE(grade->model()->rowCount(), 2);
        caixas.respostas = {true};
        ident.responde(true, 9);
        QTest::keyClick(grade, Qt::Key_F8);
        QCOMPARE(ident.pedidos.last().coluna, QStringLiteral("CHK_EXCLUIR_NOTA"));
        QCOMPARE(grade->model()->rowCount(), 0);
        QCOMPARE(caixas.textos(),
                 (QStringList{QStringLiteral("Item transferido com sucesso!"), QStringLiteral("Item cancelado com sucesso!"),
                              QStringLiteral("Itens transferidos com sucesso!"),
                              QStringLiteral("Atenção!\rConfirma o cancelamento ?"),
                              QStringLiteral("Comanda cancelada com sucesso!")}));
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE CHK_CANCELADO = 'T'")).toInt(), 3);

        // Esc: back to the comanda field from a tab, then out.
        QTest::keyClick(grade, Qt::Key_Escape);
        QVERIFY(w<QLineEdit>(j.get(), "edCart")->hasFocus());
        QVERIFY(j->isVisible());
        QTest::keyClick(w<QLineEdit>(j.get(), "edCart"), Qt::Key_Escape);
        QVERIFY(!j->isVisible());
    }

    // Service buttons: hidden by the station, and the charge on the group.
    void service()
    {
        MensagensRoteiro caixas;
        auto escondidos = janela(QStringLiteral("C"), {}, "[ATENDIMENTO]\r\nNaoMostrarBotaoServico=sim\r\n");
        QVERIFY(escondidos);
        QVERIFY(!w<QPushButton>(escondidos.get(), "btAddServico")->isVisible());
        QCOMPARE(w<QPushButton>(escondidos.get(), "btAgrupar")->x(), 295);
        QCOMPARE(w<QPushButton>(escondidos.get(), "btConfere")->x(), 453);
        escondidos.reset();

        item(nota(40), 40, 1, 1, "2.900");
        auto j = janela();
        QVERIFY(j);
        digita(j.get(), "edCart", QStringLiteral("40"));
        QTest::keyClick(w<QTableView>(j.get(), "DBGrid1"), Qt::Key_Return);
        QVERIFY(w<QPushButton>(j.get(), "btAddServico")->hasFocus());
        caixas.respostas = {true};
        QTest::mouseClick(w<QPushButton>(j.get(), "btAddServico"), Qt::LeftButton);
        QCOMPARE(w<QLabel>(j.get(), "lbServico")->text(), QStringLiteral("R$0,29"));
        QTest::mouseClick(w<QPushButton>(j.get(), "btRemServico"), Qt::LeftButton);
        QCOMPARE(w<QLabel>(j.get(), "lbServico")->text(), QStringLiteral("R$0,00"));
    }

    // The grouping panel: numbers typed join one group; F2 undoes it.
    void grouping()
    {
        MensagensRoteiro caixas;
        for (int n : {301, 302, 303})
            item(nota(n), n, 1, 1, "1.000");
        auto j = janela();
        QVERIFY(j);
        QTest::mouseClick(w<QPushButton>(j.get(), "btAgrupar"), Qt::LeftButton);
        QVERIFY(w<QWidget>(j.get(), "pnAgrupar")->isVisible());
        QCOMPARE(w<QTableView>(j.get(), "grdAgrupar")->model()->rowCount(), 3);
        digita(j.get(), "edEscolha", QStringLiteral("301"));
        digita(j.get(), "edEscolha", QStringLiteral("303"));
        digita(j.get(), "edEscolha", QStringLiteral("999"));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Comanda não encontrada.")});
        QCOMPARE(w<QTableView>(j.get(), "grdAgrupadas")->model()->rowCount(), 1);
        QCOMPARE(w<QTableView>(j.get(), "grdAgrupadas")->model()->index(0, 1).data().toString(),
                 QStringLiteral("301, 303, "));
        QCOMPARE(w<QPlainTextEdit>(j.get(), "mmVinculo")->toPlainText(), QStringLiteral("301, 303, "));
        QCOMPARE(um(QStringLiteral("SELECT COUNT(*) FROM CMD_NOTA WHERE COD_VINCULO > 0")).toInt(), 2);
        caixas.respostas = {true};
        QTest::keyClick(w<QLineEdit>(j.get(), "edEscolha"), Qt::Key_F2);
        QCOMPARE(caixas.textos().last(), QStringLiteral("Desagrupar conjunto de comandas?"));
        QCOMPARE(w<QTableView>(j.get(), "grdAgrupadas")->model()->rowCount(), 0);
        QTest::keyClick(w<QLineEdit>(j.get(), "edEscolha"), Qt::Key_Escape);
        QVERIFY(!w<QWidget>(j.get(), "pnAgrupar")->isVisible());
        QVERIFY(j->isVisible());
    }

    // The print panel: its printers, then a synthetic conference by the keyboard.
    void conference()
    {
        MensagensRoteiro caixas;
        TConfigGeral forcado;
        forcado.ForcarEscPos = true;
        forcado.posprinter_impressora = QStringLiteral("FILE:pos.prn");
        auto pos = janela(QStringLiteral("C"), forcado);
        QVERIFY(pos);
        QCOMPARE(w<QComboBox>(pos.get(), "cbImpressora")->count(), 1);
        pos.reset();

        item(nota(40), 40, 1, 1, "2.900");
        TConfigGeral geral;
        geral.impressora_padrao = QStringLiteral("FILE:caixa.prn");
        auto j = janela(QStringLiteral("C"), geral);
        QVERIFY(j);
        auto *impressoras = w<QComboBox>(j.get(), "cbImpressora");
        QCOMPARE(impressoras->count(), 3);
        QCOMPARE(impressoras->currentText(), QStringLiteral("FILE:caixa.prn"));
        digita(j.get(), "edCart", QStringLiteral("40"));
        QTest::mouseClick(w<QPushButton>(j.get(), "btConfere"), Qt::LeftButton);
        QVERIFY(w<QWidget>(j.get(), "pnImpressao")->isVisible());
        QVERIFY(impressoras->hasFocus());
        QTest::keyClick(impressoras, Qt::Key_Return);
        QVERIFY(w<QLineEdit>(j.get(), "edRateio")->hasFocus());
        QTest::keyClick(w<QLineEdit>(j.get(), "edRateio"), Qt::Key_Return);
        QVERIFY(w<QPushButton>(j.get(), "btImprimirSint")->hasFocus());
        QTest::keyClick(w<QPushButton>(j.get(), "btImprimirSint"), Qt::Key_Return);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Impressão realizada com sucesso!")});
        QVERIFY(!w<QWidget>(j.get(), "pnImpressao")->isVisible());
        m_imp->ACBrPosPrinter1.desativar();
        const quelvo::test::Decodificado d =
            quelvo::test::decodificarPos(m_banco->station().read(QStringLiteral("caixa.prn")), pos::Modelo::EscPosEpson);
        QCOMPARE(d.erro, QString());
        QVERIFY2(d.texto.contains(QStringLiteral("COMANDAS: 40 ")), qPrintable(d.texto));
        QVERIFY2(d.texto.contains(QStringLiteral("00001- PAO DE QUEIJO")), qPrintable(d.texto));
    }
};

QTEST_MAIN(TestUnImpPre)
#include "tst_unimppre.moc"
