#pragma once

#include "BancoTeste.h"
#include "Error.h"
#include "RelPadrao.h"
#include "uDMTULMA.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QtTest>

namespace quelvo::test {

// A small shop whose March 2026 holds one case of each report: comanda 12
// with an open document (an item cancelled) and a settled one, comanda 15
// open, 16 with a fiscal coupon, 17 and 18 cancelled whole on the same day,
// and three quotes (open with a customer, settled without one, cancelled).
class LojaRelatorios
{
public:
    LojaRelatorios()
    {
        sql(QStringLiteral("UPDATE LOJA SET RAZAO_SOCIAL = ?, CNPJ = ? WHERE COD_LOJA = 1"),
            {QStringLiteral("PADARIA SÃO JOÃO LTDA"), QStringLiteral("12.345.678/0001-90")});
        for (const auto &[cod, nome] : {std::pair{1, "ANA"}, {2, "BRUNO"}, {3, "CARLA GERENTE"}})
            sql(QStringLiteral(
                    "INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME, CHK_ATIVO) VALUES (?, 1, ?, 'T')"),
                {cod, QString::fromUtf8(nome)});
        for (const auto &[cod, nome, un] : {std::tuple{10, "PÃO FRANCÊS", "KG"},
                                            {20, "CAFÉ COM LEITE", "UN"},
                                            {30, "SUCO; LARANJA \"NATURAL\"", "UN"},
                                            {5, "ÁGUA MINERAL", "UN"}})
            sql(QStringLiteral(
                    "INSERT INTO PRODUTO (COD_PROD, COD_LOJA, DESCRICAO, FLG_UNIDADE_VENDA, CHK_ATIVO) "
                    "VALUES (?, 1, ?, ?, 'T')"),
                {cod, QString::fromUtf8(nome), QString::fromUtf8(un)});
        sql(QStringLiteral(
                "INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME, CHK_ATIVO, ENDERECO, BAIRRO, CIDADE, UF, "
                "TELEFONE, COMPLEMENTO, OBS, CNPJ_CPF) VALUES (7, 1, ?, 'T', ?, ?, ?, 'PB', ?, ?, ?, ?)"),
            {QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CENTRO"),
             QStringLiteral("JOÃO PESSOA"), QStringLiteral("8333334444"), QStringLiteral("APTO 2"),
             QStringLiteral("ENTREGAR DE MANHÃ"), QStringLiteral("12345678909")});

        const int a = nota(12, "C", dia(1), QTime(10, 0), "F");
        item(a, 12, 1, 10, "0.5", "12.9", "6.45", QTime(10, 1), 1);
        item(a, 12, 2, 20, "2", "4.5", "9", QTime(10, 2), 2);
        item(a, 12, 3, 30, "1", "7", "7", QTime(10, 3), 2, "T", 3, "T");
        const int b = nota(12, "C", dia(3), QTime(18, 30), "T");
        item(b, 12, 1, 20, "1", "4.5", "4.5", QTime(18, 31), 1, "F", 0, "T");
        const int c = nota(15, "C", dia(2), QTime(9, 15), "F");
        item(c, 15, 1, 5, "1.5", "2", "3", QTime(9, 16), 1);
        const int d = nota(16, "C", dia(2), QTime(9, 20), "F", 55);
        item(d, 16, 1, 5, "1", "2", "2", QTime(9, 21), 1);
        const int e = nota(17, "C", dia(2), QTime(11, 0), "T", 0, "T", 3);
        item(e, 17, 1, 10, "1", "12.9", "12.9", QTime(11, 1), 1, "T", 3, "T");
        item(e, 17, 2, 20, "1", "4.5", "4.5", QTime(11, 2), 1, "T", 3, "T");
        const int f = nota(18, "C", dia(2), QTime(15, 0), "T", 0, "T", 3);
        item(f, 18, 1, 5, "2", "2", "4", QTime(15, 1), 2, "T", 3, "T");

        const int q1 =
            nota(100001, "D", dia(4), QTime(14, 0), "F", 0, "F", 0, 7, "JOSÉ DA SILVA", "12345678909");
        item(q1, 100001, 1, 10, "1", "12.9", "12.9", QTime(14, 1), 1, "F", 0, "F", QStringLiteral("SEM SAL"));
        item(q1, 100001, 2, 20, "2", "4.5", "9", QTime(14, 2), 1, "T", 1);
        const int q2 = nota(100002, "D", dia(5), QTime(16, 0), "T");
        item(q2, 100002, 1, 30, "3", "7", "21", QTime(16, 1), 2, "F", 0, "T");
        const int q3 = nota(100003, "D", dia(5), QTime(17, 0), "T", 0, "T", 2, 7, "JOSÉ DA SILVA");
        item(q3, 100003, 1, 5, "1", "2", "2", QTime(17, 1), 2, "T", 2, "T");
    }

    static QDate dia(int d) { return QDate(2026, 3, d); }
    static QDateTime impressoEm() { return QDateTime(QDate(2026, 3, 31), QTime(18, 45)); }

    TDMTULMA &dm() { return m_banco.dm(); }
    BancoTeste &banco() { return m_banco; }
    QString pasta() { return m_banco.station().path(); }

