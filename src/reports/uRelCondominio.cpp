#include "uRelCondominio.h"

#include "Error.h"
#include "Mensagens.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace quelvo {

TCheckComboBox::TCheckComboBox(QWidget *parent) : QComboBox(parent), m_modelo(new QStandardItemModel(this))
{
    setModel(m_modelo);
    setMaxVisibleItems(16);
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
    atualizaTexto();
}

void TCheckComboBox::Limpar()
{
    m_modelo->clear();
    atualizaTexto();
}

void TCheckComboBox::Adicionar(const QString &legenda, int codigo)
{
    auto *item = new QStandardItem(legenda);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(Qt::Unchecked, Qt::CheckStateRole);
    item->setData(codigo, Qt::UserRole);
    m_modelo->appendRow(item);
    atualizaTexto();
}

int TCheckComboBox::Quantidade() const
{
    return m_modelo->rowCount();
}

void TCheckComboBox::Marcar(int linha, bool marcado)
{
    if (QStandardItem *item = m_modelo->item(linha)) {
        item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
        atualizaTexto();
    }
}

bool TCheckComboBox::Marcado(int linha) const
{
    const QStandardItem *item = m_modelo->item(linha);
    return item && item->checkState() == Qt::Checked;
}

QList<int> TCheckComboBox::Codigos() const
{
    QList<int> out;
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        if (Marcado(i))
            out << m_modelo->item(i)->data(Qt::UserRole).toInt();
    return out;
}

QString TCheckComboBox::Texto() const
{
    QStringList marcados;
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        if (Marcado(i))
            marcados << m_modelo->item(i)->text();
    return marcados.isEmpty() ? QStringLiteral("Todos") : marcados.join(QLatin1Char(';'));
}

void TCheckComboBox::atualizaTexto()
{
    // No current row: the box shows the placeholder, which is the text.
    setCurrentIndex(-1);
    setPlaceholderText(Texto());
    setToolTip(Texto());
}

bool TCheckComboBox::eventFilter(QObject *alvo, QEvent *evento)
{
    const auto alterna = [this] {
        const int linha = view()->currentIndex().row();
        if (linha >= 0)
            Marcar(linha, !Marcado(linha));
    };
    if (alvo == view()->viewport() && evento->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(evento);
        const QModelIndex i = view()->indexAt(m->position().toPoint());
        if (i.isValid()) {
            view()->setCurrentIndex(i);
            alterna();
        }
        return true;
    }
    if (alvo == view() && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Space) {
        alterna();
        return true;
    }
    return QComboBox::eventFilter(alvo, evento);
}

TFrmRelCondominio::TFrmRelCondominio(TDMTULMA &dm, int codLoja, QString rsocial, QWidget *parent)
    : TFrmRelOrcamento(dm, codLoja, std::move(rsocial), parent)
{
    setObjectName(QStringLiteral("FrmRelCondominio"));
    // No seller condition and no grouping here.
    GroupBox4->setVisible(false);
    RGOrdem->setItems({QStringLiteral("Por Comanda"), QStringLiteral("Por Funcionário")});
    RGOrdem->setVisible(false);
    Listar->setItems({QStringLiteral("Analítico"), QStringLiteral("Analít. por Grupo"),
                      QStringLiteral("Sintético (Clientes)"), QStringLiteral("Sintético (Produtos)")},
                     2);
    Filtrar->setItems({QStringLiteral("Baixados/Abertos"), QStringLiteral("Apenas Abertos"),
                       QStringLiteral("Apenas Baixados"), QStringLiteral("Cancelados")},
                      2);

    GroupBox5 = new QGroupBox(QStringLiteral(" Grupo de Clientes "), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    cxCheckComboBox1 = new TCheckComboBox(GroupBox5);
    cxCheckComboBox1->setObjectName(QStringLiteral("cxCheckComboBox1"));
    (new QVBoxLayout(GroupBox5))->addWidget(cxCheckComboBox1);
    Corpo()->insertWidget(0, GroupBox5);
    try {
        for (const Condominio::TipoCliente &t : Condominio::TiposCliente(DM()))
            cxCheckComboBox1->Adicionar(t.legenda(), t.codigo);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    setWindowTitle(QStringLiteral(" "));
}

Condominio::Filtro TFrmRelCondominio::FiltroCondominio() const
{
    Condominio::Filtro f;
    f.listar = Condominio::Listar(qMax(0, Listar->ItemIndex()));
    f.filtrar = Condominio::Filtrar(qMax(0, Filtrar->ItemIndex()));
    f.cliIni = InteiroDoCampo(EdCliIni);
    f.cliFin = InteiroDoCampo(edCliFin);
    f.textoCliIni = EdCliIni->text();
    f.dataIni = edDataIni->date();
    f.dataFin = edDataFin->date();
    f.apartamentos = cxCheckComboBox1->Codigos();
    return f;
}

void TFrmRelCondominio::ToolButton2Click()
{
    try {
        const Condominio::Filtro f = FiltroCondominio();
        Condominio rel(DM(), Agora());
        const TabelaDados dados = rel.Consulta(f);
        Visualizar(rel.Relatorio(f), dados);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
}

} // namespace quelvo
