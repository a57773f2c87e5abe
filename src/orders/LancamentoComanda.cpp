#include "LancamentoComanda.h"

#include "Autentica.h"
#include "Dialect.h"
#include "Error.h"
#include "Mensagens.h"
#include "Schema.h"
#include "SomenteDigitos.h"
#include "uDMTULMA.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace quelvo {

namespace {

// Whether a number is blocked (any store), and the last item number of a
// number's history in the store: alone, and inside the item's one read.
const QString ContaBloqueio = QStringLiteral("SELECT COUNT(*) FROM CART_BLOQUEIO WHERE COD_CARTELA = ?");
const QString UltimoItem =
    QStringLiteral("SELECT MAX(NUM_ITEM) FROM CMD_ITEM WHERE COD_LOJA = ? AND NUM_COMANDA = ? AND NUM_ITEM > 0");

// A generated number that another station took between its generation and
// the header being written.
struct NumeroOcupado
{
};

// A price or total the item's columns cannot hold.
struct ValorForaDoLimite
{
    QString texto;
};

// Integer digits a decimal column of CMD_ITEM holds.
int digitosInteiros(const QString &coluna)
{
    const int d = schema::digitosInteiros(QStringLiteral("CMD_ITEM"), coluna);
    return d > 0 ? d : Valor::DigitosInteirosBanco;
}

QVariant nulo() { return QVariant(QMetaType(QMetaType::Int)); }
QVariant opcional(const std::optional<int> &v) { return v ? QVariant(*v) : nulo(); }
std::optional<int> inteiro(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

QString digitos(const QString &texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

// Seconds are the finest the station's time texts carry.
QDateTime aoSegundo(const QDateTime &dt)
{
    return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
}



} // namespace

LancamentoComanda::LancamentoComanda(TDMTULMA &dm, const QString &tipoDoc, int codLoja, int codTerm,
                                     TConfigAtendimento config, TConfigGeral geral, Relogio relogio)
    : m_dm(dm), m_tipoDoc(tipoDoc), m_codLoja(codLoja), m_codTerm(codTerm), m_config(std::move(config)),
      m_geral(std::move(geral)), m_relogio(std::move(relogio))
{
}

QString ChaveComanda(int codLoja, int numero)
{
    return QStringLiteral("comanda:%1:%2").arg(codLoja).arg(numero);
}

QString LancamentoComanda::chave(int numero) const
{
    return ChaveComanda(m_codLoja, numero);
}

// ---- Number entry -----------------------------------------------------------

QString LancamentoComanda::NumeroDigitado(const QString &texto, const QString &prefixo)
{
    QString d;
    if (!prefixo.isEmpty() && !texto.startsWith(prefixo))
        d = QStringLiteral("0");
    else
        d = digitos(texto);
    if (d.isEmpty())
        return {};
    int i = 0;
    while (i < d.size() - 1 && d.at(i) == QLatin1Char('0'))
        ++i;
    return d.mid(i);
}

LancamentoComanda::Abertura LancamentoComanda::InicializaComanda(const QString &texto, Origem origem)
{
    m_atendente = 0;
    m_cliente.clear();
    m_numeroGerado = false;
    m_cabecalho.reset();
    const QString numero =
        NumeroDigitado(texto, origem == Origem::Digitado ? m_geral.PrefixoComanda : QString());
    m_numeroDigitado = numero;
    // A refused number is never kept: an item typed after the refusal finds
    // no number, whatever the field still shows.
    m_numero.clear();
    if (numero.isEmpty())
        return Abertura::SemNumero;
    bool ok = false;
    const int n = numero.toInt(&ok);
    if (!ok) {
        // More digits than a number holds: no header can have it.
        Mensagem(QStringLiteral("Intervalo de cartão inválido! "));
        return Abertura::ForaDoIntervalo;
    }
    m_cabecalho = leCabecalho(n);
    if (m_tipoDoc == QLatin1String("C") && !m_cabecalho &&
        (n < m_config.iCrtMin || n > m_config.iCrtMax)) {
        Mensagem(QStringLiteral("Intervalo de cartão inválido! "));
        return Abertura::ForaDoIntervalo;
    }
    m_numero = numero;
    if (CartelaBloqueada(n)) {
        LimpaTela();
        MensagemAtencao(QStringLiteral("Comanda Bloqueada!"));
        return Abertura::Bloqueada;
    }
    return m_cabecalho ? Abertura::Aberta : Abertura::Nova;
}

LancamentoComanda::Abertura LancamentoComanda::AbreNumeroGerado(int numero)
{
    Abertura a = InicializaComanda(QString::number(numero), Origem::Programa);
    // A header of this number now is another station's: this document gets
    // the next free number when its header is written.
    m_numeroGerado = a == Abertura::Nova || a == Abertura::Aberta;
    if (a == Abertura::Aberta) {
        m_cabecalho.reset();
        a = Abertura::Nova;
    }
    return a;
}

const std::optional<CabecalhoComanda> &LancamentoComanda::AbreCabecalho()
{
    m_cabecalho = m_numero.isEmpty() ? std::nullopt : leCabecalho(numero());
    return m_cabecalho;
}

std::optional<CabecalhoComanda> LancamentoComanda::leCabecalho(int numero)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(
        // The whole row: the cashier's columns (ECF, AUTENTICA) are read by
        // name where the shop's table has them.
        QStringLiteral("SELECT * FROM CMD_NOTA WHERE NUM_COMANDA = ? AND COD_LOJA = ? AND FLG_TIPO_DOC = ? "
                       "AND CHK_BAIXA = 'F' ORDER BY DOCUMENTO"),
        {numero, m_codLoja, m_tipoDoc});
    if (!q.next())
        return std::nullopt;
    return cabecalhoDaLinha(q);
}

// What recording an item needs to know of its number, read in one go inside
// the item's transaction: whether it is blocked, its open header (as
// leCabecalho reads it) and the last item number of its history.
Dialect::Comando LancamentoComanda::leituraSituacao(int numero) const
{
    return {QStringLiteral("SELECT X.QUELVO_BLOQUEADA, X.QUELVO_ULTIMO_ITEM, N.* FROM "
                           "(SELECT (%1) AS QUELVO_BLOQUEADA, (%2) AS QUELVO_ULTIMO_ITEM) X "
                           "LEFT JOIN CMD_NOTA N ON N.NUM_COMANDA = ? AND N.COD_LOJA = ? AND N.FLG_TIPO_DOC = ? "
                           "AND N.CHK_BAIXA = 'F' ORDER BY N.DOCUMENTO")
                .arg(ContaBloqueio, UltimoItem),
            {numero, m_codLoja, numero, numero, m_codLoja, m_tipoDoc}};
}

LancamentoComanda::SituacaoNumero LancamentoComanda::situacaoLida(ResultadoSql &q)
{
    SituacaoNumero s;
    if (!q.next())
        return s;
    s.bloqueada = q.value(0).toInt() > 0;
    s.proximoItem = q.value(1).toInt() + 1;
    if (!q.record().value(QStringLiteral("DOCUMENTO")).isNull())
        s.cabecalho = cabecalhoDaLinha(q);
    return s;
}

CabecalhoComanda LancamentoComanda::cabecalhoDaLinha(const ResultadoSql &q)
{
    const QSqlRecord r = q.record();
    const auto v = [&r](const char *coluna) { return r.value(QLatin1String(coluna)); };
    CabecalhoComanda c;
    c.documento = v("DOCUMENTO").toInt();
    c.numComanda = v("NUM_COMANDA").toInt();
    c.tipoDoc = v("FLG_TIPO_DOC").toString();
    c.codCli = v("COD_CLI").toInt();
    c.codFunc = v("COD_FUNC").toInt();
    c.mesa = inteiro(v("MESA"));
    c.ocupantes = inteiro(v("NUM_OCUPANTE"));
    c.coo = v("COO").toInt();
    c.data = v("DATA").toDateTime();
    c.hora = v("HORA").toDateTime();
    c.horaFinal = v("HORA_FINAL").toDateTime();
    c.cnpjCpf = v("CNPJ_CPF").toString();
    c.contato = v("CONTATO").toString();
    c.telefone = v("TELEFONE").toString();
    c.dataEntrega = v("DATA_ENTREGA").toDateTime();
    c.codCondicaoPreco = inteiro(v("COD_CONDICAO_PRECO"));
    c.autenticaEmDia = CmdNotaEmDia(q);
    return c;
}

bool LancamentoComanda::CartelaBloqueada(int numero)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(ContaBloqueio, {numero});
    return q.next() && q.value(0).toInt() > 0;
}

