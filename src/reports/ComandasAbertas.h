#pragma once

#include "RelPadrao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace quelvo {

class TDMTULMA;
class TDMImpressao;

// The open comandas report: every comanda of a number range still open (not
// settled, no fiscal coupon) with its products not cancelled, one row per
// document and product, from the highest number down. Besides the page
// report, the same rows as a receipt list or as QR codes that carry each
// comanda's items.
class ComandasAbertas
{
public:
    ComandasAbertas(TDMTULMA &dm, QString empresa, QDateTime impressoEm);

    // pDelivery 0 takes web-delivery documents too; the window passes 1.
    TabelaDados Consulta(qint64 inicial, qint64 final, int pDelivery = 1) const;
    RelatorioBandas Relatorio() const;

    // The receipt list and the QR receipt, as tag text lines of the
    // receipt-printer driver (values from the database escaped).
    static QStringList LinhasImpressao(const TabelaDados &dados);
    // limite: items per QR code ([POSPRINTER] qrcode); 0 or less puts every
    // row on a page of its own.
    static QStringList LinhasQrCode(const TabelaDados &dados, int limite);
    // The QR payload of one page: {"cmd":..,"pag":..,"itens":[{"p":..,"q":..}]}.
    static QString JsonPagina(const QString &comanda, int pagina,
                              const QList<QPair<QString, QString>> &itens);

    // Prints the lines on the station's receipt printer (posprinter_impressora
    // of the service's settings), 40 columns. Shows the box and answers false
    // when no printer is set; throws quelvo::Error "Problemas ao realizar a
    // impressão " + message.
    static bool Imprime(TDMImpressao &impressao, QStringList linhas);

private:
    TDMTULMA &m_dm;
    QString m_empresa;
    QDateTime m_impressoEm;
};

// Base64 of the text's UTF-8 bytes, on one line.
QString CodificarBase64(const QString &texto);

} // namespace quelvo
