#include "Schema.h"

#include "Error.h"

namespace quelvo {

const Column *Table::column(const QString &n) const
{
    for (const Column &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace schema {

namespace {

using namespace col;
using Owner = Table::Owner;

QStringList keys(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QLatin1String(n);
    return out;
}

QList<Table> declare()
{
    QList<Table> t;

    // ---- Comanda area -------------------------------------------------
    t << Table{QStringLiteral("CMD_NOTA"), Owner::Station,
               {Identity("DOCUMENTO"), Int("NUM_COMANDA"), Char("FLG_TIPO_DOC"), Int("COD_LOJA"), DateTime("DATA"),
                DateTime("HORA"), DateTime("HORA_FINAL"), Char("CHK_BAIXA"), Char("CHK_CANCELADO"),
                Int("COD_FUN_CANC"), Int("COD_FUNC"), Int("COD_CLI"), VarChar("CNPJ_CPF", 14),
                VarChar("CONTATO", 100), VarChar("TELEFONE", 15), Int("COO"), Int("CUPOM"), Int("MESA"),
                Int("NUM_OCUPANTE"), Int("COD_VINCULO"), Int("DELIVERYWEB"), DateTime("DATA_CONCLUIDO_DELIVERY"),
                DateTime("DATA_ENTREGA"), Int("COD_CONDICAO_PRECO"), Decimal("AUTENTICA", 18, 0),
                VarChar("OBS", 200), VarChar("PROD_CONSUMO", 1), Int("CUP_DELIVERY"), Char("FLG_STS_ORIGEM"),
                VarChar("BARRAS", 20), Int("QTDCLI"), Int("CER"), Int("ECF"), VarChar("NUM_SERIE", 30),
                Int("COO_CUPOM")},
               keys({"DOCUMENTO"})};
    t << Table{QStringLiteral("CMD_ITEM"), Owner::Station,
               {Identity("AUTONUM"), Int("DOCUMENTO"), Int("NUM_COMANDA"), Int("NUM_ITEM"), Int("COD_LOJA"),
                Int("COD_PROD"), Decimal("VLR_QTDE"), Decimal("VLR_PRECO"), Decimal("VLR_TOTAL"), Float("ACRESCIMO"),
                DateTime("DATA"), DateTime("HORA"), Int("COD_VEND"), VarChar("OBS", 60), Char("FLG_STATUS"),
                Char("CHK_BAIXA"), Char("CHK_CANCELADO"), Int("COD_FUN_CANC"), Int("TERMINAL"),
                Char("STS_IMP_ITENS"), Int("CMD_ORIGEM"), Int("DELIVERYWEB"), Int("ID_ITEM_CARDAPIO"),
                VarChar("CHK_PRECO_COMANDA", 1), Decimal("AUTENTICA", 18, 0), Int("COD_OBS"), Int("COD_SITUACAO"),
                VarChar("DESC_SIT", 50), Int("COO"), Int("CER"), Int("ECF"), DateTime("DATA_ALTERA")},
               keys({"AUTONUM"})};
    t << Table{QStringLiteral("CMD_CONSUMIDOR"), Owner::Station,
               {Identity("ID"), Int("NUM_COMANDA"), Date("DATA"), Time("HORA"), VarChar("CONTATO", 250),
                VarChar("DOCUMENTO_CONSUMIDOR", 30), VarChar("TELEFONE", 15), Int("COD_LOJA")},
               keys({"ID"})};
    t << Table{QStringLiteral("CART_BLOQUEIO"), Owner::Station,
               {Int("COD_CARTELA"), DateTime("DATA"), Int("COD_LOJA")}};
    t << Table{QStringLiteral("COMANDA"), Owner::Station, {Int("NUM_COMANDA"), Char("BLOQUEADA")}};
    t << Table{QStringLiteral("IMP_CONTROLE"), Owner::Station,
               {Identity("ID"), DateTime("DATA").required(), Int("ID_TABELA").required(),
                VarChar("TIPO_IMPRESSAO", 25).required(), VarChar("DOCUMENTO", 50).required(),
                VarChar("FLG_IMPRESSAO", 1), VarChar("RESPOSTA", 255), VarChar("IMPRESSORA", 50), Int("COD_LISTA")},
               keys({"ID"}),
               {UniqueKey{QStringLiteral("UK_IMP_CONTROLE"), keys({"ID_TABELA", "TIPO_IMPRESSAO", "DOCUMENTO"})}}};

    // ---- Printing -------------------------------------------------------
    t << Table{QStringLiteral("CMD_IMPRESSAO"), Owner::Station,
               {Identity("COD_IMP"), VarChar("DESCRICAO", 50), VarChar("PORTA_IMPRESSAO", 128), Int("COLUNAS"),
                Int("ESP_RODAPE"), VarChar("FONTE_NOME", 50), Int("FONTE_TAMANHO"), VarChar("FONTE_ESTILO", 50),
                Flag("CHK_ATIVO", "T")},
               keys({"COD_IMP"})};
    t << Table{QStringLiteral("CMD_LISTA_IMPRESSAO"), Owner::Station,
               {Identity("COD_LISTA"), VarChar("DESCRICAO", 50), Flag("CHK_ATIVO", "T")}, keys({"COD_LISTA"})};
    t << Table{QStringLiteral("CMD_LISTA_IMPRESSAO_ITEM"), Owner::Station,
               {Identity("ID"), Int("COD_LISTA").required(), Int("COD_DEPART"), Int("COD_SUBDEPART"), Int("COD_IMP"),
                Flag("CHK_ATIVO", "T")},
               keys({"ID"}),
               {UniqueKey{QStringLiteral("UK2_CMD_LISTA_IMPRESSAO_ITEM"),
                          keys({"COD_LISTA", "COD_DEPART", "COD_SUBDEPART", "COD_IMP"})}},
               {ForeignKey{QStringLiteral("FK_CMD_LISTA_IMPRESSAO_ITEM"), keys({"COD_LISTA"}),
                           QStringLiteral("CMD_LISTA_IMPRESSAO"), keys({"COD_LISTA"})}}};

    // ---- Stations and registries -------------------------------------
    t << Table{QStringLiteral("CMD_TERMINAIS"), Owner::Station,
               {Int("COD_TERM").required(), VarChar("DESCRICAO", 25), Int("COD_LOJA"), Int("COD_IMPRESSAO"),
                VarChar("CHK_ATIVO", 1), VarChar("TOKEN", 20), SmallInt("LINHAS"), SmallInt("COLUNAS"),
                VarChar("CHK_BALANCA", 1), VarChar("CHK_ENVIA_PCO_BAL", 1), VarChar("CHK_MESA", 1),
                VarChar("CHK_IMPRIME", 1), Int("COD_ATALHOS"), Flag("CHK_IDENTIFICA_VEND_UMA_VEZ", "F"),
                Flag("CHK_VEND_INI_IT", "F"), Flag("CHK_SENHA_VEND", "F")},
               keys({"COD_TERM"})};
    t << Table{QStringLiteral("CMD_OBS"), Owner::Station,
               {Identity("COD_OBS"), VarChar("OBSERVACAO", 100), Int("ID_DEPARTAMENTO"), Int("ID_SUB_DEPARTAMENTO"),
                Flag("CHK_ATIVO", "T")},
               keys({"COD_OBS"})};
    t << Table{QStringLiteral("CMD_CONFIG_MOBILE"), Owner::Station,
               {Int("ID").required(), Int("QTDE_MESA"), VarChar("TIPO_ESTAB", 50), Char("CALC_COMB", 3),
                Text("LISTA_DEPARTAMENTOS"), Text("LISTA_SUBDEPARTAMENTOS"), Int("ESPACOS_IMPRESSAO"),
                Char("CARTAO_MESA"), Text("DEPARTAMENTOS_COMBINADOS"), Char("IMPRIMIR"), Char("IMPRIMIRPOR"),
                Int("FAIXA_INICIAL"), Int("FAIXA_FINAL"), VarChar("ATENDENTE", 50), Char("COMBINADO"),
                Int("COD_CLIENTE"), Char("CHK_CANCELA_ITEM").defaultsTo(QStringLiteral("'N'")), Char("IMPRIMIR_AUTO"),
                Char("VERIFICA_SENHA_LOGIN"), Char("VERIFICA_QUEBRA_IMPRESSAO"), Char("CATRACA"),
                Char("CHK_CANCELA_ITEM_IMPRESSO"), Char("CHK_QUALIFICAR_PEDIDO"), Char("IMPRIMIR_APOS_INSERIR"),
                Char("CHK_LOGIN_CANCELA_ITEM"), Text("CONFIG_JSON")},
               keys({"ID"})};
    t << Table{QStringLiteral("PRODUTO_CATEGORIA"), Owner::Station,
               {Int("COD_CATEGORIA").required(), VarChar("DESCRICAO", 50), Int("ORDEM"), Blob("IMAGEM"),
                Flag("CHK_ATIVO", "T")},
               keys({"COD_CATEGORIA"})};

    // ---- Cashier's tables: created only on a database of our own -----
    t << Table{QStringLiteral("LOJA"), Owner::Cashier,
               {Int("COD_LOJA").required(), VarChar("RAZAO_SOCIAL", 60), VarChar("NOME_REDUZIDO", 30),
                VarChar("TELEFONE", 15), VarChar("CNPJ", 18), VarChar("uf", 2), VarChar("ENDERECO", 50),
                VarChar("BAIRRO", 50), VarChar("CIDADE", 50)},
               keys({"COD_LOJA"})};
    t << Table{QStringLiteral("CONFIGURACAO"), Owner::Cashier,
               {Int("COD_LOJA").required(), Int("COD_BAL"), Decimal("LIMITE_QTDE"), Char("CHK_MARK_MARGE")},
               keys({"COD_LOJA"})};
    t << Table{QStringLiteral("ICMS"), Owner::Cashier, {Int("COD_ICMS").required(), Decimal("PERCENTUAL")},
               keys({"COD_ICMS"})};
    t << Table{QStringLiteral("DEPARTAMENTO"), Owner::Cashier,
               {Int("COD_DEPART").required(), Int("COD_LOJA").required(), VarChar("DESCRICAO", 50),
                Decimal("PERC_ACRESCIMO")},
               keys({"COD_DEPART", "COD_LOJA"})};
    t << Table{QStringLiteral("SUB_DEPARTAMENTO"), Owner::Cashier,
               {Int("COD_DEPART").required(), Int("COD_SUBDEPART").required(), VarChar("DSC_SUBDEPART", 50)},
               keys({"COD_DEPART", "COD_SUBDEPART"})};
    t << Table{QStringLiteral("SECAO"), Owner::Cashier, {Int("COD_SECAO").required(), VarChar("DSC_SECAO", 50)},
               keys({"COD_SECAO"})};
    t << Table{QStringLiteral("PRODUTO"), Owner::Cashier,
               {Int("COD_PROD").required(), Int("COD_LOJA").required(), VarChar("CODIGO_BARRAS", 13),
                VarChar("BARRAS_EMBALAGEM", 13), VarChar("REFERENCIA_FORN", 20), VarChar("DESCRICAO", 50),
                Char("CHK_ATIVO"), VarChar("FLG_UNIDADE_VENDA", 2), Char("FLG_TIPO_PRODUTO"), Decimal("QTDE_DEPOSITO"),
                Decimal("QTDE_ESTOQUE_LOJA"), Decimal("VLR_PRECO"), Decimal("VLR_PRECO_PROMOCAO"),
                DateTime("DATA_PROM_INICIAL"), DateTime("DATA_PROM_FINAL"), Decimal("VLR_ULTIMO_CUSTO"),
                Int("COD_DEPART"), Int("COD_SUBDEPART"), Int("COD_ICMS"), Char("FLG_SITUACAO_TRIB"),
                Int("COD_CATEGORIA")},
               keys({"COD_PROD", "COD_LOJA"})};
    t << Table{QStringLiteral("PRECO_DIFERENCIADO"), Owner::Cashier,
               {Int("COD_LOJA").required(), Int("COD_PROD").required(), Int("COD_CLI").required(), Decimal("VLR_PRECO")},
               keys({"COD_LOJA", "COD_PROD", "COD_CLI"})};
    t << Table{QStringLiteral("BARRAS_VINCULADA"), Owner::Cashier,
               {Int("COD_LOJA").required(), VarChar("CODIGO_BARRAS", 20).required(), Int("COD_PROD")},
               keys({"COD_LOJA", "CODIGO_BARRAS"})};
    t << Table{QStringLiteral("CONDICAO_PRECO"), Owner::Cashier,
               {Int("COD_CONDICAO_PRECO").required(), VarChar("DESCRICAO", 50), Char("CHK_ATIVO")},
               keys({"COD_CONDICAO_PRECO"})};
    t << Table{QStringLiteral("SETOR"), Owner::Cashier, {Int("COD_SETOR").required(), VarChar("DESCRICAO", 50)},
               keys({"COD_SETOR"})};
    t << Table{QStringLiteral("FUNCIONARIO"), Owner::Cashier,
               {Int("COD_FUNC").required(), Int("COD_LOJA").required(), VarChar("NOME", 50),
                VarChar("CODIGO_BARRAS", 20), Char("CHK_ATIVO"), DateTime("DATA_AFASTAMENTO"), Int("COD_SETOR")},
               keys({"COD_FUNC", "COD_LOJA"})};
    t << Table{QStringLiteral("cliente_tipo"), Owner::Cashier,
               {Int("cod_tipo_cli").required(), VarChar("descricao", 50)}, keys({"cod_tipo_cli"})};
    t << Table{QStringLiteral("CLIENTE"), Owner::Cashier,
               {Int("COD_CLI").required(), Int("COD_LOJA").required(), VarChar("NOME", 50), VarChar("CODIGO_BARRAS", 20),
                Char("CHK_ATIVO"), Char("CHK_CADERNETA"), Int("cod_tipo_cli"), VarChar("ENDERECO", 50),
                VarChar("BAIRRO", 50), VarChar("CIDADE", 50), VarChar("UF", 2), VarChar("TELEFONE", 15),
                VarChar("COMPLEMENTO", 40), VarChar("OBS", 200), Char("FLG_TIPO_PESSOA"), VarChar("CNPJ_CPF", 20)},
               keys({"COD_CLI", "COD_LOJA"})};
    t << Table{QStringLiteral("SENHA"), Owner::Cashier,
               {Identity("ID_SENHA"), Int("CODIGO"), Char("FLG_ORIGEM"), Int("COD_LOJA"), VarChar("SENHA", 10),
                Char("CHK_SANGRIAS"), Char("CHK_DESCONTOS"), Char("CHK_EXCLUIR_ITEM"), Char("CHK_EXCLUIR_NOTA")},
               keys({"ID_SENHA"})};
    t << Table{QStringLiteral("Enroll"), Owner::Cashier,
               {Identity("ID"), Text("TEMPLATE"), Int("COD_FUN"), Int("COD_CLI")}, keys({"ID"})};
    t << Table{QStringLiteral("vnd_nota"), Owner::Cashier,
               {Int("cod_vnd_nota").required(), Char("chk_cupom_excluido")}, keys({"cod_vnd_nota"})};
    t << Table{QStringLiteral("vnd_item"), Owner::Cashier,
               {Identity("id_vnd_item"), Int("cod_vnd_nota"), Int("cod_prod"), Int("cod_func"), Decimal("qtde_saida"),
                Decimal("vlr_preco_total"), DateTime("data_saida"), DateTime("hora_saida"), Char("chk_excluido")},
               keys({"id_vnd_item"})};
    for (const char *name : {"GRV_FISCAL", "GRV_ITENS", "receita", "vale"})
        t << Table{QLatin1String(name), Owner::Cashier, {Identity("ID")}, keys({"ID"})};
    return t;
}

} // namespace

const QList<Table> &tables()
{
    static const QList<Table> all = declare();
    return all;
}

namespace {
const Table *tabelaDeclarada(const QString &name)
{
    for (const Table &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}
} // namespace

const Table &table(const QString &name)
{
    if (const Table *t = tabelaDeclarada(name))
        return *t;
    throw Error(QStringLiteral("Tabela não declarada: %1").arg(name));
}

const QList<Index> &indexes()
{
    static const QList<Index> all = {
        {QStringLiteral("IX_CMD_ITEM_COMANDA"), QStringLiteral("CMD_ITEM"), keys({"COD_LOJA", "NUM_COMANDA", "NUM_ITEM"})},
        {QStringLiteral("IX_CMD_ITEM_DOCUMENTO"), QStringLiteral("CMD_ITEM"), keys({"DOCUMENTO", "NUM_ITEM"})},
        {QStringLiteral("IX_CMD_NOTA_COMANDA"), QStringLiteral("CMD_NOTA"),
         keys({"NUM_COMANDA", "COD_LOJA", "FLG_TIPO_DOC", "CHK_BAIXA"})},
        {QStringLiteral("IX_CMD_NOTA_ABERTAS"), QStringLiteral("CMD_NOTA"), keys({"CHK_BAIXA", "COD_LOJA", "DATA"})},
        // The reports of a period (cancellations, quotes) read the documents by date.
        {QStringLiteral("IX_CMD_NOTA_DATA"), QStringLiteral("CMD_NOTA"), keys({"DATA", "FLG_TIPO_DOC"})},
        // The kit price check reads the permanent kits of a store.
        {QStringLiteral("IX_CMD_NOTA_TIPO"), QStringLiteral("CMD_NOTA"), keys({"FLG_TIPO_DOC", "COD_LOJA", "DOCUMENTO"})},
        // The open notes of a store: the comanda management's look-ups, groups
        // and transfers, the open kits. Few of a shop's notes are open, but a
        // planner that only keeps the average rows per value (SQLite) counts
        // half of the notes for CHK_BAIXA = 'F' and walked every note of the
        // store; an index of the open notes alone carries its own size.
        {QStringLiteral("IX_CMD_NOTA_EM_ABERTO"), QStringLiteral("CMD_NOTA"),
         keys({"COD_LOJA", "FLG_TIPO_DOC", "NUM_COMANDA", "COD_VINCULO"}), QStringLiteral("CHK_BAIXA = 'F'")},
        // The productivity of a period counts the items by date and seller;
        // the product analysis reads one product's items.
        // The store first: with the store bound and the period a range, no
        // planner prefers the comanda index, which starts with the store too.
        {QStringLiteral("IX_CMD_ITEM_LOJA_DATA"), QStringLiteral("CMD_ITEM"),
         keys({"COD_LOJA", "DATA", "COD_VEND", "CHK_CANCELADO", "DOCUMENTO"})},
        {QStringLiteral("IX_CMD_ITEM_PRODUTO"), QStringLiteral("CMD_ITEM"), keys({"COD_PROD", "DATA"})},
        // The products sold of a period, from the cashier's sales.
        {QStringLiteral("IX_VND_ITEM_DATA"), QStringLiteral("vnd_item"), keys({"data_saida", "cod_func"})},
        {QStringLiteral("IX_PRODUTO_BARRAS"), QStringLiteral("PRODUTO"), keys({"CODIGO_BARRAS"})},
        {QStringLiteral("IX_PRODUTO_EMBALAGEM"), QStringLiteral("PRODUTO"), keys({"BARRAS_EMBALAGEM"})},
        // The product search in description order: the first rows of a common
        // text come from the start of this index, and its columns answer the
        // search's conditions without reading the table.
        {QStringLiteral("IX_PRODUTO_DESCRICAO"), QStringLiteral("PRODUTO"),
         keys({"DESCRICAO", "COD_PROD", "COD_LOJA", "CHK_ATIVO", "FLG_TIPO_PRODUTO", "CODIGO_BARRAS",
               "BARRAS_EMBALAGEM", "REFERENCIA_FORN"})},
        {QStringLiteral("IX_CART_BLOQUEIO"), QStringLiteral("CART_BLOQUEIO"), keys({"COD_CARTELA", "COD_LOJA"})},
    };
    return all;
}

const SearchIndex &productSearch()
{
    // Sellable products (active, for sale or service), in description order.
    static const SearchIndex ix{QStringLiteral("PRODUTO_BUSCA"),
                                QStringLiteral("PRODUTO"),
                                keys({"COD_PROD", "COD_LOJA"}),
                                keys({"DESCRICAO", "CODIGO_BARRAS", "BARRAS_EMBALAGEM", "REFERENCIA_FORN"}),
                                QStringLiteral("P.CHK_ATIVO = 'T' AND P.FLG_TIPO_PRODUTO IN ('V', 'S')"),
                                keys({"DESCRICAO", "COD_PROD", "COD_LOJA"})};
    return ix;
}

const SearchIndex &productShortSearch()
{
    const SearchIndex &p = productSearch();
    static const SearchIndex ix{QStringLiteral("PRODUTO_PEDACOS"), p.table, p.key, p.columns, p.shown, p.order};
    return ix;
}

namespace {
const Column *declarada(const QString &tabela, const QString &coluna)
{
    const Table *t = tabelaDeclarada(tabela);
    return t ? t->column(coluna) : nullptr;
}
} // namespace

int tamanho(const QString &tabela, const QString &coluna)
{
    const Column *c = declarada(tabela, coluna);
    return c && (c->type == ColumnType::VarChar || c->type == ColumnType::Char) ? c->size : 0;
}

int digitosInteiros(const QString &tabela, const QString &coluna)
{
    const Column *c = declarada(tabela, coluna);
    return c && c->type == ColumnType::Decimal ? c->size - c->scale : 0;
}

QString excedeTamanho(const QString &tabela, const QString &coluna, const QString &texto)
{
    const int n = tamanho(tabela, coluna);
    if (n <= 0 || texto.size() <= n)
        return {};
    return QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(coluna).arg(n);
}

} // namespace schema

} // namespace quelvo