    void sql(const QString &s, const QVariantList &binds = {}) { dm().ExecutaSQL(s, binds); }

    int nota(int numero, const char *tipo, const QDate &data, const QTime &hora, const char *baixa,
             int coo = 0, const char *cancelado = "F", int funCanc = 0, int cli = 0, const char *contato = "",
             const char *cpf = "")
    {
        const auto nuloInt = QVariant(QMetaType::fromType<int>());
        ResultadoSql q = dm().ExecutaSQL_2(
            dm().dialect().insertReturningIdentity(
                QStringLiteral("CMD_NOTA"),
                {QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                 QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("HORA_FINAL"),
                 QStringLiteral("CHK_BAIXA"), QStringLiteral("COO"), QStringLiteral("CHK_CANCELADO"),
                 QStringLiteral("COD_FUN_CANC"), QStringLiteral("COD_CLI"), QStringLiteral("CONTATO"),
                 QStringLiteral("CNPJ_CPF"), QStringLiteral("CUPOM")},
                QStringLiteral("DOCUMENTO")),
            {numero, QString::fromLatin1(tipo), 1, QDateTime(data, QTime(0, 0)), QDateTime(data, hora),
             QDateTime(data, hora.addSecs(1800)), QString::fromLatin1(baixa), coo ? QVariant(coo) : nuloInt,
             QString::fromLatin1(cancelado), funCanc ? QVariant(funCanc) : nuloInt,
             cli ? QVariant(cli) : nuloInt, QString::fromUtf8(contato), QString::fromLatin1(cpf),
             coo ? QVariant(coo) : nuloInt});
        q.next();
        return q.value(0).toInt();
    }

    void item(int documento, int numero, int numItem, int prod, const char *qtde, const char *preco,
              const char *total, const QTime &hora, int vend, const char *cancelado = "F", int funCanc = 0,
              const char *baixa = "F", const QString &obs = QString())
    {
        const auto nuloInt = QVariant(QMetaType::fromType<int>());
        ResultadoSql d =
            dm().ExecutaSQL_2(QStringLiteral("SELECT DATA FROM CMD_NOTA WHERE DOCUMENTO = ?"), {documento});
        d.next();
        const QDate data = d.value(0).toDateTime().date();
        sql(QStringLiteral(
                "INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, VLR_QTDE, "
                "VLR_PRECO, VLR_TOTAL, DATA, HORA, COD_VEND, CHK_CANCELADO, COD_FUN_CANC, CHK_BAIXA, "
                "TERMINAL, OBS) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 256, ?)"),
            {documento, numero, numItem, prod, QString::fromLatin1(qtde), QString::fromLatin1(preco),
             QString::fromLatin1(total), QDateTime(data, QTime(0, 0)), QDateTime(data, hora), vend,
             QString::fromLatin1(cancelado), funCanc ? QVariant(funCanc) : nuloInt,
             QString::fromLatin1(baixa),
             obs.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(obs)});
    }

private:
    BancoTeste m_banco;
};

// One column of every row, as text in its format.
inline QStringList coluna(const TabelaDados &t, const char *nome)
{
    QStringList out;
    for (int i = 0; i < t.quantidadeLinhas(); ++i)
        out << t.texto(i, QString::fromLatin1(nome));
    return out;
}

inline QStringList lista(std::initializer_list<const char *> textos)
{
    QStringList out;
    for (const char *t : textos)
        out << QString::fromUtf8(t);
    return out;
}

// The text of a report's PDF as pdftotext -layout reads it, lines' trailing
// blanks removed.
inline QString textoPdf(const RelatorioBandas &r, const TabelaDados &dados, const QString &arquivo)
{
    QString erro;
    if (!r.gravarPdf(dados, arquivo, &erro))
        throw Error(erro);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw Error(QStringLiteral("pdftotext falhou: ") + QString::fromLocal8Bit(p.readAllStandardError()));
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (QString &l : linhas) {
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    }
    return linhas.join(QLatin1Char('\n'));
}

// Compares with the golden file of that name; QUELVO_GRAVA_GOLDEN=1 writes
// it instead (then look at it before committing). QUELVO_PDF_RELATORIOS=folder
// keeps a copy of the PDF there under the same name (the README's pictures).
inline void comparaGolden(const QString &texto, const QString &nome, const QString &pdf = QString())
{
    if (const QString copia = qEnvironmentVariable("QUELVO_PDF_RELATORIOS");
        !copia.isEmpty() && !pdf.isEmpty()) {
        const QString destino =
            QDir(copia).filePath(QFileInfo(nome).completeBaseName() + QStringLiteral(".pdf"));
        QFile::remove(destino);
        QFile::copy(pdf, destino);
    }
    const QString arquivo = QStringLiteral(QUELVO_GOLDEN_RELATORIOS "/") + nome;
    if (qEnvironmentVariableIntValue("QUELVO_GRAVA_GOLDEN")) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
        return;
    }
    QFile f(arquivo);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(arquivo));
    const QString esperado = QString::fromUtf8(f.readAll());
    if (texto != esperado) {
        qWarning().noquote() << "Texto obtido:\n" << texto;
    }
    QCOMPARE(texto, esperado);
}

} // namespace quelvo::test
