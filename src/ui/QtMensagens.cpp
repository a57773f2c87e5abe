#include "QtMensagens.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace quelvo {

bool QtMensagens::mostrar(Tipo tipo, const QString &titulo, const QString &texto)
{
    // The texts break lines with a carriage return, as the shop's other programs do.
    const QString linhas = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QWidget *pai = QApplication::activeWindow();
    switch (tipo) {
    case Tipo::Informacao:
        QMessageBox::information(pai, titulo, linhas);
        return true;
    case Tipo::Atencao:
        QMessageBox::warning(pai, titulo, linhas);
        return true;
    case Tipo::Erro:
        QMessageBox::critical(pai, titulo, linhas);
        return true;
    case Tipo::Pergunta:
        return QMessageBox::question(pai, titulo, linhas, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    }
    return false;
}

std::optional<QString> QtMensagens::entrada(const QString &titulo, const QString &texto, const QString &padrao)
{
    bool ok = false;
    const QString t = QInputDialog::getText(QApplication::activeWindow(), titulo, texto, QLineEdit::Normal, padrao, &ok);
    if (!ok)
        return std::nullopt;
    return t;
}

} // namespace quelvo
