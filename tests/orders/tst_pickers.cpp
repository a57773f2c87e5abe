/*
 * Drives the comanda observation and consumer-link pickers and their rules against a BancoTeste
 * database through Qt Test. initTestCase fills shared data once: four observations, three
 * documents with items, and two consumer links. Every later test reads that data, and Qt runs the
 * slots in declaration order, so expected row counts depend on it. pesquisaDeVinculos expects two
 * links only because vinculaDuasVezesEExclui deletes its own rows and the keyboard tests that add
 * links run later. Each test builds its own MensagensRoteiro so message boxes are recorded for
 * comparison, and naJanelaModal must be called before the action that opens a modal dialog.
 */
#include "BancoTeste.h"
#include "ConsumidorComanda.h"
#include "Dialect.h"
#include "Error.h"
#include "MensagensRoteiro.h"
#include "ModeloLinhas.h"
#include "ObservacaoComanda.h"
#include "uDMTULMA.h"
#include "uComandaConsumidor.h"
#include "uPesquisaCmdConsumidor.h"
#include "uPesquisaObs.h"
#include "uPesquisaObsCmd.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace quelvo;
using quelvo::test::BancoTeste;
using quelvo::test::MensagensRoteiro;
using Caixa = MensagensRoteiro::Caixa;
using Tipo = Mensagens::Tipo;

namespace {
// 76 characters, more than the 60 the observation box lets a user type, and it begins with "BEM
// PA" so a prefix search finds it next to "BEM PASSADO".
const QString ObsLonga = QStringLiteral("BEM PASSADO, SEM SAL, SEM CEBOLA, MOLHO A PARTE E PAO SEM GERGELIM POR FAVOR");
}

// Private helpers insert rows, count links and drive widgets by object name; the private slots are
// the test cases, run by Qt Test in order.
class TestPickers : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste> m_banco;
    // Borrowed from m_banco; cleanupTestCase clears it before m_banco is destroyed so it never
    // points into a freed object.
    TDMTULMA *m_dm = nullptr;
    // Key of the ObsLonga row, kept so tests can find that row whatever order a grid shows it in.
    int m_obsLonga = 0;

    // Asks the dialect for an insert that returns the identity column named by id, binds valores
    // in column order, and returns the first value of the first row, or 0 when no row comes back.
    int insere(const QString &tabela, const QStringList &colunas, const QVariantList &valores, const char *id)
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(m_dm->dialect().insertReturningIdentity(tabela, colunas, QLatin1String(id)),
                                         valores);
        return q.next() ? q.value(0).toInt() : 0;
    }
    // ativo is the CHK_ATIVO flag, "T" or "F"; returns the new COD_OBS.
    int obs(const QString &texto, const char *ativo)
    {
        return insere(QStringLiteral("CMD_OBS"), {QStringLiteral("OBSERVACAO"), QStringLiteral("CHK_ATIVO")},
                      {texto, QLatin1String(ativo)}, "COD_OBS");
    }
    // Writes a document header: comanda number, store, FLG_TIPO_DOC and the CHK_BAIXA flag;
    // returns its DOCUMENTO key for the items.
    int nota(int comanda, int loja, const char *tipo, const char *baixa)
    {
        return insere(QStringLiteral("CMD_NOTA"),
                      {QStringLiteral("NUM_COMANDA"), QStringLiteral("COD_LOJA"), QStringLiteral("FLG_TIPO_DOC"),
                       QStringLiteral("CHK_BAIXA")},
                      {comanda, loja, QLatin1String(tipo), QLatin1String(baixa)}, "DOCUMENTO");
    }
    // VLR_TOTAL is passed as text, so "2.255" keeps its third decimal; the new key is not needed
    // and is dropped.
    void item(int documento, const char *total, const char *cancelado)
    {
        insere(QStringLiteral("CMD_ITEM"),
               {QStringLiteral("DOCUMENTO"), QStringLiteral("VLR_TOTAL"), QStringLiteral("CHK_CANCELADO")},
               {documento, QLatin1String(total), QLatin1String(cancelado)}, "AUTONUM");
    }
    // Counts links of that comanda in every store; -1 means the query gave no row, which no real
    // count can be.
    int contaVinculos(int comanda)
    {
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COUNT(*) FROM CMD_CONSUMIDOR WHERE NUM_COMANDA = ?"),
                                         {comanda});
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The current index is set first so a handler reading the current row sees this one; the click
    // lands at the cell centre in viewport coordinates.
    static void duploClique(QTableView *grade, int linha)
    {
        const QModelIndex i = grade->model()->index(linha, 0);
        grade->setCurrentIndex(i);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
    }
    // Runs `passo` on the modal window that the next action opens.
    template<typename F> void naJanelaModal(F passo)
    {
        // A zero timer fires only when an event loop runs, which is the modal loop that the
        // caller's next action opens. The guard closes whatever modal is still active even when a
        // QVERIFY fails and returns early from the lambda, so the blocked action returns and the
        // test does not hang.
        QTimer::singleShot(0, this, [passo] {
            const auto fecha = qScopeGuard([] {
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
            });
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            passo(w);
        });
    }

    // The action's object name is nome plus "Acao", so "TBSalvar" finds "TBSalvarAcao"; a missing
    // or disabled action fails with nome as the message.
    static void aciona(QWidget *w, const char *nome)
    {
        QAction *a = w->findChild<QAction *>(QLatin1String(nome) + QStringLiteral("Acao"));
        QVERIFY2(a && a->isEnabled(), nome);
        a->trigger();
    }
    // Gives null when no QLineEdit has that object name.
    static QLineEdit *caixa(QWidget *w, const char *nome) { return w->findChild<QLineEdit *>(QLatin1String(nome)); }
    // Waits until focus has reached the box, because the forms move focus themselves on Enter;
    // then types and presses Enter, which sends the form on to its next field.
    static void digita(QWidget *w, const char *nome, const QString &texto)
    {
        QLineEdit *e = caixa(w, nome);
        QTRY_COMPARE(QApplication::focusWidget(), e);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }


