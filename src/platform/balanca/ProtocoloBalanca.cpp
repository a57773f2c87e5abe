// The frames of each scale protocol.
//
// Toledo (protocol "Prt3" of its counter scales; "Prt5" is the same with the
// price frame, and stays silent while the weight is zero): the host sends ENQ,
// the scale answers STX, five ASCII characters, ETX. Five digits are the
// weight without a decimal point, three implied decimals for a kilogram scale
// ("00350" = 0.350 kg); "IIIII" unstable, "NNNNN" negative, "SSSSS" overload.
// The price per kilogram goes as STX, six digits (cents), ETX. 9600 8N1.
//
// Filizola: the same request and answer (the maker calls them compatible); no
// price frame is published, so none is sent.
//
// Urano: the host sends ENQ; the scale answers a text frame of labelled
// fields between control bytes ("PESO L:  0.266kg", "TARA:", "R$/kg:",
// "TOTAL R$:"); only the weight field is read. Some models use two stop bits:
// the station sends two, which a receiver expecting one takes as idle line.
//
// Magellan (scanner-scale): the host sends "S14" CR (scale monitor) and the
// scale answers at once "S144" + weight digits when the weight is stable, or
// a status: "S140" cannot zero, "S141" unstable, "S142" over capacity, "S143"
// stable zero, "S145" under zero. "S11" + digits (the answer to the valid-
// weight request) is read as a weight too. Answers end with CR (LF accepted);
// lines of other kinds (scanned barcodes on the same cable) are skipped.
// Weight digits are kilograms with three implied decimals. The line is 8N1
// as for the other scales: a scanner-scale left at a factory setting of 7
// data bits and odd parity is set to 8N1 at installation.

#include "ProtocoloBalanca.h"

