#include "BancoTeste.h"
#include "MensagensRoteiro.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "UPesq_Produto.h"
#include "PesquisaProduto.h"
#include "uDMTULMA.h"
#include "uPesquisa.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

namespace {

// The employee search as a subclass writes it.
class PesquisaFuncionario : public TFrmPesquisa
{
public:
    explicit PesquisaFuncionario(TDMTULMA &dm) : TFrmPesquisa(dm, 1)
    {
        Modelo()->definirColunas({{QStringLiteral("COD_FUNC"), QStringLiteral("Código")},
                                  {QStringLiteral("NOME"), QStringLiteral("Nome")}});
    }
    QStringList nomes() const
    {
        QStringList out;
        for (int i = 0; i < Modelo()->rowCount(); ++i)
            out << Modelo()->valor(i, QStringLiteral("NOME")).toString();
        out.sort();
        return out;
    }
    int escolhida = -1;

protected:
    void EditPesquisaEnter() override
    {
        Pesquisa(QStringLiteral("FUNCIONARIO"), QStringLiteral("NOME"), EditPesquisa()->text());
    }
    void DBGrid1Escolha(int linha) override { escolhida = Modelo()->valor(linha, QStringLiteral("COD_FUNC")).toInt(); }
};

} // namespace

class TestPesquisa : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        int cod = 0;
        for (const char *nome : {"D'AVILA", "100% SILVA", "ANA_MARIA", "ANAXMARIA", "ANA PAULA", "ana rita", "BRUNO"})
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES (?, 1, ?)"),
                             {++cod, QString::fromUtf8(nome)});
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO LOJA (COD_LOJA, RAZAO_SOCIAL) VALUES (2, 'LOJA 2')"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME) VALUES (50, 2, 'ANA OUTRA LOJA')"));
        for (const auto &[codigo, descricao] :
             {std::pair{1, "PAO DE QUEIJO"}, std::pair{2, "QUEIJO MINAS"}, std::pair{3, "BOLO DE QUEIJO"}})
            m_dm->ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, CHK_ATIVO, "
                                            "FLG_TIPO_PRODUTO, VLR_PRECO) VALUES (?, 1, ?, 'T', 'V', 4.5)"),
                             {codigo, QString::fromUtf8(descricao)});
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    void searchLook()
    {
        PesquisaFuncionario w(*m_dm);
        w.show();
        for (const char *b : {"TBNovo", "TBSalvar", "TBAlterar", "TBCancelar", "TBDeletar", "TBVisulizar", "TBImprimir",
                              "BtFavoritos"})
            QVERIFY2(!w.findChild<QToolButton *>(QLatin1String(b))->isVisible(), b);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("StatusPainel1"))->text(), QStringLiteral("  Enter para pesquisar"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lbPesquisa"))->text(), QStringLiteral("Pesquisar por "));
        auto *grade = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QCOMPARE(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grade->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(w.focusWidget(), w.findChild<QLineEdit *>(QStringLiteral("EditPesquisa")));
    }

    void search_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("empty box: the store's rows")
            << QString()
            << QStringList{QStringLiteral("100% SILVA"), QStringLiteral("ANA PAULA"), QStringLiteral("ANAXMARIA"),
                           QStringLiteral("ANA_MARIA"), QStringLiteral("BRUNO"), QStringLiteral("D'AVILA"),
                           QStringLiteral("ana rita")};
        QTest::newRow("prefix, typed lower-case")
            << QStringLiteral("ana")
            << QStringList{QStringLiteral("ANA PAULA"), QStringLiteral("ANAXMARIA"), QStringLiteral("ANA_MARIA"),
                           QStringLiteral("ana rita")};
        QTest::newRow("underscore is literal") << QStringLiteral("ANA_") << QStringList{QStringLiteral("ANA_MARIA")};
        QTest::newRow("percent is literal") << QStringLiteral("100%") << QStringList{QStringLiteral("100% SILVA")};
        QTest::newRow("a lone percent") << QStringLiteral("%") << QStringList{};
        QTest::newRow("quote") << QStringLiteral("D'") << QStringList{QStringLiteral("D'AVILA")};
        QTest::newRow("prefix only") << QStringLiteral("SILVA") << QStringList{};
    }
    void search()
    {
        QFETCH(QString, digitado);
        QFETCH(QStringList, nomes);
        MensagensRoteiro caixas;
        PesquisaFuncionario w(*m_dm);
        w.show();
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
        QTest::keyClicks(box, digitado);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(w.nomes(), nomes);
        if (nomes.isEmpty()) {
            QCOMPARE(caixas.caixas,
                     (QList<MensagensRoteiro::Caixa>{
                         {Mensagens::Tipo::Informacao, QStringLiteral("Zelto"),
                          QStringLiteral("Informação.!\rNenhum registro encontrado com [ %1 ]").arg(box->text())}}));
            QCOMPARE(w.focusWidget(), box);
        } else {
            QVERIFY(caixas.caixas.isEmpty());
        }
    }

    void downArrowAndChoice()
    {
        PesquisaFuncionario w(*m_dm);
        w.show();
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
        auto *grade = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QTest::keyClicks(box, QStringLiteral("BRU"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(w.focusWidget(), grade);
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(w.escolhida, 7);
    }

    void productWindow()
    {
        TFrmPesquisaProd w(*m_dm, nullptr, QDate(2025, 6, 30));
        QCOMPARE(w.windowTitle(), QStringLiteral("Pesquisa de Produtos"));
        w.show();
        auto *grade = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        auto *status = w.findChild<QLabel *>(QStringLiteral("StatusBar1"));
        const auto digita = [&](const QString &teclas) {
            QTest::keyClicks(grade, teclas);
            QTRY_VERIFY(!w.PesquisaPendente());
        };
        digita(QStringLiteral("queijx"));
        QCOMPARE(status->text(), QStringLiteral("Pesquisa: QUEIJX"));
        QCOMPARE(grade->model()->rowCount(), 0);
        QTest::keyClick(grade, Qt::Key_Backspace);
        QCOMPARE(status->text(), QStringLiteral("Pesquisa: QUEIJ"));
        QTRY_COMPARE(grade->model()->rowCount(), 3);
        // Characters past "z" are not search text.
        digita(QStringLiteral("{~"));
        QCOMPARE(w.TextoPesquisa(), QStringLiteral("QUEIJ"));
        // Ordered by description; the grid on the nearest row.
        QCOMPARE(grade->model()->index(0, 1).data().toString(), QStringLiteral("BOLO DE QUEIJO"));
        QCOMPARE(grade->currentIndex().row(), 2);
        QCOMPARE(grade->model()->index(2, 1).data().toString(), QStringLiteral("QUEIJO MINAS"));
        QCOMPARE(grade->model()->index(2, 4).data().toString(), QLocale().toString(4.5, 'f', 2));
        QTest::keyClick(grade, Qt::Key_Up);
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.CodProd(), QStringLiteral("1"));
    }

    // Keys that arrive while a search runs are searched together: one search
    // of the whole text, however many keys waited. Enter searches what is
    // still waiting before it chooses.
    void productWindowSkipsStaleKeys()
    {
        TFrmPesquisaProd w(*m_dm);
        w.show();
        auto *grade = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        const auto posta = [&](const QString &teclas) {
            m_dm->zeraContagem();
            for (const QChar c : teclas)
                QCoreApplication::postEvent(grade, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
        };
        // The first search also looks for the search index, once.
        QTest::keyClick(grade, Qt::Key_X);
        QTRY_VERIFY(!w.PesquisaPendente());
        QTest::keyClick(grade, Qt::Key_Backspace);
        QTRY_VERIFY(!w.PesquisaPendente());
        posta(QStringLiteral("queijo minas"));
        QTRY_VERIFY(!w.PesquisaPendente() && w.TextoPesquisa() == QLatin1String("QUEIJO MINAS"));
        const qint64 todas = m_dm->contagem().comandos;
        QCOMPARE(grade->model()->rowCount(), 1);
        // As many statements as the same text's search alone, once the
        // one-time reads are done (a text typed on from another one may
        // take fewer, so it starts from a text it does not hold).
        PesquisaProduto sozinha(*m_dm);
        sozinha.pesquisar(QStringLiteral("X"));
        m_dm->zeraContagem();
        sozinha.pesquisar(QStringLiteral("QUEIJO MINAS"));
        QVERIFY(todas > 0);
        QCOMPARE(todas, m_dm->contagem().comandos);
        // Typed and chosen before their search ran: Enter searches first.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(grade, Qt::Key_Backspace);
        QTest::keyClicks(grade, QStringLiteral("pao"));
        QVERIFY(w.PesquisaPendente());
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(w.CodProd(), QStringLiteral("1"));
    }

    void productWindowWithoutChoice_data()
    {
        QTest::addColumn<bool>("porEsc");
        QTest::newRow("Esc") << true;
        QTest::newRow("Sair") << false;
    }
    void productWindowWithoutChoice()
    {
        QFETCH(bool, porEsc);
        TFrmPesquisaProd w(*m_dm);
        w.show();
        auto *grade = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QTest::keyClicks(grade, QStringLiteral("1"));
        QTRY_COMPARE(grade->model()->rowCount(), 1);
        if (porEsc)
            QTest::keyClick(grade, Qt::Key_Escape);
        else
            QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btSair")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.CodProd(), QString());
    }

    void productWindowDoubleClick()
    {
        TFrmPesquisaProd w(*m_dm);
        w.show();
        auto *grade = w.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QTest::keyClicks(grade, QStringLiteral("minas"));
        QTRY_COMPARE(grade->model()->rowCount(), 1);
        const QRect r = grade->visualRect(grade->model()->index(0, 1));
        QVERIFY(r.isValid());
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w.CodProd(), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestPesquisa)
#include "tst_pesquisa.moc"