int LancamentoComanda::MaxNumComandaDav()
{
    const QString erro = QStringLiteral("Problemas ao gerar codigo DAV! ");
    const bool preVenda = m_tipoDoc == QLatin1String("P");
    const bool kit = m_tipoDoc == QLatin1String("K") || m_tipoDoc == QLatin1String("T");
    const qint64 base = kit ? m_config.CodClienteKit : preVenda ? m_config.CodClientePre : m_config.CodCliente;
    const qint64 largura = preVenda || kit ? 2000000 : 100000;
    const QString chaveIni = kit        ? QStringLiteral("SEQUENCIAL_KIT")
                             : preVenda ? QStringLiteral("CodigoClientePre")
                                        : QStringLiteral("CodigoCliente");
    if (base <= 0)
        throw Error(erro + QStringLiteral("É necessário configurar chave \"%1\" no atendimento.ini ").arg(chaveIni));
    const qint64 primeiro = base * largura - (largura - 1);
    const qint64 ultimo = base * largura;
    if (ultimo > std::numeric_limits<int>::max())
        throw Error(erro + QStringLiteral("A chave \"%1\" do atendimento.ini dá números acima de %2.")
                               .arg(chaveIni)
                               .arg(std::numeric_limits<int>::max()));
    ResultadoSql q;
    try {
        q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT MAX(NUM_COMANDA) FROM CMD_NOTA WHERE NUM_COMANDA BETWEEN ? AND ?"),
                              {primeiro, ultimo});
    } catch (const Error &e) {
        throw Error(erro + e.message());
    }
    if (!q.next() || q.value(0).isNull())
        return static_cast<int>(primeiro);
    const qint64 maior = q.value(0).toLongLong();
    if (maior >= ultimo)
        throw Error(erro + QStringLiteral("Todos os números de %1 a %2 já foram usados.").arg(primeiro).arg(ultimo));
    return static_cast<int>(maior + 1);
}

void LancamentoComanda::LimpaTela()
{
    if (m_config.ForcarSenha)
        m_atendente = 0;
    m_cliente.clear();
    m_cabecalho.reset();
    m_numero.clear();
    m_numeroDigitado.clear();
    m_numeroGerado = false;
    m_statusItem = QStringLiteral("N");
}

int LancamentoComanda::ClientePreco(const DadosCliente &cliente) const
{
    if (m_cabecalho)
        return m_cabecalho->codCli;
    if (m_tipoDoc != QLatin1String("D"))
        return 0;
    bool ok = false;
    const int codCli = cliente.codCli.trimmed().toInt(&ok);
    return ok && codCli > 0 ? codCli : 0;
}

// ---- Recording --------------------------------------------------------------

int LancamentoComanda::MaxIt(int iCart)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(UltimoItem, {m_codLoja, iCart});
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

bool LancamentoComanda::cobraAcrescimo(const QTime &hora) const
{
    const int h = hora.hour();
    return h < m_config.HoraInicial || h > m_config.HoraFinal;
}

Valor LancamentoComanda::calculaAcrescimo(int depart, Valor totItem)
{
    // The hour first: within the free hours the percentage is not read.
    if (!cobraAcrescimo(m_relogio().time()))
        return {};
    try {
        ResultadoSql q = m_dm.ExecutaSQL_2(
            QStringLiteral("SELECT PERC_ACRESCIMO FROM DEPARTAMENTO WHERE COD_DEPART = ? AND COD_LOJA = ?"),
            {depart, m_codLoja});
        const Valor perc = q.next() ? Valor::deBanco(q.value(0)) : Valor();
        return perc > Valor() ? totItem.percentual(perc) : Valor();
    } catch (const Error &) {
        return {};
    }
}