private slots:
    // One database for the whole run; the rows below are the data every test case counts on.
    void initTestCase()
    {
        m_banco = std::make_unique<BancoTeste>();
        m_dm = &m_banco->dm();
        obs(QStringLiteral("SEM CEBOLA"), "T");
        // Four observations in all, three active; "SEM CEBOLA" and "SEM 100% DE GELO" start with
        // "SEM", while "BEM PASSADO" and ObsLonga start with "BEM PA".
        obs(QStringLiteral("BEM PASSADO"), "F"); // inactive ones are listed too
        m_obsLonga = obs(ObsLonga, "T");
        obs(QStringLiteral("SEM 100% DE GELO"), "T");

        // Comanda 15: an open document with two items and a cancelled one.
        const int doc15 = nota(15, 2, "C", "F");
        // Open total of comanda 15: 10.5 + 2.255 = 12.755, shown as "12,76"; the cancelled 100
        // below is left out.
        item(doc15, "10.5", "F");
        item(doc15, "2.255", "F");
        item(doc15, "100", "T");
        // Open with no items, so its total is shown empty.
        nota(12345, 1, "D", "F"); // open, no items
        // CHK_BAIXA "T" marks this document as closed, which leaves comanda 16 free.
        const int fechada = nota(16, 1, "C", "T");
        item(fechada, "7", "F");

        // Store 1 is used for both links; MensagensRoteiro catches any box grava shows.
        ConsumidorComanda regras(*m_dm, 1);
        MensagensRoteiro caixas;
        // Document 12345678909 contains "5678" and the other does not; "ana" matches both
        // contacts.
        for (const auto &[cmd, contato, doc] :
             {std::tuple{"20", "JOANA SILVA", "12345678909"}, std::tuple{"21", "ANA PAULA", "98765432100"}}) {
            ConsumidorComanda::Vinculo v = ConsumidorComanda::novo();
            v.numComanda = QLatin1String(cmd);
            v.contato = QLatin1String(contato);
            v.documento = QLatin1String(doc);
            QVERIFY(regras.grava(v));
        }
        // grava writes the store given to ConsumidorComanda, so link 21 is moved to store 2 by
        // hand; searches that still list both links show there is no store filter.
        m_dm->ExecutaSQL(QStringLiteral("UPDATE CMD_CONSUMIDOR SET COD_LOJA = 2 WHERE NUM_COMANDA = 21"));
    }
    void cleanupTestCase()
    {
        m_dm = nullptr;
        m_banco.reset();
    }

    // Observations begin with the text; consumer links contain it. Neither
    // filters on the store or the active flag; typed "%" is a plain character.
    void pesquisaLista_data()
    {
        // "consumidor" picks ConsumidorComanda over ObservacaoComanda; "linhas" is the expected
        // row count.
        QTest::addColumn<bool>("consumidor");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("linhas");
        const QString obs = QStringLiteral("OBSERVACAO");
        const QString contato = QStringLiteral("CONTATO");
        QTest::newRow("obs: empty lists all") << false << obs << "" << 4;
        // Prefix "SEM" matches "SEM CEBOLA" and "SEM 100% DE GELO".
        QTest::newRow("obs: beginning") << false << obs << "SEM" << 2;
        // Lower case still matches "BEM PASSADO", which is inactive, and ObsLonga.
        QTest::newRow("obs: letter case") << false << obs << "bem pa" << 2;
        QTest::newRow("obs: inside only") << false << obs << "CEBOLA" << 0;
        QTest::newRow("obs: percent is plain") << false << obs << "SEM 100%" << 1;
        // If "%" were a wildcard, "SEM CEBOLA" would match and the count would be 1.
        QTest::newRow("obs: percent no wildcard") << false << obs << "%CEBOLA" << 0;
        QTest::newRow("cmd: empty lists every store") << true << contato << "" << 2;
        // "ana" is inside "JOANA SILVA" and "ANA PAULA", in either store.
        QTest::newRow("cmd: inside") << true << contato << "ana" << 2;
        QTest::newRow("cmd: inside, one") << true << contato << "SILVA" << 1;
        // "5678" lies inside "12345678909" only.
        QTest::newRow("cmd: document") << true << QStringLiteral("DOCUMENTO_CONSUMIDOR") << "5678" << 1;
        QTest::newRow("cmd: none") << true << contato << "PEDRO" << 0;
    }
    void pesquisaLista()
    {
        QFETCH(bool, consumidor);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(int, linhas);
        // The table and the field are passed as plain strings to the static search.
        const ResultadoPesquisa r =
            consumidor ? ConsumidorComanda::PesquisaLista(*m_dm, QStringLiteral("CMD_CONSUMIDOR"), campo, texto)
                       : ObservacaoComanda::PesquisaLista(*m_dm, QStringLiteral("CMD_OBS"), campo, texto);
        QCOMPARE(r.linhas.size(), linhas);
    }

    void pesquisaConsumidorErro()
    {
        try {
            // A column that does not exist makes the query fail; the failure must arrive as an
            // Error whose message starts with the comanda text.
            ConsumidorComanda::PesquisaLista(*m_dm, QStringLiteral("CMD_CONSUMIDOR"), QStringLiteral("NAO_EXISTE"),
                                             QStringLiteral("X"));
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Problemas ao consultar comanda ")), qPrintable(e.message()));
        }
    }

    // The observation list opens already filled, upper-cases what is typed, and closes on a double
    // click with the chosen COD_OBS, or 0 when the grid is empty.
    void listaDeObservacoes()
    {
        MensagensRoteiro caixas;
        TfrmPesqCmdObs frm(*m_dm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Observação"));
        auto *grade = frm.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        auto *edit = frm.findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
        QCOMPARE(grade->model()->rowCount(), 4);
        // The box turns "xyz" into "XYZ" as it is typed.
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        QCOMPARE(edit->text(), QStringLiteral("XYZ"));
        QTest::keyClick(edit, Qt::Key_Return);
        // A search with no match shows one information box that quotes the text, empties the grid
        // and keeps focus in the box.
        QCOMPARE(caixas.caixas, (QList<Caixa>{{Tipo::Informacao, QStringLiteral("Zelto"),
                                               QStringLiteral("Informação.!\rNenhum registro encontrado com [ XYZ ]")}}));
        QCOMPARE(grade->model()->rowCount(), 0);
        QCOMPARE(QApplication::focusWidget(), edit);
        // Double click on an empty grid: no choice.
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.CodPesquisa(), 0);

        TfrmPesqCmdObs outra(*m_dm);
        outra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outra));
        auto *edit2 = outra.findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
        QTest::keyClicks(edit2, QStringLiteral("bem"));
        QTest::keyClick(edit2, Qt::Key_Return);
        auto *grade2 = outra.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        QCOMPARE(grade2->model()->rowCount(), 2);
        // The row order of the two "bem" matches is not fixed, so the row is picked by COD_OBS:
        // row 0 if it holds ObsLonga, else row 1.
        const int linhaLonga =
            static_cast<ModeloLinhas *>(grade2->model())->valor(0, QStringLiteral("COD_OBS")).toInt() == m_obsLonga ? 0 : 1;
        duploClique(grade2, linhaLonga);
        QVERIFY(!outra.isVisible());
        QCOMPARE(outra.CodPesquisa(), m_obsLonga);
    }

    // Enter confirms: the text as typed, or empty when only blanks; the save
    // button returns even blanks; Esc is no confirmation.
    void observacaoDoItem_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("pelaTecla"); // Enter (true) or Esc
        QTest::addColumn<bool>("salvar");    // the save button instead
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("observacao");
        // Enter keeps the leading and trailing blanks of real text.
        QTest::newRow("enter") << " sem sal " << true << false << int(QDialog::Accepted) << " sem sal ";
        // Enter on blanks only gives an empty observation.
        QTest::newRow("enter on blanks") << "   " << true << false << int(QDialog::Accepted) << "";
        // The save button returns the blanks as typed.
        QTest::newRow("save on blanks") << "   " << false << true << int(QDialog::Accepted) << "   ";
        QTest::newRow("save on empty") << "" << false << true << int(QDialog::Accepted) << "";
        // Esc rejects and leaves the observation empty.
        QTest::newRow("esc") << "sem sal" << false << false << int(QDialog::Rejected) << "";
    }
    void observacaoDoItem()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, pelaTecla);
        QFETCH(bool, salvar);
        QFETCH(int, resultado);
        QFETCH(QString, observacao);
        MensagensRoteiro caixas;
        TfrmPesquisaObsCmd frm(*m_dm);
        frm.show();
        // The window must be active before the focus check below can hold.
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        auto *edObs = frm.findChild<QLineEdit *>(QStringLiteral("edObs"));
        QCOMPARE(QApplication::focusWidget(), edObs);
        QTest::keyClicks(edObs, digitado);
        // This QAction is found by its own object name, with no "Acao" suffix.
        if (salvar)
            frm.findChild<QAction *>(QStringLiteral("TBSalvar"))->trigger();
        else
            QTest::keyClick(edObs, pelaTecla ? Qt::Key_Return : Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), resultado);
        QCOMPARE(frm.PObservacao(), observacao);
        QVERIFY(caixas.caixas.isEmpty());
    }

    void observacaoTypedLimit()
    {
        TfrmPesquisaObsCmd frm(*m_dm);
        auto *edObs = frm.findChild<QLineEdit *>(QStringLiteral("edObs"));
        // Typing 70 characters keeps only 60; observacaoPronta shows a text chosen from the list
        // is not cut.
        QTest::keyClicks(edObs, QString(70, QLatin1Char('A')));
        QCOMPARE(edObs->text().size(), 60);
    }

    // "Pesquisar": a chosen text replaces what was typed, whole even beyond
    // 60 characters; no choice leaves the typed text.
    void observacaoPronta()
    {
        MensagensRoteiro caixas;
        TfrmPesquisaObsCmd frm(*m_dm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        auto *edObs = frm.findChild<QLineEdit *>(QStringLiteral("edObs"));
        auto *botao = frm.findChild<QPushButton *>(QStringLiteral("btnPesquisar"));
        QTest::keyClicks(edObs, QStringLiteral("digitado"));

        // Esc closes the list without a choice, so the typed text stays.
        naJanelaModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        botao->click();
        QCOMPARE(edObs->text(), QStringLiteral("digitado"));

        // Double clicks the ObsLonga row wherever it sits in the grid.
        naJanelaModal([this](QWidget *w) {
            auto *lista = qobject_cast<TfrmPesqCmdObs *>(w);
            QVERIFY(lista);
            auto *grade = lista->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            auto *modelo = static_cast<ModeloLinhas *>(grade->model());
            for (int i = 0; i < modelo->quantidade(); ++i)
                if (modelo->valor(i, QStringLiteral("COD_OBS")).toInt() == m_obsLonga)
                    duploClique(grade, i);
        });
        botao->click();
        // All 76 characters arrive, beyond the 60 allowed when typing.
        QCOMPARE(edObs->text(), ObsLonga);
        // Focus comes back to the box, so Enter there confirms the whole chosen text.
        QTRY_COMPARE(QApplication::focusWidget(), edObs);
        QTest::keyClick(edObs, Qt::Key_Return);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(frm.PObservacao(), ObsLonga);
        QVERIFY(caixas.caixas.isEmpty());
    }

    // The list shows its columns under captions, none of them clipped, and
    // Enter on a row chooses it as a double click does: the observation
    // dialog gets the chosen text.
    void observacaoProntaPeloTeclado()
    {
        MensagensRoteiro caixas;
        TfrmPesquisaObsCmd frm(*m_dm);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        auto *edObs = frm.findChild<QLineEdit *>(QStringLiteral("edObs"));
        QTest::keyClicks(edObs, QStringLiteral("digitado"));
        const QString escolhida = QStringLiteral("SEM 100% DE GELO");
        QStringList titulos;
        // Captures titulos and escolhida by reference; the comparisons after click() rely on this
        // callback having run while the list was open.
        naJanelaModal([&](QWidget *w) {
            auto *edit = w->findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
            auto *grade = w->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            QTRY_COMPARE(QApplication::focusWidget(), edit);
            QTest::keyClicks(edit, QStringLiteral("sem"));
            QTest::keyClick(edit, Qt::Key_Return);
            auto *modelo = static_cast<ModeloLinhas *>(grade->model());
            // "SEM" as a prefix gives two rows.
            QCOMPARE(modelo->quantidade(), 2);
            QHeaderView *cabecalho = grade->horizontalHeader();
            for (int c = 0; c < modelo->columnCount(); ++c) {
                titulos << modelo->headerData(c, Qt::Horizontal).toString();
                // A section at least as wide as its size hint shows its caption unclipped.
                QVERIFY2(cabecalho->sectionSize(c) >= cabecalho->sectionSizeHint(c), qPrintable(titulos.last()));
            }
            // Tab moves from the search box into the grid with the first row current.
            QTest::keyClick(edit, Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), grade);
            QCOMPARE(grade->currentIndex().row(), 0);
            // The row order is not fixed, so Down is pressed only when row 0 is not the wanted
            // text.
            if (modelo->valor(0, QStringLiteral("OBSERVACAO")).toString() != escolhida)
                QTest::keyClick(grade, Qt::Key_Down);
            QCOMPARE(modelo->valor(grade->currentIndex().row(), QStringLiteral("OBSERVACAO")).toString(), escolhida);
            // Enter on a grid row chooses it and closes the list, as a double click does.
            QTest::keyClick(grade, Qt::Key_Return);
            QVERIFY(!w->isVisible());
        });
        frm.findChild<QPushButton *>(QStringLiteral("btnPesquisar"))->click();
        QCOMPARE(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Observação"), QStringLiteral("Depto."),
                                       QStringLiteral("Subdepto."), QStringLiteral("Ativo")}));
        QCOMPARE(edObs->text(), escolhida);
        // Choosing fills the box but leaves the observation dialog open.
        QVERIFY(frm.isVisible());
        QVERIFY(caixas.caixas.isEmpty());
    }

    void comandaUsada_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("livre");
        QTest::addColumn<QStringList>("avisos");
        // An empty number is not free, and no box is shown.
        QTest::newRow("empty") << "" << false << QStringList{};
        QTest::newRow("free") << "17" << true << QStringList{};
        QTest::newRow("closed document only") << "16" << true << QStringList{};
        // Comanda 15's document is in store 2 while the rules use store 1: an open document blocks
        // the number in any store. The number is padded to four digits and the total is 12.755
        // rounded.
        QTest::newRow("open, any store")
            << "15" << false << QStringList{QStringLiteral("A comanda está em uso!\r\rComanda: 0015\rTotal:   12,76")};
        // Five digits are shown as they are; with no items the total is blank.
        QTest::newRow("open, no items, five digits")
            << "12345" << false << QStringList{QStringLiteral("A comanda está em uso!\r\rComanda: 12345\rTotal:   ")};
    }
    void comandaUsada()
    {
        QFETCH(QString, numero);
        QFETCH(bool, livre);
        QFETCH(QStringList, avisos);
        MensagensRoteiro caixas;
        ConsumidorComanda regras(*m_dm, 1);
        QCOMPARE(regras.VerificaComandaUsada(numero), livre);
        QCOMPARE(caixas.textos(), avisos);
        // Every warning about a comanda in use is an attention box.
        for (const Caixa &c : caixas.caixas)
            QCOMPARE(c.tipo, Tipo::Atencao);
    }

    void gravaVinculo_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("contato");
        QTest::addColumn<int>("foco");
        QTest::addColumn<QString>("aviso");
        // foco is the Campo that grava reports for focusing; aviso is the one box expected.
        QTest::newRow("no number") << "" << "ANA" << int(ConsumidorComanda::Campo::Comanda)
                                   << "O número da comanda é obrigatório!";
        // Blanks count as no contact.
        QTest::newRow("no contact") << "30" << "  " << int(ConsumidorComanda::Campo::Contato)
                                    << "O contato é obrigatório!";
        // Refused only because comanda 15 has an open document; no field is blamed.
        QTest::newRow("in use") << "15" << "ANA" << int(ConsumidorComanda::Campo::Nenhum)
                                << "A comanda está em uso!\r\rComanda: 0015\rTotal:   12,76";
        // Refused before any engine is asked, the same on all of them.
        QTest::newRow("contact longer than its column")
            << "30" << QString(251, QLatin1Char('A')) << int(ConsumidorComanda::Campo::Contato)
            << "O campo CONTATO aceita no máximo 250 caracteres.";
    }
    void gravaVinculo()
    {
        QFETCH(QString, numero);
        QFETCH(QString, contato);
        QFETCH(int, foco);
        QFETCH(QString, aviso);
        MensagensRoteiro caixas;
        ConsumidorComanda regras(*m_dm, 1);
        ConsumidorComanda::Vinculo v = ConsumidorComanda::novo();
        v.numComanda = numero;
        v.contato = contato;
        ConsumidorComanda::Campo campo = ConsumidorComanda::Campo::Nenhum;
        // grava gives a false result on refusal and writes the field to focus through its out
        // pointer.
        QVERIFY(!regras.grava(v, &campo));
        QCOMPARE(int(campo), foco);
        QCOMPARE(caixas.textos(), QStringList{aviso});
        // Nothing is written for that number; "" converts to 0, so the empty case counts comanda
        // 0.
        QCOMPARE(contaVinculos(numero.toInt()), 0);
    }

    // The same free number linked twice gives two rows; each is read back
    // and deleted by its own ID.
    void vinculaDuasVezesEExclui()
    {
        MensagensRoteiro caixas;
        // Store 3 is stored on each link, checked below through COD_LOJA.
        ConsumidorComanda regras(*m_dm, 3);
        // The time has 7 seconds and 450 milliseconds; it is read back with seconds kept and
        // milliseconds gone, and textoHora shows only hours and minutes.
        const QDateTime agora(QDate(2026, 7, 9), QTime(8, 5, 7, 450));
        ConsumidorComanda::Vinculo v = ConsumidorComanda::novo(agora);
        v.numComanda = QStringLiteral("40");
        v.contato = QStringLiteral("maria");
        v.telefone = QStringLiteral("11999990000");
        const auto primeiro = regras.grava(v);
        const auto segundo = regras.grava(v);
        // Both writes succeed with different IDs; linking a free number twice is allowed.
        QVERIFY(primeiro && segundo && *primeiro != *segundo);
        QCOMPARE(contaVinculos(40), 2);
        const auto lido = regras.carrega(*primeiro);
        QVERIFY(lido);
        QCOMPARE(lido->numComanda, QStringLiteral("40"));
        // The contact is stored in upper case.
        QCOMPARE(lido->contato, QStringLiteral("MARIA"));
        QCOMPARE(lido->telefone, QStringLiteral("11999990000"));
        QCOMPARE(ConsumidorComanda::textoData(lido->data), QStringLiteral("09/07/2026"));
        QCOMPARE(ConsumidorComanda::textoHora(lido->hora), QStringLiteral("08:05"));
        QCOMPARE(lido->hora, QTime(8, 5, 7));
        ResultadoSql loja = m_dm->ExecutaSQL_2(QStringLiteral("SELECT COD_LOJA FROM CMD_CONSUMIDOR WHERE ID = ?"), {*primeiro});
        QVERIFY(loja.next());
        QCOMPARE(loja.value(0).toInt(), 3);
        QVERIFY(caixas.caixas.isEmpty());

        // Deleting shows a success information box.
        regras.exclui(*primeiro);
        QCOMPARE(caixas.caixas, (QList<Caixa>{{Tipo::Informacao, QStringLiteral("Zelto"),
                                               QStringLiteral("Exclusão efetuada com sucesso!")}}));
        // Only the deleted ID is gone; the other link of the same number still loads.
        QVERIFY(!regras.carrega(*primeiro));
        QVERIFY(regras.carrega(*segundo));
        // Removes the second link too, so later searches again see the two links from
        // initTestCase.
        regras.exclui(*segundo);
    }

    void pesquisaDeVinculos()
    {
        MensagensRoteiro caixas;
        // Built for store 1, yet the search below lists links of both stores.
        TfrmPesquisaCmdConsumidor frm(*m_dm, 1);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Pesquisa Comanda "));
        auto *grade = frm.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        auto *edit = frm.findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
        // The grid stays empty until the first Enter; the contact option is chosen by default.
        QCOMPARE(grade->model()->rowCount(), 0); // nothing until the first Enter
        QVERIFY(frm.findChild<QRadioButton *>(QStringLiteral("rbContato"))->isChecked());
        QCOMPARE(grade->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Contato"));
        // Enter with nothing typed lists every link.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(grade->model()->rowCount(), 2); // every store
        // Down in the search box does not move focus into the grid.
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), edit);

        // Types after the empty text, giving "PEDRO", which matches no link and shows the
        // no-record box.
        QTest::keyClicks(edit, QStringLiteral("PEDRO"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(caixas.caixas, (QList<Caixa>{{Tipo::Informacao, QStringLiteral("Zelto"),
                                               QStringLiteral("Informação.!\rNenhum registro encontrado com [ PEDRO ]")}}));

        // With the document option chosen, the same box searches DOCUMENTO_CONSUMIDOR.
        frm.findChild<QRadioButton *>(QStringLiteral("rbDocumento"))->setChecked(true);
        edit->setText(QStringLiteral("5678"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(grade->model()->rowCount(), 1);
        // The grid's ID column is what CodPesquisa returns after the double click.
        const int esperado = static_cast<ModeloLinhas *>(grade->model())->valor(0, QStringLiteral("ID")).toInt();
        QVERIFY(esperado > 0);
        duploClique(grade, 0);
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.CodPesquisa(), esperado);
    }
    // Enter through the fields writes the link and starts a new one; a
    // missing contact or a comanda in use writes nothing.
    void vinculoPeloTeclado()
    {
        MensagensRoteiro caixas;
        TfrmConsumidorComanda frm(*m_dm, 1);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Consumidor Comanda"));
        // The date box shows today's date and cannot be edited.
        QCOMPARE(caixa(&frm, "edData")->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(!caixa(&frm, "edData")->isEnabled());

        digita(&frm, "EditCodigo", QStringLiteral("50"));
        // Enter on the empty contact only moves on; the check runs when Enter on the last box
        // tries to save.
        QTest::keyClick(caixa(&frm, "EditNome"), Qt::Key_Return);
        digita(&frm, "EditTelefone", QStringLiteral("1133334444"));
        digita(&frm, "DBEdit1", QStringLiteral("111"));
        // The failed save shows the contact warning, sends focus back to the contact and keeps the
        // other boxes, with nothing written.
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("O contato é obrigatório!")});
        QTRY_COMPARE(QApplication::focusWidget(), caixa(&frm, "EditNome"));
        QCOMPARE(caixa(&frm, "EditCodigo")->text(), QStringLiteral("50"));
        QCOMPARE(caixa(&frm, "DBEdit1")->text(), QStringLiteral("111"));
        QCOMPARE(contaVinculos(50), 0);

        caixas.limpar();
        QTest::keyClicks(caixa(&frm, "EditNome"), QStringLiteral("joao"));
        // The contact box upper-cases as it is typed.
        QCOMPARE(caixa(&frm, "EditNome")->text(), QStringLiteral("JOAO"));
        QTest::keyClick(caixa(&frm, "EditNome"), Qt::Key_Return);
        QTest::keyClick(caixa(&frm, "EditTelefone"), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), caixa(&frm, "DBEdit1"));
        QTest::keyClick(caixa(&frm, "DBEdit1"), Qt::Key_Return);
        // A save through the keyboard shows this attention box; a save through the toolbar in
        // salvaExcluiEPesquisa shows none.
        QCOMPARE(caixas.caixas, (QList<Caixa>{{Tipo::Atencao, QStringLiteral("Zelto"),
                                               QStringLiteral("Comanda vinculada com secesso!")}}));
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT CONTATO, TELEFONE, DOCUMENTO_CONSUMIDOR, COD_LOJA "
                                                        "FROM CMD_CONSUMIDOR WHERE NUM_COMANDA = 50"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("JOAO"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("1133334444"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("111"));
        // The link takes the form's store, 1.
        QCOMPARE(q.value(3).toInt(), 1);
        QVERIFY(!q.next());
        // A new link, the number focused.
        QTRY_COMPARE(QApplication::focusWidget(), caixa(&frm, "EditCodigo"));
        QVERIFY(caixa(&frm, "EditNome")->text().isEmpty());

        caixas.limpar();
        const QString emUso = QStringLiteral("A comanda está em uso!\r\rComanda: 0015\rTotal:   12,76");
        digita(&frm, "EditCodigo", QStringLiteral("15"));
        // Leaving the number already warns that 15 is in use; QTRY waits for it.
        QTRY_COMPARE(caixas.textos(), QStringList{emUso}); // on leaving the number
        digita(&frm, "EditNome", QStringLiteral("ANA"));
        QTest::keyClick(caixa(&frm, "EditTelefone"), Qt::Key_Return);
        // Nothing typed: this only waits for focus and presses Enter to try the save.
        digita(&frm, "DBEdit1", QString());
        // The save attempt warns a second time and writes no row.
        QCOMPARE(caixas.textos(), (QStringList{emUso, emUso}));
        QCOMPARE(contaVinculos(15), 0);

        caixas.limpar();
        // Cancel and close show no box.
        aciona(&frm, "TBCancelar");
        frm.close();
        QVERIFY(!frm.isVisible());
        QVERIFY(caixas.caixas.isEmpty());
    }

    // The boxes take no more than their columns hold: what is typed beyond
    // is dropped, and the link is written with what the boxes show.
    void vinculoNoTamanhoDasColunas()
    {
        MensagensRoteiro caixas;
        TfrmConsumidorComanda frm(*m_dm, 1);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        digita(&frm, "EditCodigo", QStringLiteral("51"));
        // Typed lengths are above each column: 300 for 250, 40 for 15, 50 for 30.
        digita(&frm, "EditNome", QString(300, QLatin1Char('N')));
        digita(&frm, "EditTelefone", QString(40, QLatin1Char('9')));
        digita(&frm, "DBEdit1", QString(50, QLatin1Char('7')));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Comanda vinculada com secesso!")});
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT CONTATO, TELEFONE, DOCUMENTO_CONSUMIDOR "
                                                        "FROM CMD_CONSUMIDOR WHERE NUM_COMANDA = 51"));
        QVERIFY(q.next());
        // Each value is stored at the length the box kept: 250, 15 and 30 characters.
        QCOMPARE(q.value(0).toString(), QString(250, QLatin1Char('N')));
        QCOMPARE(q.value(1).toString(), QString(15, QLatin1Char('9')));
        QCOMPARE(q.value(2).toString(), QString(30, QLatin1Char('7')));
        // Ends this query's active result before the form works with the database again.
        q.finish();
        aciona(&frm, "TBCancelar");
        frm.close();
    }

    // Saved with the toolbar and deleted at once: that link goes, an older
    // link of the same number stays; the search loads a link.
    void salvaExcluiEPesquisa()
    {
        MensagensRoteiro caixas;
        TfrmConsumidorComanda frm(*m_dm, 1);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        for (const char *contato : {"PRIMEIRO", "SEGUNDO"}) {
            if (QLatin1String(contato) == QLatin1String("SEGUNDO"))
                aciona(&frm, "TBNovo");
            // setText skips the keyboard path, so no Enter checks run; TBSalvar saves both links
            // of 60 without any box.
            caixa(&frm, "EditCodigo")->setText(QStringLiteral("60"));
            caixa(&frm, "EditNome")->setText(QLatin1String(contato));
            aciona(&frm, "TBSalvar");
        }
        QVERIFY(caixas.caixas.isEmpty());
        QCOMPARE(contaVinculos(60), 2);
        QCOMPARE(caixa(&frm, "EditNome")->text(), QStringLiteral("SEGUNDO"));
        QCOMPARE(caixa(&frm, "edData")->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // Deletes the link on screen, the SEGUNDO one; the older PRIMEIRO link of 60 stays.
        aciona(&frm, "TBDeletar");
        QCOMPARE(caixas.caixas, (QList<Caixa>{{Tipo::Informacao, QStringLiteral("Zelto"),
                                               QStringLiteral("Exclusão efetuada com sucesso!")}}));
        ResultadoSql q = m_dm->ExecutaSQL_2(QStringLiteral("SELECT CONTATO FROM CMD_CONSUMIDOR WHERE NUM_COMANDA = 60"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("PRIMEIRO"));
        QVERIFY(!q.next());

        // In the search dialog TBVisulizar opens, finds PRIMEIRO and double clicks its row so the
        // form loads that link.
        naJanelaModal([](QWidget *w) {
            auto *edit = w->findChild<QLineEdit *>(QStringLiteral("EditPesquisa"));
            edit->setText(QStringLiteral("PRIMEIRO"));
            QTest::keyClick(edit, Qt::Key_Return);
            duploClique(w->findChild<QTableView *>(QStringLiteral("DBGrid1")), 0);
        });
        aciona(&frm, "TBVisulizar");
        QCOMPARE(caixa(&frm, "EditNome")->text(), QStringLiteral("PRIMEIRO"));
        QCOMPARE(caixa(&frm, "EditCodigo")->text(), QStringLiteral("60"));
        QCOMPARE(caixa(&frm, "edData")->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // The time box shows hours and minutes, five characters.
        QCOMPARE(caixa(&frm, "edHora")->text().size(), 5);
        frm.close();
        QVERIFY(!frm.isVisible());
    }
};

// QTEST_MAIN creates the application object and runs the slots in order; the moc file included
// after it is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
