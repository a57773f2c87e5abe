#include "JanelaRegistroTexto.h"

#include "Mensagens.h"
#include "TecladoRegistro.h"

#include <QFormLayout>
#include <QLineEdit>

namespace quelvo {

namespace {
QVariant semCodigo() { return QVariant(QMetaType(QMetaType::Int)); }
} // namespace

JanelaRegistroTexto::JanelaRegistroTexto(TDMTULMA &dm, const Tabela &tabela, QWidget *parent)
    : JanelaRegistro(dm, parent), m_tabela(tabela)
{
    CdsPadrao().configurar(tabela.nome, {tabela.codigo},
                           QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabela.nome, tabela.codigo),
                           {semCodigo()});
    DefineIdentidade(tabela.codigo);
    Teclado()->definirEnterMoveFoco(false);

    auto *form = new QFormLayout(PanelCentral());
    edDescricao = new QLineEdit(PanelCentral());
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    form->addRow(tabela.rotulo, edDescricao);
    VinculaTexto(edDescricao, tabela.texto, true);
}

void JanelaRegistroTexto::showEvent(QShowEvent *e)
{
    JanelaRegistro::showEvent(e);
    if (!CdsPadrao().aberto())
        CarregaRegistro({semCodigo()});
}

void JanelaRegistroTexto::Carrega(int codigo) { CarregaRegistro({codigo}); }

void JanelaRegistroTexto::NovoPadrao() { edDescricao->setFocus(Qt::OtherFocusReason); }

bool JanelaRegistroTexto::ValidaSalvar()
{
    if (CdsPadrao().estado() != RegistroPadrao::Estado::Inserindo ||
        !CdsPadrao().valor(m_tabela.texto).toString().trimmed().isEmpty())
        return true;
    Mensagem(m_tabela.invalido);
    edDescricao->setFocus(Qt::OtherFocusReason);
    return false;
}

void JanelaRegistroTexto::TBVisulizarClick()
{
    if (Editando())
        return;
    Carrega(Pesquisa());
}

} // namespace quelvo