void LancamentoComanda::AtualizaHora(int documento)
{
    try {
        // The time of day, on the day a time text becomes in a date column.
        m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET HORA_FINAL = ? WHERE DOCUMENTO = ?"),
                        {QDateTime(QDate(1900, 1, 1), aoSegundo(m_relogio()).time()), documento});
    } catch (const Error &) {
    }
}

std::optional<ItemGravado::Situacao> LancamentoComanda::verificaOrcamento(const ConsultaProduto &produto,
                                                                         Valor quantidade,
                                                                         const DadosCliente &cliente)
{
    using S = ItemGravado::Situacao;
    if (m_tipoDoc != QLatin1String("D") || m_geral.ModoCondominio)
        return std::nullopt;
    auto limpo = [](QString t) {
        return t.remove(QLatin1Char('.')).remove(QStringLiteral("__")).remove(QLatin1Char('-')).trimmed();
    };
    if (limpo(cliente.cnpjCpf).isEmpty() && !m_config.ImpColunas) {
        MensagemAtencao(QStringLiteral("O Campo CPF/CNPJ deve ser preenchido!"));
        return S::DocumentoInvalido;
    }
    if (limpo(cliente.contato).isEmpty()) {
        MensagemAtencao(QStringLiteral("O Campo Contato deve ser preenchido!"));
        return S::ContatoInvalido;
    }
    if (!m_config.ImpColunas && ValidaCpfCnpj) {
        QString doc = cliente.cnpjCpf;
        doc.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
        if (!ValidaCpfCnpj(doc.trimmed(), cliente.juridica)) {
            MensagemAtencao(cliente.juridica ? QStringLiteral("CNPJ Inválido!") : QStringLiteral("CPF Inválido!"));
            return S::DocumentoInvalido;
        }
    }
    if (m_config.ConsidEstoq && produto.produto()) {
        if (produto.produto()->estoque <= Valor()) {
            MensagemAtencao(QStringLiteral("Produto Sem Estoque Na Loja!"));
            return S::SemEstoque;
        }
        if (quantidade > produto.produto()->estoque) {
            MensagemAtencao(QStringLiteral("Quantidade Digitada Excede Quantidade em Estoque Na Loja!"));
            return S::EstoqueInsuficiente;
        }
    }
    return std::nullopt;
}

int LancamentoComanda::insereNota(int numero, const DadosCliente &cliente, const QDateTime &agora)
{
    if (m_config.ForcarSenha)
        m_atendente = 0;
    m_cliente.clear();
    QStringList colunas{QStringLiteral("NUM_COMANDA"), QStringLiteral("DATA"),    QStringLiteral("HORA"),
                        QStringLiteral("CHK_BAIXA"),   QStringLiteral("COD_LOJA"), QStringLiteral("FLG_TIPO_DOC")};
    QVariantList valores{numero, QDateTime(agora.date(), QTime(0, 0)), agora, QStringLiteral("F"), m_codLoja,
                         m_tipoDoc};
    if (m_tipoDoc == QLatin1String("D")) {
        QString doc = cliente.cnpjCpf;
        doc.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QStringLiteral("__"));
        QString tel = cliente.telefone;
        tel.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('_')).remove(QLatin1Char('-'));
        colunas << QStringLiteral("CONTATO") << QStringLiteral("CNPJ_CPF") << QStringLiteral("TELEFONE");
        valores << cliente.contato << doc.trimmed() << tel;
        bool ok = false;
        const int codCli = cliente.codCli.trimmed().toInt(&ok);
        if (ok) {
            colunas << QStringLiteral("COD_CLI");
            valores << codCli;
        }
    } else if (m_tipoDoc == QLatin1String("K") || m_tipoDoc == QLatin1String("T")) {
        colunas << QStringLiteral("CONTATO");
        valores << cliente.contato.trimmed();
    }
    if (m_config.ImpColunas && cliente.dataEntrega.isValid()) {
        colunas << QStringLiteral("DATA_ENTREGA");
        valores << QDateTime(cliente.dataEntrega, QTime(0, 0));
    }
    ResultadoSql q = m_dm.ExecutaSQL_2(
        m_dm.dialect().insertReturningIdentity(QStringLiteral("CMD_NOTA"), colunas, QStringLiteral("DOCUMENTO")),
        valores);
    if (!q.next())
        throw Error(QStringLiteral("Erro ao executar comando\rCMD_NOTA sem DOCUMENTO"));
    return q.value(0).toInt();
}

