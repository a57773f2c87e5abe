#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace quelvo {

class TDMTULMA;

// "Observação": the observation of one item, typed or taken from the
// ready-made list ("Pesquisar"). Shown modally; exec() answers Accepted
// when the attendant confirmed (Enter in the box, or the save button) and
// PObservacao holds the text confirmed: empty after Enter on a box of
// blanks, the text as typed otherwise. Esc and the close box: Rejected,
// PObservacao empty.
class TfrmPesquisaObsCmd : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString PObservacao READ PObservacao WRITE setPObservacao)

public:
    explicit TfrmPesquisaObsCmd(TDMTULMA &dm, QWidget *parent = nullptr);

    QString PObservacao() const { return m_sObservacao; }
    void setPObservacao(const QString &texto) { m_sObservacao = texto; }

    // The order screen's sequence: the confirmed observation (possibly
    // empty, which clears the item's), or nothing when not confirmed.
    static std::optional<QString> Observacao(TDMTULMA &dm, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void btnPesquisarClick();
    void edObsEnter();
    void TBSalvarClick();

    TDMTULMA &m_dm;
    QString m_sObservacao;
    QLineEdit *m_edObs;
    QPushButton *m_btnPesquisar;
};

} // namespace quelvo
