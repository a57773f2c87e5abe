#pragma once

#include "KitProdutos.h"
#include "UFrmPadrao.h"

#include <QLocale>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace quelvo {

// "Gerar Kit": a new kit made from an existing one, under a new number and
// name, at today's prices (KitProdutos::Replica). The new number comes from
// the order screen's kit block (proximoNumero), asked again whenever the new
// name is left.
class TfrmReplicaKit : public TFrmPadrao
{
    Q_OBJECT
public:
    TfrmReplicaKit(TDMTULMA &dm, int codLoja, KitProdutos &kits, std::function<int()> proximoNumero,
                   const QString &sNomeKit, const QString &sNumero, const QString &sTipoKit, const QString &sValor,
                   const QString &sDocumento, QLocale locale = QLocale::system(), QWidget *parent = nullptr);

    // The kit made, once "Salvar" went through.
    const std::optional<KitGerado> &gerado() const { return m_gerado; }
    void btSalvarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    void novoNumero();

    KitProdutos &m_kits;
    std::function<int()> m_proximoNumero;
    QString sDoc_Atual;
    QLocale m_locale;
    int m_numero = 0;
    std::optional<KitGerado> m_gerado;
    QLineEdit *m_edNomeKit = nullptr;
    QComboBox *m_cbTipoKit = nullptr;
    QLabel *m_lblNumeroKit = nullptr;
    QLabel *m_lblValorNovoKit = nullptr;
};

} // namespace quelvo