ItemGravado LancamentoComanda::InsereComanda(const ConsultaProduto &produto, const EntradaItem &entrada)
{
    using S = ItemGravado::Situacao;
    ItemGravado r;
    const QString numeroTexto = m_numero;
    if (numeroTexto.isEmpty() || numeroTexto == QLatin1String("0")) {
        MensagemAtencao(QStringLiteral("Informe o número do cartão!"));
        r.situacao = S::SemNumero;
        return r;
    }
    const Valor quantidade = produto.leQuantidade(entrada.quantidade).value_or(Valor());
    if (quantidade <= Valor() || !produto.produto()) {
        MensagemAtencao(QStringLiteral("Quantidade Inválida!"));
        r.situacao = S::QuantidadeInvalida;
        return r;
    }
    // The item's decimal columns take only so many digits, and engines do not
    // agree on more: the quantity here, the price and the total once the
    // price is known, are checked before anything is written, so that every
    // engine refuses the same item.
    if (!quantidade.cabeEm(digitosInteiros(QStringLiteral("VLR_QTDE")))) {
        MensagemAtencao(QStringLiteral("Quantidade Inválida!"));
        r.situacao = S::QuantidadeInvalida;
        return r;
    }
    const ProdutoCarregado item = *produto.produto();
    int numero = numeroTexto.toInt();
    r.quantidade = quantidade;
    bool perguntaAtendente = false;
    bool perguntaCliente = false;

    try {
        // The item's statements are the same on every item: the server keeps their plans.
        const TDMTULMA::PlanosGuardados planos(m_dm);
        if (const auto recusa = verificaOrcamento(produto, quantidade, entrada.cliente)) {
            r.situacao = *recusa;
            return r;
        }

        // What may still change the item once it is committed: the
        // attendant's and the customer's questions.
        perguntaAtendente = m_config.AtendenteAutomatico && m_atendente == 0;
        perguntaCliente = m_config.ModoSenhaCliente && (!m_config.AtendenteAutomatico || m_atendente > 0) &&
                          m_cliente.isEmpty() && !entrada.cliente.codCli.isEmpty();
        const bool mudaDepois = perguntaAtendente || perguntaCliente;
        const int numeroPedido = numero;
        bool emFechamento = false;
        bool bloqueada = false;
        for (int tentativa = 0;; ++tentativa) {
            try {
                // The number's situation is read as the transaction opens.
                m_dm.Serializado(chave(numero), leituraSituacao(numero), [&](ResultadoSql &lido) {
                    const QDateTime agora = aoSegundo(m_relogio());
                    if (m_numeroGerado) {
                        // Any header of the block's number, as MaxNumComandaDav counts them.
                        ResultadoSql q = m_dm.ExecutaSQL_2(
                            QStringLiteral("SELECT 1 FROM CMD_NOTA WHERE NUM_COMANDA = ?"), {numero});
                        if (q.next())
                            throw NumeroOcupado{};
                    }
                    const SituacaoNumero situacao = situacaoLida(lido);
                    if (situacao.bloqueada) {
                        bloqueada = true;
                        return;
                    }
                    std::optional<CabecalhoComanda> cab = m_numeroGerado ? std::nullopt : situacao.cabecalho;
                    if (!cab) {
                        CabecalhoComanda novo;
                        novo.documento = insereNota(numero, entrada.cliente, agora);
                        novo.numComanda = numero;
                        novo.tipoDoc = m_tipoDoc;
                        bool ok = false;
                        const int codCli = entrada.cliente.codCli.trimmed().toInt(&ok);
                        if (ok && m_tipoDoc == QLatin1String("D"))
                            novo.codCli = codCli;
                        novo.data = QDateTime(agora.date(), QTime(0, 0));
                        novo.hora = agora;
                        cab = novo;
                    }
                    // The header's digest covers columns an item does not
                    // change: it is written again only when it is not current.
                    if (AutenticaCmdNota && !cab->autenticaEmDia)
                        AutenticaCmdNota(cab->documento);
                    if (m_config.sCartaoMesa && (entrada.mesa || entrada.ocupantes)) {
                        m_dm.ExecutaSQL(
                            QStringLiteral("UPDATE CMD_NOTA SET MESA = ?, NUM_OCUPANTE = ? WHERE DOCUMENTO = ?"),
                            {opcional(entrada.mesa), opcional(entrada.ocupantes), cab->documento});
                        cab->mesa = entrada.mesa;
                        cab->ocupantes = entrada.ocupantes;
                    }
                    r.documento = cab->documento;
                    m_cabecalho = cab;
                    // In closing: read in this transaction, so the cashier's COO
                    // is the current one.
                    if (m_config.BloquearItemMesaFechada && cab->coo > 0) {
                        emFechamento = true;
                        return;
                    }
                    // The header's final hour is written with the item: in the
                    // item's own statement where the engine allows it.
                    const QString horaFinal = QStringLiteral("UPDATE CMD_NOTA SET HORA_FINAL = ? WHERE DOCUMENTO = ?");
                    const QVariantList horaFinalBinds{QDateTime(QDate(1900, 1, 1), agora.time()), cab->documento};
                    const QStringList colunas{
                        QStringLiteral("DOCUMENTO"), QStringLiteral("CHK_BAIXA"), QStringLiteral("COD_LOJA"),
                        QStringLiteral("NUM_COMANDA"), QStringLiteral("NUM_ITEM"), QStringLiteral("COD_PROD"),
                        QStringLiteral("VLR_QTDE"), QStringLiteral("VLR_PRECO"), QStringLiteral("VLR_TOTAL"),
                        QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("COD_VEND"),
                        QStringLiteral("FLG_STATUS"), QStringLiteral("ACRESCIMO"), QStringLiteral("TERMINAL")};
                    const auto juntos = m_dm.dialect().escreveEInsere(horaFinal, QStringLiteral("CMD_ITEM"), colunas,
                                                                      QStringLiteral("AUTONUM"));
                    if (!juntos)
                        m_dm.ExecutaSQL(horaFinal, horaFinalBinds);
                    m_cabecalho->horaFinal = QDateTime(QDate(1900, 1, 1), agora.time());

                    r.numItem = situacao.proximoItem;
                    r.preco = (m_tipoDoc == QLatin1String("D") && m_config.MostraPreco && entrada.precoManual)
                                  ? *entrada.precoManual
                                  : produto.ConsultaPrecoProduto(cab->codCli);
                    if (!r.preco.cabeEm(digitosInteiros(QStringLiteral("VLR_PRECO"))))
                        throw ValorForaDoLimite{QStringLiteral("Preço Inválido!")};
                    if (!r.preco.vezesAte(quantidade, digitosInteiros(QStringLiteral("VLR_TOTAL"))))
                        throw ValorForaDoLimite{QStringLiteral("Total do item acima do valor máximo permitido!")};
                    r.total = r.preco.vezes(quantidade);
                    r.acrescimo = calculaAcrescimo(item.codDepart, r.total);
                    // The identified attendant is the item's from its insert.
                    const QVariantList valores{cab->documento, QStringLiteral("F"), m_codLoja, numero, r.numItem,
                                               item.codProd, quantidade.paraBanco(), r.preco.paraBanco(),
                                               r.total.paraBanco(), QDateTime(agora.date(), QTime(0, 0)), agora,
                                               m_atendente > 0 ? QVariant(m_atendente) : nulo(), m_statusItem,
                                               r.acrescimo.paraBanco(), m_codTerm};
                    // Where the engine allows, one statement writes the final
                    // hour and the item and returns the item's digested columns.
                    ResultadoSql q =
                        juntos ? m_dm.ExecutaSQL_2(juntos->antes + SelecaoDigestoItem(juntos->linha),
                                                   horaFinalBinds + valores)
                               : m_dm.ExecutaSQL_2(m_dm.dialect().insertReturningIdentity(
                                                       QStringLiteral("CMD_ITEM"), colunas, QStringLiteral("AUTONUM")),
                                                   valores);
                    if (!q.next())
                        throw Error(QStringLiteral("Erro ao executar comando\rCMD_ITEM sem AUTONUM"));
                    r.autonum = q.value(0).toLongLong();
                    if (AutenticaCmdItem)
                        AutenticaCmdItem(r.documento, r.numItem, juntos ? &q : nullptr);
                    if (entrada.tela && !mudaDepois)
                        m_dm.LeAoConfirmar(leiturasTela(r.documento, numero, numero, *entrada.tela),
                                           [&r](QList<ResultadoSql> &lidos) { r.tela = telaLida(lidos, true); });
                });
                break;
            } catch (const NumeroOcupado &) {
                if (tentativa >= 20)
                    throw Error(QStringLiteral("Erro ao executar comando\rNenhum número livre encontrado."));
                numero = MaxNumComandaDav();
            }
        }
        if (bloqueada) {
            LimpaTela();
            MensagemAtencao(QStringLiteral("Comanda Bloqueada!"));
            r.situacao = S::Bloqueada;
            return r;
        }
        m_numeroGerado = false;
        m_numero = QString::number(numero);
        r.numComanda = numero;
        if (numero != numeroPedido)
            MensagemAtencao(QStringLiteral("O número %1 foi usado por outro terminal. "
                                           "O documento foi gravado com o número %2.")
                                .arg(numeroPedido)
                                .arg(numero));
        if (emFechamento) {
            MensagemAtencao(QStringLiteral("A comanda está em fechamento, o item não será inserido!"));
            r.situacao = S::EmFechamento;
            return r;
        }
    } catch (const ValorForaDoLimite &v) {
        // Rolled back with the header the item would have opened.
        m_cabecalho.reset();
        MensagemAtencao(v.texto);
        r.situacao = S::QuantidadeInvalida;
        return r;
    } catch (const Error &e) {
        m_cabecalho.reset();
        MensagemErro(QStringLiteral("Problemas ao gravar tabela CMD_ITEM ") + e.message());
        r.situacao = S::Erro;
        r.documento = 0;
        r.autonum = 0;
        return r;
    }

    r.situacao = S::Gravado;
    // Attendant and customer of the item: dialogs, then a stamp or a removal.
    try {
        LinhaItem linha;
        linha.autonum = r.autonum;
        linha.documento = r.documento;
        linha.numItem = r.numItem;
        if (perguntaAtendente) {
            if (!InsereAtendente(linha)) {
                r.situacao = S::SemAtendente;
                return r;
            }
        }
        if (perguntaCliente) {
            m_cliente = PedeCliente ? PedeCliente(entrada.cliente.codCli) : QString();
            if (m_cliente.isEmpty()) {
                ExcluiItem(r.autonum, r.documento, false);
                MensagemAtencao(QStringLiteral("A identificação do cliente é obrigatória, o item não será gravado!"));
                r.situacao = S::SemCliente;
                return r;
            }
        }
    } catch (const Error &e) {
        MensagemErro(QStringLiteral("Problemas ao gravar tabela CMD_ITEM ") + e.message());
    }
    return r;
}

