#pragma once

#include "StationSettings.h"

#include <QDate>
#include <QDialog>
#include <QJsonObject>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quelvo {

// "Atualização do Sistema": the installed and the available version, and the
// button that downloads the update and hands over to the updater.
class TfmAtualiza : public QDialog
{
    Q_OBJECT

public:
    // Asks the server for the available version (through config.REST) before
    // it shows.
    TfmAtualiza(TConfigGeral &config, QString pasta, QWidget *parent = nullptr);

    // The update itself; when the updater started, `encerrar` ends the station.
    void BitBtn1Click();

    std::function<void()> encerrar;
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    // Starts the updater (program, station folder); tests put a stand-in here.
    std::function<bool(const QString &, const QString &)> iniciaPrograma;

private:
    void FormCreate();

    TConfigGeral &m_config;
    QString m_pasta;
    std::optional<QJsonObject> m_registro;
    QLabel *m_lbVerAtual = nullptr;
    QLabel *m_lbVerDownload = nullptr;
    QLabel *m_lbFile = nullptr;
    QProgressBar *m_gauge = nullptr;
    QPushButton *m_bitBtn1 = nullptr;
};

} // namespace quelvo
