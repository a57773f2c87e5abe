// The kit report: its rows on a small shop, the grids, the pages (read back
// from their PDF), the spreadsheet (read back by openpyxl) and the kit search.
#include "Textos.h"
#include "LojaRelatorios.h"
#include "MensagensRoteiro.h"
#include "uPesqKits.h"
#include "uRelKit.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace quelvo;
using quelvo::test::textos;
using quelvo::test::LojaRelatorios;
using quelvo::test::MensagensRoteiro;

namespace {

QStringList linhasDe(const QAbstractItemModel *m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < m->columnCount(); ++c)
            l << m->index(r, c).data().toString();
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TstURelKit : public QObject
{
    Q_OBJECT

    std::unique_ptr<LojaRelatorios> loja;
    QStringList previas;

    // Whether every expected line is among the page's lines, blanks squeezed.
    static bool temLinhas(const QString &pagina, const QStringList &esperadas, QString *falta)
    {
        QStringList linhas;
        for (const QString &l : pagina.split(QLatin1Char('\n')))
            linhas << l.simplified();
        for (const QString &e : esperadas)
            if (!linhas.contains(e)) {
                *falta = e + QStringLiteral("\n---\n") + linhas.join(QLatin1Char('\n'));
                return false;
            }
        return true;
    }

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
        DefinirPastaRelatorios(loja->pasta());
        previas.clear();
        const auto dia = &LojaRelatorios::dia;
        // Open kits of March: a permanent one with a cancelled item still
        // open, a temporary one; left out: a sold kit, a kit whose item was
        // settled, a kit of April.
        const int a = loja->nota(2001, "K", dia(6), QTime(9, 0), "F", 0, "F", 0, 0, "CESTA A");
        loja->item(a, 2001, 1, 10, "1", "12.9", "12.9", QTime(9, 1), 1);
        loja->item(a, 2001, 2, 20, "2", "4.5", "9", QTime(9, 2), 1);
        loja->item(a, 2001, 3, 30, "1", "7", "7", QTime(9, 3), 1, "T", 3);
        const int b = loja->nota(2002, "T", dia(7), QTime(9, 0), "F", 0, "F", 0, 0, "CESTA B");
        loja->item(b, 2002, 1, 5, "1", "2", "2", QTime(9, 1), 1);
        const int c = loja->nota(2003, "K", dia(7), QTime(9, 0), "T", 0, "F", 0, 0, "CESTA VENDIDA");
        loja->item(c, 2003, 1, 5, "1", "2", "2", QTime(9, 1), 1, "F", 0, "T");
        const int d = loja->nota(2004, "K", dia(8), QTime(9, 0), "F", 0, "F", 0, 0, "CESTA ITEM BAIXADO");
        loja->item(d, 2004, 1, 5, "1", "2", "2", QTime(9, 1), 1, "F", 0, "T");
        const int e = loja->nota(2005, "K", QDate(2026, 4, 2), QTime(9, 0), "F", 0, "F", 0, 0, "CESTA ABRIL");
        loja->item(e, 2005, 1, 5, "1", "2", "2", QTime(9, 1), 1);
    }
    void cleanup() { loja.reset(); }

