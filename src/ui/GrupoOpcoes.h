#pragma once

#include <QGroupBox>
#include <QList>
#include <QVariant>

class QButtonGroup;
class QRadioButton;

namespace quelvo {

// A group of radio buttons, one per stored value ("Sim" = 'T', "Não" = 'F'):
// shows the value of a column and reports the one a person chooses. A value
// that none of the buttons stands for leaves them all unchecked.
class GrupoOpcoes : public QGroupBox
{
    Q_OBJECT
public:
    struct Opcao
    {
        QString texto;
        QVariant valor;
    };

    // nome: objectName of the group; the buttons are named nome + "_" + value.
    GrupoOpcoes(const QString &titulo, const QString &nome, const QList<Opcao> &opcoes, QWidget *parent = nullptr);
    // "Sim" 'T' and "Não" 'F'.
    static QList<Opcao> SimNao();

    QVariant valor() const;
    void definirValor(const QVariant &valor);
    QRadioButton *botao(const QVariant &valor) const;

signals:
    // A person chose a button.
    void escolhido(const QVariant &valor);

private:
    QList<Opcao> m_opcoes;
    QList<QRadioButton *> m_botoes;
    QButtonGroup *m_grupo;
};

} // namespace quelvo
