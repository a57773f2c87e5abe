#pragma once

#include "RelatorioBandas.h"
#include "TabelaDados.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace quelvo {

class TDMTULMA;

// A page report and the rows it shows, ready for Visualizar.
struct RelatorioMontado
{
    TabelaDados dados;
    RelatorioBandas relatorio;
};

// Where a finished report goes when a window "prints" it: the program sets
// the preview (from which the user prints or saves a PDF); tests set a PDF
// file. Without one set, nothing is shown.
using SaidaRelatorio = std::function<void(const RelatorioBandas &, const TabelaDados &)>;
void DefinirSaidaRelatorio(SaidaRelatorio saida);
void Visualizar(const RelatorioBandas &relatorio, const TabelaDados &dados);

// The search panels of the report windows: active sellers, customers or
// stations of the store whose name begins with the text (already in
// capitals), every one when it is empty. Columns COD_FUNC and NOME.
enum class BuscaNomes
{
    Funcionarios,
    Clientes,
    Terminais
};
TabelaDados PesquisaNomes(TDMTULMA &dm, int codLoja, BuscaNomes busca, const QString &texto);

// The names of the codes in column `codigo` of the rows, as a new column
// `coluna`: the product's description (`PRODUTO`) or the employee's name
// (`FUNCIONARIO`), the least of the stores that have the code, empty for
// an unknown code. Each distinct code is read once, whatever its rows.
enum class NomesDe
{
    Produtos,
    Funcionarios
};
void AdicionaNomes(TDMTULMA &dm, TabelaDados &t, const QString &codigo, NomesDe tabela, const QString &coluna);

// The station folder, where exports are written.
void DefinirPastaRelatorios(const QString &pasta);
QString PastaRelatorios();

// The first day of the period after `ate`: periods are read as
// DATA >= first day AND DATA < the day after the last, both bound.
QDateTime InicioDoDia(const QDate &dia);

// The rules of the base report window without its widgets: the store's rows
// and the generic query builders.
//
// The builders keep their interface and messages, but a table, column or
// order name is accepted only when the station's schema declares it (a fixed
// list, never typed text), and every value is bound. An unknown name throws
// quelvo::Error.
class RelPadrao
{
public:
    RelPadrao(TDMTULMA &dm, int codLoja);

    // Every column of the store's LOJA row (CdsLoja).
    TabelaDados Loja();
    // Every row and column of CONFIGURACAO (CdsConfig), read once.
    const TabelaDados &Config();
    // "Mark-up" when CHK_MARK_MARGE is "T", else "Margem"; empty on error.
    QString Caption_MargMark();

    // The rows, or nothing after the box that says why (a zero lower bound,
    // no row between the bounds).
    std::optional<TabelaDados> PesquisaEmpresa(const QString &Tabela, const QString &Campo, int Inicial,
                                               int Final, const QString &Ordem);
    std::optional<TabelaDados> PesquisaPadrao(const QString &Tabela, const QString &Campo, int Inicial,
                                              int Final, const QString &Ordem);
    std::optional<TabelaDados> PesquisaCliente(int Inicial, int Final, const QString &wativo_S,
                                               const QString &wativo_N, const QString &wprazo_s,
                                               const QString &wprazo_n, const QString &ordem);
    // ativo: "IS NULL" or "IS NOT NULL" (employees still working, or gone).
    std::optional<TabelaDados> PesquisaFuncionario(int Inicial, int Final, const QString &ativo,
                                                   const QString &ordem);
    std::optional<TabelaDados> pesquisaPromocao(const QString &tabela, const QString &campo,
                                                const QString &inicial, const QString &final,
                                                const QString &ordem);

    TDMTULMA &dm() const { return m_dm; }
    int codLoja() const { return m_codLoja; }

private:
    std::optional<TabelaDados> abre(const QString &sql, const QVariantList &binds, const QString &inicial,
                                    const QString &final);

    TDMTULMA &m_dm;
    int m_codLoja;
    std::optional<TabelaDados> m_config;
};

// A declared table's name as the schema writes it; throws when it is none.
QString TabelaPermitida(const QString &tabela);
// A declared column of that table (optionally with a table alias and
// followed by " DESC"); throws when it is none.
QString ColunaPermitida(const QString &tabela, const QString &coluna, const QString &alias = QString());

} // namespace quelvo
