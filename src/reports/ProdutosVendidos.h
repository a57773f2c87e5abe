#pragma once

#include "TabelaDados.h"

#include <QDate>
#include <QStringList>
#include <QTime>

namespace quelvo {

class TDMImpressao;
class TDMTULMA;
struct TConfigGeral;

// The conference of what the cashier sold (its sales tables, not the
// comandas) in a period of dates, a time window applied to every day of it
// and a range of sellers, summed per product, department or sub-department
// and printed as 40-column text.
class ProdutosVendidos
{
public:
    enum class Listar
    {
        Produtos,
        Departamentos,
        Subdepartamentos
    };
    struct Filtro
    {
        Listar listar = Listar::Produtos;
        QDate dataIni;
        QDate dataFin;
        qint64 funcIni = 1;
        qint64 funcFin = 9999;
        QTime horaIni = QTime(0, 0);
        QTime horaFin = QTime(0, 0);
    };
    // The printers offered and the one chosen at first (-1: none).
    struct Impressoras
    {
        QStringList nomes;
        int selecionada = -1;
    };

    ProdutosVendidos(TDMTULMA &dm, int codLoja);

    // Columns DESCRICAO, QTDE and TOTAL, in the order of the descriptions.
    TabelaDados Consulta(const Filtro &f) const;
    // The printout, one line per element.
    static QStringList Texto(const Filtro &f, const TabelaDados &linhas);
    // The receipt printer alone when the station forces it, otherwise the
    // registry's ports with the station's default chosen. A failing read
    // leaves the list as far as it got.
    static Impressoras ListaImpressoras(TDMTULMA &dm, const TConfigGeral &config);
    // Reads, prints on the printer of that name and says how it went in a
    // plain box; true when printed.
    bool Imprime(TDMImpressao &impressao, const Filtro &f, const QString &impressora) const;

private:
    TDMTULMA &m_dm;
    int m_codLoja;
};

} // namespace quelvo
