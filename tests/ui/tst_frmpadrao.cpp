#include "BancoTeste.h"
#include "Error.h"
#include "MensagensRoteiro.h"
#include "TecladoPadrao.h"
#include "TempStation.h"
#include "TestDatabase.h"
#include "UFrmPadrao.h"
#include "uDMTULMA.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;
using quelvo::test::TestDatabase;

namespace {

constexpr int Loja = 2;

// A small registry on the station table: code (the key) and description.
class JanelaEstacoes : public TFrmPadrao
{
public:
    JanelaEstacoes(TDMTULMA &dm) : TFrmPadrao(dm, Loja)
    {
        CdsPadrao().configurar(QStringLiteral("CMD_TERMINAIS"), {QStringLiteral("COD_TERM")},
                               QStringLiteral("SELECT COD_TERM, DESCRICAO, COD_LOJA FROM CMD_TERMINAIS "
                                              "WHERE COD_LOJA = ? ORDER BY COD_TERM"),
                               {Loja});
        auto *l = new QVBoxLayout(PanelCentral());
        edDescricao = new QLineEdit(PanelCentral());
        edDescricao->setObjectName(QStringLiteral("edDescricao"));
        l->addWidget(edDescricao);
    }
    QLineEdit *edDescricao;
};

} // namespace

