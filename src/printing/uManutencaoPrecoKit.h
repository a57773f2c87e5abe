#pragma once

#include "KitProdutos.h"
#include "UFrmPadrao.h"

#include <QLocale>

class QStandardItemModel;
class QTableView;

namespace quelvo {

// "Manutenção de Preço do Kit": the items of open permanent kits whose price
// is not the product's current one, brought up to date at once.
class TfrmManutencaoPrecoKit : public TFrmPadrao
{
    Q_OBJECT
public:
    TfrmManutencaoPrecoKit(TDMTULMA &dm, int codLoja, QLocale locale = QLocale::system(), QWidget *parent = nullptr,
                           Relogio relogio = &QDateTime::currentDateTime);

    void Pesquisa();
    void AtualizarKits();
    const QList<PrecoKitDiferente> &listados() const { return m_lista; }

private:
    KitProdutos m_kits;
    QLocale m_locale;
    bool m_pesquisado = false;
    QList<PrecoKitDiferente> m_lista;
    QStandardItemModel *m_modelo = nullptr;
    QTableView *m_grade = nullptr;
};

} // namespace quelvo
