#pragma once

#include <QDate>
#include <QLatin1StringView>
#include <QString>

namespace quelvo {

// The files the station keeps in its folder.
inline constexpr QLatin1StringView ArquivoAtendimento("Atendimento.ini");     // station settings
inline constexpr QLatin1StringView ArquivoControleVersao("Vorq_Control.ini"); // last daily version check
inline constexpr QLatin1StringView ArquivoRenovex("Renovex.ini");             // hand-off to the updater
inline constexpr QLatin1StringView ArquivoTulmaVersao("Tulma_Versao.ini");    // date the updater started
inline constexpr QLatin1StringView ArquivoConexao("Conexao.ini");             // database connection

// The station folder: the folder of the running executable, ending with a
// separator. Everything below takes the folder as its last parameter so that
// tests and the demo can point at a folder of their own.
QString PastaExecutavel();

// `nome` inside `pasta`; an absolute `nome` stays as it is.
QString ArquivoNaPasta(const QString &nome, const QString &pasta = PastaExecutavel());

// The value of the key in the ini file `arquivo` of the station folder; a
// missing file or key, or an empty value, gives `padrao`.
QString LerIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao,
               const QString &pasta = PastaExecutavel());

// Writes the key into the ini file `arquivo` of the station folder, creating
// the file when it is missing. Throws quelvo::Error when the file cannot be
// written.
void GravarIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &valor,
               const QString &pasta = PastaExecutavel());

// Whether the section holds the key, in the file at `arquivo` taken as given.
// A missing file holds no key; a file that cannot be read throws quelvo::Error
// "Erro ao verificar se a seção e chave existe!".
bool ExisteChaveIni(const QString &arquivo, const QString &secao, const QString &chave);

// `arquivo` without a folder separator is taken inside the station folder,
// otherwise as a path. When the file exists, the key's value (also when
// empty), or `padrao` for a missing key; when it does not exist, `padrao`.
QString LerValorIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao,
                    const QString &pasta = PastaExecutavel());

// Standard Base64 (MIME alphabet, "=" padding, no line breaks) of the text's
// bytes: UTF-8 with `utf8`, otherwise the Windows code page of the station's
// files (Windows-1252; a character it has no place for becomes "?").
QString CodificarBase64(const QString &texto, bool utf8);

// Vorq_Control.ini, [Data_Verifica] Data: the day of the last version check
// that found nothing newer, as dd/MM/yyyy. `hoje` comes from the caller's
// clock.
//
// Creates the file with yesterday's date when it is missing, so that the
// first start on a machine checks. Throws quelvo::Error when it cannot write.
void CriaControleVerificacao(const QDate &hoje, const QString &pasta = PastaExecutavel());
// The stored day; yesterday when the key is missing or empty. A text that is
// not a date throws quelvo::Error.
QDate LerDataVerificacao(const QDate &hoje, const QString &pasta = PastaExecutavel());
void GravarDataVerificacao(const QDate &hoje, const QString &pasta = PastaExecutavel());

} // namespace quelvo
