#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace quelvo {

// One station program per user session. The first process listens on a
// local socket; a second one finds it there, asks it to come to the front and
// ends without creating anything.
class InstanciaUnica : public QObject
{
    Q_OBJECT

public:
    // The name defaults to one per user.
    explicit InstanciaUnica(QString nome = {}, QObject *parent = nullptr);
    ~InstanciaUnica() override;

    // True when another process of this session already runs; that process
    // has been asked to show itself. Otherwise this process takes the name.
    bool outraEmExecucao();

    static QString nomePadrao();

signals:
    // Another process asked this one to come to the front.
    void mostrarSolicitado();

private:
    QString m_nome;
    std::unique_ptr<QLocalServer> m_servidor;
};

} // namespace quelvo
