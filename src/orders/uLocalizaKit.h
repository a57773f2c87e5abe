#pragma once

#include "KitProdutos.h"

#include <QGroupBox>

#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace quelvo {

// The kit search panel of the order screen ("pnLocalizaKit"): a search kind,
// a value, the kits found and the items of the current one. Enter or a
// double click on a kit (or a double click on one of its items) answers it
// through `escolhido`; F5 asks for a new kit made from the current one
// (`gerarNovo`, empty when no search was made).
class TLocalizaKit : public QGroupBox
{
    Q_OBJECT
public:
    using Pesquisa = std::function<QList<KitEncontrado>(PesquisaKit, const QString &)>;
    using Itens = std::function<QList<ItemKit>(int documento)>;

    TLocalizaKit(Pesquisa pesquisa, Itens itens, QLocale locale, QWidget *parent);

    // Centred over its parent, 10 pixels low, the value focused and selected.
    void Abre();
    // Closes the results and the items.
    void fechaResultados();
    bool resultadosAbertos() const { return m_aberto; }
    std::optional<KitEncontrado> atual() const;
    // The panel's keys; true when used. The order screen hands them over
    // before its own key handling.
    bool tecla(QObject *alvo, const QKeyEvent *k);
    QLineEdit *valor() const { return m_valor; }

signals:
    void escolhido(const quelvo::KitEncontrado &kit);
    void gerarNovo(const std::optional<quelvo::KitEncontrado> &kit, bool daGrade);
    void saiu(bool doValor);

private:
    PesquisaKit tipo() const;
    void trocaTipo();
    void pesquisa();
    void mostraItens();
    void escolhe();

    Pesquisa m_pesquisa;
    Itens m_itens;
    QLocale m_locale;
    bool m_aberto = false;
    QList<KitEncontrado> m_achados;
    QList<QRadioButton *> m_tipos;
    QLineEdit *m_valor = nullptr;
    QTableView *m_grade = nullptr;
    QStandardItemModel *m_modelo = nullptr;
    QTableView *m_gradeItens = nullptr;
    QStandardItemModel *m_modeloItens = nullptr;
};

} // namespace quelvo
