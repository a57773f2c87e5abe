#include "uPesqKits.h"

#include "Error.h"
#include "Mensagens.h"
#include "PesquisaRegistros.h"
#include "SomenteDigitos.h"
#include "uDMTULMA.h"

#include <QLineEdit>
#include <QTableView>

namespace quelvo {

TFrmPesqKits::TFrmPesqKits(TDMTULMA &dm, int codLoja, std::function<void(int)> escolhe, QWidget *parent)
    : TFrmPesquisa(dm, codLoja, parent), m_escolhe(std::move(escolhe))
{
    setObjectName(QStringLiteral("FrmPesqKits"));
    setWindowTitle(QStringLiteral("Consulta Kits"));
    Modelo()->definirColunas(
        {{QStringLiteral("NUM_COMANDA"), QStringLiteral("Código")}, {QStringLiteral("CONTATO"), QStringLiteral("Kit")}});
}

void TFrmPesqKits::showEvent(QShowEvent *e)
{
    TFrmPesquisa::showEvent(e);
    if (EditPesquisa()->text().isEmpty())
        lista(QString());
}

void TFrmPesqKits::EditPesquisaEnter()
{
    lista(SomenteDigitos(EditPesquisa()->text()));
}

// Kits only: a comanda or quote number means nothing to the kit report.
void TFrmPesqKits::lista(const QString &digitos)
{
    const Dialect &d = DM().dialect();
    QString sql = QStringLiteral("SELECT NUM_COMANDA, CONTATO FROM CMD_NOTA WHERE COD_LOJA = ? "
                                 "AND FLG_TIPO_DOC IN ('K', 'T')");
    QVariantList binds{CODLOJA()};
    if (!digitos.isEmpty()) {
        sql += QStringLiteral(" AND ") + d.textOf(QStringLiteral("NUM_COMANDA")) + QStringLiteral(" LIKE ?");
        binds << digitos + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY NUM_COMANDA");
    QList<QVariantList> linhas;
    try {
        ResultadoSql q = DM().ExecutaSQL_2(sql, binds);
        while (q.next())
            linhas << QVariantList{q.value(0), q.value(1)};
    } catch (const Error &e) {
        MensagemErro(e.message());
        return;
    }
    Modelo()->definirLinhas({QStringLiteral("NUM_COMANDA"), QStringLiteral("CONTATO")}, linhas);
    if (!linhas.isEmpty())
        DBGrid1()->setCurrentIndex(Modelo()->index(0, 0));
    if (!digitos.isEmpty() && linhas.isEmpty()) {
        Mensagem(PesquisaRegistros::textoNadaEncontrado(digitos));
        EditPesquisa()->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmPesqKits::DBGrid1Escolha(int linha)
{
    if (linha < 0 || linha >= Modelo()->quantidade())
        return;
    if (m_escolhe)
        m_escolhe(Modelo()->valor(linha, QStringLiteral("NUM_COMANDA")).toInt());
    close();
}

} // namespace quelvo
