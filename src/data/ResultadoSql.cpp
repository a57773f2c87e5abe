#include "ResultadoSql.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace quelvo {

ResultadoSql ResultadoSql::lerTudo(QSqlQuery &q, QSqlError *erro)
{
    ResultadoSql r = lerResultado(q, erro);
    q.finish();
    return r;
}

ResultadoSql ResultadoSql::lerResultado(QSqlQuery &q, QSqlError *erro)
{
    ResultadoSql r;
    r.m_linhasAfetadas = q.numRowsAffected();
    if (q.isSelect()) {
        r.m_colunas = q.record();
        const int n = r.m_colunas.count();
        while (q.next()) {
            QVariantList linha;
            linha.reserve(n);
            for (int i = 0; i < n; ++i)
                linha << q.value(i);
            r.m_linhas << std::move(linha);
        }
    }
    if (erro)
        *erro = q.lastError();
    return r;
}

ResultadoSql::ResultadoSql(const QStringList &colunas, QList<QVariantList> linhas, int linhasAfetadas)
    : m_linhas(std::move(linhas)), m_linhasAfetadas(linhasAfetadas)
{
    for (const QString &c : colunas)
        m_colunas.append(QSqlField(c));
}

ResultadoSql::ResultadoSql(QSqlRecord colunas, QList<QVariantList> linhas, int linhasAfetadas)
    : m_colunas(std::move(colunas)), m_linhas(std::move(linhas)), m_linhasAfetadas(linhasAfetadas)
{
}

bool ResultadoSql::next()
{
    if (m_atual < m_linhas.size())
        ++m_atual;
    return isValid();
}

QVariant ResultadoSql::value(int coluna) const
{
    if (!isValid() || coluna < 0 || coluna >= m_linhas.at(m_atual).size())
        return {};
    return m_linhas.at(m_atual).at(coluna);
}

QVariant ResultadoSql::value(const QString &coluna) const { return value(m_colunas.indexOf(coluna)); }

QSqlRecord ResultadoSql::record() const
{
    QSqlRecord r = m_colunas;
    if (isValid())
        for (int i = 0; i < r.count(); ++i)
            r.setValue(i, value(i));
    return r;
}

} // namespace quelvo
