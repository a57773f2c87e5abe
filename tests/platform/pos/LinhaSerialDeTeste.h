#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace quelvo::test {

// A serial line between two pseudo-terminals (socat): the driver opens one
// end as a station opens /dev/ttyUSB0, a printer or a reader the other.
// socat is one of the tools the README's test command installs; without it
// erro() says so and the test fails.
class LinhaSerialDeTeste
{
public:
    LinhaSerialDeTeste();
    ~LinhaSerialDeTeste();
    LinhaSerialDeTeste(const LinhaSerialDeTeste &) = delete;
    LinhaSerialDeTeste &operator=(const LinhaSerialDeTeste &) = delete;

    // Empty when the line is up.
    QString erro() const { return m_erro; }
    // The two ends, as /dev/pts/N.
    QString estacao() const { return m_estacao; }
    QString impressora() const { return m_impressora; }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    QString m_estacao;
    QString m_impressora;
    QString m_erro;
};

} // namespace quelvo::test