namespace quelvo::balanca {

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;

LeituraPeso leitura(SituacaoPeso s, Valor peso = {})
{
    LeituraPeso l;
    l.situacao = s;
    l.peso = peso;
    return l;
}

bool soDigitos(QByteArrayView v)
{
    if (v.isEmpty())
        return false;
    for (char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Digits as thousandths of a kilogram.
Valor milesimos(QByteArrayView digitos)
{
    return Valor::milesimos(digitos.toByteArray().toLongLong());
}

bool repete(QByteArrayView v, char c)
{
    return !v.isEmpty() && v.count(c) == v.size();
}

QByteArray precoToledo(Valor precoKg)
{
    const qint64 centavos = (precoKg.emMilesimos() + 5) / 10;
    if (precoKg <= Valor() || centavos > 999999)
        return {};
    return STX + QByteArray::number(centavos).rightJustified(6, '0') + ETX;
}

std::optional<LeituraPeso> respostaToledo(QByteArrayView r)
{
    const qsizetype inicio = r.indexOf(STX);
    if (inicio < 0)
        return std::nullopt;
    constexpr qsizetype Tamanho = 5;
    const QByteArrayView resto = r.sliced(inicio + 1);
    const qsizetype fim = resto.indexOf(ETX);
    if (fim < 0)
        return resto.size() > Tamanho ? std::optional(leitura(SituacaoPeso::Invalida)) : std::nullopt;
    const QByteArrayView campo = resto.first(fim);
    if (campo.size() != Tamanho)
        return leitura(SituacaoPeso::Invalida);
    if (soDigitos(campo))
        return leitura(SituacaoPeso::Estavel, milesimos(campo));
    if (repete(campo, 'I'))
        return leitura(SituacaoPeso::Instavel);
    if (repete(campo, 'N'))
        return leitura(SituacaoPeso::Negativo);
    if (repete(campo, 'S'))
        return leitura(SituacaoPeso::Sobrecarga);
    return leitura(SituacaoPeso::Invalida);
}

// The weight field: "PESO", any label letters, ":", blanks, the number,
// "kg" (or a control byte).
std::optional<LeituraPeso> respostaUrano(QByteArrayView r)
{
    const QByteArray texto = r.toByteArray().toUpper();
    const qsizetype rotulo = texto.indexOf("PESO");
    if (rotulo < 0)
        return std::nullopt;
    const qsizetype doisPontos = texto.indexOf(':', rotulo);
    if (doisPontos < 0)
        return std::nullopt;
    // The field ends at its unit or at the control byte after it.
    qsizetype fim = doisPontos + 1;
    while (fim < texto.size() && quint8(texto[fim]) >= 0x20 && !QByteArrayView(texto).sliced(fim).startsWith("KG"))
        ++fim;
    if (fim == texto.size())
        return std::nullopt;
    const QByteArray campo = texto.mid(doisPontos + 1, fim - doisPontos - 1).trimmed();
    const auto peso = Valor::deTexto(QString::fromLatin1(campo), QLatin1Char(','));
    if (!peso)
        return leitura(campo.contains('I') ? SituacaoPeso::Instavel : SituacaoPeso::Invalida);
    if (*peso < Valor())
        return leitura(SituacaoPeso::Negativo);
    return leitura(SituacaoPeso::Estavel, *peso);
}

std::optional<LeituraPeso> respostaMagellan(QByteArrayView r)
{
    qsizetype inicio = 0;
    while (inicio < r.size()) {
        qsizetype fim = inicio;
        while (fim < r.size() && r[fim] != '\r' && r[fim] != '\n')
            ++fim;
        if (fim == r.size())
            return std::nullopt; // the line is not whole yet
        const QByteArrayView linha = r.sliced(inicio, fim - inicio);
        inicio = fim + 1;
        if (linha.startsWith("S11")) {
            const QByteArrayView digitos = linha.sliced(3);
            return soDigitos(digitos) ? leitura(SituacaoPeso::Estavel, milesimos(digitos))
                                      : leitura(SituacaoPeso::Invalida);
        }
        if (!linha.startsWith("S14"))
            continue;
        if (linha.size() < 4)
            return leitura(SituacaoPeso::Invalida);
        const QByteArrayView resto = linha.sliced(4);
        switch (linha[3]) {
        case '4':
            return soDigitos(resto) ? leitura(SituacaoPeso::Estavel, milesimos(resto))
                                    : leitura(SituacaoPeso::Invalida);
        case '1':
            return leitura(SituacaoPeso::Instavel);
        case '2':
            return leitura(SituacaoPeso::Sobrecarga);
        case '3':
            return leitura(SituacaoPeso::Estavel);
        case '5':
            return leitura(SituacaoPeso::Negativo);
        default: // '0': cannot zero
            return leitura(SituacaoPeso::Invalida);
        }
    }
    return std::nullopt;
}

const ProtocoloBalanca toledo{
    .pedidoPeso = QByteArray(1, ENQ),
    .quadroPreco = precoToledo,
    .lerResposta = respostaToledo,
};

const ProtocoloBalanca filizola{
    .pedidoPeso = QByteArray(1, ENQ),
    .quadroPreco = nullptr,
    .lerResposta = respostaToledo,
};

const ProtocoloBalanca urano{
    .bitsParada = QSerialPort::TwoStop,
    .pedidoPeso = QByteArray(1, ENQ),
    .quadroPreco = nullptr,
    .lerResposta = respostaUrano,
};

const ProtocoloBalanca magellan{
    .pedidoPeso = QByteArrayLiteral("S14\r"),
    .quadroPreco = nullptr,
    .lerResposta = respostaMagellan,
};

} // namespace

std::optional<ModeloBalanca> modeloBalancaDoNome(const QString &nome)
{
    const QString m = nome.trimmed().toUpper();
    if (m == QLatin1String("TOLEDO"))
        return ModeloBalanca::Toledo;
    if (m == QLatin1String("FILIZOLA"))
        return ModeloBalanca::Filizola;
    if (m == QLatin1String("URANO"))
        return ModeloBalanca::Urano;
    if (m == QLatin1String("MAGELLAN"))
        return ModeloBalanca::Magellan;
    return std::nullopt;
}

const ProtocoloBalanca &protocoloBalanca(ModeloBalanca modelo)
{
    switch (modelo) {
    case ModeloBalanca::Filizola:
        return filizola;
    case ModeloBalanca::Urano:
        return urano;
    case ModeloBalanca::Magellan:
        return magellan;
    case ModeloBalanca::Toledo:
        break;
    }
    return toledo;
}

} // namespace quelvo::balanca