// ---- Reading ----------------------------------------------------------------

namespace {

QList<LinhaItem> itensLidos(ResultadoSql &q)
{
    QList<LinhaItem> out;
    while (q.next()) {
        LinhaItem l;
        l.autonum = q.value(0).toLongLong();
        l.codVend = q.value(1).toInt();
        l.numComanda = q.value(2).toInt();
        l.documento = q.value(3).toInt();
        l.numItem = q.value(4).toInt();
        l.codProd = q.value(5).toInt();
        l.descricao = q.value(6).toString();
        l.qtde = Valor::deBanco(q.value(7));
        l.total = Valor::deBanco(q.value(8));
        l.cancelado = q.value(9).toString();
        l.preco = Valor::deBanco(q.value(10));
        l.obs = q.value(11).toString();
        l.stsImpItens = q.value(12).toString();
        out << l;
    }
    return out;
}

QList<ComandaAberta> abertasLidas(ResultadoSql &q)
{
    QList<ComandaAberta> out;
    while (q.next()) {
        ComandaAberta c;
        c.codCli = q.value(0).toInt();
        c.numComanda = q.value(1).toInt();
        c.total = Valor::deBanco(q.value(2));
        c.data = q.value(3).toDateTime();
        c.codFunc = q.value(4).toInt();
        c.nomeFunc = q.value(5).toString();
        c.hora = q.value(6).toDateTime();
        c.horaFinal = q.value(7).toDateTime();
        c.tipoDoc = q.value(8).toString();
        c.cnpjCpf = q.value(9).toString();
        c.contato = q.value(10).toString();
        c.telefone = q.value(11).toString();
        c.dataEntrega = q.value(12).toDateTime();
        c.status = q.value(13).toString();
        c.tipoKit = q.value(14).toString();
        c.deliveryWeb = inteiro(q.value(15));
        out << c;
    }
    return out;
}

} // namespace

Dialect::Comando LancamentoComanda::leituraItens(int documento) const
{
    return {QStringLiteral(
                "SELECT I.AUTONUM, I.COD_VEND, I.NUM_COMANDA, I.DOCUMENTO, I.NUM_ITEM, I.COD_PROD, P.DESCRICAO, "
                "I.VLR_QTDE, I.VLR_TOTAL, I.CHK_CANCELADO, I.VLR_PRECO, I.OBS, I.STS_IMP_ITENS "
                "FROM CMD_ITEM I JOIN CMD_NOTA N ON N.DOCUMENTO = I.DOCUMENTO "
                "LEFT JOIN PRODUTO P ON P.COD_PROD = I.COD_PROD AND P.COD_LOJA = I.COD_LOJA "
                "WHERE I.DOCUMENTO = ? AND I.COD_LOJA = ? AND N.FLG_TIPO_DOC = ? "
                "AND N.CHK_BAIXA = 'F' AND I.CHK_BAIXA = 'F' ORDER BY P.DESCRICAO, I.NUM_ITEM"),
            {documento, m_codLoja, m_tipoDoc}};
}

