#include "ConnectionSettings.h"

#include "Error.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quelvo {

namespace {

const QString Section = QStringLiteral("Conexao");
const QString UpgradeSection = QStringLiteral("Atualizacao");

struct EngineName
{
    ConnectionSettings::Engine engine;
    const char *name;
    const char *qtDriver;
    int defaultPort;
};

constexpr EngineName Engines[] = {
    {ConnectionSettings::Engine::SQLite, "SQLite", "QSQLITE", 0},
    {ConnectionSettings::Engine::PostgreSQL, "PostgreSQL", "QPSQL", 5432},
    {ConnectionSettings::Engine::SQLServer, "SQLServer", "QODBC", 1433},
};

const EngineName &entry(ConnectionSettings::Engine e)
{
    for (const auto &n : Engines)
        if (n.engine == e)
            return n;
    return Engines[0];
}

} // namespace

ConnectionSettings ConnectionSettings::embedded(const QString &stationFolder)
{
    ConnectionSettings s;
    s.engine = Engine::SQLite;
    s.database = QDir(stationFolder).filePath(QLatin1String(EmbeddedFileName));
    return s;
}

ConnectionSettings ConnectionSettings::load(const QString &stationFolder)
{
    const QString path = QDir(stationFolder).filePath(QLatin1String(FileName));
    ConnectionSettings s = embedded(stationFolder);
    if (!QFileInfo::exists(path))
        return s;

    const IniFile ini = IniFile::load(path);
    auto text = [&](const QString &section, const char *key) {
        return ini.value(section, QLatin1String(key)).value_or(QString()).trimmed();
    };
    auto bad = [&](const char *key, const QString &value) {
        return Error(QStringLiteral("Valor inválido em %1, [%2] %3: '%4'")
                         .arg(QLatin1String(FileName), Section, QLatin1String(key), value));
    };

    const QString motor = text(Section, "Motor");
    bool known = motor.isEmpty();
    for (const auto &n : Engines) {
        if (motor.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            s.engine = n.engine;
            known = true;
        }
    }
    if (!known)
        throw bad("Motor", motor);

    s.host = text(Section, "Servidor");
    const QString porta = text(Section, "Porta");
    if (porta.isEmpty()) {
        s.port = entry(s.engine).defaultPort;
    } else {
        bool ok = false;
        s.port = porta.toInt(&ok);
        if (!ok || s.port <= 0 || s.port > 65535)
            throw bad("Porta", porta);
    }
    const QString banco = text(Section, "Banco");
    if (s.engine == Engine::SQLite) {
        if (!banco.isEmpty())
            s.database = QDir(stationFolder).absoluteFilePath(banco);
    } else {
        s.database = banco;
        if (s.host.isEmpty())
            throw bad("Servidor", s.host);
        if (banco.isEmpty())
            throw bad("Banco", banco);
    }
    s.user = text(Section, "Usuario");
    s.password = ini.value(Section, QStringLiteral("Senha")).value_or(QString());
    const QString odbc = text(Section, "DriverODBC");
    if (!odbc.isEmpty())
        s.odbcDriver = odbc;
    s.cnpjComandaComZeros = text(UpgradeSection, "CNPJComandaComZeros");
    return s;
}

bool ConnectionSettings::save(const QString &stationFolder, QString *error) const
{
    const QString path = QDir(stationFolder).filePath(QLatin1String(FileName));
    IniFile ini = IniFile::load(path);
    ini.setValue(Section, QStringLiteral("Motor"), engineName());
    ini.setValue(Section, QStringLiteral("Servidor"), host);
    ini.setValue(Section, QStringLiteral("Porta"), port ? QString::number(port) : QString());
    ini.setValue(Section, QStringLiteral("Banco"), database);
    ini.setValue(Section, QStringLiteral("Usuario"), user);
    ini.setValue(Section, QStringLiteral("Senha"), password);
    if (engine == Engine::SQLServer)
        ini.setValue(Section, QStringLiteral("DriverODBC"), odbcDriver);
    if (!cnpjComandaComZeros.isEmpty())
        ini.setValue(UpgradeSection, QStringLiteral("CNPJComandaComZeros"), cnpjComandaComZeros);
    if (!ini.save(error))
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString ConnectionSettings::qtDriver() const { return QLatin1String(entry(engine).qtDriver); }

QString ConnectionSettings::engineName() const { return QLatin1String(entry(engine).name); }

QString ConnectionSettings::describe() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("SQLite %1").arg(QDir::toNativeSeparators(database));
    return QStringLiteral("%1 %2@%3:%4/%5").arg(engineName(), user, host).arg(port).arg(database);
}

} // namespace quelvo
