#include "ImpressoraDeTeste.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace quelvo::test {

using quelvo::pos::Modelo;

namespace {

QByteArray b(std::initializer_list<int> v)
{
    QByteArray r;
    for (int x : v)
        r.append(char(x));
    return r;
}

// The requests of each model, from the makers' manuals: the status the
// printer answers in turn, and the real-time one (Epson only).
QByteArray pedidoStatus(Modelo m)
{
    switch (m) {
    case Modelo::EscBematech:
        return b({0x1D, 0xF8, '1'}); // GS F8h 1, extended status
    case Modelo::EscDaruma:
        return b({0x05}); // ENQ
    case Modelo::EscPosEpson:
    case Modelo::EscGPrinter:
        break;
    }
    return b({0x1D, 'r', 1}); // GS r 1, paper sensor status
}

QByteArray pedidoVida(Modelo m)
{
    return m == Modelo::EscPosEpson || m == Modelo::EscGPrinter ? b({0x10, 0x04, 1}) : QByteArray();
}

// What a printer with paper, cover closed and no error answers.
QByteArray respostaStatus(Modelo m)
{
    switch (m) {
    case Modelo::EscBematech:
        return b({0x80, 0x91, 0x90, 0x91, 0x16});
    case Modelo::EscDaruma:
        return b({0x01});
    case Modelo::EscPosEpson:
    case Modelo::EscGPrinter:
        break;
    }
    return b({0x00});
}

constexpr char VidaOnline = 0x12;  // DLE EOT 1: fixed bits only, online
constexpr char VidaOffline = 0x1A; // ... and bit 3, offline

bool inicioDe(QByteArrayView resto, const QByteArray &pedido)
{
    return !pedido.isEmpty() && resto.size() < pedido.size() && pedido.startsWith(resto);
}

} // namespace

struct ImpressoraDeTeste::Conexao
{
    QIODevice *dispositivo = nullptr;
    std::unique_ptr<QIODevice> dono; // TCP connections; the serial port lives on the thread's stack
    int geracao = 0;
    QByteArray lido;
    qsizetype cursor = 0;
    struct Pendente
    {
        qint64 quando = 0; // ms since the epoch
        QByteArray bytes;
        bool status = false; // an answer to the status request (not a real-time one)
    };
    QList<Pendente> pendentes;
    bool fechada = false;
};

ImpressoraDeTeste::ImpressoraDeTeste(Comportamento c, Modelo modelo) : m_modelo(modelo), m_comportamento(c) {}

std::unique_ptr<ImpressoraDeTeste> ImpressoraDeTeste::tcp(Comportamento c, Modelo modelo)
{
    std::unique_ptr<ImpressoraDeTeste> p(new ImpressoraDeTeste(c, modelo));
    p->m_thread.reset(QThread::create([q = p.get()] { q->rodarTcp(); }));
    p->m_thread->start();
    QElapsedTimer t;
    t.start();
    while (!p->m_pronta && t.elapsed() < 10000)
        QThread::msleep(5);
    return p;
}

std::unique_ptr<ImpressoraDeTeste> ImpressoraDeTeste::serial(const QString &dispositivo, Comportamento c,
                                                             Modelo modelo)
{
    std::unique_ptr<ImpressoraDeTeste> p(new ImpressoraDeTeste(c, modelo));
    p->m_thread.reset(QThread::create([q = p.get(), dispositivo] { q->rodarSerial(dispositivo); }));
    p->m_thread->start();
    QElapsedTimer t;
    t.start();
    while (!p->m_pronta && t.elapsed() < 10000)
        QThread::msleep(5);
    return p;
}

ImpressoraDeTeste::~ImpressoraDeTeste()
{
    m_parar = true;
    if (m_thread)
        m_thread->wait();
}

QString ImpressoraDeTeste::erro() const
{
    QMutexLocker g(&m_trava);
    if (!m_pronta)
        return QStringLiteral("a impressora de teste não ficou pronta");
    return m_erro;
}

QString ImpressoraDeTeste::porta() const
{
    QMutexLocker g(&m_trava);
    return QStringLiteral("TCP:127.0.0.1:%1").arg(m_numeroPorta);
}

void ImpressoraDeTeste::setComportamento(Comportamento c)
{
    int novaGeracao = 0;
    {
        QMutexLocker g(&m_trava);
        m_comportamento = c;
        ++m_geracao;
        m_recebido.clear();
        m_lixoEnviado = false;
        novaGeracao = m_geracao;
    }
    // Back when the thread has taken it up: listening again, old
    // connections gone.
    QElapsedTimer t;
    t.start();
    while (m_geracaoAplicada < novaGeracao && t.elapsed() < 10000 && m_thread && m_thread->isRunning())
        QThread::msleep(5);
}

QByteArray ImpressoraDeTeste::recebido() const
{
    QMutexLocker g(&m_trava);
    return m_recebido;
}

int ImpressoraDeTeste::respostas() const
{
    QMutexLocker g(&m_trava);
    return m_respostas;
}