Dialect::Comando LancamentoComanda::leituraTotal(int numero) const
{
    return {QStringLiteral("SELECT SUM(I.VLR_TOTAL) FROM CMD_NOTA N JOIN CMD_ITEM I ON I.DOCUMENTO = N.DOCUMENTO "
                           "WHERE N.NUM_COMANDA = ? AND N.COD_LOJA = ? AND N.FLG_TIPO_DOC = ? AND N.CHK_BAIXA = 'F' "
                           "AND I.CHK_BAIXA = 'F' AND (I.CHK_CANCELADO IS NULL OR I.CHK_CANCELADO = 'F') "
                           "AND (N.DELIVERYWEB IS NULL OR N.DELIVERYWEB <= 0)"),
            {numero, m_codLoja, m_tipoDoc}};
}

QList<LinhaItem> LancamentoComanda::ShowItems(int documento)
{
    const Dialect::Comando k = leituraItens(documento);
    ResultadoSql q = m_dm.ExecutaSQL_2(k.sql, k.binds);
    return itensLidos(q);
}

Valor LancamentoComanda::SomaTotal()
{
    if (m_numero.isEmpty())
        return {};
    const Dialect::Comando k = leituraTotal(numero());
    ResultadoSql q = m_dm.ExecutaSQL_2(k.sql, k.binds);
    return q.next() ? Valor::deBanco(q.value(0)) : Valor();
}

QList<ComandaAberta> LancamentoComanda::ComandasAbertas(const QDate &inicio, const QDate &fim, bool deliveryTambem)
{
    const Dialect::Comando k =
        leituraAbertas(QStringLiteral("N.DATA >= ? AND N.DATA < ? AND (N.DELIVERYWEB IS NULL OR ? = 0)"),
                       {QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0)),
                        deliveryTambem ? 0 : 1},
                       1200);
    ResultadoSql q = m_dm.ExecutaSQL_2(k.sql, k.binds);
    return abertasLidas(q);
}

Dialect::Comando LancamentoComanda::leituraAbertaDe(int numero, const PeriodoAbertas &periodo) const
{
    return leituraAbertas(QStringLiteral("N.NUM_COMANDA = ? AND N.FLG_TIPO_DOC = ? AND N.DATA >= ? AND N.DATA < ? "
                                         "AND (N.DELIVERYWEB IS NULL OR ? = 0)"),
                          {numero, m_tipoDoc, QDateTime(periodo.inicio, QTime(0, 0)),
                           QDateTime(periodo.fim.addDays(1), QTime(0, 0)), periodo.deliveryTambem ? 0 : 1},
                          1);
}

std::optional<ComandaAberta> LancamentoComanda::ComandaAbertaDe(int numero, const PeriodoAbertas &periodo)
{
    const Dialect::Comando k = leituraAbertaDe(numero, periodo);
    ResultadoSql q = m_dm.ExecutaSQL_2(k.sql, k.binds);
    const QList<ComandaAberta> uma = abertasLidas(q);
    if (uma.isEmpty())
        return std::nullopt;
    return uma.first();
}

QList<Dialect::Comando> LancamentoComanda::leiturasTela(int documento, std::optional<int> numeroTotal,
                                                        int numeroAberta, const PeriodoAbertas &periodo) const
{
    QList<Dialect::Comando> leituras{leituraItens(documento)};
    if (numeroTotal)
        leituras << leituraTotal(*numeroTotal);
    leituras << leituraAbertaDe(numeroAberta, periodo);
    return leituras;
}

TelaComanda LancamentoComanda::telaLida(QList<ResultadoSql> &lidos, bool comTotal)
{
    TelaComanda t;
    t.itens = itensLidos(lidos.first());
    if (comTotal && lidos[1].next())
        t.total = Valor::deBanco(lidos[1].value(0));
    const QList<ComandaAberta> aberta = abertasLidas(lidos.last());
    if (!aberta.isEmpty())
        t.aberta = aberta.first();
    return t;
}

TelaComanda LancamentoComanda::LeTela(int documento, int numeroAberta, const PeriodoAbertas &periodo)
{
    const std::optional<int> numeroTotal = m_numero.isEmpty() ? std::nullopt : std::optional<int>(numero());
    const TDMTULMA::PlanosGuardados planos(m_dm);
    QList<ResultadoSql> lidos = m_dm.ExecutaJuntos(leiturasTela(documento, numeroTotal, numeroAberta, periodo));
    return telaLida(lidos, numeroTotal.has_value());
}

Dialect::Comando LancamentoComanda::leituraAbertas(const QString &filtro, QVariantList binds, int limite) const
{
    const QString select = QStringLiteral(
        "SELECT N.COD_CLI, N.NUM_COMANDA, (SELECT SUM(I.VLR_TOTAL) FROM CMD_ITEM I WHERE I.DOCUMENTO = N.DOCUMENTO "
        "AND (I.CHK_CANCELADO IS NULL OR I.CHK_CANCELADO = 'F')) AS TOTAL, N.DATA, N.COD_FUNC, F.NOME, N.HORA, "
        "N.HORA_FINAL, N.FLG_TIPO_DOC, N.CNPJ_CPF, N.CONTATO, N.TELEFONE, COALESCE(N.DATA_ENTREGA, N.DATA), "
        "CASE WHEN N.COO > 0 THEN 'Em Fechamento' ELSE 'Aberta' END, "
        "CASE WHEN N.FLG_TIPO_DOC = 'T' THEN 'T' ELSE 'P' END, N.DELIVERYWEB "
        "FROM CMD_NOTA N "
        "LEFT JOIN FUNCIONARIO F ON F.COD_FUNC = N.COD_FUNC AND F.COD_LOJA = N.COD_LOJA "
        "WHERE N.CHK_BAIXA = 'F' AND N.COD_LOJA = ? AND ") + filtro + QStringLiteral(
        // Headers with at least one live item, each total read through the
        // document's index: the cost follows the open comandas, not the history.
        " AND EXISTS (SELECT 1 FROM CMD_ITEM L WHERE L.DOCUMENTO = N.DOCUMENTO "
        "AND (L.CHK_CANCELADO IS NULL OR L.CHK_CANCELADO = 'F')) "
        "ORDER BY N.NUM_COMANDA DESC");
    binds.prepend(m_codLoja);
    return {m_dm.dialect().firstRows(select, limite), binds};
}

