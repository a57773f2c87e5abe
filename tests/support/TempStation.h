#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quelvo::test {

// A throw-away station folder: the place where Atendimento.ini, Conexao.ini
// and Quelvo.db live for one test.
class TempStation
{
public:
    TempStation();

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const;
    // Writes raw bytes, so a test can lay down files in any code page.
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace quelvo::test
