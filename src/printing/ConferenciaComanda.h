#pragma once

#include "Valor.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

namespace quelvo {

class TDMTULMA;
class TDMImpressao;

// One row of a conference: an item (analytic) or the items of one product
// at one price summed (synthetic).
struct ItemConferencia
{
    int codProd = 0;
    QString descricao;
    Valor preco;
    Valor qtde;
    Valor total;
    Valor acrescimo;
    int numComanda = 0;
    QDateTime hora;
    QString atendente; // FUNCIONARIO.NOME of COD_VEND
};

// What a conference prints: the note (and its group) and the print panel's choices.
struct PedidoConferencia
{
    int documento = 0;
    int codVinculo = -1; // not above 0: the note alone
    int numComanda = 0;
    QString grupo;   // the group label's text ("201 | 202 | "), empty when none
    QString rateio;  // "Rateio:" as typed
    QString impressora;
};

// The conference prints of a comanda ("Sintético", "Analítico"): a
// 40-column text of the account handed to the print service. Numbers wider
// than their column widen the line rather than lose their leading digits.
class ConferenciaComanda
{
public:
    enum class Layout { Sintetico, Analitico };
    using Relogio = std::function<QDateTime()>;

    ConferenciaComanda(TDMTULMA &dm, TDMImpressao &impressao, QString mensagemAdicional,
                       QLocale locale = QLocale::system(), Relogio relogio = &QDateTime::currentDateTime);

    // qrConfAnal (by AUTONUM) or qrConfSint (summed by product, description
    // and price): the live items of live notes. Throws quelvo::Error.
    QList<ItemConferencia> Itens(Layout layout, int documento, int codVinculo);
    // The lines of the print; the last one has no line break after it.
    QStringList Texto(Layout layout, const QList<ItemConferencia> &itens, const QString &comandas,
                      const QString &rateio, const QString &razaoSocial) const;
    // Reads, builds and prints, showing the outcome; true when printed.
    bool Imprime(Layout layout, const PedidoConferencia &pedido);

private:
    TDMTULMA &m_dm;
    TDMImpressao &m_imp;
    QString m_mensagemAdicional;
    QLocale m_locale;
    Relogio m_relogio;
};

} // namespace quelvo