// ---- Item changes -----------------------------------------------------------

bool LancamentoComanda::InsereAtendente(const LinhaItem &item)
{
    if (m_numero.isEmpty() || !m_cabecalho)
        return true;
    if (item.codVend > 0) {
        MensagemAtencao(QStringLiteral("Vendedor já identificado!"));
        return true;
    }
    const int cod = PedeAtendente ? PedeAtendente() : 0;
    if (cod > 0 && item.autonum > 0) {
        m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET COD_VEND = ? WHERE AUTONUM = ?"), {cod, item.autonum});
        m_atendente = cod;
    }
    if (m_atendente == 0 && m_config.AtendenteAutomatico) {
        ExcluiItem(item.autonum, item.documento, true);
        MensagemAtencao(QStringLiteral("A identificação do vendedor é obrigatória, o item não será gravado!"));
        return false;
    }
    return true;
}

void LancamentoComanda::InsereAtendenteAutomatico(qint64 autonum)
{
    if (m_numero.isEmpty() || !m_cabecalho || m_atendente <= 0)
        return;
    m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET COD_VEND = ? WHERE AUTONUM = ?"), {m_atendente, autonum});
}

void LancamentoComanda::ExcluiItem(qint64 autonum, int documento, bool cabecalhoSeVazio)
{
    int numero = 0;
    {
        ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT NUM_COMANDA FROM CMD_NOTA WHERE DOCUMENTO = ?"),
                                        {documento});
        if (q.next())
            numero = q.value(0).toInt();
    }
    bool cabecalhoRemovido = false;
    m_dm.Serializado(chave(numero), [&] {
        m_dm.ExecutaSQL(QStringLiteral("DELETE FROM CMD_ITEM WHERE AUTONUM = ?"), {autonum});
        if (!cabecalhoSeVazio)
            return;
        // Only a header without items: one another writer filled meanwhile stays.
        ResultadoSql q = m_dm.ExecutaSQL_2(
            QStringLiteral("DELETE FROM CMD_NOTA WHERE DOCUMENTO = ? "
                           "AND NOT EXISTS (SELECT 1 FROM CMD_ITEM WHERE DOCUMENTO = ?)"),
            {documento, documento});
        cabecalhoRemovido = q.numRowsAffected() > 0;
    });
    if (cabecalhoRemovido && m_cabecalho && m_cabecalho->documento == documento)
        m_cabecalho.reset();
}

bool LancamentoComanda::GravaObservacao(qint64 autonum, const std::optional<QString> &texto)
{
    if (!texto)
        return true;
    // A ready-made observation may be longer than the item's column: refused
    // here, before the engine is asked, so that every engine answers alike.
    const int tamanho = schema::tamanho(QStringLiteral("CMD_ITEM"), QStringLiteral("OBS"));
    if (tamanho > 0 && texto->size() > tamanho) {
        MensagemErro(QStringLiteral("A observação aceita no máximo %1 caracteres!").arg(tamanho));
        return false;
    }
    try {
        m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_ITEM SET OBS = ? WHERE AUTONUM = ?"), {*texto, autonum});
        return true;
    } catch (const Error &e) {
        MensagemErro(e.message());
        return false;
    }
}

// ---- Table, closing, reopening ----------------------------------------------

void LancamentoComanda::InsereMesa(std::optional<int> mesa, std::optional<int> ocupantes)
{
    if (!m_cabecalho || m_cabecalho->documento <= 0 || (!mesa && !ocupantes))
        return;
    try {
        m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET MESA = ?, NUM_OCUPANTE = ? WHERE DOCUMENTO = ?"),
                        {opcional(mesa), opcional(ocupantes), m_cabecalho->documento});
        m_cabecalho->mesa = mesa;
        m_cabecalho->ocupantes = ocupantes;
    } catch (const Error &) {
        MensagemAtencao(QStringLiteral("Erro ao identificar a mesa!"));
    }
}

bool LancamentoComanda::ChkMesaFechada(int idoc)
{
    if (!m_config.BloquearItemMesaFechada)
        return false;
    try {
        ResultadoSql q = m_dm.ExecutaSQL_2(
            QStringLiteral("SELECT 1 FROM CMD_NOTA WHERE DOCUMENTO = ? AND COD_LOJA = ? AND COO > 0"),
            {idoc, m_codLoja});
        return q.next();
    } catch (const Error &e) {
        MensagemAtencao(QStringLiteral("Não foi possível verificar se a comanda está em fechamento; "
                                       "ela é tratada como em fechamento. ") +
                        e.message());
        return true;
    }
}

bool LancamentoComanda::ReabreComanda(const std::function<bool()> &autoriza)
{
    if (!m_cabecalho || !m_config.BloquearItemMesaFechada)
        return false;
    if (!Pergunta(QStringLiteral("Atenção!\rDeseja realmente reabrir a comanda ") + m_numero + QStringLiteral("?"),
                  QStringLiteral("Informação")))
        return false;
    if (!autoriza || !autoriza())
        return false;
    try {
        m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COO = 0 WHERE DOCUMENTO = ?"), {m_cabecalho->documento});
    } catch (const Error &) {
        MensagemErro(QStringLiteral("Problemas ao reabrir comanda!"));
        return false;
    }
    m_cabecalho->coo = 0;
    Mensagem(QStringLiteral("A Comanda ") + m_numero + QStringLiteral(" foi reaberta com sucesso!"));
    return true;
}

// ---- Quote search, price condition, attendant name ---------------------------

