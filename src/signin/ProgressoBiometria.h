#pragma once

#include "LeitorBiometrico.h"

#include <QLabel>

namespace quelvo {

// The line of the identification dialogs where the reader tells the person
// what to do ("Posicione o dedo no Sensor.", "Analisando...") and how the
// finger went; hidden until the first capture.
inline QLabel *criaRotuloBiometria(QWidget *pai)
{
    auto *rotulo = new QLabel(pai);
    rotulo->setObjectName(QStringLiteral("lbBiometria"));
    rotulo->setAlignment(Qt::AlignCenter);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    rotulo->hide();
    return rotulo;
}

// For the length of one capture: the reader's progress goes to the dialog's
// line, and emAndamento tells the dialog a capture runs (a second F8 waits, Esc
// cancels the capture instead of closing under it).
class CapturaNoDialogo
{
public:
    CapturaNoDialogo(bool &emAndamento, QLabel *rotulo) : m_emAndamento(emAndamento)
    {
        m_emAndamento = true;
        LeitorBiometrico::atual().setProgresso([rotulo](const QString &texto) {
            rotulo->setText(texto);
            rotulo->show();
        });
    }
    ~CapturaNoDialogo()
    {
        LeitorBiometrico::atual().setProgresso(nullptr);
        m_emAndamento = false;
    }
    CapturaNoDialogo(const CapturaNoDialogo &) = delete;
    CapturaNoDialogo &operator=(const CapturaNoDialogo &) = delete;

private:
    bool &m_emAndamento;
};

} // namespace quelvo
