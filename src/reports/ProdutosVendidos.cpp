#include "ProdutosVendidos.h"

#include "Error.h"
#include "Mensagens.h"
#include "RelPadrao.h"
#include "StationSettings.h"
#include "uDMImpressao.h"
#include "uDMTULMA.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quelvo {

namespace {

void MensagemSimples(const QString &texto)
{
    Mensagens::atual().mostrar(Mensagens::Tipo::Informacao, QStringLiteral("Quelvo"), texto);
}

// The time of day of a date-and-time as the text "hh:mm:ss".
QString horaDoDia(const TDMTULMA &dm, const QString &expr)
{
    switch (dm.settings().engine) {
    case ConnectionSettings::Engine::SQLite:
        return QStringLiteral("strftime('%H:%M:%S', %1)").arg(expr);
    case ConnectionSettings::Engine::PostgreSQL:
        return QStringLiteral("to_char(%1, 'HH24:MI:SS')").arg(expr);
    case ConnectionSettings::Engine::SQLServer:
        break;
    }
    return QStringLiteral("CONVERT(varchar(8), %1, 108)").arg(expr);
}

// Right-aligned in n columns; a wider text widens the line rather than
// losing its leading digits.
QString direita(const QString &s, int n)
{
    return s.rightJustified(n, QLatin1Char(' '), false);
}

} // namespace

ProdutosVendidos::ProdutosVendidos(TDMTULMA &dm, int codLoja) : m_dm(dm), m_codLoja(codLoja) {}

TabelaDados ProdutosVendidos::Consulta(const Filtro &f) const
{
    // colunas: the printed description; chave: what the lines are read in
    // the order of.
    QString colunas, chave, grupo, ordem;
    switch (f.listar) {
    case Listar::Produtos:
        colunas = QStringLiteral("P.DESCRICAO");
        grupo = QStringLiteral("P.COD_PROD, P.DESCRICAO");
        ordem = QStringLiteral("P.DESCRICAO, P.COD_PROD");
        chave = colunas;
        break;
    case Listar::Departamentos:
        colunas = QStringLiteral("COALESCE(D.DESCRICAO, 'SEM DEPARTAMENTO')");
        grupo = QStringLiteral("P.COD_DEPART, D.DESCRICAO");
        ordem = colunas + QStringLiteral(", P.COD_DEPART");
        chave = colunas;
        break;
    case Listar::Subdepartamentos:
        colunas = QStringLiteral("COALESCE(SD.DSC_SUBDEPART, D.DESCRICAO, 'SEM DEPARTAMENTO')");
        grupo = QStringLiteral("P.COD_DEPART, P.COD_SUBDEPART, D.DESCRICAO, SD.DSC_SUBDEPART");
        ordem = QStringLiteral("COALESCE(D.DESCRICAO, 'SEM DEPARTAMENTO'), P.COD_DEPART, ") + colunas +
                QStringLiteral(", P.COD_SUBDEPART");
        chave = QStringLiteral("COALESCE(D.DESCRICAO, 'SEM DEPARTAMENTO')");
        break;
    }
    // The product of the station's store, so that a product kept in more
    // than one store is summed once; quantities and amounts summed in
    // thousandths, exactly on every engine.
    const QString hora = horaDoDia(m_dm, QStringLiteral("VI.hora_saida"));
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT %1 AS DESCRICAO, %5 AS CHAVE, SUM(ROUND(VI.qtde_saida * 1000, 0)) AS QTDE, "
                       "SUM(ROUND(VI.vlr_preco_total * 1000, 0)) AS TOTAL "
                       "FROM vnd_nota VN INNER JOIN vnd_item VI ON VI.cod_vnd_nota = VN.cod_vnd_nota "
                       "INNER JOIN PRODUTO P ON P.COD_PROD = VI.cod_prod AND P.COD_LOJA = ? "
                       "LEFT JOIN DEPARTAMENTO D ON D.COD_DEPART = P.COD_DEPART AND D.COD_LOJA = P.COD_LOJA "
                       "LEFT JOIN SUB_DEPARTAMENTO SD ON SD.COD_DEPART = P.COD_DEPART "
                       "AND SD.COD_SUBDEPART = P.COD_SUBDEPART "
                       "WHERE VI.data_saida >= ? AND VI.data_saida < ? AND VI.cod_func BETWEEN ? AND ? "
                       "AND %2 BETWEEN ? AND ? AND COALESCE(VI.chk_excluido, 'F') = 'F' "
                       "AND COALESCE(VN.chk_cupom_excluido, 'F') = 'F' "
                       "GROUP BY %3 ORDER BY %4")
            .arg(colunas, hora, grupo, ordem, chave),
        {m_codLoja, InicioDoDia(f.dataIni), InicioDoDia(f.dataFin.addDays(1)), f.funcIni, f.funcFin,
         f.horaIni.toString(QStringLiteral("hh:mm:ss")), f.horaFin.toString(QStringLiteral("hh:mm:ss"))});
    QList<QVariantList> linhas;
    while (q.next())
        linhas << QVariantList{q.value(0), Valor::milesimos(std::llround(q.value(2).toDouble())).paraBanco(),
                               Valor::milesimos(std::llround(q.value(3).toDouble())).paraBanco(), q.value(1)};
    // In the order of the descriptions as the shop reads them (ÁGUA among
    // the A's), the same whatever the engine's collation.
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::stable_sort(linhas.begin(), linhas.end(), [&](const QVariantList &a, const QVariantList &b) {
        return collator.compare(a.at(3).toString(), b.at(3).toString()) < 0;
    });
    TabelaDados t({QStringLiteral("DESCRICAO"), QStringLiteral("QTDE"), QStringLiteral("TOTAL"), QStringLiteral("CHAVE")});
    for (QVariantList &l : linhas)
        t.adicionar(std::move(l));
    t.definirFormatos({{"QTDE", Formato::Decimal3}, {"TOTAL", Formato::Decimal2}});
    return t;
}

