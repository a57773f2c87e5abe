// Writes the golden files of the receipt bytes. Run by hand, only when the
// bytes of a model change on purpose, then read the result back through the
// decoder before committing:
//   quelvo-pos-gerar-golden tests/platform/pos/golden

#include "TrabalhosPos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s <pasta dos golden>\n", argv[0]);
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    for (const quelvo::test::Golden &g : quelvo::test::goldens()) {
        QFile f(pasta.filePath(QString::fromLatin1(g.arquivo)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(f.fileName()), qPrintable(f.errorString()));
            return 1;
        }
        f.write(quelvo::pos::traduzir(quelvo::test::cupomExemplo(),
                                      quelvo::test::configuracaoExemplo(g.modelo, g.corte)));
    }
    return 0;
}