class TestFrmPadrao : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    TDMTULMA *m_dm = nullptr;

    static void clica(TFrmPadrao &w, const char *botao)
    {
        auto *b = w.findChild<QToolButton *>(QLatin1String(botao));
        QVERIFY2(b, botao);
        QVERIFY2(b->isEnabled(), botao);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Enabled buttons of the record toolbar, and the state panel.
    static QString estado(const TFrmPadrao &w)
    {
        QStringList ativos;
        for (const char *b : {"TBNovo", "TBSalvar", "TBAlterar", "TBCancelar", "TBDeletar", "TBVisulizar", "TBImprimir"})
            if (w.findChild<QToolButton *>(QLatin1String(b))->isEnabled())
                ativos << QLatin1String(b).mid(2);
        const bool painel = w.findChild<QFrame *>(QStringLiteral("PanelCentral"))->isEnabled();
        return ativos.join(QLatin1Char(' ')) + QLatin1Char('|') +
               w.findChild<QLabel *>(QStringLiteral("StatusPainel2"))->text() + QLatin1Char('|') +
               (painel ? QStringLiteral("painel") : QStringLiteral("-"));
    }
    QStringList estacoes()
    {
        QStringList out;
        ResultadoSql q = m_dm->ExecutaSQL_2(
            QStringLiteral("SELECT COD_TERM, DESCRICAO, COD_LOJA FROM CMD_TERMINAIS ORDER BY COD_TERM"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.value(2).toInt());
        return out;
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }
    void init() { m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_TERMINAIS")); }

    void look()
    {
        JanelaEstacoes w(*m_dm);
        w.show();
        const QList<std::pair<const char *, QString>> dicas = {
            {"TBNovo", QStringLiteral("Novo registro")},       {"TBSalvar", QStringLiteral("Salvar registro")},
            {"TBAlterar", QStringLiteral("Alterar registro")}, {"TBCancelar", QStringLiteral("Cancelar registro")},
            {"TBDeletar", QStringLiteral("Deletar registro")}, {"TBVisulizar", QStringLiteral("Pesquisar registros")},
            {"TBImprimir", QStringLiteral("Imprimir")},        {"BtFavoritos", QStringLiteral("Adicionar ao Favoritos")},
        };
        for (const auto &[nome, dica] : dicas) {
            auto *b = w.findChild<QToolButton *>(QLatin1String(nome));
            QVERIFY2(b && b->isVisible(), nome);
            QCOMPARE(b->toolTip(), dica);
        }
        QVERIFY(!w.findChild<QToolButton *>(QStringLiteral("TBSair"))->isVisible());
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("StatusPainel0"))->text(), QStringLiteral("[ Esc = Sair ]"));
        QCOMPARE(estado(w), QStringLiteral("Novo Alterar Deletar Visulizar||-"));
        // "Sistema Zelto" shows only when no upper menu button does.
        auto *pnSis = w.findChild<QLabel *>(QStringLiteral("pnSis"));
        QVERIFY(!pnSis->isVisible());
        for (auto b : {TFrmPadrao::Botao::MenuArquivo, TFrmPadrao::Botao::MenuEditar,
                       TFrmPadrao::Botao::MenuPesquisar, TFrmPadrao::Botao::MenuRelatorio})
            w.OcultaBotao(b);
        QTRY_VERIFY(pnSis->isVisible());
        QCOMPARE(pnSis->text(), QStringLiteral("Sistema Zelto"));
        QVERIFY(TecladoPadrao::de(&w));
    }

    void insertAndEdit()
    {
        MensagensRoteiro caixas;
        JanelaEstacoes w(*m_dm);
        w.show();
        clica(w, "TBNovo");
        QCOMPARE(estado(w), QStringLiteral("Salvar Cancelar| Inserindo...|painel"));
        w.CdsPadrao().definirValor(QStringLiteral("COD_TERM"), 7);
        w.CdsPadrao().definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("CAIXA 1"));
        clica(w, "TBSalvar");
        QCOMPARE(estado(w), QStringLiteral("Novo Alterar Deletar Visulizar Imprimir||-"));
        // The store of the window, not of the record.
        QCOMPARE(estacoes(), QStringList{QStringLiteral("7 CAIXA 1 2")});

        clica(w, "TBAlterar");
        QCOMPARE(estado(w), QStringLiteral("Salvar Cancelar| Alterando...|painel"));
        w.CdsPadrao().definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("D'AVILA"));
        clica(w, "TBSalvar");
        QCOMPARE(estacoes(), QStringList{QStringLiteral("7 D'AVILA 2")});
        QCOMPARE(estado(w), QStringLiteral("Novo Alterar Deletar Visulizar Imprimir||-"));

        // Saved without a change.
        clica(w, "TBAlterar");
        clica(w, "TBSalvar");
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{
                                    {Mensagens::Tipo::Informacao, QStringLiteral("Zelto"), QStringLiteral("Nenhum registro alterado!")}}));
        QCOMPARE(estado(w), QStringLiteral("Novo Alterar Deletar Visulizar Imprimir||-"));
    }

    void cancel()
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA) VALUES (1, 'A', 2)"));
        MensagensRoteiro caixas;
        JanelaEstacoes w(*m_dm);
        w.show();
        clica(w, "TBAlterar");
        w.CdsPadrao().definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("B"));
        clica(w, "TBCancelar");
        QCOMPARE(w.CdsPadrao().valor(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("A"));
        clica(w, "TBNovo");
        clica(w, "TBCancelar");
        QCOMPARE(w.CdsPadrao().quantidade(), 1);
        QCOMPARE(estado(w), QStringLiteral("Novo Alterar Deletar Visulizar Imprimir||-"));
        QCOMPARE(estacoes(), QStringList{QStringLiteral("1 A 2")});
        QVERIFY(caixas.caixas.isEmpty());
    }

    void closeRefusedWhileEditing_data()
    {
        QTest::addColumn<bool>("inserindo");
        QTest::addColumn<bool>("pelaTecla");
        QTest::newRow("inserting, close") << true << false;
        QTest::newRow("editing, close") << false << false;
        QTest::newRow("editing, Esc") << false << true;
    }
    void closeRefusedWhileEditing()
    {
        QFETCH(bool, inserindo);
        QFETCH(bool, pelaTecla);
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA) VALUES (1, 'A', 2)"));
        MensagensRoteiro caixas;
        JanelaEstacoes w(*m_dm);
        w.show();
        clica(w, inserindo ? "TBNovo" : "TBAlterar");
        if (pelaTecla)
            QTest::keyClick(w.edDescricao, Qt::Key_Escape);
        else
            QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(caixas.caixas,
                 (QList<MensagensRoteiro::Caixa>{{Mensagens::Tipo::Atencao, QStringLiteral("Informação"),
                                                   QStringLiteral("Atenção!\rÉ necessário que Salve ou Cancele\r"
                                                                  "o Registro antes de sair!")}}));
        clica(w, "TBCancelar");
        QTest::keyClick(w.edDescricao, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(caixas.caixas.size(), 1);
        QVERIFY(!w.CdsPadrao().aberto());
    }

    // A change the database refuses is shown, and the record stays as typed.
    void refusedSaveStaysInEdit()
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA) VALUES (1, 'A', 2)"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA) VALUES (2, 'B', 2)"));
        MensagensRoteiro caixas;
        JanelaEstacoes w(*m_dm);
        w.show();

        clica(w, "TBNovo");
        w.CdsPadrao().definirValor(QStringLiteral("COD_TERM"), 1); // taken
        w.CdsPadrao().definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("NOVA"));
        clica(w, "TBSalvar");
        QCOMPARE(caixas.caixas.size(), 1);
        QCOMPARE(caixas.caixas.first().tipo, Mensagens::Tipo::Erro);
        QVERIFY2(caixas.caixas.first().texto.startsWith(QStringLiteral("Erro ao executar comando\r")) &&
                     caixas.caixas.first().texto.size() > 30,
                 qPrintable(caixas.caixas.first().texto));
        QCOMPARE(estado(w), QStringLiteral("Salvar Cancelar| Inserindo...|painel"));
        QCOMPARE(w.CdsPadrao().valor(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("NOVA"));
        // Corrected, it is written once.
        w.CdsPadrao().definirValor(QStringLiteral("COD_TERM"), 3);
        clica(w, "TBSalvar");
        QCOMPARE(estado(w), QStringLiteral("Novo Alterar Deletar Visulizar Imprimir||-"));
        QCOMPARE(estacoes(), (QStringList{QStringLiteral("1 A 2"), QStringLiteral("2 B 2"), QStringLiteral("3 NOVA 2")}));

        caixas.limpar();
        w.CdsPadrao().irPara(0);
        clica(w, "TBAlterar");
        w.CdsPadrao().definirValor(QStringLiteral("COD_TERM"), 2); // taken
        clica(w, "TBSalvar");
        QCOMPARE(caixas.caixas.size(), 1);
        QCOMPARE(caixas.caixas.first().tipo, Mensagens::Tipo::Erro);
        QCOMPARE(estado(w), QStringLiteral("Salvar Cancelar| Alterando...|painel"));
        clica(w, "TBCancelar");
        QCOMPARE(estacoes(), (QStringList{QStringLiteral("1 A 2"), QStringLiteral("2 B 2"), QStringLiteral("3 NOVA 2")}));
    }

    // Subclasses delete through the record set; a row another station
    // deleted meanwhile is reported, not silently lost.
    void recordSetDeleteAndVanishedRow()
    {
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA) VALUES (1, 'A', 2)"));
        m_dm->ExecutaSQL(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA) VALUES (2, 'B', 2)"));
        MensagensRoteiro caixas;
        JanelaEstacoes w(*m_dm);
        w.show();
        w.CdsPadrao().excluir();
        QCOMPARE(estacoes(), QStringList{QStringLiteral("2 B 2")});
        QCOMPARE(w.CdsPadrao().quantidade(), 1);

        m_dm->ExecutaSQL(QStringLiteral("DELETE FROM CMD_TERMINAIS"));
        clica(w, "TBAlterar");
        w.CdsPadrao().definirValor(QStringLiteral("DESCRICAO"), QStringLiteral("C"));
        clica(w, "TBSalvar");
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Registro não encontrado ou alterado por outro usuário")});
        QCOMPARE(estado(w), QStringLiteral("Salvar Cancelar| Alterando...|painel"));
        clica(w, "TBCancelar");
        QVERIFY_THROWS_EXCEPTION(Error, w.CdsPadrao().excluir());
    }

    // The keyboard rules work in the window's own boxes.
    void keyboardInTheWindow()
    {
        JanelaEstacoes w(*m_dm);
        w.Teclado()->definirLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        w.show();
        clica(w, "TBNovo");
        QTest::keyClicks(w.edDescricao, QStringLiteral("caixa 1.5"));
        QCOMPARE(w.edDescricao->text(), QStringLiteral("CAIXA 1,5"));
        clica(w, "TBCancelar");
    }
};

QTEST_MAIN(TestFrmPadrao)
#include "tst_frmpadrao.moc"
