#pragma once

#include <QList>
#include <QString>

namespace quelvo {

class TDMTULMA;

// One registered printer (CMD_IMPRESSAO).
struct ImpressoraCadastrada
{
    int codigo = 0;
    QString descricao;
    QString porta;
};

// Rules of the printer registry, without widgets.
class CadastroImpressora
{
public:
    // The record of one printer, the code as the one bind.
    static QString selectRegistro() { return QStringLiteral("SELECT * FROM CMD_IMPRESSAO WHERE COD_IMP = ?"); }
    // Every printer, by code.
    static QList<ImpressoraCadastrada> impressoras(TDMTULMA &dm);
    // A new printer needs a name that is not blank: the text to show when it
    // is, empty when it is fine.
    static QString validaNova(const QString &descricao);
};

} // namespace quelvo