    void gradesEPaginas()
    {
        MensagensRoteiro caixas;
        TFrmRelKit frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Relatório de Kits"));
        QCOMPARE(frm.RGOrdem->ItemIndex(), 0);

        frm.TBExecutar->trigger();
        QVERIFY(frm.grdAnalitico->isVisible() && !frm.cxGrid1->isVisible());
        QCOMPARE(linhasDe(frm.grdAnalitico->model()),
                 textos({"2001|CESTA A|06/03/2026|10|PÃO FRANCÊS|1,000|KG|12,90|12,90",
                         "2001|CESTA A|06/03/2026|20|CAFÉ COM LEITE|2,000|UN|4,50|9,00",
                         "2001|CESTA A|06/03/2026|30|SUCO; LARANJA \"NATURAL\"|1,000|UN|7,00|7,00",
                         "2002|CESTA B|07/03/2026|5|ÁGUA MINERAL|1,000|UN|2,00|2,00"}));
        QCOMPARE(frm.grdAnalitico->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cod. Kit"));

        frm.RGOrdem->botao(1)->click();
        frm.TBExecutar->trigger();
        QVERIFY(frm.cxGrid1->isVisible() && !frm.grdAnalitico->isVisible());
        QCOMPARE(linhasDe(frm.cxGrid1->model()),
                 textos({"2001|CESTA A|06/03/2026|3|28,90", "2002|CESTA B|07/03/2026|1|2,00"}));
        QCOMPARE(caixas.textos(), QStringList());

        // The pages of both forms.
        frm.ToolButton2->trigger();
        frm.RGOrdem->botao(0)->click();
        frm.ToolButton2->trigger();
        QCOMPARE(previas.size(), 2);
        QString falta;
        QVERIFY2(temLinhas(previas.at(0),
                           textos({"PADARIA", "Relatório Sintético de Kits Pag. 1", "002001 CESTA A 06/03/2026 3,000 R$28,90",
                                   "002002 CESTA B 07/03/2026 1,000 R$2,00"}),
                           &falta),
                 qPrintable(falta));
        QVERIFY2(temLinhas(previas.at(1),
                           textos({"PADARIA", "Relatório Analítico de Kits Pag. 1", "Kit 002001 CESTA A",
                                   "000020 CAFÉ COM LEITE 06/03/2026 2,000 UN R$4,50 R$9,00",
                                   "Quantidade Total de Produtos: 3,000 Total: R$28,90",
                                   "Quantidade Total de Produtos: 1,000 Total: R$2,00"}),
                           &falta),
                 qPrintable(falta));
        // The synthetic grid keeps its rows while the analytic form is chosen.
        QCOMPARE(frm.cxGrid1->model()->rowCount(), 2);
    }

    void planilha()
    {
        MensagensRoteiro caixas;
        QString aberto;
        TFrmRelPadraoNovo::DefinirAbridor([&](const QString &a) {
            aberto = a;
            return true;
        });
        TFrmRelKit frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        frm.RGOrdem->botao(1)->click();
        frm.TBExcel->trigger();
        QCOMPARE(aberto, QDir(loja->pasta()).filePath(QStringLiteral("Relatório de Kits.xlsx")));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, openpyxl\n"
                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                "for row in ws.iter_rows(values_only=True):\n"
                                "    print('|'.join('' if v is None else str(v) for v in row))\n"),
                 aberto});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 textos({"Cod. Kit|Kit|Data|Qtde.|Valor", "||||", "2001|CESTA A|06/03/2026|3|28,90",
                         "2002|CESTA B|07/03/2026|1|2,00"}));
    }

    void limitesEVazio_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("no lower bound") << QString() << QStringLiteral("9") << QStringLiteral("Grupo financeiro inválido!");
        QTest::newRow("no upper bound") << QStringLiteral("1") << QString() << QStringLiteral("Grupo fFinanceiro inválido!");
        QTest::newRow("no kit in the range") << QStringLiteral("2003") << QStringLiteral("2004")
                                             << QStringLiteral("Nenhum Registro Encontrado!");
    }
    void limitesEVazio()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        QFETCH(QString, mensagem);
        MensagensRoteiro caixas;
        TFrmRelKit frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        frm.EdInicial->setText(inicial);
        frm.EdFinal->setText(final);
        frm.TBExecutar->trigger();
        QCOMPARE(caixas.textos(), QStringList{mensagem});
        QCOMPARE(frm.grdAnalitico->model()->rowCount(), 0);
    }

    // The search lists kits only, by the beginning of their number; the
    // kit chosen is both bounds.
    void pesquisa()
    {
        MensagensRoteiro caixas;
        TFrmRelKit frm(loja->dm(), 1, QStringLiteral("PADARIA"));
        TFrmPesqKits pesquisa(loja->dm(), 1, [&frm](int n) {
            frm.EdInicial->setText(QString::number(n));
            frm.EdFinal->setText(QString::number(n));
        });
        pesquisa.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pesquisa));
        QCOMPARE(pesquisa.Modelo()->quantidade(), 5);
        QTest::keyClicks(pesquisa.EditPesquisa(), QStringLiteral("200-2"));
        QTest::keyClick(pesquisa.EditPesquisa(), Qt::Key_Return);
        QCOMPARE(pesquisa.Modelo()->quantidade(), 1);
        pesquisa.DBGrid1()->setFocus();
        QTest::keyClick(pesquisa.DBGrid1(), Qt::Key_Return);
        QCOMPARE(frm.EdInicial->text(), QStringLiteral("2002"));
        QCOMPARE(frm.EdFinal->text(), QStringLiteral("2002"));
        frm.RGOrdem->botao(1)->click();
        frm.TBExecutar->trigger();
        QCOMPARE(linhasDe(frm.cxGrid1->model()), textos({"2002|CESTA B|07/03/2026|1|2,00"}));
    }
};

QTEST_MAIN(TstURelKit)
#include "tst_urelkit.moc"
