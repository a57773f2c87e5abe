// The screen preview: a long report shows its first page having drawn only
// what is in view, pages are reached from the keyboard, and printing from it
// gives every page.
#include "VisualizaTela.h"

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace quelvo;

namespace {

// 600 rows of 12 mm: about 20 a page, 30 pages.
RelatorioBandas relatorioLongo()
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Longo");
    r.cabecalhoPagina = Banda(8);
    r.cabecalhoPagina.formula(0, 0, 80, 5, [](const Contexto &c) {
        return QStringLiteral("Pag. %1 de %2").arg(c.pagina).arg(c.paginas);
    });
    r.detalhe = Banda(12);
    r.detalhe.campo(0, 0, 40, 5, QStringLiteral("N"));
    return r;
}

TabelaDados linhas(int n)
{
    TabelaDados t({QStringLiteral("N")});
    for (int i = 1; i <= n; ++i)
        t.adicionar({i});
    return t;
}

} // namespace

class TstPrevia : public QObject
{
    Q_OBJECT

private slots:
    void firstPageWithoutDrawingTheRest()
    {
        const RelatorioBandas r = relatorioLongo();
        const TabelaDados dados = linhas(600);
        const qsizetype total = r.montar(dados).size();
        QVERIFY(total >= 25);

        PreviaRelatorio previa(r, dados);
        previa.resize(1024, 768);
        previa.show();
        previa.grab();
        QCOMPARE(previa.paginas(), total);
        QCOMPARE(previa.paginaAtual(), 1);
        QVERIFY2(previa.paginasDesenhadas() > 0 && previa.paginasDesenhadas() <= 4,
                 qPrintable(QString::number(previa.paginasDesenhadas())));

        // End and Home from the keyboard; only the pages in view are drawn.
        const int antes = previa.paginasDesenhadas();
        QTest::keyClick(&previa, Qt::Key_End);
        previa.grab();
        QCOMPARE(previa.paginaAtual(), total);
        QVERIFY(previa.paginasDesenhadas() - antes <= 4);
        QTest::keyClick(&previa, Qt::Key_Home);
        QCOMPARE(previa.paginaAtual(), 1);
        previa.irPara(10);
        QCOMPARE(previa.paginaAtual(), 10);
        previa.irPara(total + 5); // past the end: the last
        QCOMPARE(previa.paginaAtual(), total);
    }

    // Every button of the bar is reached with Tab from the pages, and Enter
    // presses the one in focus.
    void barButtonsFromTheKeyboard()
    {
        const RelatorioBandas r = relatorioLongo();
        const TabelaDados dados = linhas(600);
        PreviaRelatorio previa(r, dados);
        previa.resize(1024, 768);
        previa.show();
        previa.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&previa));
        QVERIFY(qobject_cast<QScrollArea *>(QApplication::focusWidget()));

        const auto aperta = [&](const QString &botao) {
            for (int i = 0; i < 20; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                auto *focado = qobject_cast<QToolButton *>(QApplication::focusWidget());
                if (focado && focado->text() == botao) {
                    QTest::keyClick(focado, Qt::Key_Return);
                    return true;
                }
            }
            return false;
        };
        QVERIFY(aperta(QStringLiteral("Próxima")));
        QCOMPARE(previa.paginaAtual(), 2);
        QVERIFY(aperta(QStringLiteral("Última")));
        QCOMPARE(previa.paginaAtual(), previa.paginas());
        QVERIFY(aperta(QStringLiteral("Anterior")));
        QCOMPARE(previa.paginaAtual(), previa.paginas() - 1);
        QVERIFY(aperta(QStringLiteral("Primeira")));
        QCOMPARE(previa.paginaAtual(), 1);

        QStringList alcancados;
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (auto *focado = qobject_cast<QToolButton *>(QApplication::focusWidget()))
                alcancados << focado->text();
        }
        for (const char *botao : {"Imprimir", "Salvar PDF", "Fechar"})
            QVERIFY2(alcancados.contains(QString::fromUtf8(botao)), botao);
        QVERIFY(aperta(QStringLiteral("Fechar")));
        QVERIFY(!previa.isVisible());
    }

    void printsEveryPage()
    {
        const RelatorioBandas r = relatorioLongo();
        const TabelaDados dados = linhas(600);
        PreviaRelatorio previa(r, dados);
        QTemporaryDir pasta;
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pasta.filePath(QStringLiteral("longo.pdf")));
        QVERIFY(previa.imprimir(impressora));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), impressora.outputFileName(), QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        const QString ultima = QStringLiteral("Pag. %1 de %1").arg(previa.paginas());
        QVERIFY2(texto.contains(ultima), qPrintable(ultima));
        QCOMPARE(texto.count(QLatin1Char('\f')), previa.paginas());
    }

    void emptyReport()
    {
        PreviaRelatorio previa(relatorioLongo(), linhas(0));
        previa.grab();
        QCOMPARE(previa.paginaAtual(), previa.paginas() ? 1 : 0);
        QTest::keyClick(&previa, Qt::Key_End); // nothing to go to: no fault
    }
};

QTEST_MAIN(TstPrevia)
#include "tst_previa.moc"
