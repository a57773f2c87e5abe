#include "uPesquisaCmdConsumidor.h"

#include "ConsumidorComanda.h"
#include "Error.h"
#include "Mensagens.h"
#include "TecladoPadrao.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace quelvo {

TfrmPesquisaCmdConsumidor::TfrmPesquisaCmdConsumidor(TDMTULMA &dm, int codLoja, QWidget *parent)
    : TFrmPesquisa(dm, codLoja, parent)
{
    setObjectName(QStringLiteral("frmPesquisaCmdConsumidor"));
    setWindowTitle(QStringLiteral("Pesquisa Comanda "));
    auto *pnPesquisa = findChild<QFrame *>(QStringLiteral("pnPesquisa"));
    m_rbContato = new QRadioButton(QStringLiteral("Contato"), pnPesquisa);
    m_rbContato->setObjectName(QStringLiteral("rbContato"));
    m_rbContato->setChecked(true);
    m_rbDocumento = new QRadioButton(QStringLiteral("Documento"), pnPesquisa);
    m_rbDocumento->setObjectName(QStringLiteral("rbDocumento"));
    if (auto *linha = qobject_cast<QHBoxLayout *>(pnPesquisa->layout())) {
        linha->addWidget(m_rbContato);
        linha->addWidget(m_rbDocumento);
    }
    Modelo()->definirColunas({{QStringLiteral("ID"), QStringLiteral("ID")},
                              {QStringLiteral("CONTATO"), QStringLiteral("Contato")},
                              {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
                              {QStringLiteral("NUM_COMANDA"), QStringLiteral("Comanda")},
                              {QStringLiteral("DATA"), QStringLiteral("Data")},
                              {QStringLiteral("HORA"), QStringLiteral("Hora"),
                               [](const QVariant &v) {
                                   const QString t = v.toString();
                                   const int espaco = t.indexOf(QLatin1Char(' '));
                                   return (espaco >= 0 ? t.mid(espaco + 1) : t).left(8);
                               }},
                              {QStringLiteral("DOCUMENTO_CONSUMIDOR"), QStringLiteral("Documento")}});
    Teclado()->definirAntes([this](QWidget *alvo, QKeyEvent *tecla) { return teclas(alvo, tecla); });
    // A double click anywhere on the grid, rows or not.
    DBGrid1()->viewport()->installEventFilter(this);
    resize(615, 406);
}

bool TfrmPesquisaCmdConsumidor::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == DBGrid1()->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        DBGrid1Escolha(LinhaAtual());
        return true;
    }
    return TFrmPesquisa::eventFilter(alvo, evento);
}

bool TfrmPesquisaCmdConsumidor::teclas(QWidget *alvo, QKeyEvent *tecla)
{
    const bool enter = TeclaEnter(tecla);
    if (alvo == EditPesquisa()) {
        if (tecla->key() == Qt::Key_Down)
            return true; // the grid is reached with the mouse or Tab
        if (enter) {
            EditPesquisaEnter();
            return true;
        }
    } else if (enter && (alvo == DBGrid1() || alvo == DBGrid1()->viewport())) {
        if (LinhaAtual() >= 0)
            DBGrid1Escolha(LinhaAtual());
        return true;
    }
    return false;
}

void TfrmPesquisaCmdConsumidor::EditPesquisaEnter()
{
    PesquisaLista(QStringLiteral("CMD_CONSUMIDOR"),
                  m_rbDocumento->isChecked() ? QStringLiteral("DOCUMENTO_CONSUMIDOR") : QStringLiteral("CONTATO"),
                  EditPesquisa()->text());
}

void TfrmPesquisaCmdConsumidor::PesquisaLista(const QString &Tabela, const QString &Campo, const QString &EdPesquisa)
{
    ResultadoPesquisa r;
    try {
        r = ConsumidorComanda::PesquisaLista(DM(), Tabela, Campo, EdPesquisa);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    Modelo()->definirLinhas(r.colunas, r.linhas);
    if (!r.linhas.isEmpty()) {
        DBGrid1()->setCurrentIndex(Modelo()->index(0, 0));
    } else if (!EdPesquisa.isEmpty()) {
        Mensagem(PesquisaRegistros::textoNadaEncontrado(EdPesquisa));
        EditPesquisa()->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmPesquisaCmdConsumidor::DBGrid1Escolha(int linha)
{
    if (linha >= 0)
        m_codPesquisa = Modelo()->valor(linha, QStringLiteral("ID")).toInt();
    close();
}

} // namespace quelvo
