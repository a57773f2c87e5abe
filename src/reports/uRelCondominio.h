#pragma once

#include "Condominio.h"
#include "uRelOrcamento.h"

#include <QComboBox>

class QStandardItemModel;

namespace quelvo {

// A drop-down list of check boxes: the ticked captions joined by ";" in the
// box, "Todos" while nothing is ticked. Space or a click ticks the current
// row and keeps the list open.
class TCheckComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TCheckComboBox(QWidget *parent = nullptr);

    void Limpar();
    void Adicionar(const QString &legenda, int codigo);
    int Quantidade() const;
    void Marcar(int linha, bool marcado = true);
    bool Marcado(int linha) const;
    // The codes of the ticked rows, in the list's order.
    QList<int> Codigos() const;
    QString Texto() const;

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void atualizaTexto();

    QStandardItemModel *m_modelo;
};

// "Relatório do Condomínio": the entries of a period for a range of
// customers and the ticked apartments (customer types), by state, in one of
// four forms. The quotes window without its seller range and grouping.
class TFrmRelCondominio : public TFrmRelOrcamento
{
    Q_OBJECT
public:
    TFrmRelCondominio(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent = nullptr);

    QGroupBox *GroupBox5 = nullptr;
    TCheckComboBox *cxCheckComboBox1 = nullptr;

    // The filter as the fields hold it; a customer bound that is not an
    // integer throws quelvo::Error.
    Condominio::Filtro FiltroCondominio() const;

public slots:
    void ToolButton2Click() override;
};

} // namespace quelvo
