// The report engine, the standard page and the exports, without a database.
#include "Error.h"
#include "Exportacao.h"
#include "LojaRelatorios.h"
#include "MensagensRoteiro.h"
#include "PaginaPadrao.h"
#include "RelatorioBandas.h"
#include "TempStation.h"

#include <QBuffer>
#include <QProcess>
#include <QtTest>

using namespace quelvo;
using quelvo::test::MensagensRoteiro;
using quelvo::test::TempStation;

namespace {

// Sales of three days, 25 lines each, with amounts that do not add up in
// binary floating point.
TabelaDados vendas()
{
    TabelaDados t({QStringLiteral("DIA"), QStringLiteral("ITEM"), QStringLiteral("VALOR")});
    for (int d = 1; d <= 3; ++d)
        for (int i = 1; i <= 25; ++i)
            t.adicionar({QDate(2026, 3, d), i, QStringLiteral("0.1")});
    t.definirFormato(QStringLiteral("DIA"), Formato::Data);
    t.definirFormato(QStringLiteral("VALOR"), Formato::Decimal2);
    return t;
}

RelatorioBandas relatorioVendas()
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Vendas");
    PaginaPadrao p;
    p.empresa = [](const Contexto &) { return QStringLiteral("LOJA TESTE"); };
    p.titulo = QStringLiteral("Vendas por Dia");
    p.legendas = {{0, 30, QStringLiteral("Item")}, {40, 30, QStringLiteral("Valor"), Qt::AlignRight}};
    p.impressoEm = QDateTime(QDate(2026, 4, 1), QTime(8, 5));
    p.aplicar(r);
    Grupo g;
    g.campo = QStringLiteral("DIA");
    g.cabecalho = Banda(6);
    g.cabecalho.campo(0, 0, 50, 5, QStringLiteral("DIA"), fonteArial(9, true));
    g.rodape = Banda(6);
    g.rodape.texto(0, 0, 30, 5, QStringLiteral("Total dia"));
    g.rodape.soma(40, 0, 30, 5, QStringLiteral("VALOR"));
    r.grupos << g;
    // Tall lines, so that the three days take several pages.
    r.detalhe = Banda(12);
    r.detalhe.campo(0, 0, 30, 5, QStringLiteral("ITEM"));
    r.detalhe.campo(40, 0, 30, 5, QStringLiteral("VALOR"), fonteArial(8), Qt::AlignRight);
    r.sumario = Banda(6);
    r.sumario.texto(0, 0, 30, 5, QStringLiteral("Total Geral"));
    r.sumario.soma(40, 0, 30, 5, QStringLiteral("VALOR"));
    r.sumario.formula(80, 0, 60, 5, [](const Contexto &c) {
        return QStringLiteral("%1 de %2").arg(c.pagina).arg(c.paginas);
    });
    return r;
}

