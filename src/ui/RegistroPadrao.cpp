#include "RegistroPadrao.h"

#include "Error.h"
#include "PesquisaRegistros.h"
#include "Schema.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quelvo {

namespace {
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}
} // namespace

RegistroPadrao::RegistroPadrao(TDMTULMA &dm, QObject *parent) : QObject(parent), m_dm(dm) {}

void RegistroPadrao::configurar(const QString &tabela, const QStringList &chave, const QString &select,
                                const QVariantList &binds)
{
    Q_ASSERT(PesquisaRegistros::identificadorSimples(tabela));
    for (const QString &k : chave)
        Q_ASSERT(PesquisaRegistros::identificadorSimples(k));
    if (!PesquisaRegistros::identificadorSimples(tabela))
        throw Error(QStringLiteral("Registro: nome de tabela inválido"));
    m_tabela = tabela;
    m_chave = chave;
    m_select = select.isEmpty() ? QStringLiteral("SELECT * FROM ") + tabela : select;
    m_binds = binds;
}

int RegistroPadrao::indice(const QString &coluna) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas.at(i).compare(coluna, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RegistroPadrao::mudarEstado(Estado e)
{
    if (m_estado == e)
        return;
    m_estado = e;
    emit estadoMudou();
}

void RegistroPadrao::abrir()
{
    Q_ASSERT(configurado());
    ResultadoSql q = m_dm.ExecutaSQL_2(m_select, m_binds);
    const QSqlRecord rec = q.record();
    QStringList colunas;
    for (int i = 0; i < rec.count(); ++i)
        colunas << rec.fieldName(i).toUpper();
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        l.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            l << q.value(i);
        linhas << l;
    }
    m_colunas = colunas;
    m_linhas = linhas;
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_edicao.clear();
    mudarEstado(Estado::Navegando);
    emit dadosMudaram();
}

void RegistroPadrao::fechar()
{
    m_linhas.clear();
    m_edicao.clear();
    m_atual = -1;
    mudarEstado(Estado::Fechado);
    emit dadosMudaram();
}

void RegistroPadrao::irPara(int linha)
{
    if (m_estado != Estado::Navegando || linha < 0 || linha >= m_linhas.size() || linha == m_atual)
        return;
    m_atual = linha;
    emit dadosMudaram();
}

QVariant RegistroPadrao::valor(const QString &coluna) const
{
    const int i = indice(coluna);
    if (i < 0)
        return {};
    if (editandoOuInserindo())
        return m_edicao.value(i);
    return valor(m_atual, coluna);
}

QVariant RegistroPadrao::valor(int linha, const QString &coluna) const
{
    const int i = indice(coluna);
    if (i < 0 || linha < 0 || linha >= m_linhas.size())
        return {};
    return m_linhas.at(linha).value(i);
}

void RegistroPadrao::definirValor(const QString &coluna, const QVariant &valor)
{
    if (!editandoOuInserindo())
        throw Error(QStringLiteral("O registro não está em edição"));
    const int i = indice(coluna);
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(coluna));
    m_edicao[i] = valor;
    emit dadosMudaram();
}

bool RegistroPadrao::modificado() const
{
    if (m_estado == Estado::Inserindo)
        return true;
    if (m_estado != Estado::Editando)
        return false;
    const QVariantList &antes = m_linhas.at(m_atual);
    for (int i = 0; i < m_colunas.size(); ++i)
        if (!mesmoValor(antes.value(i), m_edicao.value(i)))
            return true;
    return false;
}

void RegistroPadrao::inserir()
{
    if (!aberto())
        throw Error(QStringLiteral("O registro não está aberto"));
    if (editandoOuInserindo())
        return;
    QVariantList vazia;
    for (int i = 0; i < m_colunas.size(); ++i)
        vazia << QVariant();
    m_linhas << vazia;
    m_atual = int(m_linhas.size()) - 1;
    m_edicao = vazia;
    mudarEstado(Estado::Inserindo);
    emit dadosMudaram();
}