QList<OrcamentoEncontrado> LancamentoComanda::LocalizaOrcamentos(PesquisaOrcamento por, const QString &valor)
{
    QString v = valor.trimmed();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('.'), QLatin1Char('\\'), QLatin1Char('-')})
        v.remove(c);
    if (v.isEmpty())
        return {};
    QString condicao;
    QVariant valorBind = v;
    switch (por) {
    case PesquisaOrcamento::Numero: {
        bool ok = false;
        const int numero = v.toInt(&ok);
        if (!ok)
            return {};
        condicao = QStringLiteral("NUM_COMANDA = ?");
        valorBind = numero;
        break;
    }
    case PesquisaOrcamento::Nome:
        // "%" and "_" typed in a name are plain characters.
        condicao = m_dm.dialect().foldCase(QStringLiteral("CONTATO")) + QStringLiteral(" LIKE ?") + Dialect::likeEscape();
        valorBind = QLatin1Char('%') + Dialect::escapeLike(v.toUpper()) + QLatin1Char('%');
        break;
    case PesquisaOrcamento::Cpf:
    case PesquisaOrcamento::Cnpj:
        condicao = QStringLiteral("CNPJ_CPF = ?");
        break;
    }
    // Only open quotes of this store: a closed number would open as a new
    // document, and another store's quote is not this screen's.
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT CONTATO, NUM_COMANDA, DATA, HORA, HORA_FINAL, "
                       "CASE WHEN COO > 0 THEN 'Em Fechamento' ELSE 'Aberta' END FROM CMD_NOTA "
                       "WHERE FLG_TIPO_DOC = 'D' AND CHK_BAIXA = 'F' AND COD_LOJA = ? AND ") +
            condicao + QStringLiteral(" ORDER BY NUM_COMANDA DESC"),
        {m_codLoja, valorBind});
    QList<OrcamentoEncontrado> out;
    while (q.next()) {
        OrcamentoEncontrado o;
        o.contato = q.value(0).toString();
        o.numComanda = q.value(1).toInt();
        o.data = q.value(2).toDateTime();
        o.hora = q.value(3).toDateTime();
        o.horaFinal = q.value(4).toDateTime();
        o.status = q.value(5).toString();
        out << o;
    }
    return out;
}

QList<CondicaoPreco> LancamentoComanda::CondicoesPreco()
{
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT COD_CONDICAO_PRECO, DESCRICAO FROM CONDICAO_PRECO "
                                                   "WHERE CHK_ATIVO = 'T' ORDER BY COD_CONDICAO_PRECO"));
    QList<CondicaoPreco> out;
    while (q.next())
        out << CondicaoPreco{q.value(0).toInt(), q.value(1).toString()};
    return out;
}

bool LancamentoComanda::GravaCondicaoPreco(int codCondicao)
{
    if (!m_cabecalho || m_cabecalho->documento <= 0)
        return false;
    m_dm.ExecutaSQL(QStringLiteral("UPDATE CMD_NOTA SET COD_CONDICAO_PRECO = ? WHERE DOCUMENTO = ?"),
                    {codCondicao, m_cabecalho->documento});
    m_cabecalho->codCondicaoPreco = codCondicao;
    return true;
}

QString LancamentoComanda::NomeFuncionario(int codFunc)
{
    if (codFunc <= 0)
        return {};
    ResultadoSql q = m_dm.ExecutaSQL_2(
        QStringLiteral("SELECT COD_FUNC, NOME FROM FUNCIONARIO WHERE COD_FUNC = ? AND COD_LOJA = ?"),
        {codFunc, m_codLoja});
    if (!q.next())
        return {};
    return QStringLiteral("%1").arg(q.value(0).toInt(), 3, 10, QLatin1Char('0')) + QLatin1Char('-') +
           q.value(1).toString();
}

// ---- Customer of quotes and pre-sales ------------------------------------------------

QString LancamentoComanda::TelefoneCliente(const QString &telefone)
{
    QString d = digitos(telefone);
    if (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    return d;
}

QString LancamentoComanda::TelefoneFormatado(const QString &digitos)
{
    const QString d = SomenteDigitos(digitos).left(11);
    if (d.isEmpty())
        return {};
    QString t = QLatin1Char('(') + d.left(2);
    if (d.size() <= 2)
        return t;
    // The last four digits after the dash; a mobile's prefix has five.
    const int prefixo = d.size() == 11 ? 5 : 4;
    t += QLatin1Char(')') + d.mid(2, prefixo);
    if (d.size() > 2 + prefixo)
        t += QLatin1Char('-') + d.mid(2 + prefixo);
    return t;
}

namespace {

// Customer tables differ between shops: the person type and CPF/CNPJ are
// read when the table has them.
ClienteEncontrado clienteDaLinha(const ResultadoSql &q)
{
    const QSqlRecord r = q.record();
    ClienteEncontrado c{r.value(QStringLiteral("COD_CLI")).toInt(), r.value(QStringLiteral("NOME")).toString(),
                        LancamentoComanda::TelefoneCliente(r.value(QStringLiteral("TELEFONE")).toString())};
    if (r.indexOf(QStringLiteral("FLG_TIPO_PESSOA")) >= 0)
        c.juridica = r.value(QStringLiteral("FLG_TIPO_PESSOA")).toString().trimmed() == QLatin1String("J");
    if (r.indexOf(QStringLiteral("CNPJ_CPF")) >= 0)
        c.documento = SomenteDigitos(r.value(QStringLiteral("CNPJ_CPF")).toString());
    return c;
}

} // namespace

std::optional<ClienteEncontrado> LancamentoComanda::BuscaCliente(int codCli)
{
    ResultadoSql q = m_dm.ExecutaSQL_2(QStringLiteral("SELECT * FROM CLIENTE WHERE COD_CLI = ? AND CHK_ATIVO = 'T' "
                                                   "ORDER BY CASE WHEN COD_LOJA = ? THEN 0 ELSE 1 END, COD_LOJA"),
                                    {codCli, m_codLoja});
    if (!q.next())
        return std::nullopt;
    return clienteDaLinha(q);
}

QList<ClienteEncontrado> LancamentoComanda::PesquisaClientes(const QString &inicioNome)
{
    QString sql = QStringLiteral("SELECT * FROM CLIENTE WHERE CHK_ATIVO = 'T'");
    QVariantList binds;
    if (!inicioNome.isEmpty()) {
        sql += QStringLiteral(" AND ") + m_dm.dialect().foldCase(QStringLiteral("NOME")) + QStringLiteral(" LIKE ?") +
               Dialect::likeEscape();
        binds << Dialect::escapeLike(inicioNome.toUpper()) + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY NOME, COD_CLI, COD_LOJA");
    ResultadoSql q = m_dm.ExecutaSQL_2(sql, binds);
    QList<ClienteEncontrado> out;
    while (q.next())
        out << clienteDaLinha(q);
    return out;
}

} // namespace quelvo