// Debian's own Python, where python3-openpyxl is installed (not one that a
// user's PATH may put first).
QString python(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("python3 falhou: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstMotorRelatorio : public QObject
{
    Q_OBJECT

private slots:
    void diasDoMes_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("março") << QDate(2024, 3, 15) << QStringLiteral("01/03/2024")
                               << QStringLiteral("31/03/2024");
        QTest::newRow("fevereiro bissexto, dia 1")
            << QDate(2024, 2, 1) << QStringLiteral("01/02/2024") << QStringLiteral("29/02/2024");
        QTest::newRow("fevereiro bissexto, dia 29")
            << QDate(2024, 2, 29) << QStringLiteral("01/02/2024") << QStringLiteral("29/02/2024");
        QTest::newRow("fevereiro comum")
            << QDate(2026, 2, 10) << QStringLiteral("01/02/2026") << QStringLiteral("28/02/2026");
        QTest::newRow("dezembro") << QDate(2026, 12, 31) << QStringLiteral("01/12/2026")
                                  << QStringLiteral("31/12/2026");
        QTest::newRow("abril") << QDate(2026, 4, 30) << QStringLiteral("01/04/2026")
                               << QStringLiteral("30/04/2026");
    }
    void diasDoMes()
    {
        QFETCH(QDate, data);
        QFETCH(QString, primeiro);
        QFETCH(QString, ultimo);
        QCOMPARE(PrimeiroDiaMes(data), primeiro);
        QCOMPARE(UltimoDiaMes(data), ultimo);
        QCOMPARE(LeData(ultimo).month(), data.month());
    }

    void abc() { QCOMPARE(ABC().join(QString()), QStringLiteral("ABCDEFGHIJLMNOPQRSTUVXZWYK")); }

    // Groups, running sums reset per group, page breaks, the page number on
    // every page and the page count known on the last.
    void bandasEPaginas()
    {
        TempStation pasta;
        const RelatorioBandas r = relatorioVendas();
        const TabelaDados dados = vendas();
        const QList<RelatorioBandas::Pagina> paginas = r.montar(dados);
        QVERIFY(paginas.size() >= 3);
        const QString texto = test::textoPdf(r, dados, pasta.file(QStringLiteral("vendas.pdf")));
        for (int p = 1; p <= paginas.size(); ++p) {
            QVERIFY2(texto.contains(QStringLiteral("Pag. %1").arg(p)), qPrintable(texto));
        }
        QCOMPARE(texto.count(QStringLiteral("LOJA TESTE")), int(paginas.size()));
        QCOMPARE(texto.count(QStringLiteral("01/04/26 08:05")), int(paginas.size()));
        QCOMPARE(texto.count(QStringLiteral("Zelto")), int(paginas.size()));
        QCOMPARE(texto.count(EnderecoWebFabricante), int(paginas.size()));
        // 25 × 0,10 per day, exactly; 7,50 in all.
        QCOMPARE(texto.count(QRegularExpression(QStringLiteral("Total dia +2,50"))), 3);
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Total Geral +7,50"))));
        QVERIFY(texto.contains(QStringLiteral("%1 de %1").arg(paginas.size())));
        // The day's heading comes before its lines and its total after them.
        const qsizetype dia2 = texto.indexOf(QStringLiteral("02/03/2026"));
        QVERIFY(dia2 > texto.indexOf(QStringLiteral("Total dia")));
        QVERIFY(texto.indexOf(QStringLiteral("Total dia"), dia2) > dia2);
    }

    // No rows: the frame and the summary, one page.
    void semLinhas()
    {
        TempStation pasta;
        const RelatorioBandas r = relatorioVendas();
        TabelaDados vazia({QStringLiteral("DIA"), QStringLiteral("ITEM"), QStringLiteral("VALOR")});
        QCOMPARE(r.montar(vazia).size(), 1);
        const QString texto = test::textoPdf(r, vazia, pasta.file(QStringLiteral("vazio.pdf")));
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Total Geral +0,00"))));
        QVERIFY(texto.contains(QStringLiteral("Pag. 1")));
    }

    void nomeCsv_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("sem ponto") << QStringLiteral("/loja/Vendas do Mes")
                                   << QStringLiteral("/loja/Vendas do Mes");
        QTest::newRow("com ponto") << QStringLiteral("/loja/vendas.xls")
                                   << QStringLiteral("/loja/vendas.csv");
        QTest::newRow("dois pontos") << QStringLiteral("/loja/vendas.2026.xls")
                                     << QStringLiteral("/loja/vendas.csv");
        QTest::newRow("ponto na pasta")
            << QStringLiteral("/loja/v1.2/Vendas") << QStringLiteral("/loja/v1.2/Vendas");
        QTest::newRow("ponto na pasta e no nome")
            << QStringLiteral("C:\\Quelvo.1\\vendas.xls") << QStringLiteral("C:\\Quelvo.1\\vendas.csv");
    }
    void nomeCsv()
    {
        QFETCH(QString, nome);
        QFETCH(QString, arquivo);
        QCOMPARE(NomeArquivoCSV(nome), arquivo);
    }

    // Labels and values each followed by ";", CR LF, Windows-1252; a value
    // holding ";", quotes or a line break stays in its column.
    void csvBytes()
    {
        TabelaDados t({QStringLiteral("COD"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
        t.definir(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
        t.definirFormato(QStringLiteral("VALOR"), Formato::Decimal2);
        t.adicionar({QStringLiteral("007"), QStringLiteral("PÃO"), QStringLiteral("0.5")});
        t.adicionar({QStringLiteral("010"), QStringLiteral("SUCO; LARANJA \"NATURAL\""), 12});
        t.adicionar({QStringLiteral("011"), QStringLiteral("DUAS\r\nLINHAS"), QVariant()});
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QVERIFY(EscreveCSV(t, b));
        QCOMPARE(b.data(), QByteArray("COD;Descri\xe7\xe3o;VALOR;\r\n"
                                      "007;P\xc3O;0,50;\r\n"
                                      "010;\"SUCO; LARANJA \"\"NATURAL\"\"\";12,00;\r\n"
                                      "011;\"DUAS\r\nLINHAS\";;\r\n"));

        MensagensRoteiro caixas;
        TempStation pasta;
        const QString arquivo = ExportaCSV(t, pasta.file(QStringLiteral("relatorio.v2.xls")));
        QCOMPARE(arquivo, pasta.file(QStringLiteral("relatorio.csv")));
        QCOMPARE(pasta.read(QStringLiteral("relatorio.csv")), b.data());
        QCOMPARE(caixas.caixas.size(), 1);
        QCOMPARE(caixas.caixas.first().titulo, QStringLiteral("Information"));
        QCOMPARE(caixas.caixas.first().texto, QStringLiteral("Arquivo gerado com sucesso.\r") + arquivo);
    }

    // The spreadsheet read back by openpyxl: labels in row 1, row 2 empty,
    // values from row 3, every cell a string formatted as text.
    void xlsxLidoDeVolta()
    {
        TempStation pasta;
        TabelaDados t({QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
        t.definir(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
        t.definirFormato(QStringLiteral("VALOR"), Formato::Decimal2);
        t.adicionar({QStringLiteral("00042"), QStringLiteral("PÃO FRANCÊS"), QStringLiteral("0.5")});
        t.adicionar({QStringLiteral("0100"), QStringLiteral("CAFÉ; COM LEITE"), 1234});
        MensagensRoteiro caixas;
        QString aberto;
        const QString arquivo =
            ExportaExcel(t, QStringLiteral("Vendas do Mês"), pasta.path(), [&](const QString &a) {
                aberto = a;
                return true;
            });
        QCOMPARE(arquivo, pasta.file(QStringLiteral("Vendas do Mês.xlsx")));
        QCOMPARE(aberto, arquivo);
        QVERIFY(caixas.caixas.isEmpty());
        const QString lido = python(QStringLiteral(R"(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = []
for row in ws.iter_rows(min_row=1, max_row=ws.max_row):
    rows.append([[c.value, type(c.value).__name__, c.number_format] for c in row])
print(json.dumps(rows, ensure_ascii=False))
)"),
                                    {arquivo});
        const QString esperado = QStringLiteral(
            R"([[["COD_PROD", "str", "@"], ["Descrição", "str", "@"], ["VALOR", "str", "@"]], )"
            R"([[null, "NoneType", "General"], [null, "NoneType", "General"], [null, "NoneType", "General"]], )"
            R"([["00042", "str", "@"], ["PÃO FRANCÊS", "str", "@"], ["0,50", "str", "@"]], )"
            R"([["0100", "str", "@"], ["CAFÉ; COM LEITE", "str", "@"], ["1234,00", "str", "@"]]])");
        QCOMPARE(lido.trimmed(), esperado);
        // Columns as wide as their longest text.
        const QString largura = python(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.column_dimensions['B'].width > ws.column_dimensions['C'].width)
)"),
                                       {arquivo});
        QCOMPARE(largura.trimmed(), QStringLiteral("True"));
    }

    // Nothing opens the file: the box says where it is.
    void xlsxSemAplicativo()
    {
        TempStation pasta;
        TabelaDados t({QStringLiteral("A")});
        t.adicionar({1});
        MensagensRoteiro caixas;
        const QString arquivo =
            ExportaExcel(t, QStringLiteral("planilha"), pasta.path(), [](const QString &) { return false; });
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Arquivo gerado com sucesso.\r") +
                                              QDir::toNativeSeparators(arquivo)});
    }

    // A spreadsheet that cannot be written: the Part's two boxes; Yes writes
    // the CSV under the title in the folder, No writes nothing.
    void xlsxFalhaPerguntaCsv_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("sim") << true;
        QTest::newRow("não") << false;
    }
    void xlsxFalhaPerguntaCsv()
    {
        QFETCH(bool, sim);
        TempStation pasta;
        TabelaDados t({QStringLiteral("A")});
        t.adicionar({1});
        // A folder named like the spreadsheet stands in its way.
        QDir(pasta.path()).mkdir(QStringLiteral("Vendas.xlsx"));
        MensagensRoteiro caixas;
        caixas.respostas << sim;
        const QString arquivo = ExportaExcel(t, QStringLiteral("Vendas"), pasta.path(), {});
        QCOMPARE(caixas.caixas.size(), sim ? 3 : 2);
        QCOMPARE(caixas.caixas.at(0),
                 (MensagensRoteiro::Caixa{Mensagens::Tipo::Atencao, QStringLiteral("Erro"),
                                          QStringLiteral("Versão do Ms-Excel Incompatível")}));
        QCOMPARE(caixas.caixas.at(1),
                 (MensagensRoteiro::Caixa{Mensagens::Tipo::Pergunta, QStringLiteral("Confirmação"),
                                          QStringLiteral("Deseja gerar um arquivo compatível?")}));
        QCOMPARE(arquivo, sim ? QDir(pasta.path()).filePath(QStringLiteral("Vendas")) : QString());
        QCOMPARE(QFile::exists(pasta.file(QStringLiteral("Vendas"))), sim);
        if (sim)
            QCOMPARE(pasta.read(QStringLiteral("Vendas")), QByteArray("A;\r\n1;\r\n"));
    }
};

QTEST_MAIN(TstMotorRelatorio)
#include "tst_motorrelatorio.moc"
