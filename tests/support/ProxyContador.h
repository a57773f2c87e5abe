#pragma once

#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace quelvo::test {

// A relay between the station and a database server on 127.0.0.1 that
// counts round trips as the network sees them: each time the station sends
// after the server has answered. The data module's own count can miss what
// a driver sends on its own; this one cannot.
class ProxyContador
{
public:
    ProxyContador(const QString &host, int porta);
    ~ProxyContador();
    ProxyContador(const ProxyContador &) = delete;
    ProxyContador &operator=(const ProxyContador &) = delete;

    int porta() const { return m_porta; }
    int idasEVoltas() const { return m_idas.load(); }
    void zera() { m_idas.store(0); }

private:
    std::unique_ptr<QThread> m_thread;
    int m_porta = 0;
    std::atomic<int> m_idas{0};
};

} // namespace quelvo::test
