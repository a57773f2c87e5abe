#include "Exportacao.h"

#include "Error.h"
#include "Mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <xlsxwriter.h>

namespace quelvo {

QString PrimeiroDiaMes(const QDate &data)
{
    return QStringLiteral("01") + data.toString(QStringLiteral("dd/MM/yyyy")).mid(2);
}

QString UltimoDiaMes(const QDate &data)
{
    // The 28th plus four days lands in the next month; its first day, less one.
    const QDate proximo = QDate(data.year(), data.month(), 28).addDays(4);
    return QDate(proximo.year(), proximo.month(), 1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
}

QDate LeData(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QStringList ABC()
{
    return QStringLiteral("A B C D E F G H I J L M N O P Q R S T U V X Z W Y K").split(QLatin1Char(' '));
}

namespace {

QString celulaCSV(const QString &valor)
{
    if (!valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('"')) &&
        !valor.contains(QLatin1Char('\n')) && !valor.contains(QLatin1Char('\r')))
        return valor;
    QString v = valor;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

} // namespace

bool EscreveCSV(const TabelaDados &dados, QIODevice &saida, QString *erro)
{
    QStringEncoder cp1252("windows-1252");
    QString texto;
    for (int c = 0; c < dados.quantidadeColunas(); ++c)
        texto += celulaCSV(dados.rotulo(c)) + QLatin1Char(';');
    texto += QStringLiteral("\r\n");
    for (int l = 0; l < dados.quantidadeLinhas(); ++l) {
        for (int c = 0; c < dados.quantidadeColunas(); ++c)
            texto += celulaCSV(dados.texto(l, c)) + QLatin1Char(';');
        texto += QStringLiteral("\r\n");
    }
    QByteArray bytes;
    if (cp1252.isValid()) {
        bytes = cp1252.encode(texto);
    } else {
        bytes = texto.toLatin1();
    }
    if (saida.write(bytes) != bytes.size()) {
        if (erro)
            *erro = saida.errorString();
        return false;
    }
    return true;
}

QString NomeArquivoCSV(const QString &nome)
{
    // The name is cut in the file's own name only: a dot in a folder stays.
    const qsizetype barra = qMax(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    const qsizetype ponto = nome.indexOf(QLatin1Char('.'), barra + 1);
    if (ponto < 0)
        return nome;
    return nome.left(ponto) + QStringLiteral(".csv");
}

QString ExportaCSV(const TabelaDados &dados, const QString &nome)
{
    const QString arquivo = NomeArquivoCSV(nome);
    QSaveFile f(arquivo);
    QString erro;
    if (!f.open(QIODevice::WriteOnly))
        throw Error(f.errorString());
    if (!EscreveCSV(dados, f, &erro))
        throw Error(erro);
    if (!f.commit())
        throw Error(f.errorString());
    Mensagens::atual().mostrar(Mensagens::Tipo::Informacao, QStringLiteral("Information"),
                               QStringLiteral("Arquivo gerado com sucesso.\r") + arquivo);
    return arquivo;
}

bool EscreveXlsx(const TabelaDados &dados, const QString &arquivo, QString *erro)
{
    const QByteArray caminho = QFile::encodeName(arquivo);
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    lxw_workbook *livro = workbook_new_opt(caminho.constData(), &opcoes);
    if (!livro) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar o arquivo %1.").arg(arquivo);
        return false;
    }
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    lxw_format *texto = workbook_add_format(livro);
    format_set_num_format(texto, "@");

    const int colunas = dados.quantidadeColunas();
    QList<int> larguras(colunas, 0);
    const auto escreve = [&](lxw_row_t linha, int coluna, const QString &valor) {
        larguras[coluna] = qMax(larguras.at(coluna), int(valor.size()));
        worksheet_write_string(folha, linha, lxw_col_t(coluna), valor.toUtf8().constData(), texto);
    };
    for (int c = 0; c < colunas; ++c)
        escreve(0, c, dados.rotulo(c));
    for (int l = 0; l < dados.quantidadeLinhas(); ++l)
        for (int c = 0; c < colunas; ++c)
            escreve(lxw_row_t(l + 2), c, dados.texto(l, c));
    // As wide as the longest text of each column, as AutoFit leaves it.
    for (int c = 0; c < colunas; ++c)
        worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), qMin(larguras.at(c), 100) + 2.0, nullptr);

    const lxw_error r = workbook_close(livro);
    if (r != LXW_NO_ERROR) {
        if (erro)
            *erro = QString::fromUtf8(lxw_strerror(r));
        return false;
    }
    return true;
}

QString ExportaExcel(const TabelaDados &dados, const QString &titulo, const QString &pasta,
                     const std::function<bool(const QString &arquivo)> &abrir)
{
    const QString arquivo = QDir(pasta).filePath(titulo + QStringLiteral(".xlsx"));
    if (!EscreveXlsx(dados, arquivo)) {
        Mensagens &m = Mensagens::atual();
        m.mostrar(Mensagens::Tipo::Atencao, QStringLiteral("Erro"),
                  QStringLiteral("Versão do Ms-Excel Incompatível"));
        if (m.mostrar(Mensagens::Tipo::Pergunta, QStringLiteral("Confirmação"),
                      QStringLiteral("Deseja gerar um arquivo compatível?")))
            return ExportaCSV(dados, QDir(pasta).filePath(titulo));
        return {};
    }
    if (!abrir || !abrir(arquivo))
        Mensagens::atual().mostrar(Mensagens::Tipo::Informacao, QStringLiteral("Information"),
                                   QStringLiteral("Arquivo gerado com sucesso.\r") +
                                       QDir::toNativeSeparators(arquivo));
    return arquivo;
}

} // namespace quelvo