void RegistroPadrao::editar()
{
    if (editandoOuInserindo())
        return;
    if (m_estado != Estado::Navegando || m_atual < 0)
        throw Error(QStringLiteral("Nenhum registro para alterar"));
    m_edicao = m_linhas.at(m_atual);
    mudarEstado(Estado::Editando);
}

void RegistroPadrao::cancelar()
{
    if (!editandoOuInserindo())
        return;
    if (m_estado == Estado::Inserindo) {
        m_linhas.removeAt(m_atual);
        m_atual = int(m_linhas.size()) - 1;
    }
    m_edicao.clear();
    mudarEstado(Estado::Navegando);
    emit dadosMudaram();
}

QString RegistroPadrao::ondeChave(QVariantList &binds) const
{
    if (m_chave.isEmpty())
        throw Error(QStringLiteral("Registro sem chave: %1").arg(m_tabela));
    QStringList partes;
    const QVariantList &guardada = m_linhas.at(m_atual);
    for (const QString &k : m_chave) {
        const int i = indice(k);
        if (i < 0)
            throw Error(QStringLiteral("Campo %1 não encontrado").arg(k));
        if (guardada.value(i).isNull()) {
            partes << k + QStringLiteral(" IS NULL");
        } else {
            partes << k + QStringLiteral(" = ?");
            binds << guardada.value(i);
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

void RegistroPadrao::exigeUmaLinha(int afetadas) const
{
    // Another station deleted the row or changed its key meanwhile.
    if (afetadas == 0)
        throw Error(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

void RegistroPadrao::exigeTamanho(int i) const
{
    // Engines differ on a text longer than its column (one cuts or keeps it,
    // another refuses): refused here, before any of them is asked.
    const QVariant &v = m_edicao.at(i);
    if (v.typeId() != QMetaType::QString)
        return;
    if (const QString recusa = schema::excedeTamanho(m_tabela, m_colunas.at(i), v.toString()); !recusa.isEmpty())
        throw Error(recusa);
}

void RegistroPadrao::salvar()
{
    if (m_estado == Estado::Inserindo) {
        QStringList cols;
        QVariantList binds;
        for (int i = 0; i < m_colunas.size(); ++i) {
            if (m_edicao.value(i).isNull())
                continue;
            exigeTamanho(i);
            Q_ASSERT(PesquisaRegistros::identificadorSimples(m_colunas.at(i)));
            cols << m_colunas.at(i);
            binds << m_edicao.value(i);
        }
        if (cols.isEmpty())
            throw Error(QStringLiteral("Nenhum campo informado"));
        m_dm.ExecutaSQL(Dialect::insertValues(m_tabela, cols), binds);
    } else if (m_estado == Estado::Editando) {
        QStringList sets;
        QVariantList binds;
        const QVariantList &antes = m_linhas.at(m_atual);
        for (int i = 0; i < m_colunas.size(); ++i) {
            if (mesmoValor(antes.value(i), m_edicao.value(i)))
                continue;
            exigeTamanho(i);
            Q_ASSERT(PesquisaRegistros::identificadorSimples(m_colunas.at(i)));
            sets << m_colunas.at(i) + QStringLiteral(" = ?");
            binds << m_edicao.value(i);
        }
        if (!sets.isEmpty()) {
            const QString onde = ondeChave(binds);
            ResultadoSql q = m_dm.ExecutaSQL_2(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_tabela, sets.join(QStringLiteral(", ")), onde), binds);
            exigeUmaLinha(q.numRowsAffected());
        }
    } else {
        return;
    }
    m_linhas[m_atual] = m_edicao;
    m_edicao.clear();
    mudarEstado(Estado::Navegando);
    emit dadosMudaram();
}

void RegistroPadrao::excluir()
{
    if (m_estado != Estado::Navegando || m_atual < 0)
        return;
    QVariantList binds;
    const QString onde = ondeChave(binds);
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_tabela, onde), binds);
    exigeUmaLinha(q.numRowsAffected());
    m_linhas.removeAt(m_atual);
    m_atual = qMin(m_atual, int(m_linhas.size()) - 1);
    emit dadosMudaram();
}

} // namespace quelvo
