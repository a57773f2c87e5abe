#include "BalancaSimulada.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace quelvo::test {

namespace {

int baudDe(speed_t s)
{
    switch (s) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B115200:
        return 115200;
    default:
        return int(s);
    }
}

void escreveTudo(int fd, const char *dados, qsizetype n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, dados, size_t(n));
        if (w < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return;
        }
        dados += w;
        n -= w;
    }
}

} // namespace

BalancaSimulada::BalancaSimulada()
{
    char nome[256] = {};
    termios cru{};
    ::cfmakeraw(&cru);
    ::cfsetspeed(&cru, B9600);
    if (::openpty(&m_mestre, &m_escravo, nome, &cru, nullptr) != 0) {
        m_erro = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    ::fcntl(m_mestre, F_SETFL, ::fcntl(m_mestre, F_GETFL) | O_NONBLOCK);
    m_porta = QString::fromLocal8Bit(nome);
    m_thread = std::thread([this] { rodar(); });
}

BalancaSimulada::~BalancaSimulada()
{
    m_parar = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_escravo >= 0)
        ::close(m_escravo);
    if (m_mestre >= 0)
        ::close(m_mestre);
}

void BalancaSimulada::responde(const QByteArray &resposta, bool emPedacos)
{
    std::lock_guard trava(m_mutex);
    m_respostas = {resposta};
    m_emPedacos = emPedacos;
}

void BalancaSimulada::respondeEmSequencia(const QList<QByteArray> &respostas)
{
    std::lock_guard trava(m_mutex);
    m_respostas = respostas;
    m_emPedacos = false;
}

QByteArray BalancaSimulada::recebidos() const
{
    std::lock_guard trava(m_mutex);
    return m_recebidos;
}

int BalancaSimulada::pedidos() const
{
    std::lock_guard trava(m_mutex);
    return m_pedidos;
}

BalancaSimulada::Linha BalancaSimulada::linha() const
{
    std::lock_guard trava(m_mutex);
    return m_linha;
}

void BalancaSimulada::limpar()
{
    std::lock_guard trava(m_mutex);
    m_recebidos.clear();
    m_linhaAtual.clear();
    m_pedidos = 0;
}

BalancaSimulada::Linha BalancaSimulada::leLinha() const
{
    termios t{};
    Linha l;
    if (::tcgetattr(m_escravo, &t) != 0)
        return l;
    l.velocidade = baudDe(::cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5:
        l.bitsDados = 5;
        break;
    case CS6:
        l.bitsDados = 6;
        break;
    case CS7:
        l.bitsDados = 7;
        break;
    default:
        l.bitsDados = 8;
        break;
    }
    l.paridade = (t.c_cflag & PARENB) ? ((t.c_cflag & PARODD) ? 'O' : 'E') : 'N';
    l.bitsParada = (t.c_cflag & CSTOPB) ? 2 : 1;
    return l;
}

void BalancaSimulada::rodar()
{
    while (!m_parar) {
        pollfd p{m_mestre, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[256];
        const ssize_t n = ::read(m_mestre, buf, sizeof buf);
        if (n > 0)
            atender(QByteArray(buf, qsizetype(n)));
    }
}

void BalancaSimulada::atender(const QByteArray &novos)
{
    for (const char c : novos) {
        QByteArray resposta;
        bool emPedacos = false;
        {
            std::lock_guard trava(m_mutex);
            m_recebidos += c;
            bool pedido = false;
            if (c == 0x05 || c == 0x04) {
                pedido = true;
            } else if (c == '\r') {
                pedido = m_linhaAtual.startsWith("S1");
                m_linhaAtual.clear();
            } else {
                m_linhaAtual += c;
            }
            if (!pedido)
                continue;
            ++m_pedidos;
            m_linha = leLinha();
            if (!m_respostas.isEmpty())
                resposta = m_respostas.size() > 1 ? m_respostas.takeFirst() : m_respostas.first();
            emPedacos = m_emPedacos;
        }
        if (!emPedacos) {
            escreveTudo(m_mestre, resposta.constData(), resposta.size());
            continue;
        }
        for (const char r : resposta) {
            escreveTudo(m_mestre, &r, 1);
            ::usleep(3000);
        }
    }
}

} // namespace quelvo::test
