// The station program. Until the main window arrives it opens the station's
// database, brings its schema up to date and reports what it did.
#include "ConnectionSettings.h"
#include "Error.h"
#include "StationSettings.h"
#include "uDMTULMA.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace quelvo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quelvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELVO_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QString pasta = QCoreApplication::applicationDirPath();
    out << "Quelvo " << QCoreApplication::applicationVersion() << '\n';
    out << "Pasta do terminal: " << QDir::toNativeSeparators(pasta) << '\n';

    CriaTags(pasta);

    ConnectionSettings settings;
    try {
        settings = ConnectionSettings::load(pasta);
    } catch (const Error &e) {
        err << "Problemas ao estabelecer conexão com o bando de dados " << e.message() << '\n';
        return 1;
    }
    out << "Banco de dados: " << settings.describe() << '\n';

    TDMTULMA dm(settings);
    try {
        const UpgradeResult r = dm.DataModuleCreate();
        if (r.newDatabase)
            out << "Banco novo: criadas " << r.createdTables.size() << " tabelas, com a loja 1.\n";
        else if (!r.createdTables.isEmpty())
            out << "Tabelas criadas: " << r.createdTables.join(QStringLiteral(", ")) << '\n';
        if (!r.addedColumns.isEmpty())
            out << "Colunas acrescentadas: " << r.addedColumns.join(QStringLiteral(", ")) << '\n';
        if (!r.createdIndexes.isEmpty())
            out << "Índices criados: " << r.createdIndexes.join(QStringLiteral(", ")) << '\n';
        out << "Atualização do banco concluída: " << r.stepsRun << " de " << SchemaUpgrade::StepCount
            << " etapas.\n";
    } catch (const Error &e) {
        // As at every start: the error is shown and the station goes on.
        err << e.message() << '\n';
    }
    if (dm.isOpen()) {
        try {
            QSqlQuery q = dm.ExecutaSQL_2(QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM PRODUTO), (SELECT COUNT(*) FROM FUNCIONARIO), "
                "(SELECT COUNT(*) FROM CMD_NOTA WHERE CHK_BAIXA = 'F')"));
            if (q.next())
                out << "Produtos: " << q.value(0).toLongLong() << ", funcionários: " << q.value(1).toLongLong()
                    << ", documentos abertos: " << q.value(2).toLongLong() << '\n';
        } catch (const Error &e) {
            err << e.message() << '\n';
        }
    }
    out << "A janela principal do terminal ainda não está disponível nesta versão.\n";
    return dm.isOpen() ? 0 : 1;
}
