#pragma once

#include "LancamentoComanda.h"

#include <QGroupBox>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace quelvo {

// The quote search panel of the order screen ("pnLocaliza"): a search kind,
// a value and the quotes found. Choosing a row (double click or Enter)
// answers that row's number through `escolhido`; the screen opens that
// number, whatever row of its open list is current.
class TLocalizaOrcamento : public QGroupBox
{
    Q_OBJECT
public:
    using Pesquisa = std::function<QList<OrcamentoEncontrado>(PesquisaOrcamento, const QString &)>;

    TLocalizaOrcamento(Pesquisa pesquisa, QWidget *parent);

    // Shows the panel centred over its parent, first search kind, value
    // field focused.
    void Abre();
    int numeroDaLinha(int linha) const;
    // Enter and Esc of the panel's fields; true when the key was used. The
    // order screen hands them over before its own key handling.
    bool tecla(QObject *alvo, const QKeyEvent *k);

signals:
    void escolhido(int numComanda);

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    PesquisaOrcamento tipo() const;
    void trocaTipo();
    void pesquisa();
    void escolhe(int linha);

    Pesquisa m_pesquisa;
    QList<OrcamentoEncontrado> m_achados;
    QList<QRadioButton *> m_tipos;
    QLineEdit *m_valor = nullptr;
    QTableView *m_grade = nullptr;
    QStandardItemModel *m_modelo = nullptr;
};

} // namespace quelvo
