#pragma once

#include <QString>
#include <QStringList>

namespace quelvo {

class TDMImpressao;
class TelaImpressao;

// The test page of a registered printer: its name and port, the accented
// letters of Portuguese, bold, centred text and a QR code, then the cut.
// Port names (COMn, /dev/..., RAW:, TCP:, FILE:) and the station's receipt
// printer print through the ESC/POS driver; any other name is drawn on the
// OS printer it stands for (a "PDF" printer writes a PDF file).
class PaginaTeste
{
public:
    // What the QR code of the page holds.
    static QString TextoQr(const QString &descricao, const QString &porta);
    // The page as tag text for the ESC/POS driver (without feed and cut).
    static QStringList LinhasPos(const QString &descricao, const QString &porta);
    // Draws the page on a document that has begun.
    static void Desenhar(TelaImpressao &tela, const QString &descricao, const QString &porta);
    // Prints it; answers the PDF file written when the printer is a PDF one,
    // empty otherwise. Throws quelvo::Error "Problemas ao realizar impressão " + why.
    static QString Imprimir(TDMImpressao &impressao, const QString &descricao, const QString &porta);
};

} // namespace quelvo
