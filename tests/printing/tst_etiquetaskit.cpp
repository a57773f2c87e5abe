// Kit labels in both layouts, written to PDF and read back: the texts with
// pdftotext, the barcode with zbarimg from the page rendered by pdftoppm.
#include "Textos.h"
#include "EtiquetasKit.h"

#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvo;
using quelvo::test::textos;

namespace {


// 45 characters (one accented) and 30.
const QString Longa = QStringLiteral("CHOCOLATE AO LEITE COM AVELÃS INTEIRAS 200G X");
const QString Curta = QStringLiteral("BISCOITO RECHEADO MORANGO 140G");

EtiquetaKit kit()
{
    EtiquetaKit e;
    e.razao = QStringLiteral("MERCADO MODELO DO BAIRRO LTDA");
    e.data = QDateTime(QDate(2026, 5, 10), QTime(0, 0));
    e.hora = QDateTime(QDate(1900, 1, 1), QTime(14, 35, 12));
    e.numComanda = 123;
    e.contato = QStringLiteral("CESTA DE PASCOA");
    e.itens = {{10, Longa, QStringLiteral("UN"), Valor::inteiro(2), *Valor::deTexto(u"31.8")},
               {11, Curta, QStringLiteral("KG"), *Valor::deTexto(u"0.5"), *Valor::deTexto(u"4.95")}};
    e.total = *Valor::deTexto(u"36.75");
    return e;
}

QString executa(const QString &programa, const QStringList &args)
{
    const QString caminho = QStandardPaths::findExecutable(programa);
    if (caminho.isEmpty())
        return QStringLiteral("<%1 não está instalado: rode scripts/test.sh>").arg(programa);
    QProcess p;
    p.start(caminho, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 não terminou>").arg(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of the PDF's text, blanks squeezed.
QStringList linhas(const QString &pdf)
{
    QStringList out;
    const QString texto = executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (QString l : texto.split(QLatin1Char('\n'))) {
        l = l.simplified();
        if (!l.isEmpty())
            out << l;
    }
    return out;
}

} // namespace

class TestEtiquetasKit : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QStringList>("esperadas"); // lines that must be there, in this order
        QTest::newRow("drawn") << QStringLiteral("DARUMA")
                               << textos({"***NÃO É VALIDO COMO CUPOM FISCAL***",
                                              "MERCADO MODELO DO BAIRRO",
                                              "NUMERO: 123",
                                              "KIT: CESTA DE PASCOA",
                                              "DATA: 10/05/2026 14:35",
                                              "KIT CONTEM",
                                              "QTDE PRODUTO",
                                              "2 CHOCOLATE AO LEITE COM AVELAS",
                                              "INTEIRAS 200G X",
                                              "0,500 BISCOITO RECHEADO MORANGO 140G",
                                              "TOTAL: 36,75"});
        QTest::newRow("report layout") << QStringLiteral("BEMATECH")
                                       << textos({"***NÃO É VALIDO COMO CUPOM FISCAL***",
                                                      "MERCADO MODELO DO BAIRRO",
                                                      "Número: 123",
                                                      "KIT: CESTA DE PASCOA",
                                                      "KIT CONTEM",
                                                      "Qtde Produto",
                                                      "2 CHOCOLATE AO LEITE COM AVELAS",
                                                      "INTEIRAS 200G X",
                                                      "0,500 BISCOITO RECHEADO MORANGO 140G",
                                                      "TOTAL: R$36,75"});
    }
    void layouts()
    {
        QFETCH(QString, modelo);
        QFETCH(QStringList, esperadas);
        TConfigAtendimento config;
        config.Modelo_Imp = modelo;
        config.Qtde_Espaco_Imp_Kit = 1;
        config.Tempo_Impressao = 2;
        QList<int> pausas;
        EtiquetasKit etiquetas(config, QLocale(QLocale::Portuguese, QLocale::Brazil),
                               [&pausas](int s) { pausas << s; });
        QTemporaryDir dir;
        QStringList arquivos;
        etiquetas.Imprime(
            [&] {
                arquivos << dir.filePath(QStringLiteral("etiqueta%1.pdf").arg(arquivos.size()));
                auto pdf = std::make_unique<QPdfWriter>(arquivos.last());
                pdf->setResolution(300);
                return pdf;
            },
            kit(), 3);
        QCOMPARE(arquivos.size(), 3);
        QCOMPARE(pausas, (QList<int>{2, 2, 2}));

        // Every expected line, in order; the 30-character description on one line.
        const QStringList lidas = linhas(arquivos.first());
        int de = 0;
        for (const QString &e : esperadas) {
            int achada = -1;
            for (int i = de; i < lidas.size() && achada < 0; ++i)
                if (lidas.at(i).endsWith(e) || lidas.at(i) == e || lidas.at(i).startsWith(e + QLatin1Char(' ')))
                    achada = i;
            QVERIFY2(achada >= 0, qPrintable(e + QStringLiteral(" not found in:\n") + lidas.join(QLatin1Char('\n'))));
            de = achada + 1;
        }

        // The barcode, upright, read from the rendered page.
        const QString png = dir.filePath(QStringLiteral("pagina"));
        executa(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), arquivos.first(), png});
        const QString lido = executa(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                                                  QStringLiteral("-Sdisable"),
                                                                  QStringLiteral("-Scode39.enable"), png + QStringLiteral(".png")});
        QCOMPARE(lido.trimmed(), QStringLiteral("C000123"));
    }

    void descricoes_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("30 characters: one line") << Curta << QStringList{Curta};
        QTest::newRow("45 characters: two lines, no accents")
            << Longa << textos({"CHOCOLATE AO LEITE COM AVELAS", "INTEIRAS 200G X"});
        QTest::newRow("past 50 characters is left out")
            << QStringLiteral("AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH IIII JJJJ KKKK")
            << textos({"AAAA BBBB CCCC DDDD EEEE FFFF", "GGGG HHHH IIII JJJJ"});
        QTest::newRow("a word longer than a line is cut")
            << QString(40, QLatin1Char('X')) << QStringList{QString(32, QLatin1Char('X')), QString(8, QLatin1Char('X'))};
    }
    void descricoes()
    {
        QFETCH(QString, descricao);
        QFETCH(QStringList, linhas);
        QCOMPARE(EtiquetasKit::LinhasDescricao(descricao), linhas);
    }

    void textoBarras()
    {
        QCOMPARE(EtiquetasKit::TextoBarras(123), QStringLiteral("C000123"));
        QCOMPARE(EtiquetasKit::TextoBarras(2000001), QStringLiteral("C2000001"));
    }
};

QTEST_MAIN(TestEtiquetasKit)
#include "tst_etiquetaskit.moc"
