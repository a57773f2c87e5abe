// The windows of the second part of the reports, headless: checks and
// messages, the employee and product searches, the grid, the spreadsheet,
// the chart tabs and what reaches the preview or the printer.
#include "GraficoRelatorio.h"
#include "MensagensRoteiro.h"
#include "PainelPesquisa.h"
#include "VendasMesa.h"
#include "LancamentosCondominio.h"
#include "uRelCondominio.h"
#include "uDMImpressao.h"
#include "uPesquisaFunc.h"
#include "uRelAnaliseProdutoMesa.h"
#include "uRelProdutFunc.h"
#include "uRelProdutosVendidos.h"
#include "uRelTerminais.h"
#include "uRelTicketMedioMesa.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

using namespace quelvo;
using quelvo::test::LojaRelatorios;
using quelvo::test::MensagensRoteiro;

namespace {

// Same as in the first report test, except the file name uses the lower-cased object name.
void mostra(QWidget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // QUELVO_PNG_JANELAS=folder keeps a picture of each window (the README's).
    if (const QString pasta = qEnvironmentVariable("QUELVO_PNG_JANELAS"); !pasta.isEmpty())
        w.grab().save(QDir(pasta).filePath(QStringLiteral("janela-") + w.objectName().toLower() + QStringLiteral(".png")));
}

// Runs `acao` on the next modal window that opens.
void naProximaModal(const std::function<void(QWidget *)> &acao)
{
    // Modal windows block in their own event loop, so a timer polls every 20 ms from inside that
    // loop. The timer is stopped and scheduled for deletion before the action runs, so the action
    // runs only once, on the first modal widget found.
    auto *t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, acao] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            acao(w);
        }
    });
    t->start(20);
}

// The display text of one cell, as a string, read through the view's model.
QString celula(QTableView *grade, int linha, int coluna)
{
    return grade->model()->index(linha, coluna).data().toString();
}

