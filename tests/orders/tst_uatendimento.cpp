// The order screen driven through its fields, offscreen, on the run's engine.
#include "Textos.h"
#include "BancoTeste.h"
#include "IdentificacaoRoteiro.h"
#include "MensagensRoteiro.h"
#include "SomenteDigitos.h"
#include "TestDatabase.h"
#include "uAtendimento.h"
#include "uDMTULMA.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quelvo;
using quelvo::test::textos;
using quelvo::test::BancoTeste;
using quelvo::test::IdentificacaoRoteiro;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TestDatabase;
using Tipo = Mensagens::Tipo;

namespace {

const QDateTime Agora(QDate(2026, 5, 10), QTime(12, 0));
const QByteArray IniPadrao = "[ATENDIMENTO]\r\nImprime=Nao\r\nTempoRefreshComandaMinutos=2\r\n";

} // namespace

class TestUAtendimento : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;
    QDateTime m_agora = Agora; // the screen's clock

    std::unique_ptr<TfrmAtendimento> abre(const QString &modo = QStringLiteral("C"), const TConfigGeral &geral = {})
    {
        m_agora = Agora;
        auto frm = std::make_unique<TfrmAtendimento>(*m_dm, modo, geral, 1, 256, m_banco->station().path(),
                                                     [this] { return m_agora; },
                                                     QLocale(QLocale::Portuguese, QLocale::Brazil));
        frm->show();
        if (!QTest::qWaitForWindowExposed(frm.get()))
            return nullptr;
        return frm;
    }
    template<typename T>
    static T *w(QWidget *frm, const char *nome)
    {
        T *c = frm->findChild<T *>(QLatin1String(nome));
        if (!c)
            qFatal("no widget %s", nome);
        return c;
    }
    static void digita(QWidget *frm, const char *campo, const QString &texto)
    {
        auto *e = w<QLineEdit>(frm, campo);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // The screen opened with Atendimento.ini holding `ini`, which is then put back.
    std::unique_ptr<TfrmAtendimento> abreCom(const QByteArray &ini, const QString &modo, const TConfigGeral &geral = {})
    {
        m_banco->station().write(QStringLiteral("Atendimento.ini"), ini);
        auto frm = abre(modo, geral);
        m_banco->station().write(QStringLiteral("Atendimento.ini"), IniPadrao);
        return frm;
    }
    // COD_PROD, quantity and price of the items recorded on a number.
    QStringList itensDe(int numero)
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT COD_PROD, VLR_QTDE, VLR_PRECO FROM CMD_ITEM WHERE NUM_COMANDA = ? ORDER BY NUM_ITEM"),
            {numero});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ') + Valor::deBanco(q.value(1)).texto(3, QLatin1Char('.')) +
                       QLatin1Char(' ') + Valor::deBanco(q.value(2)).texto(3, QLatin1Char('.'));
        return out;
    }
    static QStringList linha(const QAbstractItemModel *m, int r)
    {
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->index(r, c).data().toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        m_banco->station().write(QStringLiteral("Atendimento.ini"), IniPadrao);
        m_dm->ExecutaSQL(
            QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, CODIGO_BARRAS, DESCRICAO, CHK_ATIVO, "
                           "FLG_UNIDADE_VENDA, FLG_TIPO_PRODUTO, VLR_PRECO, COD_DEPART) VALUES "
                           "(1, 1, '7891000000017', 'PAO FRANCES', 'T', 'UN', 'V', 0.5, 1), "
                           "(1234, 1, NULL, 'QUEIJO', 'T', 'KG', 'V', 25, 1), "
                           "(18, 1, NULL, 'SUCO', 'T', 'UN', 'V', 4.333, 1)"));
        // Scale barcodes: 2 + product code of 4 digits (COD_BAL null) + amount.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CONFIGURACAO SET COD_BAL = NULL WHERE COD_LOJA = 1"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CART_BLOQUEIO (COD_CARTELA, DATA, COD_LOJA) VALUES (13, ?, 1)"),
                         {Agora});
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CONDICAO_PRECO (COD_CONDICAO_PRECO, DESCRICAO, CHK_ATIVO) VALUES "
                                        "(1, 'A VISTA', 'T'), (2, 'INATIVA', 'F'), (3, 'ATACADO', 'T')"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME, CHK_ATIVO) VALUES "
                                        "(42, 1, 'CARLOS', 'T'), (42, 2, 'OUTRA LOJA', 'T')"));
        // Quotes: open, in closing, closed, of another store, with an
        // apostrophe, and one whose only item is cancelled (not in the open list).
        struct Orcamento
        {
            int numero;
            const char *contato;
            const char *cpf;
            const char *baixa;
            int loja;
            int coo;
            const char *cancelado;
        };
        const Orcamento orcamentos[] = {
            {200001, "MARIA SILVA", "12345678909", "F", 1, 0, "F"}, {200002, "JOAO SOUZA", "98765432100", "F", 1, 3, "F"},
            {200003, "MARIA CLARA", "11111111111", "T", 1, 0, "F"}, {200004, "MARIA LOJA2", "22222222222", "F", 2, 0, "F"},
            {200005, "JOANA D'ARC MARIA", "33333333333", "F", 1, 0, "F"}, {200006, "ANA", "44444444444", "F", 1, 0, "T"},
        };
        for (const Orcamento &o : orcamentos) {
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA, "
                                            "HORA_FINAL, CHK_BAIXA, COO, CNPJ_CPF, CONTATO) "
                                            "VALUES (?, 'D', ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {o.numero, o.loja, QDateTime(Agora.date(), QTime(0, 0)), Agora, Agora,
                              QString::fromLatin1(o.baixa), o.coo, QString::fromLatin1(o.cpf),
                              QString::fromLatin1(o.contato)});
            m_dm->ExecutaSQL(
                QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, VLR_QTDE, "
                               "VLR_PRECO, VLR_TOTAL, CHK_BAIXA, CHK_CANCELADO) SELECT DOCUMENTO, NUM_COMANDA, 1, "
                               "COD_LOJA, 18, 1, 4.333, 4.333, 'F', ? FROM CMD_NOTA WHERE NUM_COMANDA = ?"),
                {QString::fromLatin1(o.cancelado), o.numero});
        }
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    // Comanda 15: by code with a quantity, by barcode, by scale barcode, an
    // observation; the rows written, the grid, the total and the open list.
    void comandaDePontaAPonta()
    {
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        QCOMPARE(frm->windowTitle(), QStringLiteral("Atendimento"));
        QVERIFY2(frm->minimumSizeHint().width() <= 1024, "the order screen must fit a 1024-pixel screen");
        QCOMPARE(w<QLabel>(frm.get(), "Painel9")->text(), QStringLiteral("[F12 Mesa] "));
        QCOMPARE(w<QTimer>(frm.get(), "tmRefresh")->interval(), 120000);
        QVERIFY(w<QTimer>(frm.get(), "tmRefresh")->isActive());

        digita(frm.get(), "EditComanda", QStringLiteral("0015"));
        QCOMPARE(w<QLineEdit>(frm.get(), "EditComanda")->text(), QStringLiteral("15"));
        auto *produto = w<QLineEdit>(frm.get(), "edProduto");
        auto *quant = w<QLineEdit>(frm.get(), "edQuant");
        QVERIFY(produto->hasFocus());

        // By code: the default quantity of a piece, replaced by what is typed.
        digita(frm.get(), "edProduto", QStringLiteral("18"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edDescricao")->text(), QStringLiteral("SUCO"));
        QCOMPARE(quant->text(), QStringLiteral("1"));
        QVERIFY(quant->hasFocus());
        digita(frm.get(), "edQuant", QStringLiteral("3"));
        QVERIFY(produto->text().isEmpty());
        QVERIFY(produto->hasFocus());
        // By barcode and by scale barcode: recorded at once.
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        digita(frm.get(), "edProduto", QStringLiteral("2123400125078"));
        QCOMPARE(caixas.textos(), QStringList());

        // The observation of the selected item, through the dialog's hook.
        auto *grade = w<QTableView>(frm.get(), "dbgEmbalagens");
        const QAbstractItemModel *itens = grade->model();
        QCOMPARE(itens->rowCount(), 3);
        grade->setFocus();
        grade->selectRow(2);
        QString pedido;
        frm->PedeObservacao = [&pedido](const LinhaItem &i) {
            pedido = i.descricao;
            return std::optional<QString>(QStringLiteral("SEM ACUCAR"));
        };
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(pedido, QStringLiteral("SUCO"));
        QVERIFY(produto->hasFocus());

        // Grid: by description; "Total" hidden without ExibeValorTotal.
        // Whole quantities without decimals, fractional ones with three.
        QCOMPARE(linha(itens, 0), textos({"1", "PAO FRANCES", "1", "0,50", "0,50", "", "", ""}));
        QCOMPARE(linha(itens, 1), textos({"1234", "QUEIJO", "5,003", "25,00", "125,08", "", "", ""}));
        QCOMPARE(linha(itens, 2), textos({"18", "SUCO", "3", "4,33", "13,00", "", "", ""}));
        QVERIFY(grade->isColumnHidden(4));
        QCOMPARE(w<QLineEdit>(frm.get(), "dbObs")->text(), QStringLiteral("SEM ACUCAR"));
        QCOMPARE(w<QLabel>(frm.get(), "lbTotal")->text(), QStringLiteral("138,57"));
        const QAbstractItemModel *abertas = w<QTableView>(frm.get(), "dbgComandasAbertas")->model();
        QCOMPARE(abertas->rowCount(), 1);
        QCOMPARE(abertas->index(0, 1).data().toString(), QStringLiteral("15"));
        QCOMPARE(abertas->index(0, 5).data().toString(), QStringLiteral("Aberta"));

        // The rows written, with their digests.
        ResultadoSql n = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT DOCUMENTO, FLG_TIPO_DOC, CHK_BAIXA, COO, AUTENTICA FROM CMD_NOTA "
                           "WHERE NUM_COMANDA = 15 AND COD_LOJA = 1"));
        QVERIFY(n.next());
        const int documento = n.value(0).toInt();
        QCOMPARE(n.value(1).toString(), QStringLiteral("C"));
        QCOMPARE(n.value(2).toString(), QStringLiteral("F"));
        QCOMPARE(n.value(3).toInt(), 0);
        QVERIFY(n.value(4).toLongLong() != 0);
        QVERIFY(!n.next());
        ResultadoSql i = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT NUM_ITEM, COD_PROD, NUM_COMANDA, VLR_QTDE, VLR_PRECO, VLR_TOTAL, FLG_STATUS, "
                           "CHK_CANCELADO, CHK_BAIXA, STS_IMP_ITENS, TERMINAL, OBS, AUTENTICA "
                           "FROM CMD_ITEM WHERE DOCUMENTO = ? ORDER BY NUM_ITEM"),
            {documento});
        const QList<QStringList> esperado{
            textos({"1", "18", "15", "3.000", "4.333", "12.999", "N", "", "F", "", "256", "SEM ACUCAR"}),
            textos({"2", "1", "15", "1.000", "0.500", "0.500", "N", "", "F", "", "256", ""}),
            textos({"3", "1234", "15", "5.003", "25.000", "125.075", "N", "", "F", "", "256", ""}),
        };
        for (const QStringList &e : esperado) {
            QVERIFY(i.next());
            const QStringList lido{i.value(0).toString(),
                                   i.value(1).toString(),
                                   i.value(2).toString(),
                                   Valor::deBanco(i.value(3)).texto(3, QLatin1Char('.')),
                                   Valor::deBanco(i.value(4)).texto(3, QLatin1Char('.')),
                                   Valor::deBanco(i.value(5)).texto(3, QLatin1Char('.')),
                                   i.value(6).toString(),
                                   i.value(7).toString(),
                                   i.value(8).toString(),
                                   i.value(9).toString(),
                                   i.value(10).toString(),
                                   i.value(11).toString()};
            QCOMPARE(lido, e);
            QVERIFY(i.value(12).toLongLong() != 0);
        }
        QVERIFY(!i.next());

        // Esc leaves the comanda; F9 clears; opening it again shows its items.
        QTest::keyClick(produto, Qt::Key_Escape);
        QVERIFY(frm->isVisible());
        QVERIFY(w<QLineEdit>(frm.get(), "EditComanda")->hasFocus());
        QCOMPARE(itens->rowCount(), 0);
        digita(frm.get(), "EditComanda", QStringLiteral("15"));
        QCOMPARE(itens->rowCount(), 3);

        // After an item only its comanda's row changes, kept in number order.
        QTest::keyClick(produto, Qt::Key_Escape);
        digita(frm.get(), "EditComanda", QStringLiteral("40"));
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        QTest::keyClick(produto, Qt::Key_Escape);
        digita(frm.get(), "EditComanda", QStringLiteral("9"));
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        QTest::keyClick(produto, Qt::Key_Escape);
        digita(frm.get(), "EditComanda", QStringLiteral("15"));
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        QStringList numeros;
        for (int r = 0; r < abertas->rowCount(); ++r)
            numeros << abertas->index(r, 1).data().toString();
        QCOMPARE(numeros, textos({"40", "15", "9"}));
        QVERIFY(w<QTableView>(frm.get(), "dbgComandasAbertas")->selectionModel()->isRowSelected(1, {}));
        QCOMPARE(caixas.textos(), QStringList());
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA IN (9, 40)"));
    }

    // Esc prints the new items; a ticket that failed keeps the comanda on
    // screen, and the next Esc tries again.
    void escImprime()
    {
        m_banco->station().write(QStringLiteral("Atendimento.ini"), "[ATENDIMENTO]\r\nImprime=Sim\r\n");
        MensagensRoteiro caixas;
        auto frm = abre();
        m_banco->station().write(QStringLiteral("Atendimento.ini"), IniPadrao);
        QVERIFY(frm);
        QList<int> impressos;
        bool falha = true;
        frm->ImprimeQuelvo = [&](TfrmAtendimento &tela) {
            impressos << tela.Lancamento().cabecalho()->numComanda;
            return !falha;
        };
        digita(frm.get(), "EditComanda", QStringLiteral("33"));
        auto *produto = w<QLineEdit>(frm.get(), "edProduto");
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        QTest::keyClick(produto, Qt::Key_Escape);
        QCOMPARE(w<QLineEdit>(frm.get(), "EditComanda")->text(), QStringLiteral("33"));
        QCOMPARE(w<QTableView>(frm.get(), "dbgEmbalagens")->model()->rowCount(), 1);
        QVERIFY(produto->hasFocus());
        falha = false;
        QTest::keyClick(produto, Qt::Key_Escape);
        QCOMPARE(impressos, (QList<int>{33, 33}));
        QVERIFY(w<QLineEdit>(frm.get(), "EditComanda")->text().isEmpty());
        QCOMPARE(caixas.textos(), QStringList());
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = 33"));
    }

    // F5 asks the item's attendant, F11 reopens a comanda in closing through
    // the employee dialog, Tab moves nothing.
    void teclas()
    {
        MensagensRoteiro caixas;
        IdentificacaoRoteiro identifica;
        auto frm = abre();
        QVERIFY(frm);
        digita(frm.get(), "EditComanda", QStringLiteral("20"));
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        auto *grade = w<QTableView>(frm.get(), "dbgEmbalagens");
        auto *produto = w<QLineEdit>(frm.get(), "edProduto");
        QCOMPARE(grade->model()->rowCount(), 1);

        identifica.responde(true, 42);
        QTest::keyClick(produto, Qt::Key_F5);
        QCOMPARE(identifica.pedidos, (QList<PedidoFuncionario>{PedidoFuncionario{}}));
        QCOMPARE(grade->model()->index(0, 6).data().toString(), QStringLiteral("42"));
        // The attendant of this store by name, then the comanda's date.
        QVERIFY(w<QLabel>(frm.get(), "lblFunc")->text().startsWith(QStringLiteral("042-CARLOS  10/05/2026 ")));

        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COO = 5 WHERE NUM_COMANDA = 20"));
        caixas.respostas << true;
        identifica.responde(true, 7);
        QTest::keyClick(produto, Qt::Key_F11);
        QCOMPARE(identifica.pedidos.last(),
                 (PedidoFuncionario{QStringLiteral("Autorizar Reabertura Comanda"), true, QStringLiteral("CHK_SANGRIAS")}));
        QCOMPARE(caixas.textos().last(), QStringLiteral("A Comanda 20 foi reaberta com sucesso!"));
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COO FROM CMD_NOTA WHERE NUM_COMANDA = 20"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);

        // Tab with an empty product field goes to the grid, and no further.
        QVERIFY(produto->hasFocus());
        QTest::keyClick(produto, Qt::Key_Tab);
        QVERIFY(grade->hasFocus());
        auto *quant = w<QLineEdit>(frm.get(), "edQuant");
        quant->setFocus();
        QTest::keyClick(quant, Qt::Key_Tab);
        QVERIFY(quant->hasFocus());
    }

    // F3 in a quote screen: the open quotes of this store by number, part
    // of the contact (typed text bound, apostrophe included) or CPF.
    void localizaOrcamento_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("number") << "rbOrcamento" << "200002" << QStringList{QStringLiteral("200002")};
        QTest::newRow("closed number") << "rbOrcamento" << "200003" << QStringList();
        QTest::newRow("name part, any case")
            << "rbNome" << "maria" << QStringList{QStringLiteral("200005"), QStringLiteral("200001")};
        QTest::newRow("apostrophe") << "rbNome" << "D'ARC" << QStringList{QStringLiteral("200005")};
        // Typed characters, never wildcards.
        QTest::newRow("a lone percent") << "rbNome" << "%" << QStringList();
        QTest::newRow("underscores") << "rbNome" << "____" << QStringList();
        QTest::newRow("percent inside") << "rbNome" << "MARIA%SILVA" << QStringList();
        QTest::newRow("cpf") << "rbCpf" << "98765432100" << QStringList{QStringLiteral("200002")};
    }
    void localizaOrcamento()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, valor);
        QFETCH(QStringList, numeros);
        m_banco->station().write(QStringLiteral("Atendimento.ini"), "[ATENDIMENTO]\r\nCodigoCliente=3\r\n");
        MensagensRoteiro caixas;
        auto frm = abre(QStringLiteral("D"));
        m_banco->station().write(QStringLiteral("Atendimento.ini"), IniPadrao);
        QVERIFY(frm);
        auto *painel = w<QWidget>(frm.get(), "pnLocaliza");
        QVERIFY(!painel->isVisible());
        QTest::keyClick(w<QLineEdit>(frm.get(), "edCliente"), Qt::Key_F3);
        QVERIFY(painel->isVisible());
        QVERIFY(w<QRadioButton>(frm.get(), "rbOrcamento")->isChecked());
        w<QRadioButton>(frm.get(), tipo.toLatin1().constData())->setChecked(true);
        digita(frm.get(), "edLocaliza", valor);
        const QAbstractItemModel *achados = w<QTableView>(frm.get(), "dbgLocaliza")->model();
        QStringList lidos;
        for (int r = 0; r < achados->rowCount(); ++r)
            lidos << achados->index(r, 1).data().toString();
        QCOMPARE(lidos, numeros);
        if (valor == QLatin1String("200002"))
            QCOMPARE(linha(achados, 0), textos({"JOAO SOUZA", "200002", "10/05/2026", "12:00:00", "12:00:00",
                                                "Em Fechamento"}));
        QTest::keyClick(w<QLineEdit>(frm.get(), "edLocaliza"), Qt::Key_Escape);
        QVERIFY(!painel->isVisible());
        QVERIFY(frm->isVisible());
        QCOMPARE(caixas.textos(), QStringList());
    }

    // The contact and the name search take no more than CMD_NOTA.CONTATO
    // holds, also after the search went through a masked kind.
    void caixasNoTamanhoDasColunas()
    {
        m_banco->station().write(QStringLiteral("Atendimento.ini"), "[ATENDIMENTO]\r\nCodigoCliente=3\r\n");
        MensagensRoteiro caixas;
        auto frm = abre(QStringLiteral("D"));
        m_banco->station().write(QStringLiteral("Atendimento.ini"), IniPadrao);
        QVERIFY(frm);
        const QString longo(150, QLatin1Char('A'));
        auto *contato = w<QLineEdit>(frm.get(), "edContato");
        contato->setFocus();
        QTest::keyClicks(contato, longo);
        QCOMPARE(contato->text(), longo.left(100));

        QTest::keyClick(w<QLineEdit>(frm.get(), "edCliente"), Qt::Key_F3);
        auto *valor = w<QLineEdit>(frm.get(), "edLocaliza");
        for (const char *tipo : {"rbNome", "rbCnpj", "rbNome"}) {
            w<QRadioButton>(frm.get(), tipo)->setChecked(true);
            valor->clear();
            QTest::keyClicks(valor, longo);
        }
        QCOMPARE(valor->text(), longo.left(100));
        QTest::keyClick(valor, Qt::Key_Escape);
        QCOMPARE(caixas.textos(), QStringList());
    }

    // The quote chosen in the results opens, not the open list's current
    // row; a quote missing from the open list opens from its header.
    void orcamentoEscolhidoAbre()
    {
        m_banco->station().write(QStringLiteral("Atendimento.ini"), "[ATENDIMENTO]\r\nCodigoCliente=3\r\n");
        MensagensRoteiro caixas;
        auto frm = abre(QStringLiteral("D"));
        m_banco->station().write(QStringLiteral("Atendimento.ini"), IniPadrao);
        QVERIFY(frm);
        frm->ComandasAbertas();
        auto *abertas = w<QTableView>(frm.get(), "dbgComandasAbertas");
        int linhaJoao = -1;
        for (int r = 0; r < abertas->model()->rowCount(); ++r)
            if (abertas->model()->index(r, 1).data().toString() == QLatin1String("200002"))
                linhaJoao = r;
        QVERIFY(linhaJoao >= 0);
        abertas->selectRow(linhaJoao);

        QTest::keyClick(w<QLineEdit>(frm.get(), "edCliente"), Qt::Key_F3);
        w<QRadioButton>(frm.get(), "rbNome")->setChecked(true);
        digita(frm.get(), "edLocaliza", QStringLiteral("MARIA"));
        auto *achados = w<QTableView>(frm.get(), "dbgLocaliza");
        QCOMPARE(achados->model()->rowCount(), 2);
        const QModelIndex maria = achados->model()->index(1, 0);
        QCOMPARE(achados->model()->index(1, 1).data().toString(), QStringLiteral("200001"));
        QTest::mouseClick(achados->viewport(), Qt::LeftButton, {}, achados->visualRect(maria).center());
        QTest::mouseDClick(achados->viewport(), Qt::LeftButton, {}, achados->visualRect(maria).center());
        QVERIFY(!w<QWidget>(frm.get(), "pnLocaliza")->isVisible());
        QCOMPARE(w<QLineEdit>(frm.get(), "EditComanda")->text(), QStringLiteral("200001"));
        QCOMPARE(w<QLabel>(frm.get(), "lbNumComanda")->text(), QStringLiteral("0000200001"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edContato")->text(), QStringLiteral("MARIA SILVA"));
        QCOMPARE(w<QTableView>(frm.get(), "dbgEmbalagens")->model()->rowCount(), 1);
        QCOMPARE(frm->Lancamento().StatusItem(), QStringLiteral("I"));

        // By keyboard, a quote whose items are all cancelled.
        QTest::keyClick(w<QLineEdit>(frm.get(), "edProduto"), Qt::Key_F3);
        w<QRadioButton>(frm.get(), "rbNome")->setChecked(true);
        digita(frm.get(), "edLocaliza", QStringLiteral("ANA"));
        QCOMPARE(achados->model()->rowCount(), 2);
        QCOMPARE(achados->model()->index(0, 1).data().toString(), QStringLiteral("200006"));
        achados->setFocus();
        achados->selectRow(0);
        QTest::keyClick(achados, Qt::Key_Return);
        QCOMPARE(w<QLineEdit>(frm.get(), "EditComanda")->text(), QStringLiteral("200006"));
        QCOMPARE(w<QLabel>(frm.get(), "lbNumComanda")->text(), QStringLiteral("0000200006"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edContato")->text(), QStringLiteral("ANA"));
        QVERIFY(frm->Lancamento().cabecalho());
        QCOMPARE(frm->Lancamento().cabecalho()->numComanda, 200006);
        QCOMPARE(caixas.textos(), QStringList());
    }

    // The price condition: refused without a header, asked through the
    // employee dialog, then the active conditions; the choice is stored on
    // the open header.
    void condicaoPreco()
    {
        MensagensRoteiro caixas;
        IdentificacaoRoteiro identifica;
        auto frm = abre();
        QVERIFY(frm);
        auto *botao = w<QPushButton>(frm.get(), "btCondicaoPreco");
        auto *caixa = w<QComboBox>(frm.get(), "cbCondicaoPreco");
        digita(frm.get(), "EditComanda", QStringLiteral("30"));
        botao->click();
        QCOMPARE(caixas.caixas.size(), 1);
        QCOMPARE(caixas.caixas.at(0).texto, QStringLiteral("Adicione primeiro um item à comanda."));
        QCOMPARE(int(caixas.caixas.at(0).tipo), int(Tipo::Informacao));
        QVERIFY(identifica.pedidos.isEmpty());

        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        identifica.responde(false);
        botao->click();
        QCOMPARE(identifica.pedidos,
                 (QList<PedidoFuncionario>{
                     {QStringLiteral("Atribuir Condição de Preço"), true, QStringLiteral("CHK_DESCONTOS")}}));
        QVERIFY(botao->isVisible());

        identifica.responde(true, 7);
        botao->click();
        QVERIFY(!botao->isVisible());
        QVERIFY(caixa->isVisible());
        QStringList opcoes;
        for (int i = 0; i < caixa->count(); ++i)
            opcoes << caixa->itemText(i);
        QCOMPARE(opcoes, (QStringList{QStringLiteral("A VISTA"), QStringLiteral("ATACADO")}));
        caixa->setCurrentIndex(1);
        emit caixa->activated(1);
        QVERIFY(w<QLineEdit>(frm.get(), "edProduto")->hasFocus());
        ResultadoSql q = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT COD_CONDICAO_PRECO FROM CMD_NOTA WHERE NUM_COMANDA = 30 AND FLG_TIPO_DOC = 'C'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QVERIFY(!q.next());

        // Opening a number covers the box again.
        digita(frm.get(), "EditComanda", QStringLiteral("30"));
        QVERIFY(botao->isVisible());
        QCOMPARE(caixas.caixas.size(), 1);
    }

    // The customer of a quote: by code (active, of any store) or through the
    // search panel by the beginning of the name, typed text taken literally.
    void clienteDoOrcamento()
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME, CHK_ATIVO, TELEFONE, "
                                        "FLG_TIPO_PESSOA, CNPJ_CPF) VALUES "
                                        "(7, 1, 'JOANA D''ARC', 'T', '011 3333-4444', NULL, NULL), "
                                        "(8, 1, 'JOANA D''AVILA', 'F', NULL, NULL, NULL), "
                                        "(9, 2, 'JOANA D''ARC LOJA2', 'T', NULL, NULL, NULL), "
                                        "(10, 1, 'JOANA DA SILVA', 'T', NULL, 'J', '11.222.333/0001-81')"));
        m_banco->station().write(QStringLiteral("Atendimento.ini"), "[ATENDIMENTO]\r\nCodigoCliente=3\r\n");
        MensagensRoteiro caixas;
        auto frm = abre(QStringLiteral("D"));
        m_banco->station().write(QStringLiteral("Atendimento.ini"), IniPadrao);
        QVERIFY(frm);
        auto *codigo = w<QLineEdit>(frm.get(), "edCliente");

        digita(frm.get(), "edCliente", QStringLiteral("7"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edContato")->text(), QStringLiteral("JOANA D'ARC"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edTelefone")->text(), QStringLiteral("(11)3333-4444"));
        QCOMPARE(w<QComboBox>(frm.get(), "cbTipo")->currentText(), QStringLiteral("Física"));
        QVERIFY(!w<QLineEdit>(frm.get(), "EditComanda")->text().isEmpty());
        QCOMPARE(caixas.textos(), QStringList());

        // A customer registered at another store is found too.
        digita(frm.get(), "edCliente", QStringLiteral("9"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edContato")->text(), QStringLiteral("JOANA D'ARC LOJA2"));

        // Inactive, unknown, negative.
        const std::pair<const char *, const char *> recusados[] = {{"8", "Nenhum cliente encontrado."},
                                                                   {"999", "Nenhum cliente encontrado."},
                                                                   {"-1", "Código inválido."}};
        for (const auto &[digitado, texto] : recusados) {
            caixas.caixas.clear();
            digita(frm.get(), "edCliente", QLatin1String(digitado));
            QCOMPARE(caixas.textos(), QStringList{QString::fromUtf8(texto)});
            QCOMPARE(int(caixas.caixas.at(0).tipo), int(Tipo::Informacao));
            QCOMPARE(codigo->text(), QString());
            QVERIFY(codigo->hasFocus());
        }

        // A company customer brings its person type and CNPJ.
        digita(frm.get(), "edCliente", QStringLiteral("10"));
        QCOMPARE(w<QComboBox>(frm.get(), "cbTipo")->currentText(), QStringLiteral("Jurídica"));
        QCOMPARE(SomenteDigitos(w<QLineEdit>(frm.get(), "edDocumento")->text()), QStringLiteral("11222333000181"));

        caixas.caixas.clear();
        digita(frm.get(), "edCliente", QStringLiteral("0"));
        auto *painel = w<QWidget>(frm.get(), "pnPesquisaCliente");
        QVERIFY(painel->isVisible());
        digita(frm.get(), "edPesquisaCliente", QStringLiteral("JOANA D_"));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Nenhum cliente encontrado.")});
        digita(frm.get(), "edPesquisaCliente", QStringLiteral("joana d'"));
        auto *achados = w<QTableView>(frm.get(), "dbgPesquisaCliente");
        QCOMPARE(achados->model()->rowCount(), 2);
        QCOMPARE(linha(achados->model(), 0), textos({"7", "JOANA D'ARC"}));
        QCOMPARE(linha(achados->model(), 1), textos({"9", "JOANA D'ARC LOJA2"}));
        QVERIFY(achados->hasFocus());
        QTest::keyClick(achados, Qt::Key_Return);
        QVERIFY(!painel->isVisible());
        QCOMPARE(codigo->text(), QStringLiteral("7"));
        QCOMPARE(w<QLineEdit>(frm.get(), "edContato")->text(), QStringLiteral("JOANA D'ARC"));
        QVERIFY(w<QComboBox>(frm.get(), "cbTipo")->hasFocus());
        QCOMPARE(caixas.caixas.size(), 1);
    }

    // Numbers the screen refuses, and what stays on it.
    void numeroRecusado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("campo");
        QTest::newRow("above range") << "101" << int(Tipo::Informacao) << "Intervalo de cartão inválido! " << "101";
        QTest::newRow("zero") << "0" << int(Tipo::Informacao) << "Intervalo de cartão inválido! " << "0";
        QTest::newRow("blocked") << "13" << int(Tipo::Atencao) << "Comanda Bloqueada!" << "";
    }
    void numeroRecusado()
    {
        QFETCH(QString, digitado);
        QFETCH(int, tipo);
        QFETCH(QString, mensagem);
        QFETCH(QString, campo);
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        digita(frm.get(), "EditComanda", digitado);
        QCOMPARE(caixas.caixas.size(), 1);
        QCOMPARE(caixas.caixas.at(0).texto, mensagem);
        QCOMPARE(int(caixas.caixas.at(0).tipo), tipo);
        auto *numero = w<QLineEdit>(frm.get(), "EditComanda");
        QCOMPARE(numero->text(), campo);
        QVERIFY(numero->hasFocus());
        QCOMPARE(w<QTableView>(frm.get(), "dbgEmbalagens")->model()->rowCount(), 0);
        // Nothing can be recorded on a refused number, with the field as it
        // was left or emptied.
        for (bool esvazia : {false, true}) {
            if (esvazia)
                numero->clear();
            caixas.caixas.clear();
            digita(frm.get(), "edProduto", QStringLiteral("18"));
            digita(frm.get(), "edQuant", QStringLiteral("1"));
            // The number still in the field is refused again.
            QCOMPARE(caixas.textos().value(0), numero->text().isEmpty()
                                                   ? QStringLiteral("Informe o número do cartão!")
                                                   : mensagem);
        }
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = ?"),
                                         {digitado.toInt()});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // Esc leaves the comanda: an item typed next, with the number field
    // empty, goes nowhere, never to the comanda just left.
    void escEsqueceONumero()
    {
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        digita(frm.get(), "EditComanda", QStringLiteral("36"));
        digita(frm.get(), "edProduto", QStringLiteral("18"));
        digita(frm.get(), "edQuant", QStringLiteral("1"));
        auto *produto = w<QLineEdit>(frm.get(), "edProduto");
        produto->setFocus();
        QTest::keyClick(produto, Qt::Key_Escape);
        QVERIFY(w<QLineEdit>(frm.get(), "EditComanda")->text().isEmpty());
        caixas.caixas.clear();
        digita(frm.get(), "edProduto", QStringLiteral("18"));
        digita(frm.get(), "edQuant", QStringLiteral("1"));
        QCOMPARE(caixas.textos().value(0), QStringLiteral("Informe o número do cartão!"));
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM CMD_ITEM WHERE NUM_COMANDA = 36"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = 36"));
    }

    // With a comanda prefix, what the attendant types needs it; numbers the
    // program puts in the field (generated, picked from the open list) are
    // taken as they are.
    void prefixo()
    {
        TConfigGeral geral;
        geral.PrefixoComanda = QStringLiteral("CMD");
        MensagensRoteiro caixas;
        auto frm = abre(QStringLiteral("C"), geral);
        QVERIFY(frm);
        auto *numero = w<QLineEdit>(frm.get(), "EditComanda");
        digita(frm.get(), "EditComanda", QStringLiteral("CMD0012"));
        QCOMPARE(numero->text(), QStringLiteral("12"));
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        // Enter again on the number shown opens the same comanda.
        numero->setFocus();
        QTest::keyClick(numero, Qt::Key_Return);
        QCOMPARE(w<QTableView>(frm.get(), "dbgEmbalagens")->model()->rowCount(), 1);
        QCOMPARE(caixas.textos(), QStringList());
        digita(frm.get(), "EditComanda", QStringLiteral("0012"));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Intervalo de cartão inválido! ")});
        caixas.caixas.clear();

        // A click in the open list.
        auto *abertas = w<QTableView>(frm.get(), "dbgComandasAbertas");
        frm->ComandasAbertas();
        const QModelIndexList doze =
            abertas->model()->match(abertas->model()->index(0, 1), Qt::DisplayRole, QStringLiteral("12"));
        QCOMPARE(doze.size(), 1);
        numero->clear();
        QTest::mouseClick(abertas->viewport(), Qt::LeftButton, {}, abertas->visualRect(doze.at(0)).center());
        QCOMPARE(numero->text(), QStringLiteral("12"));
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        QCOMPARE(itensDe(12).size(), 2);
        QCOMPARE(caixas.textos(), QStringList());
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = 12"));

        // A generated quote number.
        auto orcamento = abreCom("[ATENDIMENTO]\r\nCodigoCliente=4\r\n", QStringLiteral("D"), geral);
        QVERIFY(orcamento);
        digita(orcamento.get(), "edCliente", QString());
        QCOMPARE(w<QLineEdit>(orcamento.get(), "EditComanda")->text(), QStringLiteral("300001"));
        auto *documento = w<QLineEdit>(orcamento.get(), "edDocumento");
        documento->setFocus();
        QTest::keyClicks(documento, QStringLiteral("52998224725"));
        digita(orcamento.get(), "edContato", QStringLiteral("ANA"));
        digita(orcamento.get(), "edProduto", QStringLiteral("7891000000017"));
        QCOMPARE(caixas.textos(), QStringList());
        QCOMPARE(itensDe(300001), QStringList{QStringLiteral("1 1.000 0.500")});
    }

    // A quote for a customer: every item at the customer's price, the first
    // one too, with the price field or without; a mobile number typed is
    // stored whole.
    void orcamentoDoCliente_data()
    {
        QTest::addColumn<bool>("mostrarPreco");
        QTest::newRow("catalogue price") << false;
        QTest::newRow("price field") << true;
    }
    void orcamentoDoCliente()
    {
        QFETCH(bool, mostrarPreco);
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM WHERE NUM_COMANDA BETWEEN 400001 AND 500000"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_NOTA WHERE NUM_COMANDA BETWEEN 400001 AND 500000"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CLIENTE WHERE COD_CLI = 20"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM PRECO_DIFERENCIADO WHERE COD_CLI = 20"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME, CHK_ATIVO, CNPJ_CPF) "
                                        "VALUES (20, 1, 'BRUNO', 'T', '52998224725')"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRECO_DIFERENCIADO (COD_LOJA, COD_PROD, COD_CLI, VLR_PRECO) "
                                        "VALUES (1, 18, 20, 3.5)"));
        MensagensRoteiro caixas;
        auto frm = abreCom(QByteArray("[ATENDIMENTO]\r\nCodigoCliente=5\r\n[ORÇAMENTO]\r\nMostrarPreco=") +
                               (mostrarPreco ? "Sim" : "Nao") + "\r\n",
                           QStringLiteral("D"));
        QVERIFY(frm);
        digita(frm.get(), "edCliente", QStringLiteral("20"));
        auto *telefone = w<QLineEdit>(frm.get(), "edTelefone");
        telefone->setFocus();
        QTest::keyClicks(telefone, QStringLiteral("11999990000"));
        QCOMPARE(telefone->text(), QStringLiteral("(11)99999-0000"));
        for (int vez = 0; vez < 2; ++vez) {
            digita(frm.get(), "edProduto", QStringLiteral("18"));
            if (mostrarPreco) {
                QCOMPARE(w<QLineEdit>(frm.get(), "edPreco")->text(), QStringLiteral("3,50"));
                QTest::keyClick(w<QLineEdit>(frm.get(), "edPreco"), Qt::Key_Return);
            }
            QTest::keyClick(w<QLineEdit>(frm.get(), "edQuant"), Qt::Key_Return);
        }
        QCOMPARE(caixas.textos(), QStringList());
        QCOMPARE(itensDe(400001), (QStringList{QStringLiteral("18 1.000 3.500"), QStringLiteral("18 1.000 3.500")}));
        ResultadoSql q = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT TELEFONE, COD_CLI FROM CMD_NOTA WHERE NUM_COMANDA = 400001"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("11999990000"));
        QCOMPARE(q.value(1).toInt(), 20);
    }

    // The typed price of a quote item: Enter goes to the quantity with its
    // default; a price that is not a positive number records nothing.
    void precoDigitado_data()
    {
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("zero") << "0" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("not a number") << "ABC" << QStringList();
        QTest::newRow("typed") << "2,5" << QStringList{QStringLiteral("18 1.000 2.500")};
    }
    void precoDigitado()
    {
        QFETCH(QString, preco);
        QFETCH(QStringList, itens);
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM WHERE NUM_COMANDA BETWEEN 500001 AND 600000"));
        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_NOTA WHERE NUM_COMANDA BETWEEN 500001 AND 600000"));
        MensagensRoteiro caixas;
        auto frm = abreCom("[ATENDIMENTO]\r\nCodigoCliente=6\r\n[ORÇAMENTO]\r\nMostrarPreco=Sim\r\n", QStringLiteral("D"));
        QVERIFY(frm);
        digita(frm.get(), "edCliente", QString());
        auto *documento = w<QLineEdit>(frm.get(), "edDocumento");
        documento->setFocus();
        QTest::keyClicks(documento, QStringLiteral("52998224725"));
        digita(frm.get(), "edContato", QStringLiteral("ANA"));
        digita(frm.get(), "edProduto", QStringLiteral("18"));
        auto *campoPreco = w<QLineEdit>(frm.get(), "edPreco");
        QVERIFY(campoPreco->hasFocus());
        // What is typed replaces the price proposed.
        if (preco.isEmpty())
            QTest::keyClick(campoPreco, Qt::Key_Delete);
        QTest::keyClicks(campoPreco, preco);
        QCOMPARE(campoPreco->text(), preco);
        QTest::keyClick(campoPreco, Qt::Key_Return);
        auto *quant = w<QLineEdit>(frm.get(), "edQuant");
        if (itens.isEmpty()) {
            QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Produto Deve Possuir um Preço Maior Que Zero")});
            QVERIFY(campoPreco->hasFocus());
            // Going round the price to the quantity records nothing either.
            quant->setFocus();
            QTest::keyClicks(quant, QStringLiteral("1"));
            QTest::keyClick(quant, Qt::Key_Return);
        } else {
            QVERIFY(quant->hasFocus());
            QCOMPARE(quant->text(), QStringLiteral("1"));
            QTest::keyClick(quant, Qt::Key_Return);
            QCOMPARE(caixas.textos(), QStringList());
        }
        QCOMPARE(itensDe(500001), itens);
    }

    // Text in a box the program or Enter moves into is typed over, never
    // added to.
    void digitarSubstitui()
    {
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        auto *numero = w<QLineEdit>(frm.get(), "EditComanda");
        digita(frm.get(), "EditComanda", QStringLiteral("101"));
        QTest::keyClicks(numero, QStringLiteral("21"));
        QCOMPARE(numero->text(), QStringLiteral("21"));
        QTest::keyClick(numero, Qt::Key_Return);
        auto *produto = w<QLineEdit>(frm.get(), "edProduto");
        QVERIFY(produto->hasFocus());
        QTest::keyClicks(produto, QStringLiteral("74"));
        QTest::keyClick(produto, Qt::Key_Return);
        QTest::keyClicks(produto, QStringLiteral("18"));
        QCOMPARE(produto->text(), QStringLiteral("18"));
        QTest::keyClick(produto, Qt::Key_Return);
        auto *quant = w<QLineEdit>(frm.get(), "edQuant");
        QTest::keyClicks(quant, QStringLiteral("2"));
        QTest::keyClick(quant, Qt::Key_Return);
        // A new product takes away what the last one left on the line.
        QTest::keyClicks(produto, QStringLiteral("1234"));
        QTest::keyClick(produto, Qt::Key_Return);
        QCOMPARE(w<QLineEdit>(frm.get(), "edDescricao")->text(), QStringLiteral("QUEIJO"));
        produto->setFocus();
        QTest::keyClick(produto, Qt::Key_Backspace);
        QVERIFY(w<QLineEdit>(frm.get(), "edDescricao")->text().isEmpty());
        QVERIFY(w<QLineEdit>(frm.get(), "edUnidade")->text().isEmpty());
        QCOMPARE(caixas.textos(),
                 (QStringList{QStringLiteral("Intervalo de cartão inválido! "), QStringLiteral("Produto não encontrado!")}));
        QCOMPARE(itensDe(21), QStringList{QStringLiteral("18 2.000 4.333")});
        // Letters get one box, the one that says why.
        caixas.caixas.clear();
        digita(frm.get(), "edProduto", QStringLiteral("ABC"));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("O valor ABC não é um código de produto válido! ")});
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = 21"));
    }

    // The refresh timer reloads the open list and leaves the attendant's
    // work alone; a screen idle for its minutes is left as Esc leaves it,
    // new items printed first.
    void refresh()
    {
        MensagensRoteiro caixas;
        auto frm = abreCom("[ATENDIMENTO]\r\nImprime=Sim\r\nTempoRefreshComandaMinutos=5\r\n", QStringLiteral("C"));
        QVERIFY(frm);
        QList<int> impressos;
        frm->ImprimeQuelvo = [&](TfrmAtendimento &tela) {
            impressos << tela.Lancamento().cabecalho()->numComanda;
            return true;
        };
        auto *numero = w<QLineEdit>(frm.get(), "EditComanda");
        numero->setFocus();
        QTest::keyClicks(numero, QStringLiteral("4"));
        m_agora = Agora.addSecs(4 * 60);
        frm->tmRefreshTimer();
        QCOMPARE(numero->text(), QStringLiteral("4"));
        QVERIFY(numero->hasFocus());
        QTest::keyClicks(numero, QStringLiteral("2"));
        QTest::keyClick(numero, Qt::Key_Return);
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        auto *abertas = w<QTableView>(frm.get(), "dbgComandasAbertas")->model();
        const int antes = abertas->rowCount();
        // Another station's comanda shows at the next tick.
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_NOTA (NUM_COMANDA, FLG_TIPO_DOC, COD_LOJA, DATA, HORA, "
                                        "CHK_BAIXA, COO) SELECT 43, 'C', 1, DATA, HORA, 'F', 0 FROM CMD_NOTA "
                                        "WHERE NUM_COMANDA = 42"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, "
                                        "VLR_QTDE, VLR_PRECO, VLR_TOTAL, CHK_BAIXA) SELECT DOCUMENTO, 43, 1, 1, 18, "
                                        "1, 1, 1, 'F' FROM CMD_NOTA WHERE NUM_COMANDA = 43"));
        m_agora = m_agora.addSecs(4 * 60);
        frm->tmRefreshTimer();
        QCOMPARE(abertas->rowCount(), antes + 1);
        QCOMPARE(numero->text(), QStringLiteral("42"));
        QCOMPARE(w<QTableView>(frm.get(), "dbgEmbalagens")->model()->rowCount(), 1);
        QVERIFY(impressos.isEmpty());

        m_agora = m_agora.addSecs(5 * 60);
        frm->tmRefreshTimer();
        QCOMPARE(impressos, QList<int>{42});
        QVERIFY(numero->text().isEmpty());
        QCOMPARE(w<QTableView>(frm.get(), "dbgEmbalagens")->model()->rowCount(), 0);
        QVERIFY(frm->isVisible());
        QCOMPARE(caixas.textos(), QStringList());
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA IN (42, 43)"));
    }

    // The keyboard through the customer group and the table panel: the
    // delivery date is reached, a number is generated from it, Esc leaves
    // no number behind, Enter in the occupants goes to "Gravar".
    void teclasDosGrupos()
    {
        MensagensRoteiro caixas;
        auto frm = abreCom("[ATENDIMENTO]\r\nCodigoClientePre=3\r\n[IMPRESSAO]\r\nImpColunas=Sim\r\n",
                           QStringLiteral("P"));
        QVERIFY(frm);
        auto *telefone = w<QLineEdit>(frm.get(), "edTelefone");
        telefone->setFocus();
        QTest::keyClick(telefone, Qt::Key_Return);
        auto *entrega = w<QWidget>(frm.get(), "edDataEntrega");
        QVERIFY(entrega->hasFocus());
        QTest::keyClick(entrega, Qt::Key_Return);
        QCOMPARE(w<QLineEdit>(frm.get(), "EditComanda")->text(), QStringLiteral("4000001"));
        QCOMPARE(w<QLabel>(frm.get(), "lbNumComanda")->text(), QStringLiteral("004000001"));
        auto *produto = w<QLineEdit>(frm.get(), "edProduto");
        QVERIFY(produto->hasFocus());
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        QTest::keyClick(produto, Qt::Key_Escape);
        QCOMPARE(w<QLabel>(frm.get(), "lbNumComanda")->text(), QStringLiteral("000000000"));
        QVERIFY(w<QPushButton>(frm.get(), "btCondicaoPreco")->isVisibleTo(frm.get()));
        QCOMPARE(caixas.textos(), QStringList());

        auto comanda = abreCom("[ATENDIMENTO]\r\nCartaoMesa=Sim\r\n", QStringLiteral("C"));
        QVERIFY(comanda);
        digita(comanda.get(), "EditComanda", QStringLiteral("44"));
        auto *mesa = w<QLineEdit>(comanda.get(), "edMesa");
        QVERIFY(mesa->hasFocus());
        QTest::keyClicks(mesa, QStringLiteral("7"));
        QTest::keyClick(mesa, Qt::Key_Return);
        auto *ocupantes = w<QLineEdit>(comanda.get(), "edNumOcupante");
        QTest::keyClicks(ocupantes, QStringLiteral("3"));
        QTest::keyClick(ocupantes, Qt::Key_Return);
        auto *gravar = w<QPushButton>(comanda.get(), "btGravarMesa");
        QVERIFY(gravar->hasFocus());
        QTest::keyClick(gravar, Qt::Key_Return);
        QVERIFY(w<QLineEdit>(comanda.get(), "edProduto")->hasFocus());
        digita(comanda.get(), "edProduto", QStringLiteral("7891000000017"));
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT MESA, NUM_OCUPANTE FROM CMD_NOTA WHERE NUM_COMANDA = 44"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        QCOMPARE(q.value(1).toInt(), 3);
        QCOMPARE(caixas.textos(), QStringList());
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA IN (44, 4000001)"));
    }

    // From the quantity's Enter to the grid, total and open-list row shown:
    // what an item on an open comanda costs the screen in round trips.
    void idasEVoltasDeUmItem()
    {
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        digita(frm.get(), "EditComanda", QStringLiteral("45"));
        digita(frm.get(), "edProduto", QStringLiteral("18"));
        digita(frm.get(), "edQuant", QStringLiteral("1"));
        digita(frm.get(), "edProduto", QStringLiteral("18"));
        auto *quant = w<QLineEdit>(frm.get(), "edQuant");
        m_dm->zeraContagem();
        QTest::keyClick(quant, Qt::Key_Return);
        const TDMTULMA::Contagem c = m_dm->contagem();
        QCOMPARE(itensDe(45).size(), 2);
        QCOMPARE(w<QLabel>(frm.get(), "lbTotal")->text(), QStringLiteral("8,67"));
        QCOMPARE(c.idasEVoltas, TestDatabase::isPostgres() ? 3 : 10);
        QCOMPARE(caixas.textos(), QStringList());
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET CHK_BAIXA = 'T' WHERE NUM_COMANDA = 45"));
    }

    // Each mode fits a 1024x768 screen and its status bar names the keys
    // that act in it, each once and whole.
    void modos_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("paineis");
        const QStringList comuns =
            textos({"[ Esc = Sair ]", "[ Enter para informar Observação ]", "[ * =  Buscar Peso]"});
        QTest::newRow("comanda") << "C" << IniPadrao
                                 << comuns + textos({"[F7 Edita Quelvo ]", "[F9 Novo]", "[F12 Mesa] "});
        QTest::newRow("quote") << "D"
                               << QByteArray("[ATENDIMENTO]\r\nCodigoCliente=3\r\n[ORÇAMENTO]\r\n"
                                             "MostrarEstoque=Sim\r\nMostrarPreco=Sim\r\n")
                               << comuns + textos({"[F3 = Localizar Orçamento]", "[F5 = Identifica Vendedor]",
                                                   "[F9 Novo]", "[F11 = Reabrir Comanda]"});
        QTest::newRow("pre-sale") << "P" << QByteArray("[ATENDIMENTO]\r\nCodigoClientePre=2\r\n")
                                  << comuns + textos({"[F7 Edita Pré Venda ]", "[F9 Novo ]", "[F11 = Reabrir Comanda]"});
    }
    void modos()
    {
        QFETCH(QString, modo);
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, paineis);
        MensagensRoteiro caixas;
        auto frm = abreCom(ini, modo);
        QVERIFY(frm);
        QVERIFY2(frm->width() <= 1024, qPrintable(QString::number(frm->width())));
        QStringList vistos;
        for (int i = 0; i < 10; ++i) {
            auto *p = w<QLabel>(frm.get(), qPrintable(QStringLiteral("Painel%1").arg(i)));
            if (!p->isVisible())
                continue;
            vistos << p->text();
            QVERIFY2(p->width() >= p->sizeHint().width(), qPrintable(p->text()));
        }
        QCOMPARE(vistos, paineis);
    }

    // F7 opens the comanda management window on the number typed, in the
    // screen's mode; the screen is cleared when it closes.
    void f7AbreGestao()
    {
        MensagensRoteiro caixas;
        auto frm = abre();
        QVERIFY(frm);
        digita(frm.get(), "EditComanda", QStringLiteral("61"));
        digita(frm.get(), "edProduto", QStringLiteral("7891000000017"));
        QString numero, titulo;
        int linhas = -1;
        QTimer::singleShot(0, [&] {
            QWidget *janela = QApplication::activeModalWidget();
            if (!janela)
                return;
            titulo = janela->windowTitle();
            numero = w<QLineEdit>(janela, "edCart")->text();
            linhas = w<QTableView>(janela, "DBGrid1")->model()->rowCount();
            QTest::keyClick(w<QLineEdit>(janela, "edCart"), Qt::Key_Escape);
        });
        QTest::keyClick(w<QLineEdit>(frm.get(), "edProduto"), Qt::Key_F7);
        QCOMPARE(titulo, QStringLiteral("Gestão de Comandas"));
        QCOMPARE(numero, QStringLiteral("61"));
        QCOMPARE(linhas, 1);
        QCOMPARE(w<QLineEdit>(frm.get(), "EditComanda")->text(), QString());
        QCOMPARE(caixas.textos(), QStringList());
    }

    // A settings file that cannot be read, or a quote screen without its
    // number block, does not open: the error box says why.
    void naoAbre_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("conversion error") << "C" << QByteArray("[ATENDIMENTO]\r\nCartaoMax=abc\r\n")
                                          << "'abc' não é um valor inteiro válido (Atendimento.ini, [ATENDIMENTO] CartaoMax)";
        QTest::newRow("quote without CodigoCliente")
            << "D" << IniPadrao << "É necessário configurar chave \"CodigoCliente\" no atendimento.ini ";
    }
    void naoAbre()
    {
        QFETCH(QString, modo);
        QFETCH(QByteArray, ini);
        QFETCH(QString, mensagem);
        m_banco->station().write(QStringLiteral("Atendimento.ini"), ini);
        MensagensRoteiro caixas;
        QPointer<TfrmAtendimento> frm =
            TfrmAtendimento::Abre(*m_dm, modo, TConfigGeral{}, 1, 256, m_banco->station().path());
        m_banco->station().write(QStringLiteral("Atendimento.ini"), IniPadrao);
        QVERIFY(!frm);
        QCOMPARE(caixas.caixas.size(), 1);
        QCOMPARE(int(caixas.caixas.at(0).tipo), int(Tipo::Erro));
        QCOMPARE(caixas.caixas.at(0).texto, mensagem);
    }
};

QTEST_MAIN(TestUAtendimento)
#include "tst_uatendimento.moc"
