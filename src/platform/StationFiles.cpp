#include "StationFiles.h"

#include "Error.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

namespace quelvo {

namespace {

const QString SecaoVerificacao = QStringLiteral("Data_Verifica");
const QString ChaveVerificacao = QStringLiteral("Data");
const QString FormatoDataVerificacao = QStringLiteral("dd/MM/yyyy");

} // namespace

QString PastaExecutavel()
{
    return QCoreApplication::applicationDirPath() + u'/';
}

QString ArquivoNaPasta(const QString &nome, const QString &pasta)
{
    return QDir(pasta).filePath(nome);
}

QString LerIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao,
               const QString &pasta)
{
    const QString valor =
        IniFile::load(ArquivoNaPasta(arquivo, pasta)).value(secao, chave).value_or(QString());
    return valor.isEmpty() ? padrao : valor;
}

void GravarIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &valor,
               const QString &pasta)
{
    const QString caminho = ArquivoNaPasta(arquivo, pasta);
    QString erro;
    IniFile ini = IniFile::load(caminho, &erro);
    ini.setValue(secao, chave, valor);
    if (!ini.save(&erro))
        throw Error(
            QStringLiteral("Não foi possível gravar em %1: %2").arg(QDir::toNativeSeparators(caminho), erro));
}

bool ExisteChaveIni(const QString &arquivo, const QString &secao, const QString &chave)
{
    QString erro;
    const IniFile ini = IniFile::load(arquivo, &erro);
    if (!erro.isEmpty())
        throw Error(QStringLiteral("Erro ao verificar se a seção e chave existe!"));
    return ini.hasKey(secao, chave);
}

QString LerValorIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao,
                    const QString &pasta)
{
    const bool temPasta = arquivo.contains(u'/') || arquivo.contains(u'\\');
    const QString caminho = temPasta ? arquivo : ArquivoNaPasta(arquivo, pasta);
    if (!QFileInfo(caminho).isFile())
        return padrao;
    return IniFile::load(caminho).value(secao, chave).value_or(padrao);
}

void CriaControleVerificacao(const QDate &hoje, const QString &pasta)
{
    if (QFileInfo::exists(ArquivoNaPasta(ArquivoControleVersao, pasta)))
        return;
    GravarIni(ArquivoControleVersao, SecaoVerificacao, ChaveVerificacao,
              hoje.addDays(-1).toString(FormatoDataVerificacao), pasta);
}

QDate LerDataVerificacao(const QDate &hoje, const QString &pasta)
{
    const QString texto = LerIni(ArquivoControleVersao, SecaoVerificacao, ChaveVerificacao,
                                 hoje.addDays(-1).toString(FormatoDataVerificacao), pasta);
    // Day first; a technician's 1/3/2024 is accepted too.
    QDate data = QDate::fromString(texto, FormatoDataVerificacao);
    if (!data.isValid())
        data = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    if (!data.isValid())
        throw Error(QStringLiteral("'%1' não é uma data válida (%2, [%3] %4)")
                        .arg(texto, ArquivoControleVersao, SecaoVerificacao, ChaveVerificacao));
    return data;
}

void GravarDataVerificacao(const QDate &hoje, const QString &pasta)
{
    GravarIni(ArquivoControleVersao, SecaoVerificacao, ChaveVerificacao,
              hoje.toString(FormatoDataVerificacao), pasta);
}

QString CodificarBase64(const QString &texto, bool utf8)
{
    if (utf8)
        return QString::fromLatin1(texto.toUtf8().toBase64());
    QStringEncoder ansi("windows-1252", QStringConverter::Flag::Default);
    QByteArray bytes = ansi.encode(texto);
    // The converter writes SUB for what the code page lacks; Windows writes "?".
    if (!texto.contains(QChar(0x1A)))
        bytes.replace('\x1A', '?');
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace quelvo
