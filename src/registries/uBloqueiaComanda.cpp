#include "uBloqueiaComanda.h"

#include <algorithm>

#include "Error.h"
#include "Mensagens.h"
#include "ModeloLinhas.h"
#include "uPesqComandaBloq.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace quelvo {

namespace {
const QString Numero = QStringLiteral("COD_CARTELA");
const QString Data = QStringLiteral("DATA");
const QString Loja = QStringLiteral("COD_LOJA");
} // namespace

TfrmBloqueioCartela::TfrmBloqueioCartela(TDMTULMA &dm, int codLoja, QWidget *parent)
    : TFrmPadrao(dm, codLoja, parent), m_regras(dm, codLoja)
{
    setObjectName(QStringLiteral("frmBloqueioCartela"));
    setWindowTitle(QStringLiteral("Bloqueio de Comandas"));
    OcultaBotao(Botao::Imprimir);
    OcultaBotao(Botao::MenuRelatorio);
    Acao(Botao::Favoritos)->setEnabled(false);

    // The record: this store's block of one number; none until one is saved
    // or chosen in the search.
    CdsPadrao().configurar(QStringLiteral("CART_BLOQUEIO"), {Numero, Loja},
                           QStringLiteral("SELECT COD_CARTELA, DATA, COD_LOJA FROM CART_BLOQUEIO "
                                          "WHERE COD_LOJA = ? AND COD_CARTELA = ?"),
                           {codLoja, QVariant(QMetaType(QMetaType::Int))});

    auto *grade = new QGridLayout(PanelCentral());
    auto *lbComanda = new QLabel(QStringLiteral("Comanda"), PanelCentral());
    lbComanda->setObjectName(QStringLiteral("lbComanda"));
    m_edComanda = new QLineEdit(PanelCentral());
    m_edComanda->setObjectName(QStringLiteral("edComanda"));
    lbComanda->setBuddy(m_edComanda);
    auto *lbData = new QLabel(QStringLiteral("Data Bloqueio"), PanelCentral());
    lbData->setObjectName(QStringLiteral("lbData"));
    m_data = new QDateEdit(PanelCentral());
    m_data->setObjectName(QStringLiteral("edData"));
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_data->setReadOnly(true);
    m_data->setFocusPolicy(Qt::NoFocus);
    m_data->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_data->setMinimumDate(QDate(1900, 1, 1));
    m_data->setSpecialValueText(QStringLiteral(" "));
    m_data->setEnabled(false);

    m_lista = new ModeloLinhas(this);
    m_lista->definirColunas({{Numero, QStringLiteral("Comanda")}, {Data, QStringLiteral("Data")}});
    m_grade = GradeSomenteLeitura(m_lista, PanelCentral());
    m_grade->setFocusPolicy(Qt::NoFocus);
    m_grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    grade->addWidget(lbComanda, 0, 0);
    grade->addWidget(m_edComanda, 0, 1);
    grade->addWidget(lbData, 1, 0);
    grade->addWidget(m_data, 1, 1);
    grade->addWidget(m_grade, 2, 0, 1, 2);
    grade->setRowStretch(2, 1);

    connect(&CdsPadrao(), &RegistroPadrao::dadosMudaram, this, &TfrmBloqueioCartela::mostraData);
    resize(380, 420);
}

TfrmBloqueioCartela *TfrmBloqueioCartela::abrir(QMdiArea *mdi, TDMTULMA &dm, int codLoja)
{
    auto *frm = new TfrmBloqueioCartela(dm, codLoja);
    QMdiSubWindow *sub = mdi->addSubWindow(frm);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    frm->show();
    // At the middle of the main window, near its top.
    sub->move(std::max(0, (mdi->width() - sub->width()) / 2), frm->TopoAoAtivar());
    return frm;
}

void TfrmBloqueioCartela::showEvent(QShowEvent *e)
{
    TFrmPadrao::showEvent(e);
    carregaLista();
}

void TfrmBloqueioCartela::mostraData()
{
    const QDate d = CdsPadrao().valor(Data).toDate();
    m_data->setDate(d.isValid() ? d : m_data->minimumDate());
}

void TfrmBloqueioCartela::carregaLista()
{
    QList<QVariantList> linhas;
    try {
        const QList<CartelaBloqueada> blocos = m_regras.lista();
        for (const CartelaBloqueada &b : blocos)
            linhas << QVariantList{b.comanda, b.data};
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    m_lista->definirLinhas({Numero, Data}, linhas);
}

void TfrmBloqueioCartela::carrega(int comanda)
{
    CdsPadrao().definirBinds({CODLOJA(), comanda});
    CdsPadrao().abrir();
    TrataPage(false);
}

void TfrmBloqueioCartela::escolhe(int comanda)
{
    try {
        carrega(comanda);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    if (!CdsPadrao().vazio())
        m_edComanda->setText(QString::number(CdsPadrao().valor(Numero).toInt()));
}

void TfrmBloqueioCartela::TBNovoClick()
{
    TFrmPadrao::TBNovoClick();
    if (CdsPadrao().estado() != RegistroPadrao::Estado::Inserindo)
        return;
    CdsPadrao().definirValor(Data, QDateTime(QDate::currentDate(), QTime(0, 0)));
    m_edComanda->clear();
    m_edComanda->setFocus(Qt::OtherFocusReason);
}

void TfrmBloqueioCartela::TBAlterarClick()
{
    TFrmPadrao::TBAlterarClick();
    if (CdsPadrao().estado() == RegistroPadrao::Estado::Editando)
        m_edComanda->setFocus(Qt::OtherFocusReason);
}

void TfrmBloqueioCartela::TBSalvarClick()
{
    RegistroPadrao &r = CdsPadrao();
    if (!r.editandoOuInserindo())
        return;
    std::optional<CartelaBloqueada> feito;
    try {
        if (r.estado() == RegistroPadrao::Estado::Inserindo) {
            feito = m_regras.bloqueia(m_edComanda->text(), QDate::currentDate());
        } else {
            const CartelaBloqueada atual{r.valor(Numero).toInt(), r.valor(Data).toDateTime(), r.valor(Loja).toInt()};
            feito = m_regras.altera(atual, m_edComanda->text());
        }
    } catch (const Error &e) {
        // Nothing was stored: the record keeps its state for a correction or Cancel.
        MensagemErro(e.message());
        return;
    }
    if (!feito) {
        m_edComanda->setFocus(Qt::OtherFocusReason);
        return;
    }
    r.cancelar();
    try {
        carrega(feito->comanda);
    } catch (const Error &e) {
        MensagemErro(e.message());
    }
    carregaLista();
}

void TfrmBloqueioCartela::TBDeletarClick()
{
    RegistroPadrao &r = CdsPadrao();
    if (r.estado() != RegistroPadrao::Estado::Navegando || r.vazio() || r.atual() < 0)
        return;
    // The block shown is the one deleted, and its number the one freed.
    const CartelaBloqueada bloqueio{r.valor(Numero).toInt(), r.valor(Data).toDateTime(), r.valor(Loja).toInt()};
    try {
        m_regras.desbloqueia(bloqueio);
        carrega(bloqueio.comanda);
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    carregaLista();
    m_edComanda->clear();
}

void TfrmBloqueioCartela::TBVisulizarClick()
{
    if (CdsPadrao().editandoOuInserindo())
        return;
    TfrmPesquisaComandaBloq pesquisa(*this);
    pesquisa.exec();
}

} // namespace quelvo
