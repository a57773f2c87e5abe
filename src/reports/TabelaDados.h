#pragma once

#include "Valor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

namespace quelvo {

class ResultadoSql;

// How a value shows on a report page, in a grid and in the exports.
enum class Formato
{
    Auto, // as the value comes: texts as stored, dates as dd/mm/yyyy
    Texto,
    Inteiro,
    Decimal2, // "0.00" with the decimal comma: 1234,50
    Decimal3, // "0.000": 1,500
    Milhar3,  // "#,##0.000": 1.234,500
    Data,     // dd/mm/yyyy
    Hora,     // hh:mm:ss
    DataHora, // dd/mm/yyyy hh:mm:ss
};

// A value as text in a format; null gives an empty text. zeros > 0 pads an
// integer with zeros on the left to that width ("00000").
QString formatar(const QVariant &valor, Formato formato, int zeros = 0);

// The rows a report shows: its columns (names and the labels the exports
// write), each column's format, and the values read to the end. The one
// source of the page reports, the result grid and the exports.
class TabelaDados
{
public:
    TabelaDados() = default;
    explicit TabelaDados(QStringList colunas);
    // Every row of a result; the column names as the statement gave them.
    static TabelaDados de(ResultadoSql &resultado);

    const QStringList &colunas() const { return m_colunas; }
    int quantidadeColunas() const { return int(m_colunas.size()); }
    int quantidadeLinhas() const { return int(m_linhas.size()); }
    bool vazia() const { return m_linhas.isEmpty(); }

    // The column's position (names compare without regard to case), or -1.
    int coluna(const QString &nome) const;
    // Label and format of a column by name; a label defaults to the name.
    void definir(const QString &nome, const QString &rotulo, Formato formato = Formato::Auto);
    void definirFormato(const QString &nome, Formato formato);
    // Several columns' formats at once: {{"DATA", Formato::Data}, ...}.
    void definirFormatos(std::initializer_list<std::pair<const char *, Formato>> formatos);
    QString rotulo(int coluna) const;
    Formato formato(int coluna) const;

    void adicionar(QVariantList linha) { m_linhas << std::move(linha); }
    // A column worked out from each row's other values.
    void adicionarColuna(const QString &nome,
                         const std::function<QVariant(const TabelaDados &, int linha)> &valor,
                         Formato formato = Formato::Auto);
    const QVariantList &linha(int i) const { return m_linhas.at(i); }
    // Throws quelvo::Error for a column the table does not have.
    QVariant valor(int linha, const QString &coluna) const;
    QVariant valor(int linha, int coluna) const { return m_linhas.at(linha).value(coluna); }
    // The value as text in its column's format.
    QString texto(int linha, int coluna) const;
    QString texto(int linha, const QString &coluna) const;

private:
    int colunaExistente(const QString &nome) const;

    QStringList m_colunas;
    QStringList m_rotulos;
    QList<Formato> m_formatos;
    QList<QVariantList> m_linhas;
};

} // namespace quelvo
