// quelvo-cadastra-digital <pasta do terminal> [funcionario|cliente <código>]: reads a
// finger on the connected reader and stores it for the employee or customer
// (asked for when not given), on the database of the station in that folder.
#include "CadastroBiometria.h"
#include "ConnectionSettings.h"
#include "Error.h"
#include "LeitorFprint.h"
#include "uDMTULMA.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace quelvo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 4) {
        err << "uso: quelvo-cadastra-digital <pasta do terminal> [funcionario|cliente <código>]\n";
        return 2;
    }
    QString quem = args.size() == 4 ? args.at(2).toLower() : QString();
    QString codigo = args.size() == 4 ? args.at(3) : QString();
    if (quem.isEmpty()) {
        out << "Funcionário (F) ou cliente (C)? " << Qt::flush;
        quem = in.readLine().trimmed().toLower();
        out << "Código: " << Qt::flush;
        codigo = in.readLine().trimmed();
    }
    const bool funcionario = quem.startsWith(QLatin1Char('f'));
    if (!funcionario && !quem.startsWith(QLatin1Char('c'))) {
        err << "informe funcionario ou cliente\n";
        return 2;
    }
    bool ok = false;
    const int cod = codigo.toInt(&ok);
    if (!ok || cod <= 0) {
        err << "código inválido: " << codigo << '\n';
        return 2;
    }

    std::unique_ptr<LeitorFprint> leitor = LeitorFprint::encontra();
    if (!leitor) {
        err << "Sensor de Biometria não encontrado!\n";
        return 1;
    }
    leitor->setProgresso([&out](const QString &texto) { out << texto << '\n' << Qt::flush; });
    try {
        TDMTULMA dm(ConnectionSettings::load(args.at(1)));
        dm.Conecta();
        CadastroBiometria cadastro(dm);
        const CadastroBiometria::Pessoa pessoa =
            funcionario ? CadastroBiometria::Pessoa::Funcionario : CadastroBiometria::Pessoa::Cliente;
        out << cadastro.nome(pessoa, cod) << ": " << leitor->etapasCadastro() << " leituras do mesmo dedo.\n"
            << Qt::flush;
        cadastro.cadastra(pessoa, cod, *leitor);
        leitor->fecha();
    } catch (const Error &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
