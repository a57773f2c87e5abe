#include "uPesqComandaBloq.h"

#include "SomenteDigitos.h"

#include "BloqueioComanda.h"
#include "uBloqueiaComanda.h"

#include <QLineEdit>

namespace quelvo {

namespace {
const QString Tabela = QStringLiteral("CART_BLOQUEIO");
const QString Coluna = QStringLiteral("COD_CARTELA");
} // namespace

TfrmPesquisaComandaBloq::TfrmPesquisaComandaBloq(TfrmBloqueioCartela &bloqueio)
    : TFrmPesquisa(bloqueio.DM(), bloqueio.CODLOJA()), m_bloqueio(bloqueio)
{
    setObjectName(QStringLiteral("frmPesquisaComandaBloq"));
    setWindowTitle(QStringLiteral("Consulta Comandas Bloqueadas"));
    Modelo()->definirColunas({{Coluna, QStringLiteral("Comanda")}, {QStringLiteral("DATA"), QStringLiteral("Data Bloqueio")}});
}

void TfrmPesquisaComandaBloq::showEvent(QShowEvent *e)
{
    TFrmPesquisa::showEvent(e);
    Pesquisa(Tabela, Coluna, QString());
}

void TfrmPesquisaComandaBloq::EditPesquisaEnter()
{
    Pesquisa(Tabela, Coluna, SomenteDigitos(EditPesquisa()->text()));
}

void TfrmPesquisaComandaBloq::DBGrid1Escolha(int linha)
{
    if (linha < 0 || linha >= Modelo()->quantidade())
        return;
    m_bloqueio.escolhe(Modelo()->valor(linha, Coluna).toInt());
    close();
}

} // namespace quelvo
