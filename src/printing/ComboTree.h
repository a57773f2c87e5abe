#pragma once

#include "VinculoImpressoras.h"

#include <QTreeWidget>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace quelvo {

// The drop-down tree of TComboTree: a pop-up list of departments with their
// subdepartments. Typing selects, from the current node on, the first node
// of the same level whose text contains what was typed (letter case
// ignored); Enter or a double click chooses the current node; Esc closes.
class ArvoreComboTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ArvoreComboTree(QWidget *parent = nullptr);
    // Starts a new typed search.
    void limpaBusca() { m_busca.clear(); }
    const QString &busca() const { return m_busca; }

signals:
    void escolhido(QTreeWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool procura(const QString &texto);

    QString m_busca;
};

// A read-only edit box with a drop-down button that opens the department
// tree. Choosing a department gives (department, 0); choosing a
// subdepartment gives (its department, subdepartment). The box shows the
// department's text, or "department / subdepartment".
class TComboTree : public QWidget
{
    Q_OBJECT
public:
    explicit TComboTree(QWidget *parent = nullptr);

    void definirArvore(const QList<NoDepartamento> &departamentos);
    // Shows the texts of a stored link (null or unknown codes show less).
    void definirValor(const QVariant &depart, const QVariant &subdepart);
    QString texto() const;

    QLineEdit *edit() const { return m_edit; }
    ArvoreComboTree *arvore() const { return m_arvore; }
    bool aberta() const;

    static QString textoNo(const QString &departamento, const QString &subdepartamento);

public slots:
    void abre();
    void fecha();

signals:
    // A person chose a node.
    void selecionado(int depart, int subdepart);

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void escolhe(QTreeWidgetItem *item);

    QLineEdit *m_edit;
    QToolButton *m_botao;
    ArvoreComboTree *m_arvore;
    QList<NoDepartamento> m_departamentos;
};

} // namespace quelvo
