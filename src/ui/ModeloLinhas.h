#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace quelvo {

// Read-only rows for the search grids: the result columns shown, in the
// order and with the captions a window chooses.
class ModeloLinhas : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Formato = std::function<QString(const QVariant &)>;
    struct Coluna
    {
        QString nome;   // result column
        QString titulo; // caption
        Formato formato = {};
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit ModeloLinhas(QObject *parent = nullptr);

    // The columns shown; without them, every result column under its name.
    void definirColunas(const QList<Coluna> &colunas);
    void definirLinhas(const QStringList &nomes, const QList<QVariantList> &linhas);
    void limpar() { definirLinhas({}, {}); }

    // A value of a row by result column name (letter case ignored).
    QVariant valor(int linha, const QString &coluna) const;
    int quantidade() const { return int(m_linhas.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // dd/MM/yyyy for dates, the text as stored otherwise.
    static QString textoPadrao(const QVariant &valor);

private:
    int indice(const QString &coluna) const;
    QList<Coluna> visiveis() const;

    QList<Coluna> m_colunas;
    QStringList m_nomes;
    QList<QVariantList> m_linhas;
};

} // namespace quelvo
