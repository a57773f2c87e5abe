#include "RelPadrao.h"

#include <QHash>
#include <QSet>

#include "Error.h"
#include "Mensagens.h"
#include "Schema.h"
#include "uDMTULMA.h"

namespace quelvo {

namespace {
SaidaRelatorio &saidaAtual()
{
    static SaidaRelatorio s;
    return s;
}
QString &pastaAtual()
{
    static QString p;
    return p;
}
} // namespace

void DefinirSaidaRelatorio(SaidaRelatorio saida)
{
    saidaAtual() = std::move(saida);
}

void AdicionaNomes(TDMTULMA &dm, TabelaDados &t, const QString &codigo, NomesDe tabela, const QString &coluna)
{
    const QString base = tabela == NomesDe::Produtos
                             ? QStringLiteral("SELECT COD_PROD, MIN(DESCRICAO) FROM PRODUTO WHERE COD_PROD IN (")
                             : QStringLiteral("SELECT COD_FUNC, MIN(NOME) FROM FUNCIONARIO WHERE COD_FUNC IN (");
    const QString fim = tabela == NomesDe::Produtos ? QStringLiteral(") GROUP BY COD_PROD")
                                                    : QStringLiteral(") GROUP BY COD_FUNC");
    const int c = t.coluna(codigo);
    QList<qint64> codigos;
    {
        QSet<qint64> vistos;
        for (int i = 0; i < t.quantidadeLinhas(); ++i) {
            const QVariant v = t.valor(i, c);
            if (!v.isNull() && !vistos.contains(v.toLongLong())) {
                vistos.insert(v.toLongLong());
                codigos << v.toLongLong();
            }
        }
    }
    QHash<qint64, QVariant> nomes; // a code without a name: NULL, as a missing row
    constexpr qsizetype Lote = 500; // bound values per statement
    for (qsizetype de = 0; de < codigos.size(); de += Lote) {
        QVariantList binds;
        QStringList marcas;
        for (qsizetype i = de; i < qMin(codigos.size(), de + Lote); ++i) {
            binds << codigos.at(i);
            marcas << QStringLiteral("?");
        }
        ResultadoSql q = dm.ExecutaSQL_2(base + marcas.join(QLatin1Char(',')) + fim, binds);
        while (q.next())
            nomes.insert(q.value(0).toLongLong(), q.value(1));
    }
    t.adicionarColuna(coluna, [&nomes, c](const TabelaDados &d, int i) {
        const QVariant v = d.valor(i, c);
        const QVariant nulo(QMetaType::fromType<QString>());
        return v.isNull() ? nulo : nomes.value(v.toLongLong(), nulo);
    });
}

TabelaDados PesquisaNomes(TDMTULMA &dm, int codLoja, BuscaNomes busca, const QString &texto)
{
    QString sql, nome = QStringLiteral("NOME");
    switch (busca) {
    case BuscaNomes::Funcionarios:
        sql = QStringLiteral("SELECT COD_FUNC, NOME FROM FUNCIONARIO WHERE CHK_ATIVO = 'T' AND COD_LOJA = ?");
        break;
    case BuscaNomes::Clientes:
        sql = QStringLiteral("SELECT COD_CLI AS COD_FUNC, NOME FROM CLIENTE WHERE CHK_ATIVO = 'T' AND COD_LOJA = ?");
        break;
    case BuscaNomes::Terminais:
        sql = QStringLiteral("SELECT COD_TERM AS COD_FUNC, DESCRICAO AS NOME FROM CMD_TERMINAIS "
                             "WHERE CHK_ATIVO = 'T' AND COD_LOJA = ?");
        nome = QStringLiteral("DESCRICAO");
        break;
    }
    QVariantList binds{codLoja};
    if (!texto.isEmpty()) {
        sql += QStringLiteral(" AND ") + dm.dialect().foldCase(nome) + QStringLiteral(" LIKE ?") +
               Dialect::likeEscape();
        binds << Dialect::escapeLike(texto) + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY ") + nome + QStringLiteral(", 1");
    ResultadoSql q = dm.ExecutaSQL_2(sql, binds);
    return TabelaDados::de(q);
}

void Visualizar(const RelatorioBandas &relatorio, const TabelaDados &dados)
{
    if (saidaAtual())
        saidaAtual()(relatorio, dados);
}

void DefinirPastaRelatorios(const QString &pasta)
{
    pastaAtual() = pasta;
}

QString PastaRelatorios()
{
    return pastaAtual();
}

QDateTime InicioDoDia(const QDate &dia)
{
    return QDateTime(dia, QTime(0, 0));
}

QString TabelaPermitida(const QString &tabela)
{
    for (const Table &t : schema::tables())
        if (t.name.compare(tabela.trimmed(), Qt::CaseInsensitive) == 0)
            return t.name;
    throw Error(QStringLiteral("Tabela não permitida: %1").arg(tabela));
}

QString ColunaPermitida(const QString &tabela, const QString &coluna, const QString &alias)
{
    QString nome = coluna.trimmed();
    QString sufixo;
    if (nome.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive)) {
        nome = nome.left(nome.size() - 5).trimmed();
        sufixo = QStringLiteral(" DESC");
    }
    if (!alias.isEmpty() && nome.startsWith(alias + QLatin1Char('.'), Qt::CaseInsensitive))
        nome = nome.mid(alias.size() + 1);
    const Column *c = schema::table(TabelaPermitida(tabela)).column(nome);
    if (!c)
        throw Error(QStringLiteral("Campo não permitido: %1").arg(coluna));
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + c->name + sufixo;
}

RelPadrao::RelPadrao(TDMTULMA &dm, int codLoja) : m_dm(dm), m_codLoja(codLoja) {}

TabelaDados RelPadrao::Loja()
{
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT * FROM LOJA WHERE COD_LOJA = ?"), {m_codLoja});
    return TabelaDados::de(q);
}

const TabelaDados &RelPadrao::Config()
{
    if (!m_config) {
        ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT * FROM CONFIGURACAO"));
        m_config = TabelaDados::de(q);
    }
    return *m_config;
}

QString RelPadrao::Caption_MargMark()
{
    try {
        const TabelaDados &c = Config();
        if (!c.vazia() && c.valor(0, QStringLiteral("CHK_MARK_MARGE")).toString() == QLatin1String("T"))
            return QStringLiteral("Mark-up");
        return QStringLiteral("Margem");
    } catch (const Error &) {
        return {};
    }
}

std::optional<TabelaDados> RelPadrao::abre(const QString &sql, const QVariantList &binds,
                                           const QString &inicial, const QString &final)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, binds);
    TabelaDados t = TabelaDados::de(q);
    if (t.vazia()) {
        Mensagem(QStringLiteral("Informação!\rNenhum registro encontrado entre [ %1 ]")
                     .arg(inicial + QStringLiteral(" e ") + final));
        return std::nullopt;
    }
    return t;
}

