// Lays out the demo station folder: quelvo-demo <folder> [<station executable>]
#include "DemoShop.h"
#include "Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        err << "uso: quelvo-demo <pasta> [<executável do terminal>]\n";
        return 2;
    }
    const QString folder = QDir(args.at(1)).absolutePath();
    try {
        quelvo::DemoShop demo(folder);
        demo.layOut(args.size() == 3 ? args.at(2) : QString());
        out << (demo.createdDatabase() ? "Loja de demonstração criada em " : "Loja de demonstração mantida em ")
            << QDir::toNativeSeparators(folder) << '\n';
    } catch (const quelvo::Error &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
