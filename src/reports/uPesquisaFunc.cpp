#include "uPesquisaFunc.h"

#include <QLineEdit>

namespace quelvo {

namespace {
const QString Tabela = QStringLiteral("FUNCIONARIO");
const QString Coluna = QStringLiteral("NOME");
} // namespace

TfrmPesquisaFunc::TfrmPesquisaFunc(TDMTULMA &dm, int codLoja, QWidget *parent) : TFrmPesquisa(dm, codLoja, parent)
{
    setObjectName(QStringLiteral("frmPesquisaFunc"));
    setWindowTitle(QStringLiteral("Pesquisa de Funcionários"));
    Modelo()->definirColunas({{QStringLiteral("COD_FUNC"), QStringLiteral("Código")}, {Coluna, QStringLiteral("Nome")}});
}

QString TfrmPesquisaFunc::Escolhe(TDMTULMA &dm, int codLoja, QWidget *parent)
{
    TfrmPesquisaFunc pesquisa(dm, codLoja, parent);
    pesquisa.exec();
    return QString::number(pesquisa.iCodigo);
}

void TfrmPesquisaFunc::showEvent(QShowEvent *e)
{
    TFrmPesquisa::showEvent(e);
    Pesquisa(Tabela, Coluna, QString());
}

void TfrmPesquisaFunc::EditPesquisaEnter()
{
    Pesquisa(Tabela, Coluna, EditPesquisa()->text());
}

void TfrmPesquisaFunc::DBGrid1Escolha(int linha)
{
    if (linha < 0 || linha >= Modelo()->quantidade())
        return;
    iCodigo = Modelo()->valor(linha, QStringLiteral("COD_FUNC")).toInt();
    close();
}

} // namespace quelvo
