// quelvo-senha-suporte [dd/mm/aaaa]: the support user's password of that day (today by default).
#include "SenhaSuporte.h"

#include <QCoreApplication>
#include <QTextStream>

// Prints a date and the support password that quelvo::SenhaSuporteDoDia gives for it. The date is
// today unless one dd/MM/yyyy argument is given. More than one argument, or a date that does not
// parse, ends with exit code 2 and a message on stderr.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QDate dia = QDate::currentDate();
    if (argc > 2) {
        QTextStream(stderr) << "uso: quelvo-senha-suporte [dd/mm/aaaa]\n";
        return 2;
    }
    if (argc == 2) {
        dia = QDate::fromString(app.arguments().at(1), QStringLiteral("dd/MM/yyyy"));
        if (!dia.isValid()) {
            QTextStream(stderr) << "data inválida: " << app.arguments().at(1) << " (use dd/mm/aaaa)\n";
            return 2;
        }
    }
    out << dia.toString(QStringLiteral("dd/MM/yyyy")) << ' ' << quelvo::SenhaSuporteDoDia(dia) << '\n';
    return 0;
}