QStringList ProdutosVendidos::Texto(const Filtro &f, const TabelaDados &linhas)
{
    static const QString titulos[] = {QStringLiteral("        CONFERÊNCIA DE PRODUTOS        "),
                                      QStringLiteral("      CONFERÊNCIA DE DEPARTAMENTOS     "),
                                      QStringLiteral("    CONFERÊNCIA DE SUBDEPARTAMENTOS    ")};
    const QString iguais(40, QLatin1Char('='));
    const QString tracos(40, QLatin1Char('-'));
    const QString dd = QStringLiteral("dd/MM/yyyy");
    const QString hh = QStringLiteral("hh:mm:ss");
    QStringList t;
    t << iguais << titulos[int(f.listar)]
      << QStringLiteral("Período: ") + f.dataIni.toString(dd) + QStringLiteral(" - ") + f.dataFin.toString(dd)
      << QString(9, QLatin1Char(' ')) + f.horaIni.toString(hh) + QStringLiteral("   - ") + f.horaFin.toString(hh)
      << iguais
      // The captions' blanks after "Total" would pass the 40 columns.
      << (QStringLiteral("Descrição").leftJustified(23) + QStringLiteral("  ") + QStringLiteral("Qtde").leftJustified(7) +
          QStringLiteral("  ") + QStringLiteral("Total"))
      << tracos;
    Valor soma;
    for (int i = 0; i < linhas.quantidadeLinhas(); ++i) {
        soma += Valor::deBanco(linhas.valor(i, QStringLiteral("TOTAL")));
        t << linhas.texto(i, QStringLiteral("DESCRICAO")).left(23).leftJustified(23) + QLatin1Char(' ') +
                 direita(linhas.texto(i, QStringLiteral("QTDE")), 7) + QLatin1Char(' ') +
                 direita(linhas.texto(i, QStringLiteral("TOTAL")), 8);
    }
    t << QString() << tracos
      << QStringLiteral(" TOTAL GERAL:                  ") + direita(soma.texto(2, QLatin1Char(',')), 9) << QString()
      << QString() << iguais;
    return t;
}

ProdutosVendidos::Impressoras ProdutosVendidos::ListaImpressoras(TDMTULMA &dm, const TConfigGeral &config)
{
    Impressoras lista;
    if (config.ForcarEscPos && !config.posprinter_impressora.isEmpty()) {
        lista.nomes << config.posprinter_impressora;
        lista.selecionada = 0;
        return lista;
    }
    try {
        ResultadoSql q =
            dm.ExecutaSQL_2(QStringLiteral("SELECT PORTA_IMPRESSAO FROM CMD_IMPRESSAO ORDER BY COD_IMP"));
        while (q.next())
            lista.nomes << q.value(0).toString();
    } catch (const Error &) {
        // The list as far as it got.
    }
    lista.selecionada = int(lista.nomes.indexOf(config.impressora_padrao));
    if (lista.selecionada < 0 && !lista.nomes.isEmpty())
        lista.selecionada = 0;
    return lista;
}

bool ProdutosVendidos::Imprime(TDMImpressao &impressao, const Filtro &f, const QString &impressora) const
{
    try {
        const TabelaDados linhas = Consulta(f);
        if (linhas.vazia()) {
            MensagemSimples(QStringLiteral("Nenhum item para ser impresso."));
            return false;
        }
        QStringList texto = Texto(f, linhas);
        impressao.ImprimirTexto(texto, impressora);
    } catch (const Error &e) {
        MensagemSimples(e.message());
        return false;
    }
    MensagemSimples(QStringLiteral("Impressão realizada com sucesso!"));
    return true;
}

} // namespace quelvo
