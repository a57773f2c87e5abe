#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quelvo {

class TDMTULMA;

// A window's record set: the rows of one SELECT, a current row, and the
// insert or edit of that row, written to one table through the data module
// with bound values.
//
//   configurar("CART_BLOQUEIO", {"COD_CARTELA", "COD_LOJA"},
//              "SELECT * FROM CART_BLOQUEIO WHERE COD_LOJA = ? AND COD_CARTELA = ?", {loja, numero});
//   abrir();                       // browsing, first row current
//   inserir(); definirValor(...);  // inserting
//   salvar();                      // INSERT; browsing again
//   editar(); definirValor(...); salvar();  // UPDATE of the changed columns
//
// Nothing is kept pending: salvar() writes at once, and when the database
// refuses, it throws quelvo::Error (the server's message) and the set stays
// in its insert or edit state with the values typed, so the person can
// correct them or cancel.
class RegistroPadrao : public QObject
{
    Q_OBJECT
public:
    enum class Estado { Fechado, Navegando, Inserindo, Editando };

    explicit RegistroPadrao(TDMTULMA &dm, QObject *parent = nullptr);

    // tabela and chave (the columns that find a row for UPDATE and DELETE)
    // are plain identifiers from code. select: from code, with ? for binds;
    // empty reads the whole table.
    void configurar(const QString &tabela, const QStringList &chave, const QString &select = {},
                    const QVariantList &binds = {});
    // New values for the SELECT's binds, used by the next abrir().
    void definirBinds(const QVariantList &binds) { m_binds = binds; }
    bool configurado() const { return !m_tabela.isEmpty(); }
    const QString &tabela() const { return m_tabela; }
    const QStringList &chave() const { return m_chave; }

    // Runs the SELECT: browsing, first row current. Throws quelvo::Error.
    void abrir();
    // Drops the rows and any insert or edit.
    void fechar();
    bool aberto() const { return m_estado != Estado::Fechado; }
    Estado estado() const { return m_estado; }
    bool editandoOuInserindo() const { return m_estado == Estado::Inserindo || m_estado == Estado::Editando; }

    int quantidade() const { return int(m_linhas.size()); }
    bool vazio() const { return m_linhas.isEmpty(); }
    int atual() const { return m_atual; }
    // Only while browsing.
    void irPara(int linha);
    const QStringList &colunas() const { return m_colunas; }
    bool temColuna(const QString &coluna) const { return indice(coluna) >= 0; }

    // The current row's value (with what is being typed); null without a row.
    QVariant valor(const QString &coluna) const;
    QVariant valor(int linha, const QString &coluna) const;
    // Only while inserting or editing; throws quelvo::Error otherwise or for
    // a column the SELECT does not have.
    void definirValor(const QString &coluna, const QVariant &valor);
    // The insert, or an edit that changed some value.
    bool modificado() const;

    // Appends an empty row and makes it current. Throws when not open.
    void inserir();
    // Edits the current row; throws when there is none.
    void editar();
    // Undoes the insert or the edit; browsing again.
    void cancelar();
    // Writes the insert (the columns given a value) or the edit (the columns
    // changed, found by the key's stored values); browsing again. Throws
    // quelvo::Error and keeps the state when the database refuses, and,
    // before writing anything, when a text is longer than its declared
    // column ("O campo DESCRICAO aceita no máximo 50 caracteres.").
    void salvar();
    // Deletes the current row in the database and in the set. Throws
    // quelvo::Error when the database refuses; only while browsing.
    void excluir();

signals:
    void estadoMudou();
    // The current row, or a value of it, changed.
    void dadosMudaram();

private:
    int indice(const QString &coluna) const;
    void mudarEstado(Estado e);
    QString ondeChave(QVariantList &binds) const;
    void exigeUmaLinha(int afetadas) const;
    // Throws when the text typed for column i is longer than the column.
    void exigeTamanho(int i) const;

    TDMTULMA &m_dm;
    QString m_tabela;
    QStringList m_chave;
    QString m_select;
    QVariantList m_binds;

    Estado m_estado = Estado::Fechado;
    QStringList m_colunas;
    QList<QVariantList> m_linhas; // as stored
    int m_atual = -1;
    QVariantList m_edicao; // the current row while inserting or editing
};

} // namespace quelvo