// Runs python3 with the script and the extra arguments, waiting up to 60 seconds. On a timeout or
// a non-zero exit, it returns a message with stderr, so the caller's compare fails and shows the
// reason.
QString python(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("python3 falhou: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Same layout as the first report test, but init also adds sales to every fresh store.
class TstURelatorios2 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LojaRelatorios> loja;
    QStringList previas;

private slots:
    void initTestCase()
    {
        TFrmRelPadrao::DefinirRelogio([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
        DefinirSaidaRelatorio([this](const RelatorioBandas &r, const TabelaDados &d) {
            previas << test::textoPdf(r, d, QDir(loja->pasta()).filePath(QStringLiteral("previa.pdf")));
        });
    }
    void init()
    {
        loja = std::make_unique<LojaRelatorios>();
        // Adds the sales rows these reports read, on top of the base fixture.
        test::AdicionaVendas(*loja);
        DefinirPastaRelatorios(loja->pasta());
        previas.clear();
    }
    void cleanup() { loja.reset(); }

    // The employee search fills both bounds (0 when closed without a
    // choice); the three buttons; a bad bound stops with its message.
    void produtividade()
    {
        TfrmRelProdutFunc frm(loja->dm(), 1, QStringLiteral("PADARIA SÃO JOÃO LTDA"));
        QCOMPARE(frm.GroupBox4->title(), QStringLiteral(" Funcionário: "));
        QCOMPARE(frm.edDataIni->text(), QStringLiteral("01/03/2026"));
        mostra(frm);
        // The search dialog is closed without a choice, which writes 0 into both bounds.
        naProximaModal([](QWidget *w) { w->close(); });
        // trigger blocks while the modal search is open; the timer set just above acts inside it.
        frm.ToolButton3->trigger();
        QCOMPARE(frm.EdInicial->text(), QStringLiteral("0"));
        QCOMPARE(frm.EdFinal->text(), QStringLiteral("0"));
        // Filters on "BRU" to a single employee and chooses it with Return on the grid, which
        // writes code 2 into both bounds.
        naProximaModal([](QWidget *w) {
            auto *p = static_cast<TfrmPesquisaFunc *>(w);
            QCOMPARE(p->windowTitle(), QStringLiteral("Pesquisa de Funcionários"));
            QTest::keyClicks(p->EditPesquisa(), QStringLiteral("BRU"));
            QTest::keyClick(p->EditPesquisa(), Qt::Key_Return);
            QCOMPARE(p->DBGrid1()->model()->rowCount(), 1);
            p->DBGrid1()->setCurrentIndex(p->DBGrid1()->model()->index(0, 0));
            QTest::keyClick(p->DBGrid1(), Qt::Key_Return);
        });
        frm.ToolButton3->trigger();
        QCOMPARE(frm.EdInicial->text(), QStringLiteral("2"));
        QCOMPARE(frm.EdFinal->text(), QStringLiteral("2"));

        // Widens the upper bound, so both employees with sales are listed.
        frm.EdFinal->setText(QStringLiteral("9999"));
        frm.TBExecutar->trigger();
        QCOMPARE(frm.cxGrid1->model()->rowCount(), 2);
        // The percentage is cancelled over items with three decimals and a comma. For CARLA
        // GERENTE, 1 of 17 gives 5,882.
        QCOMPARE(celula(frm.cxGrid1, 1, 4), QStringLiteral("5,882"));
        QCOMPARE(frm.cxGrid1->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Total Cancelado(%)"));
        frm.ToolButton2->trigger();
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas.first().contains(QStringLiteral("Relatório de Produtividade por Funcionário")));

        QString aberto;
        TFrmRelPadraoNovo::DefinirAbridor([&](const QString &a) {
            aberto = a;
            return true;
        });
        frm.TBExcel->trigger();
        // The spreadsheet is named after the report title.
        QCOMPARE(aberto, QDir(loja->pasta()).filePath(QStringLiteral("Relatório de Produtividade por Funcionário.xlsx")));
        // openpyxl reads the written sheet back. Each row is printed joined by "|", with empty
        // cells as "".
        const QString lido = python(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows(min_row=1, max_row=ws.max_row, values_only=True):
    print("|".join("" if v is None else str(v) for v in row))
)"),
                                    {aberto});
        // A header row, an empty row, then the data. Percentages come back as text with a comma:
        // for BRUNO, 3 cancelled over 2 items gives 150,000.
        QCOMPARE(lido, QStringLiteral("Funcionário|Nome|Total de Itens|Total Cancelado|Total Cancelado(%)\n||||\n"
                                      "2|BRUNO|2|3|150,000\n3|CARLA GERENTE|17|1|5,882\n"));

        MensagensRoteiro caixas;
        // An empty upper bound gives a warning box, puts focus on that field and leaves the
        // waiting panel hidden.
        frm.EdFinal->clear();
        frm.TBExecutar->trigger();
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{
                                    {Mensagens::Tipo::Atencao, TituloPadrao, QStringLiteral("Funcionário inválido!")}}));
        QCOMPARE(frm.focusWidget(), frm.EdFinal);
        QVERIFY(!frm.pnAguarde->isVisible());
    }

    // "Visualizar" previews the last run only; the chart tab draws the
    // same rows and renders to a picture.
    void ticketMedio()
    {
        TfrmuRelTicketMedioMesa frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        // This window has no Excel button and no ordering group; isVisibleTo checks that before
        // the window is shown.
        QVERIFY(!frm.TBExcel->isVisible() && !frm.RGOrdem->isVisibleTo(&frm));
        mostra(frm);
        // With no run yet, "Visualizar" sends nothing to the preview.
        frm.ToolButton2->trigger();
        QVERIFY(previas.isEmpty());
        MensagensRoteiro caixas;
        // An empty table number is rejected with an error, and focus goes to the field.
        frm.EdInicial->clear();
        frm.TBExecutar->trigger();
        QCOMPARE(caixas.caixas, (QList<MensagensRoteiro::Caixa>{{Mensagens::Tipo::Erro, TituloPadrao,
                                                                 QStringLiteral("O número da mesa não foi informado!")}}));
        QCOMPARE(QApplication::focusWidget(), frm.EdInicial);
        // Table 1 has data, giving three grid rows.
        frm.EdInicial->setText(QStringLiteral("1"));
        frm.TBExecutar->trigger();
        QCOMPARE(frm.cxGrid1->model()->rowCount(), 3);
        QCOMPARE(celula(frm.cxGrid1, 0, 4), QStringLiteral("9,33"));
        frm.ToolButton2->trigger();
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas.first().contains(QStringLiteral("Relatório Ticket Médio por Mesa")));

        frm.cxGrid1->setFocus();
        // Ctrl+Tab from the grid switches to the chart tab, index 1.
        QTest::keyClick(frm.cxGrid1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(frm.Abas->currentIndex(), 1);
        if (const QString pasta = qEnvironmentVariable("QUELVO_PNG_JANELAS"); !pasta.isEmpty())
            frm.grab().save(QDir(pasta).filePath(QStringLiteral("janela-frmurelticketmediomesa-grafico.png")));
        // The chart holds two values from the run.
        QCOMPARE(frm.Grafico->Dados().valores, (QList<double>{55.95, 2.0}));
        // Both axes write their numbers, the amounts with a decimal comma.
        QCoreApplication::processEvents();
        QStringList rotulos;
        // Keeps only text items from the chart's scene, which holds the axis labels.
        for (QGraphicsItem *item : frm.Grafico->Visao()->scene()->items())
            if (auto *texto = dynamic_cast<QGraphicsTextItem *>(item))
                rotulos << texto->toPlainText();
        // "0,00" must come from the amount axis and "0" from the count axis. On failure, every
        // label is printed.
        QVERIFY2(rotulos.contains(QStringLiteral("0,00")) && rotulos.contains(QStringLiteral("0")),
                 qPrintable(rotulos.join(QLatin1Char('|'))));
        const QString png = QDir(loja->pasta()).filePath(QStringLiteral("grafico.png"));
        // Renders the chart alone at a fixed size, independent of the window's size.
        QVERIFY(frm.Grafico->GravaPng(png, QSize(800, 500)));
        const QImage imagem(png);
        QCOMPARE(imagem.size(), QSize(800, 500));
        // Not a blank picture: the bars and the axes drew something.
        QSet<QRgb> cores;
        for (int y = 0; y < imagem.height(); y += 10)
            for (int x = 0; x < imagem.width(); x += 10)
                cores.insert(imagem.pixel(x, y));
        QVERIFY(cores.size() > 3);
        // Still only the earlier message: the chart added no box.
        QCOMPARE(caixas.caixas.size(), 1);
    }

    void analiseProdutoBusca_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("fica");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QStringList>("caixas");
        QTest::addColumn<bool>("painel");
        // Rows: a known code keeps its text and shows the description; -3 and 99 warn and clear
        // the field; letters clear it silently; 0 stays and opens the search panel, as does an
        // empty field.
        QTest::newRow("encontrado") << QStringLiteral("20") << QStringLiteral("20") << QStringLiteral("CAFÉ COM LEITE")
                                    << QStringList() << false;
        QTest::newRow("negativo") << QStringLiteral("-3") << QString() << QString()
                                  << QStringList{QStringLiteral("Código inválido.")} << false;
        QTest::newRow("não encontrado") << QStringLiteral("99") << QString() << QString()
                                        << QStringList{QStringLiteral("Nenhum produto foi encontrado.")} << false;
        QTest::newRow("letras, sem aviso") << QStringLiteral("abc") << QString() << QString() << QStringList() << false;
        QTest::newRow("zero abre a pesquisa") << QStringLiteral("0") << QStringLiteral("0") << QString() << QStringList()
                                              << true;
        QTest::newRow("vazio abre a pesquisa") << QString() << QString() << QString() << QStringList() << true;
    }
    void analiseProdutoBusca()
    {
        QFETCH(QString, texto);
        QFETCH(QString, fica);
        QFETCH(QString, descricao);
        QFETCH(QStringList, caixas);
        QFETCH(bool, painel);
        TFrmRelAnaliseProdutoMesa frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        mostra(frm);
        MensagensRoteiro roteiro;
        frm.edProd->setText(texto);
        frm.edProd->setFocus();
        // Return in the product field looks the code up and produces the outcome each row expects.
        QTest::keyClick(frm.edProd, Qt::Key_Return);
        QCOMPARE(frm.edProd->text(), fica);
        QCOMPARE(frm.DBEdit1->text(), descricao);
        QCOMPARE(roteiro.textos(), caixas);
        QCOMPARE(frm.pnPesquisaCliente->isVisible(), painel);
    }

    // The search panel chooses the product; the run and its check.
    void analiseProduto()
    {
        TFrmRelAnaliseProdutoMesa frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        mostra(frm);
        MensagensRoteiro caixas;
        // Running without a product gives one message and no grid.
        frm.TBExecutar->trigger();
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("O Produto não foi informado!")});
        // The button opens the product search panel; "caf" leaves one product.
        frm.edProdBotao->click();
        QTest::keyClicks(frm.pnPesquisaCliente->EditPesquisa, QStringLiteral("caf"));
        QTest::keyClick(frm.pnPesquisaCliente->EditPesquisa, Qt::Key_Return);
        QCOMPARE(frm.pnPesquisaCliente->DBGrid->model()->rowCount(), 1);
        frm.pnPesquisaCliente->DBGrid->setCurrentIndex(frm.pnPesquisaCliente->DBGrid->model()->index(0, 0));
        // Choosing it fills the code and description, closes the panel and moves focus to the
        // start date.
        frm.pnPesquisaCliente->DBGridDblClick();
        QCOMPARE(frm.edProd->text(), QStringLiteral("20"));
        QCOMPARE(frm.DBEdit1->text(), QStringLiteral("CAFÉ COM LEITE"));
        QVERIFY(!frm.pnPesquisaCliente->isVisible());
        QCOMPARE(QApplication::focusWidget(), frm.edDataIni);
        frm.TBExecutar->trigger();
        QCOMPARE(frm.cxGrid1->model()->rowCount(), 1);
        QCOMPARE(celula(frm.cxGrid1, 0, 3), QStringLiteral("11"));
        frm.ToolButton2->trigger();
        QCOMPARE(previas.size(), 1);
        // The title is checked exactly as the report spells it.
        QVERIFY(previas.first().contains(QStringLiteral("Relatório Análise de Produtro")));
        caixas.limpar();
        // The panel reopens on a new search, and a filter with no match gives its message.
        frm.edProdBotao->click();
        QTest::keyClicks(frm.pnPesquisaCliente->EditPesquisa, QStringLiteral("XYZ"));
        QTest::keyClick(frm.pnPesquisaCliente->EditPesquisa, Qt::Key_Return);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Nenhum produto foi encontrado.")});
    }

    // From the keyboard alone: each window opens on the period, Enter takes
    // the filters in the order they show and then stops on "Executar",
    // where Enter runs; the grid's columns show their captions whole, and
    // Tab leaves the grid.
    void tecladoAteExecutar_data()
    {
        // The row's number picks which of the three windows to build.
        QTest::addColumn<int>("janela");
        QTest::newRow("produtividade") << 0;
        QTest::newRow("ticket médio") << 1;
        QTest::newRow("análise de produto") << 2;
    }
    void tecladoAteExecutar()
    {
        QFETCH(int, janela);
        // Held through the base class, so BotaoExecutar and cxGrid1 are reached the same way for
        // each window.
        std::unique_ptr<TFrmRelPadraoNovo> frm;
        QList<QWidget *> campos;
        QLineEdit *produto = nullptr;
        if (janela == 0) {
            auto *f = new TfrmRelProdutFunc(loja->dm(), 1, QStringLiteral("PADARIA"));
            campos = {f->edDataIni, f->edDataFin, f->EdInicial, f->EdFinal};
            frm.reset(f);
        } else if (janela == 1) {
            auto *f = new TfrmuRelTicketMedioMesa(loja->dm(), 1, QStringLiteral("PADARIA"));
            campos = {f->edDataIni, f->edDataFin, f->EdInicial, f->EdFinal};
            frm.reset(f);
        } else {
            auto *f = new TFrmRelAnaliseProdutoMesa(loja->dm(), 1, QStringLiteral("PADARIA"));
            // Set only for the product analysis window, which needs a code typed before Return or
            // the run stops.
            produto = f->edProd;
            campos = {f->edDataIni, f->edDataFin, f->edProd};
            frm.reset(f);
        }
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        MensagensRoteiro caixas;
        QWidget *executar = frm->BotaoExecutar();
        // Each field must hold focus in turn, in the listed order, before Return moves it on.
        for (QWidget *campo : campos) {
            QCOMPARE(QApplication::focusWidget(), campo);
            if (campo == produto)
                QTest::keyClicks(produto, QStringLiteral("20"));
            QTest::keyClick(campo, Qt::Key_Return);
        }
        // After the last field, focus rests on "Executar" without running; the next Return runs
        // it.
        QCOMPARE(QApplication::focusWidget(), executar);
        QTest::keyClick(executar, Qt::Key_Return);
        QCOMPARE(caixas.textos(), QStringList());
        QVERIFY(frm->cxGrid1->model()->rowCount() > 0);
        // Each column must be at least as wide as its header's size hint, so no caption is cut. A
        // failure names the column.
        for (int c = 0; c < frm->cxGrid1->model()->columnCount(); ++c)
            QVERIFY2(frm->cxGrid1->columnWidth(c) >= frm->cxGrid1->horizontalHeader()->sectionSizeHint(c),
                     qPrintable(frm->cxGrid1->model()->headerData(c, Qt::Horizontal).toString()));
        frm->cxGrid1->setFocus();
        // Tab moves focus out of the grid instead of between its cells.
        QTest::keyClick(frm->cxGrid1, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != frm->cxGrid1);
    }

    // Defaults, Enter along the fields (not pressing "Imprimir"), and the
    // printout on the chosen printer.
    void produtosVendidos()
    {
        // A printer record whose port is a FILE: target.
        loja->sql(QStringLiteral("INSERT INTO CMD_IMPRESSAO (DESCRICAO, PORTA_IMPRESSAO) VALUES ('R', 'FILE:conf.prn')"));
        // The POS model, the POS printer and the default printer all point at the same FILE: port.
        TConfigGeral geral;
        geral.posprinter_modelo = QStringLiteral("EPSON");
        geral.posprinter_impressora = QStringLiteral("FILE:conf.prn");
        geral.impressora_padrao = QStringLiteral("FILE:conf.prn");
        // Built on the store's folder, where the FILE: output conf.prn is later found.
        TDMImpressao impressao(geral, loja->pasta());
        TFrmRelProdutosVendidos frm(loja->dm(), 1, impressao);
        // The start defaults to the fixed today at 00:00, the upper number to 9999, and the
        // printer list to the configured port.
        QCOMPARE(frm.edDataIni->date(), QDate(2026, 3, 15));
        QCOMPARE(frm.cxTimeEdit1->time(), QTime(0, 0));
        QCOMPARE(frm.EdFinal->text(), QStringLiteral("9999"));
        QCOMPARE(frm.cbImpressora->currentText(), QStringLiteral("FILE:conf.prn"));
        mostra(frm);
        QCOMPARE(QApplication::focusWidget(), frm.edDataIni);
        MensagensRoteiro caixas;
        // btImprimir appears twice: Return there moves focus nowhere and does not print, so no box
        // appears.
        for (QWidget *proximo : {static_cast<QWidget *>(frm.cxTimeEdit1), static_cast<QWidget *>(frm.edDataFin),
                                 static_cast<QWidget *>(frm.cxTimeEdit2), static_cast<QWidget *>(frm.EdInicial),
                                 static_cast<QWidget *>(frm.EdFinal), static_cast<QWidget *>(frm.cbImpressora),
                                 static_cast<QWidget *>(frm.btImprimir), static_cast<QWidget *>(frm.btImprimir)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), proximo);
        }
        QVERIFY(caixas.textos().isEmpty());
        // Widens the period to the whole month and day, then clicks to print. This gives a success
        // box and a non-empty conf.prn.
        frm.edDataIni->setDate(QDate(2026, 3, 1));
        frm.cxTimeEdit2->setTime(QTime(23, 59, 59));
        frm.btImprimir->click();
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Impressão realizada com sucesso!")});
        QVERIFY(QFile(QDir(loja->pasta()).filePath(QStringLiteral("conf.prn"))).size() > 0);
        caixas.limpar();
        // A non-numeric number bound stops the print with the conversion message.
        frm.EdInicial->setText(QStringLiteral("x"));
        frm.btImprimir->click();
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("'x' não é um valor inteiro válido")});
    }

    // The station search fills both station bounds; Enter runs along the
    // fields and the last previews; the chart tab follows the run.
    void terminais()
    {
        // Three stations for store 1; SALA VIP is stored with CHK_ATIVO 'F'.
        loja->sql(QStringLiteral("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA, CHK_ATIVO) VALUES "
                                 "(256, 'BALCAO', 1, 'T'), (257, 'SALAO', 1, 'T'), (258, 'SALA VIP', 1, 'F')"));
        TFrmRelTerminais frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        QCOMPARE(frm.edDataIni->date(), QDate(2026, 2, 13));
        QCOMPARE(frm.edTermFin->text(), QStringLiteral("99999"));
        mostra(frm);
        // The option groups are laid out under the period, on the filters tab.
        for (QWidget *grupo : {static_cast<QWidget *>(frm.Listar), static_cast<QWidget *>(frm.Filtrar)}) {
            QVERIFY(grupo->isVisible());
            // Each group must sit below GroupBox1 and be at least as tall as its size hint.
            QVERIFY(grupo->mapTo(&frm, QPoint(0, 0)).y() > frm.GroupBox1->mapTo(&frm, QPoint(0, 0)).y());
            QVERIFY(grupo->height() >= grupo->sizeHint().height());
        }
        // Opens the station search; "sa" leaves one row, station 257.
        frm.SpeedButton2->click();
        QVERIFY(frm.pnPesquisa->isVisible());
        QTest::keyClicks(frm.pnPesquisa->EditPesquisa, QStringLiteral("sa"));
        QTest::keyClick(frm.pnPesquisa->EditPesquisa, Qt::Key_Return);
        QCOMPARE(frm.pnPesquisa->DBGrid->model()->rowCount(), 1);
        frm.pnPesquisa->DBGrid->setCurrentIndex(frm.pnPesquisa->DBGrid->model()->index(0, 0));
        frm.pnPesquisa->DBGridDblClick();
        QCOMPARE(frm.edTermIni->text(), QStringLiteral("257"));
        QCOMPARE(frm.edTermFin->text(), QStringLiteral("257"));
        // Choosing a station leaves the other bound, EdInicial, at 1.
        QCOMPARE(frm.EdInicial->text(), QStringLiteral("1"));

        frm.edTermIni->setText(QStringLiteral("0"));
        frm.edTermFin->setText(QStringLiteral("99999"));
        frm.EdInicial->setFocus();
        for (QWidget *proximo : {static_cast<QWidget *>(frm.EdFinal), static_cast<QWidget *>(frm.edTermIni),
                                 static_cast<QWidget *>(frm.edTermFin), static_cast<QWidget *>(frm.edDataIni),
                                 static_cast<QWidget *>(frm.edDataFin)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(proximo == QApplication::focusWidget() || proximo->isAncestorOf(QApplication::focusWidget()));
        }
        QVERIFY(previas.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(previas.size(), 1);
        QVERIFY(previas.first().contains(QStringLiteral("Tipo: Analítico")));
        // After the run, the chart has one category: the station code and description joined.
        QCOMPARE(frm.Grafico->Dados().categorias, QStringList{QStringLiteral("256 BALCAO")});
        // Switches to the chart tab only to save a picture, then back to the filters.
        frm.Abas->setCurrentIndex(1);
        if (const QString pasta = qEnvironmentVariable("QUELVO_PNG_JANELAS"); !pasta.isEmpty())
            frm.grab().save(QDir(pasta).filePath(QStringLiteral("janela-frmrelterminais-grafico.png")));
        frm.Abas->setCurrentIndex(0);

        MensagensRoteiro caixas;
        // A bad station bound gives the conversion message, and no new preview is made.
        frm.edTermFin->setText(QStringLiteral("x"));
        frm.ToolButton2Click();
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("'x' não é um valor inteiro válido")});
        QCOMPARE(previas.size(), 1);
    }
    // The apartments' check list; the customer search fills both bounds;
    // Enter runs along the fields and the last one previews the ticked
    // apartments only; bad bounds stop with their message.
    void condominio()
    {
        test::AdicionaCondominio(*loja);
        TFrmRelCondominio frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        mostra(frm);
        QVERIFY(!frm.GroupBox4->isVisible());
        QVERIFY(!frm.RGOrdem->isVisible());
        // Four listing options. The test later picks option 3, which previews as "Sintético
        // (Produtos)".
        QCOMPARE(frm.Listar->quantidade(), 4);
        QCOMPARE(frm.EdCliIni->text(), QStringLiteral("0"));
        QCOMPARE(frm.edDataIni->date(), QDate(2026, 2, 13));
        TCheckComboBox *lista = frm.cxCheckComboBox1;
        QCOMPARE(lista->Quantidade(), 3);
        // Items read as the code, a dash, spaces, and the apartment in parentheses.
        QCOMPARE(lista->itemText(0), QStringLiteral("3-     (APTO 101)"));
        QCOMPARE(lista->Texto(), QStringLiteral("Todos"));
        QCOMPARE(lista->placeholderText(), QStringLiteral("Todos"));
        lista->showPopup();
        lista->view()->setCurrentIndex(lista->model()->index(2, 0));
        // Space toggles the current item. Items 2 and 0 are ticked in that order, yet the text and
        // codes follow list order: 3 (APTO 101) first, then 2.
        QTest::keyClick(lista->view(), Qt::Key_Space);
        lista->view()->setCurrentIndex(lista->model()->index(0, 0));
        QTest::keyClick(lista->view(), Qt::Key_Space);
        lista->hidePopup();
        QCOMPARE(lista->Texto(), QStringLiteral("3-     (APTO 101);2-     (COBERTURA 301)"));
        QCOMPARE(lista->Codigos(), (QList<int>{3, 2}));

        // The customer search finds one customer for "ma" and writes code 8 into both bounds.
        frm.SpeedButton2->click();
        QCOMPARE(frm.lbPesquisa->text(), QStringLiteral("Cliente"));
        QTest::keyClicks(frm.EditPesquisa, QStringLiteral("ma"));
        QTest::keyClick(frm.EditPesquisa, Qt::Key_Return);
        QCOMPARE(frm.DBGrid->model()->rowCount(), 1);
        frm.DBGrid->setCurrentIndex(frm.DBGrid->model()->index(0, 0));
        frm.DBGridDblClick();
        QCOMPARE(frm.EdCliIni->text(), QStringLiteral("8"));
        QCOMPARE(frm.edCliFin->text(), QStringLiteral("8"));

        // Restores wide customer bounds and a start of 01/03 before the Enter walk, so the ticked
        // apartments decide the rows.
        frm.EdCliIni->setText(QStringLiteral("0"));
        frm.edCliFin->setText(QStringLiteral("99999"));
        frm.edDataIni->setDate(QDate(2026, 3, 1));
        frm.Listar->setItemIndex(3);
        frm.EdCliIni->setFocus();
        for (QWidget *proximo : {static_cast<QWidget *>(frm.edCliFin), static_cast<QWidget *>(frm.edDataIni),
                                 static_cast<QWidget *>(frm.edDataFin)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(proximo == QApplication::focusWidget() || proximo->isAncestorOf(QApplication::focusWidget()));
        }
        QVERIFY(previas.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(previas.size(), 1);
        // Apartment 3 (customer 8) and the entry without a customer.
        const QString previa = previas.first();
        QVERIFY2(previa.contains(QStringLiteral("Tipo: Sintético (Produtos)")), qPrintable(previa));
        // Column gaps vary, so one or more spaces separate each value.
        QVERIFY2(previa.contains(QRegularExpression(QStringLiteral("10 +PÃO FRANCÊS +3,000 +13,50 +39,30"))),
                 qPrintable(previa));
        QVERIFY2(previa.contains(QRegularExpression(QStringLiteral("Total Geral: +64,80"))), qPrintable(previa));

        // The message quotes the text as typed, so the empty bound shows as ''. Each field is
        // restored before the next case.
        const QList<std::pair<QLineEdit *, QString>> ruins{{frm.EdCliIni, QStringLiteral("x")},
                                                           {frm.edCliFin, QStringLiteral("")}};
        for (const auto &[campo, texto] : ruins) {
            MensagensRoteiro caixas;
            const QString antes = campo->text();
            campo->setText(texto);
            frm.ToolButton2Click();
            QCOMPARE(caixas.textos(),
                     QStringList{QStringLiteral("'%1' não é um valor inteiro válido").arg(texto)});
            campo->setText(antes);
        }
        // Neither bad bound produced a preview.
        QCOMPARE(previas.size(), 1);
    }
};

QTEST_MAIN(TstURelatorios2)
#include "tst_urelatorios2.moc"