namespace {
bool inicialZero(int inicial)
{
    if (inicial != 0)
        return false;
    Mensagem(QStringLiteral("Informe um valor maior que zero para código inicial! "));
    return true;
}
} // namespace

std::optional<TabelaDados> RelPadrao::PesquisaEmpresa(const QString &Tabela, const QString &Campo,
                                                      int Inicial, int Final, const QString &Ordem)
{
    if (inicialZero(Inicial))
        return std::nullopt;
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE %2 BETWEEN ? AND ? ORDER BY %3")
            .arg(TabelaPermitida(Tabela), ColunaPermitida(Tabela, Campo), ColunaPermitida(Tabela, Ordem));
    return abre(sql, {Inicial, Final}, QString::number(Inicial), QString::number(Final));
}

std::optional<TabelaDados> RelPadrao::PesquisaPadrao(const QString &Tabela, const QString &Campo, int Inicial,
                                                     int Final, const QString &Ordem)
{
    if (inicialZero(Inicial))
        return std::nullopt;
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE COD_LOJA = ? AND %2 BETWEEN ? AND ? ORDER BY %3")
            .arg(TabelaPermitida(Tabela), ColunaPermitida(Tabela, Campo), ColunaPermitida(Tabela, Ordem));
    return abre(sql, {m_codLoja, Inicial, Final}, QString::number(Inicial), QString::number(Final));
}

std::optional<TabelaDados> RelPadrao::PesquisaCliente(int Inicial, int Final, const QString &wativo_S,
                                                      const QString &wativo_N, const QString &wprazo_s,
                                                      const QString &wprazo_n, const QString &ordem)
{
    if (inicialZero(Inicial))
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT * FROM CLIENTE WHERE COD_LOJA = ? AND COD_CLI BETWEEN ? AND ? "
                                       "AND CHK_ATIVO IN (?, ?) AND CHK_CADERNETA IN (?, ?) ORDER BY %1")
                            .arg(ColunaPermitida(QStringLiteral("CLIENTE"), ordem));
    return abre(sql, {m_codLoja, Inicial, Final, wativo_S, wativo_N, wprazo_s, wprazo_n},
                QString::number(Inicial), QString::number(Final));
}

std::optional<TabelaDados> RelPadrao::PesquisaFuncionario(int Inicial, int Final, const QString &ativo,
                                                          const QString &ordem)
{
    if (inicialZero(Inicial))
        return std::nullopt;
    const QString comparacao = ativo.simplified().toUpper();
    if (comparacao != QLatin1String("IS NULL") && comparacao != QLatin1String("IS NOT NULL"))
        throw Error(QStringLiteral("Comparação não permitida: %1").arg(ativo));
    const QString sql =
        QStringLiteral(
            "SELECT C.*, S.DESCRICAO FROM FUNCIONARIO C LEFT OUTER JOIN SETOR S ON (C.COD_SETOR = "
            "S.COD_SETOR) "
            "WHERE C.COD_LOJA = ? AND C.COD_FUNC BETWEEN ? AND ? AND C.DATA_AFASTAMENTO %1 ORDER BY %2")
            .arg(comparacao, ColunaPermitida(QStringLiteral("FUNCIONARIO"), ordem, QStringLiteral("C")));
    return abre(sql, {m_codLoja, Inicial, Final}, QString::number(Inicial), QString::number(Final));
}

std::optional<TabelaDados> RelPadrao::pesquisaPromocao(const QString &tabela, const QString &campo,
                                                       const QString &inicial, const QString &final,
                                                       const QString &ordem)
{
    if (inicial.isEmpty()) {
        Mensagem(QStringLiteral("Informe um valor diferente de vazio para código inicial! "));
        return std::nullopt;
    }
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE COD_LOJA = ? AND %2 BETWEEN ? AND ? ORDER BY %3")
            .arg(TabelaPermitida(tabela), ColunaPermitida(tabela, campo), ColunaPermitida(tabela, ordem));
    return abre(sql, {m_codLoja, inicial, final}, inicial, final);
}

} // namespace quelvo
