#include "GrupoOpcoes.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace quelvo {

GrupoOpcoes::GrupoOpcoes(const QString &titulo, const QString &nome, const QList<Opcao> &opcoes, QWidget *parent)
    : QGroupBox(titulo, parent), m_opcoes(opcoes), m_grupo(new QButtonGroup(this))
{
    setObjectName(nome);
    auto *linha = new QHBoxLayout(this);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *b = new QRadioButton(opcoes.at(i).texto, this);
        b->setObjectName(nome + QLatin1Char('_') + opcoes.at(i).valor.toString());
        m_grupo->addButton(b, i);
        m_botoes << b;
        linha->addWidget(b);
    }
    linha->addStretch(1);
    connect(m_grupo, &QButtonGroup::idClicked, this, [this](int id) { emit escolhido(m_opcoes.at(id).valor); });
}

QList<GrupoOpcoes::Opcao> GrupoOpcoes::SimNao()
{
    return {{QStringLiteral("Sim"), QStringLiteral("T")}, {QStringLiteral("Não"), QStringLiteral("F")}};
}

QVariant GrupoOpcoes::valor() const
{
    const int id = m_grupo->checkedId();
    return id >= 0 ? m_opcoes.at(id).valor : QVariant();
}

QRadioButton *GrupoOpcoes::botao(const QVariant &valor) const
{
    for (int i = 0; i < m_opcoes.size(); ++i)
        if (m_opcoes.at(i).valor.toString() == valor.toString())
            return m_botoes.at(i);
    return nullptr;
}

void GrupoOpcoes::definirValor(const QVariant &valor)
{
    QRadioButton *marcar = valor.isNull() ? nullptr : botao(valor);
    if (marcar) {
        marcar->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: lift it to clear them all.
    m_grupo->setExclusive(false);
    for (QRadioButton *b : m_botoes)
        b->setChecked(false);
    m_grupo->setExclusive(true);
}

} // namespace quelvo
