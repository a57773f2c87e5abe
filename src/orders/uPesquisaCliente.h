#pragma once

#include "LancamentoComanda.h"

#include <QGroupBox>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace quelvo {

// The customer search panel of the order screen ("pnPesquisaCliente",
// "Consulta de Cliente"): Enter in the name lists the active customers whose
// name begins with it; Enter or a double click on a row answers that
// customer through `escolhido`; "Sair" hides the panel (`saiu`).
class TPesquisaCliente : public QGroupBox
{
    Q_OBJECT
public:
    using Pesquisa = std::function<QList<ClienteEncontrado>(const QString &)>;

    TPesquisaCliente(Pesquisa pesquisa, QWidget *parent);

    // Shows the panel centred over its parent, empty, name focused.
    void Abre();
    // Enter of the panel's fields; true when the key was used. The order
    // screen hands them over before its own key handling.
    bool tecla(QObject *alvo, const QKeyEvent *k);

signals:
    void escolhido(const quelvo::ClienteEncontrado &cliente);
    void saiu();

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void pesquisa();
    void escolhe(int linha);

    Pesquisa m_pesquisa;
    QList<ClienteEncontrado> m_achados;
    QLineEdit *m_nome = nullptr;
    QTableView *m_grade = nullptr;
    QStandardItemModel *m_modelo = nullptr;
};

} // namespace quelvo
