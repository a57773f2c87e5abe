#include "ModeloLinhas.h"

#include <QDateTime>

namespace quelvo {

ModeloLinhas::ModeloLinhas(QObject *parent) : QAbstractTableModel(parent) {}

void ModeloLinhas::definirColunas(const QList<Coluna> &colunas)
{
    beginResetModel();
    m_colunas = colunas;
    endResetModel();
}

void ModeloLinhas::definirLinhas(const QStringList &nomes, const QList<QVariantList> &linhas)
{
    beginResetModel();
    m_nomes = nomes;
    m_linhas = linhas;
    endResetModel();
}

int ModeloLinhas::indice(const QString &coluna) const
{
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes.at(i).compare(coluna, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<ModeloLinhas::Coluna> ModeloLinhas::visiveis() const
{
    if (!m_colunas.isEmpty())
        return m_colunas;
    QList<Coluna> todas;
    for (const QString &n : m_nomes)
        todas << Coluna{n, n};
    return todas;
}

QVariant ModeloLinhas::valor(int linha, const QString &coluna) const
{
    const int i = indice(coluna);
    if (i < 0 || linha < 0 || linha >= m_linhas.size())
        return {};
    return m_linhas.at(linha).value(i);
}

int ModeloLinhas::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_linhas.size()); }

int ModeloLinhas::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.isEmpty() ? m_nomes.size() : m_colunas.size());
}

QString ModeloLinhas::textoPadrao(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    default: return valor.toString();
    }
}

QVariant ModeloLinhas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size())
        return {};
    const QList<Coluna> cols = visiveis();
    if (index.column() >= cols.size())
        return {};
    const Coluna &c = cols.at(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alinhamento);
    if (role != Qt::DisplayRole)
        return {};
    const QVariant v = valor(index.row(), c.nome);
    return c.formato ? c.formato(v) : textoPadrao(v);
}

QVariant ModeloLinhas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QList<Coluna> cols = visiveis();
    return section < cols.size() ? QVariant(cols.at(section).titulo) : QVariant();
}

Qt::ItemFlags ModeloLinhas::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace quelvo
