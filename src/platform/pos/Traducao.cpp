// The tag language of the receipt jobs, translated to the bytes of a model.

#include "Code39Imagem.h"
#include "ComandosModelo.h"
#include "Error.h"
#include "ImpressoraPos.h"
#include "PaginaCodigo850.h"
#include "QrCodeImagem.h"

#include <QStringView>

#include <algorithm>

namespace quelvo::pos {

Modelo modeloDoNome(const QString &nome)
{
    const QString m = nome.toUpper();
    if (m == QLatin1String("BEMATECH"))
        return Modelo::EscBematech;
    if (m == QLatin1String("DARUMA"))
        return Modelo::EscDaruma;
    if (m == QLatin1String("GERTEC"))
        return Modelo::EscGPrinter;
    return Modelo::EscPosEpson;
}

QString escapar(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'&')
            saida += QLatin1String("&amp;");
        else if (c == u'<')
            saida += QLatin1String("&lt;");
        else if (c == u'>')
            saida += QLatin1String("&gt;");
        else
            saida += c;
    }
    return saida;
}

namespace {

// The characters escapar() writes as entities; any other "&" is plain text.
QString decodificarEntidades(QStringView texto)
{
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QStringView resto = texto.mid(i);
        if (resto.startsWith(QLatin1String("&amp;"))) {
            saida += u'&';
            i += 4;
        } else if (resto.startsWith(QLatin1String("&lt;"))) {
            saida += u'<';
            i += 3;
        } else if (resto.startsWith(QLatin1String("&gt;"))) {
            saida += u'>';
            i += 3;
        } else {
            saida += texto.at(i);
        }
    }
    return saida;
}

class Tradutor
{
public:
    explicit Tradutor(const ConfiguracaoPos &config) : m_config(config), m_cmd(comandosDoModelo(config.modelo)) {}

    QByteArray traduzir(QStringView texto)
    {
        m_saida += m_cmd.inicializar;
        m_saida += m_cmd.paginaCodigo850;
        m_saida += m_cmd.espacoEntreLinhas(m_config.espacoEntreLinhas);

        qsizetype i = 0;
        while (i < texto.size()) {
            const QStringView resto = texto.mid(i);
            if (resto.startsWith(u'\r') || resto.startsWith(u'\n')) {
                fimDeLinha();
                i += resto.startsWith(QLatin1String("\r\n")) ? 2 : 1;
            } else if (const qsizetype n = etiqueta(resto); n > 0) {
                i += n;
            } else {
                const qsizetype fim = proximaQuebraOuEtiqueta(texto, i + 1);
                textoDaLinha(texto.mid(i, fim - i));
                i = fim;
            }
        }
        // The last line is a line even without a line break after it.
        if (m_linhaTemTexto)
            fimDeLinha();
        return m_saida;
    }

private:
    static qsizetype proximaQuebraOuEtiqueta(QStringView texto, qsizetype desde)
    {
        for (qsizetype j = desde; j < texto.size(); ++j) {
            const QChar c = texto.at(j);
            if (c == u'<' || c == u'\r' || c == u'\n')
                return j;
        }
        return texto.size();
    }

    // A known tag at the start of `resto`: writes its commands and returns its
    // length; 0 when `resto` does not start with one (it then prints as text).
    qsizetype etiqueta(QStringView resto)
    {
        if (!resto.startsWith(u'<'))
            return 0;
        const auto eh = [&](QLatin1StringView tag) { return resto.startsWith(tag, Qt::CaseInsensitive); };
        if (eh(QLatin1StringView("<n>"))) {
            m_saida += m_cmd.negritoLiga;
            m_linhaTemEtiqueta = true;
            return 3;
        }
        if (eh(QLatin1StringView("</n>"))) {
            m_saida += m_cmd.negritoDesliga;
            m_linhaTemEtiqueta = true;
            return 4;
        }
        if (eh(QLatin1StringView("</ce>"))) {
            m_saida += m_cmd.alinharCentro;
            m_linhaTemEtiqueta = true;
            return 5;
        }
        if (eh(QLatin1StringView("</ae>"))) {
            m_saida += m_cmd.alinharEsquerda;
            m_linhaTemEtiqueta = true;
            return 5;
        }
        if (eh(QLatin1StringView("</corte>"))) {
            terminarTextoPendente();
            m_saida += QByteArray(std::max(m_config.linhasEntreCupons, 0), '\n');
            m_saida += m_config.corte == TipoCorte::Total ? m_cmd.corteTotal : m_cmd.corteParcial;
            m_linhaTemEtiqueta = true;
            return 8;
        }
        if (eh(QLatin1StringView("<code39>"))) {
            constexpr QLatin1StringView fecha("</code39>");
            const qsizetype fim = resto.indexOf(fecha, 8, Qt::CaseInsensitive);
            if (fim < 0)
                return 0; // never closed: prints as written
            const QString texto = decodificarEntidades(resto.mid(8, fim - 8));
            if (!textoCode39Valido(texto))
                throw Error(QStringLiteral("O texto \"%1\" não pode ser impresso em Code 39.").arg(texto));
            terminarTextoPendente();
            m_saida += m_cmd.code39(texto.toLatin1(), m_config.barrasAltura, m_config.barrasLargura,
                                    m_config.barrasMostrarCodigo);
            m_linhaTemEtiqueta = true;
            return fim + fecha.size();
        }
        if (eh(QLatin1StringView("<qrcode>"))) {
            constexpr QLatin1StringView fecha("</qrcode>");
            const qsizetype fim = resto.indexOf(fecha, 8, Qt::CaseInsensitive);
            if (fim < 0)
                return 0; // never closed: prints as written
            const QByteArray dados = dadosQrCode(decodificarEntidades(resto.mid(8, fim - 8)));
            if (!dados.isEmpty()) {
                terminarTextoPendente();
                m_saida += m_cmd.qrCode(dados, std::clamp(m_config.qrLarguraModulo, 1, 16),
                                        std::clamp(m_config.qrNivelErro, 0, 3));
            }
            m_linhaTemEtiqueta = true;
            return fim + fecha.size();
        }
        return 0;
    }

    void textoDaLinha(QStringView texto)
    {
        const QString t = decodificarEntidades(texto);
        m_saida += m_cmd.textoLatin1 ? paraLatin1(t) : paraPagina850(t);
        m_linhaTemTexto = true;
    }

    // A cut or a QR code starts on a line of its own.
    void terminarTextoPendente()
    {
        if (m_linhaTemTexto) {
            m_saida += '\n';
            m_linhaTemTexto = false;
        }
    }

    // A line with text, or an empty line, ends with LF; a line that held only
    // tags (a cut, a QR code, a change of alignment) adds no blank line.
    void fimDeLinha()
    {
        if (m_linhaTemTexto || !m_linhaTemEtiqueta)
            m_saida += '\n';
        m_linhaTemTexto = false;
        m_linhaTemEtiqueta = false;
    }

    const ConfiguracaoPos &m_config;
    const ComandosModelo &m_cmd;
    QByteArray m_saida;
    bool m_linhaTemTexto = false;
    bool m_linhaTemEtiqueta = false;
};

} // namespace

QByteArray traduzir(const QString &textoComTags, const ConfiguracaoPos &config)
{
    return Tradutor(config).traduzir(textoComTags);
}

} // namespace quelvo::pos