void ImpressoraDeTeste::rodarTcp()
{
    QTcpServer servidor;
    {
        QMutexLocker g(&m_trava);
        if (!servidor.listen(QHostAddress::LocalHost, 0)) {
            m_erro = servidor.errorString();
            m_pronta = true;
            return;
        }
        m_numeroPorta = servidor.serverPort();
    }
    bool ouvindo = true;
    std::vector<std::unique_ptr<Conexao>> conexoes;
    while (!m_parar) {
        Comportamento comp;
        int geracao;
        {
            QMutexLocker g(&m_trava);
            comp = m_comportamento;
            geracao = m_geracao;
        }
        if (comp == Comportamento::Recusa && ouvindo) {
            servidor.close();
            ouvindo = false;
        } else if (comp != Comportamento::Recusa && !ouvindo) {
            ouvindo = servidor.listen(QHostAddress::LocalHost, m_numeroPorta);
        }
        m_pronta = true;
        if (ouvindo && servidor.waitForNewConnection(conexoes.empty() ? 10 : 0)) {
            while (QTcpSocket *s = servidor.nextPendingConnection()) {
                s->setParent(nullptr);
                auto c = std::make_unique<Conexao>();
                c->dono.reset(s);
                c->dispositivo = s;
                c->geracao = geracao;
                if (comp == Comportamento::AceitaEFecha) {
                    s->close();
                    continue;
                }
                if (comp == Comportamento::LixoSemResponder) {
                    s->write(respostaStatus(m_modelo));
                    s->waitForBytesWritten(1000);
                    m_lixoEnviado = true;
                }
                conexoes.push_back(std::move(c));
            }
        } else if (!ouvindo) {
            QThread::msleep(10);
        }
        for (auto &c : conexoes)
            atender(*c);
        std::erase_if(conexoes, [](const std::unique_ptr<Conexao> &c) { return c->fechada; });
        m_conexoes = int(conexoes.size());
        m_geracaoAplicada = geracao;
    }
}

void ImpressoraDeTeste::rodarSerial(const QString &dispositivo)
{
    QSerialPort porta(dispositivo);
    const bool ok = porta.open(QIODevice::ReadWrite) && porta.setBaudRate(QSerialPort::Baud9600) &&
                    porta.setDataBits(QSerialPort::Data8) && porta.setParity(QSerialPort::NoParity) &&
                    porta.setStopBits(QSerialPort::OneStop) &&
                    porta.setFlowControl(QSerialPort::NoFlowControl);
    Conexao c;
    {
        QMutexLocker g(&m_trava);
        if (!ok)
            m_erro = dispositivo + QStringLiteral(": ") + porta.errorString();
        c.geracao = m_geracao;
    }
    c.dispositivo = &porta;
    m_pronta = true;
    if (!ok)
        return;
    while (!m_parar) {
        int geracao;
        {
            QMutexLocker g(&m_trava);
            geracao = m_geracao;
        }
        if (m_lixoPedido.exchange(false)) {
            porta.write(respostaStatus(m_modelo));
            porta.waitForBytesWritten(1000);
            m_lixoEnviado = true;
        }
        atender(c);
        if (c.fechada) { // the printer was restarted: the line stays, its state goes
            porta.clear(QSerialPort::AllDirections);
            QMutexLocker g(&m_trava);
            c = Conexao{};
            c.dispositivo = &porta;
            c.geracao = m_geracao;
        }
        m_conexoes = 1;
        m_geracaoAplicada = geracao;
    }
}

void ImpressoraDeTeste::atender(Conexao &c)
{
    Comportamento comp;
    {
        QMutexLocker g(&m_trava);
        comp = m_comportamento;
        if (c.geracao != m_geracao) {
            if (c.dono)
                c.dispositivo->close();
            c.fechada = true;
            return;
        }
    }
    if (auto *s = qobject_cast<QTcpSocket *>(c.dispositivo);
        s && s->state() != QAbstractSocket::ConnectedState) {
        c.fechada = true;
        return;
    }
    if (comp == Comportamento::NuncaLe) {
        QThread::msleep(5);
        return;
    }
    c.dispositivo->waitForReadyRead(5);
    const QByteArray novo = c.dispositivo->readAll();
    if (!novo.isEmpty()) {
        c.lido += novo;
        QMutexLocker g(&m_trava);
        m_recebido += novo;
    }

    const qint64 t = QDateTime::currentMSecsSinceEpoch();
    const QByteArray status = pedidoStatus(m_modelo);
    const QByteArray vida = pedidoVida(m_modelo);
    while (c.cursor < c.lido.size()) {
        const QByteArrayView resto = QByteArrayView(c.lido).sliced(c.cursor);
        if (resto.startsWith(status)) {
            c.cursor += status.size();
            if (comp == Comportamento::Responde)
                c.pendentes << Conexao::Pendente{t, respostaStatus(m_modelo), true};
            else if (comp == Comportamento::Devagar)
                c.pendentes << Conexao::Pendente{t + atrasoMs, respostaStatus(m_modelo), true};
        } else if (!vida.isEmpty() && resto.startsWith(vida)) {
            c.cursor += vida.size();
            if (comp == Comportamento::Responde || comp == Comportamento::Devagar)
                c.pendentes << Conexao::Pendente{t, QByteArray(1, VidaOnline), false};
            else if (comp == Comportamento::ForaDeLinha)
                c.pendentes << Conexao::Pendente{t, QByteArray(1, VidaOffline), false};
        } else if (inicioDe(resto, status) || inicioDe(resto, vida)) {
            break; // the rest of a request is still on its way
        } else {
            ++c.cursor;
        }
    }
    for (qsizetype i = 0; i < c.pendentes.size();) {
        if (c.pendentes.at(i).quando > t) {
            ++i;
            continue;
        }
        const Conexao::Pendente p = c.pendentes.takeAt(i);
        if (p.status) { // counted first: the driver may return the moment the answer arrives
            QMutexLocker g(&m_trava);
            ++m_respostas;
        }
        c.dispositivo->write(p.bytes);
        c.dispositivo->waitForBytesWritten(1000);
    }
}

} // namespace quelvo::test
