#pragma once

#include <QString>

namespace quelvo {

// Where the station's database lives. Read from Conexao.ini in the station
// folder; without that file the station works on the embedded SQLite file
// Quelvo.db of the same folder.
//
//   [Conexao]
//   Motor=PostgreSQL        ; SQLite, PostgreSQL or SQLServer
//   Servidor=127.0.0.1
//   Porta=5432
//   Banco=quelvo
//   Usuario=quelvo
//   Senha=...
//   DriverODBC=FreeTDS      ; SQL Server only: the ODBC driver name
//
//   [Atualizacao]
//   CNPJComandaComZeros=    ; the one store whose ticket gate reads zero-padded numbers
struct ConnectionSettings
{
    enum class Engine { SQLite, PostgreSQL, SQLServer };

    Engine engine = Engine::SQLite;
    QString host;
    int port = 0;
    QString database; // file path for SQLite
    QString user;
    QString password;
    QString odbcDriver = QStringLiteral("FreeTDS");
    QString cnpjComandaComZeros;

    static constexpr const char *FileName = "Conexao.ini";
    static constexpr const char *EmbeddedFileName = "Quelvo.db";

    // Throws quelvo::Error naming the file, section and key of a bad value.
    static ConnectionSettings load(const QString &stationFolder);
    static ConnectionSettings embedded(const QString &stationFolder);
    // Writes Conexao.ini readable by its owner only (it holds a password).
    bool save(const QString &stationFolder, QString *error = nullptr) const;

    QString qtDriver() const;
    QString engineName() const;
    // Human-readable target, without the password.
    QString describe() const;
};

} // namespace quelvo
