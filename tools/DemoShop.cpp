/*
 * Builds a demonstration shop in a folder: it checks that the folder holds no other shop's data,
 * copies the program in, writes Atendimento.ini, and on the first run creates and fills the
 * embedded database. layOut makes the checks and writes the files, then calls fillDatabase only
 * when no database exists yet. fillDatabase writes the store, catalogue, staff, customers,
 * printers and comandas inside one transaction, then calls fillSales and fillCondominium before it
 * commits. Product codes are 1-based positions in catalogue(), and every helper relies on that. If
 * filling fails, the database file and the marker file are removed, so the next run starts over.
 */
#include "DemoShop.h"

#include "ConnectionSettings.h"
#include "Error.h"
#include "MachineToken.h"
#include "StationFiles.h"
#include "uDMTULMA.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <algorithm>

namespace quelvo {

namespace {

// EAN-13 with its check digit.
QString ean13(qint64 twelveDigits)
{
    // The number is zero-padded to twelve digits. For example, 1 gives "000000000001", where only
    // index 11 (weight 3) counts, so the sum is 3 and the check digit is (10 - 3) % 10 = 7, giving
    // "0000000000017".
    const QString body = QStringLiteral("%1").arg(twelveDigits, 12, 10, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (body.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    // The outer % 10 turns a sum that is already a multiple of ten into check digit 0 instead of
    // 10.
    return body + QString::number((10 - sum % 10) % 10);
}

// One department, with the service percent written to PERC_ACRESCIMO and up to four
// sub-departments.
struct Department
{
    int code;
    const char *name;
    int servicePercent;
    // A sub-department's code is its position plus one. A nullptr ends the list early, as it does
    // for the first department, and the insert loop in fillDatabase stops there.
    const char *subs[4];
};

// Kitchen and bar dishes carry the 10% service; the bakery counter none.
constexpr Department Departments[] = {
    {1, "COZINHA", 10, {"PRATOS", "PORCOES", "SOBREMESAS", nullptr}},
    {2, "BAR", 10, {"CERVEJAS", "REFRIGERANTES", "SUCOS", "DESTILADOS"}},
    {3, "PADARIA", 0, {"PAES", "BOLOS", "SALGADOS", "FRIOS"}},
};

// One catalogue entry. It has no code field: its code in PRODUTO, and in every hard-coded product
// number below, is its 1-based position in the list.
struct Product
{
    const char *name;
    int depart;
    int sub;
    const char *unit;
    // Whole cents, so prices and totals stay exact until money() formats them.
    int priceCents;
};

// About 150 products, built from a few families with their variations.
QList<Product> catalogue()
{
    // A run of products that share department, sub-department, unit and base price.
    struct Family
    {
        int depart, sub;
        const char *unit;
        std::initializer_list<const char *> names;
        int basePrice;
    };
    // Order matters: product codes are positions, so the codes used elsewhere (1, 16, 31, 41, 52,
    // 71) point at fixed places in this sequence. Adding, removing or reordering a name shifts
    // every code after it.
    const Family families[] = {
        {1, 1, "UN", {"PF FRANGO GRELHADO", "PF BIFE ACEBOLADO", "PF PEIXE FRITO", "PF FEIJOADA", "PF STROGONOFF",
                      "PF LASANHA", "PF VEGETARIANO", "PF PARMEGIANA", "PF ESCONDIDINHO", "PF MOQUECA",
                      "OMELETE SIMPLES", "OMELETE COMPLETO", "SALADA CAESAR", "SALADA TROPICAL", "SOPA DO DIA"},
         2890},
        {1, 2, "UN", {"PORCAO BATATA FRITA", "PORCAO MANDIOCA", "PORCAO CALABRESA", "PORCAO FRANGO A PASSARINHO",
                      "PORCAO ISCA DE PEIXE", "PORCAO PASTEIS", "PORCAO BOLINHO DE BACALHAU", "PORCAO TORRESMO",
                      "PORCAO ANEIS DE CEBOLA", "PORCAO QUEIJO COALHO"},
         3490},
        {1, 3, "UN", {"PUDIM DE LEITE", "MOUSSE DE MARACUJA", "PETIT GATEAU", "SORVETE 2 BOLAS", "TORTA DE LIMAO",
                      "BROWNIE", "SALADA DE FRUTAS", "CHURROS"},
         1290},
        {2, 1, "UN", {"CERVEJA LATA 350ML", "CERVEJA LONG NECK", "CERVEJA 600ML", "CHOPP 300ML", "CHOPP 500ML",
                      "CERVEJA SEM ALCOOL", "CERVEJA ARTESANAL IPA", "CERVEJA ARTESANAL WEISS", "CHOPP ESCURO 300ML",
                      "BALDE 5 LONG NECK"},
         990},
        {2, 2, "UN", {"REFRIGERANTE LATA", "REFRIGERANTE 600ML", "REFRIGERANTE 2L", "AGUA MINERAL 500ML",
                      "AGUA COM GAS 500ML", "AGUA TONICA", "GUARANA NATURAL", "ENERGETICO", "CHA GELADO",
                      "REFRIGERANTE ZERO LATA"},
         590},
        {2, 3, "UN", {"SUCO LARANJA 300ML", "SUCO LIMAO 300ML", "SUCO ABACAXI HORTELA", "SUCO MORANGO", "SUCO MANGA",
                      "SUCO MARACUJA", "SUCO UVA INTEGRAL", "VITAMINA BANANA", "SUCO VERDE", "LIMONADA SUICA"},
         890},
        {2, 4, "UN", {"CAIPIRINHA LIMAO", "CAIPIROSKA MORANGO", "DOSE CACHACA", "DOSE WHISKY", "GIN TONICA",
                      "APEROL SPRITZ", "NEGRONI", "MOJITO", "DOSE VODKA", "TACA VINHO TINTO"},
         1990},
        {3, 1, "KG", {"PAO FRANCES", "PAO INTEGRAL", "PAO DE MILHO", "PAO AUSTRIACO", "PAO DE LEITE", "BISNAGUINHA",
                      "PAO ITALIANO", "PAO SOVADO", "BAGUETE", "PAO DE CENTEIO", "PAO DOCE", "CIABATTA"},
         1690},
        {3, 1, "UN", {"PAO DE QUEIJO", "CROISSANT", "SONHO", "ROSCA DE COCO", "BROA DE MILHO", "PAO DE BATATA",
                      "FOCACCIA", "PAO DE FORMA FATIADO"},
         450},
        {3, 2, "KG", {"BOLO DE CENOURA", "BOLO DE CHOCOLATE", "BOLO DE FUBA", "BOLO DE LARANJA", "BOLO DE COCO",
                      "BOLO FORMIGUEIRO", "BOLO DE MILHO", "BOLO INGLES", "TORTA HOLANDESA", "TORTA DE MORANGO"},
         3990},
        {3, 3, "UN", {"COXINHA", "ESFIHA CARNE", "ESFIHA QUEIJO", "EMPADA FRANGO", "PASTEL ASSADO", "ENROLADINHO",
                      "QUIBE", "KIBE RECHEADO", "TORTA SALGADA FATIA", "SANDUICHE NATURAL", "MISTO QUENTE",
                      "AMERICANO", "BAURU", "X-SALADA", "CACHORRO QUENTE"},
         790},
        {3, 4, "KG", {"PRESUNTO COZIDO", "QUEIJO MUSSARELA", "QUEIJO PRATO", "MORTADELA", "SALAME ITALIANO",
                      "PEITO DE PERU", "QUEIJO MINAS FRESCAL", "PROVOLONE", "REQUEIJAO CORTE", "LOMBO CANADENSE",
                      "QUEIJO PARMESAO", "ROSBIFE", "PATE DE FRANGO", "AZEITONA VERDE", "PEPINO EM CONSERVA",
                      "MANTEIGA A GRANEL", "RICOTA", "GORGONZOLA", "COPPA", "BLANQUET DE PERU"},
         4990},
        {2, 2, "UN", {"CAFE EXPRESSO", "CAFE COM LEITE", "CAPUCCINO", "CHOCOLATE QUENTE", "CHA QUENTE", "PINGADO",
                      "MOCACCINO", "CAFE COADO", "LATTE", "CAFE DUPLO"},
         690},
    };
    // Families are flattened in declaration order, so the list index plus one is the product code.
    QList<Product> out;
    for (const Family &f : families) {
        // The step restarts for each family, so each family's first product costs exactly the base
        // price.
        int step = 0;
        for (const char *n : f.names)
            out << Product{n, f.depart, f.sub, f.unit, f.basePrice + 100 * (step++ % 7)};
    }
    return out;
}

// Money as an exact decimal text, from whole cents.
QString money(qint64 cents)
{
    // Whole part, then the remainder padded to two digits. For example, 2890 gives "28.90" and 5
    // gives "0.05". Passing text keeps the value out of floating point.
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// The last six days of the shop, today's morning included: comandas served
// at tables, settled by the cashier (receipt number set) and sold again in
// the cashier's own sales tables; a few items and one comanda cancelled, one
// sold item and one receipt deleted at the cashier.
void fillSales(TDMTULMA &dm, const QDate &today, const QList<Product> &products)
{
    // Runs a statement with positional binds; the binds default to none.
    auto sql = [&](const char *text, const QVariantList &binds = {}) { dm.ExecutaSQL(QLatin1String(text), binds); };
    // A second terminal, so sold items can alternate between 256 and 257. Terminal 256 is inserted
    // by fillDatabase before this function is called.
    sql("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA, COD_IMPRESSAO, CHK_ATIVO) "
        "VALUES (257, 'SALAO', 1, 1, 'T')");
    // cupom advances only for settled comandas, so receipt numbers have no gaps. sale counts
    // vnd_item rows across all six days.
    int cupom = 5000, sale = 0;
    // k counts down from 5 to 0, so days are filled oldest first and today comes last.
    for (int k = 5; k >= 0; --k) {
        const QDate day = today.addDays(-k);
        for (int c = 0; c < 4; ++c) {
            // With four comandas a day, n runs 0 to 23 over the six days; for example, k = 3, c =
            // 1 gives n = 9.
            const int n = (5 - k) * 4 + c; // 0.. in time order
            // Comanda numbers run 100 to 123, all inside the card range 1 to 500 written to the
            // ini.
            const int number = 100 + n;
            // Comandas open at 8, 9, 10 and 11 o'clock. The minute is 0, 10 or 20 depending on k %
            // 3; for example, k = 4 gives :10.
            const QDateTime opened(day, QTime(8 + c, 10 * (k % 3)));
            // Only n = 9 is cancelled. It gets no COO or CUPOM and no receipt, and every item is
            // marked cancelled.
            const bool cancelled = n == 9;
            // The seller cycles over employees 1 to 4.
            const int seller = 1 + (n + c) % 4;
            // The insert returns the generated DOCUMENTO, and the items below must carry it.
            ResultadoSql h = dm.ExecutaSQL_2(
                dm.dialect().insertReturningIdentity(
                    QStringLiteral("CMD_NOTA"),
                    QStringList{QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                                QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("HORA_FINAL"),
                                QStringLiteral("CHK_BAIXA"), QStringLiteral("CHK_CANCELADO"), QStringLiteral("COD_FUNC"),
                                QStringLiteral("MESA"), QStringLiteral("NUM_OCUPANTE"), QStringLiteral("COO"),
                                QStringLiteral("CUPOM")},
                    QStringLiteral("DOCUMENTO")),
                {number, QStringLiteral("C"), 1, day.startOfDay(), opened, opened.addSecs(3600), QStringLiteral("T"),
                 cancelled ? QStringLiteral("T") : QStringLiteral("F"), seller, 1 + n % 6, 1 + (n * 3) % 5,
                 cancelled ? QVariant() : QVariant(cupom), cancelled ? QVariant() : QVariant(cupom)});
            // Reads the identity from the returned row; it falls back to 0 when no row comes back.
            const int documento = h.next() ? h.value(0).toInt() : 0;
            // Each settled comanda also becomes a receipt at the cashier. Receipt 5013 falls on n
            // = 14, because n = 9 takes no number, and it is the one flagged as deleted.
            if (!cancelled)
                sql("INSERT INTO vnd_nota (cod_vnd_nota, chk_cupom_excluido) VALUES (?, ?)",
                    {cupom, cupom == 5013 ? QStringLiteral("T") : QStringLiteral("F")});
            // Each comanda has two to five lines.
            const int lines = 2 + n % 4;
            for (int i = 0; i < lines; ++i) {
                // Picks a product code in 1..size. For example, n = 0, i = 1 gives 1 + 13 % size =
                // 14.
                const int product = 1 + (n * 7 + i * 13) % int(products.size());
                // Quantities cycle 1, 2, 3.
                const int qty = 1 + (n + i) % 3;
                const int cents = products.at(product - 1).priceCents;
                // Besides every item of the cancelled comanda, any item whose n + i is a multiple
                // of 11 is cancelled, such as the first item of n = 0 and of n = 11.
                const bool itemCancelled = cancelled || (n + i) % 11 == 0;
                // Lines are entered five minutes apart.
                const QDateTime at = opened.addSecs(300 * i);
                // The first line belongs to the comanda's seller; later lines rotate over the
                // other employees.
                const int attendant = i == 0 ? seller : 1 + (seller + i) % 4;
                // A cancelled item records employee 4 as canceller, otherwise a typed integer
                // null. Odd line indexes go to terminal 257 and even ones to 256.
                sql("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, VLR_QTDE, VLR_PRECO, "
                    "VLR_TOTAL, ACRESCIMO, DATA, HORA, COD_VEND, FLG_STATUS, CHK_BAIXA, CHK_CANCELADO, COD_FUN_CANC, "
                    "TERMINAL, STS_IMP_ITENS) VALUES (?, ?, ?, 1, ?, ?, ?, ?, 0, ?, ?, ?, 'N', 'T', ?, ?, ?, 'T')",
                    {documento, number, i + 1, product, qty, money(cents), money(cents * qty), day.startOfDay(), at,
                     attendant, itemCancelled ? QStringLiteral("T") : QStringLiteral("F"),
                     itemCancelled ? QVariant(4) : QVariant(QMetaType::fromType<int>()), i % 2 ? 257 : 256});
                // Only live items of settled comandas are copied into the cashier's sold items.
                if (!cancelled && !itemCancelled)
                    sql("INSERT INTO vnd_item (cod_vnd_nota, cod_prod, cod_func, qtde_saida, vlr_preco_total, "
                        "data_saida, hora_saida, chk_excluido) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                        {cupom, product, attendant, qty, money(cents * qty), day.startOfDay(), at.addSecs(3600),
                         ++sale % 17 == 0 ? QStringLiteral("T") : QStringLiteral("F")});
            }
            // The next settled comanda gets the next receipt number.
            if (!cancelled)
                ++cupom;
        }
    }
}

// Condominium mode: customer types stand for apartments and quotes for the
// entries charged to them. Three apartments with a resident each and a few
// entries of the last days (settled, open, one cancelled, one without a
// customer).
void fillCondominium(TDMTULMA &dm, const QDate &today, const QList<Product> &products)
{
    auto sql = [&](const char *text, const QVariantList &binds = {}) { dm.ExecutaSQL(QLatin1String(text), binds); };
    // Types 3 to 5 follow the types 1 and 2 that fillDatabase inserts before calling this
    // function.
    sql("INSERT INTO cliente_tipo (cod_tipo_cli, descricao) VALUES (3, 'APTO 101'), (4, 'APTO 102'), (5, 'APTO 201')");
    const struct
    {
        int code;
        const char *name;
        int apartment;
    } residents[] = {{5, "ANA PAULA RIBEIRO", 3}, {6, "CARLOS MENDES", 4}, {7, "LUCIA FERRAZ", 5}};
    for (const auto &r : residents)
        sql("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME, CHK_ATIVO, CHK_CADERNETA, cod_tipo_cli) "
            "VALUES (?, 1, ?, 'T', 'F', ?)",
            {r.code, QLatin1String(r.name), r.apartment});
    const struct
    {
        int daysAgo;
        // A customer of 0 writes a typed integer null into COD_CLI, while CONTATO still receives
        // the name, which may be empty.
        int customer; // 0: none
        const char *name;
        bool settled;
        bool cancelled;
        // Pairs of 1-based product code and quantity.
        QList<QPair<int, int>> items; // product, quantity
    } entries[] = {{3, 5, "ANA PAULA RIBEIRO", true, false, {{1, 2}, {16, 1}}},
                   {3, 6, "CARLOS MENDES", false, false, {{31, 3}}},
                   {2, 7, "LUCIA FERRAZ", false, false, {{41, 1}, {1, 1}}},
                   {2, 0, "", true, false, {{16, 2}}},
                   {1, 5, "ANA PAULA RIBEIRO", false, false, {{1, 1}, {52, 2}}},
                   {1, 6, "CARLOS MENDES", false, true, {{31, 1}}}};
    // Quote numbers follow 100001 and 100002, used by fillDatabase, and stay inside the quote
    // range 100001 to 200000 noted in writeIni.
    int number = 100011; // after the demo's ordinary quotes
    for (const auto &e : entries) {
        const QDate day = today.addDays(-e.daysAgo);
        // The hour moves with the number. 100011 % 8 = 3 gives 12:15, and the next entry, 100012,
        // gives 13:15.
        const QDateTime at(day, QTime(9 + number % 8, 15));
        // Entries are written as 'D' documents, like the ordinary quotes in fillDatabase.
        ResultadoSql h = dm.ExecutaSQL_2(
            dm.dialect().insertReturningIdentity(
                QStringLiteral("CMD_NOTA"),
                QStringList{QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                            QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("HORA_FINAL"),
                            QStringLiteral("CHK_BAIXA"), QStringLiteral("CHK_CANCELADO"), QStringLiteral("COD_FUNC"),
                            QStringLiteral("COD_CLI"), QStringLiteral("CONTATO")},
                QStringLiteral("DOCUMENTO")),
            {number, QStringLiteral("D"), 1, day.startOfDay(), at, at.addSecs(600),
             e.settled ? QStringLiteral("T") : QStringLiteral("F"), e.cancelled ? QStringLiteral("T") : QStringLiteral("F"),
             1, e.customer ? QVariant(e.customer) : QVariant(QMetaType::fromType<int>()), QLatin1String(e.name)});
        const int documento = h.next() ? h.value(0).toInt() : 0;
        int item = 0;
        // Each pair unpacks into product code and quantity.
        for (const auto &[product, qty] : e.items) {
            const int cents = products.at(product - 1).priceCents;
            // Items take their settled and cancelled flags from the entry, seller 1 and terminal
            // 256.
            sql("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, VLR_QTDE, VLR_PRECO, "
                "VLR_TOTAL, ACRESCIMO, DATA, HORA, COD_VEND, FLG_STATUS, CHK_BAIXA, CHK_CANCELADO, TERMINAL) "
                "VALUES (?, ?, ?, 1, ?, ?, ?, ?, 0, ?, ?, 1, 'N', ?, ?, 256)",
                {documento, number, ++item, product, qty, money(cents), money(cents * qty), day.startOfDay(),
                 at.addSecs(60 * item), e.settled ? QStringLiteral("T") : QStringLiteral("F"),
                 e.cancelled ? QStringLiteral("T") : QStringLiteral("F")});
        }
        // Cancelled entries also use up a number.
        ++number;
    }
}

} // namespace

// Today is passed in rather than read from the clock, so every date written is relative to it.
DemoShop::DemoShop(QString folder, QDate today) : m_folder(std::move(folder)), m_today(today) {}

// Any check that fails throws before anything is written. The database is filled only when this
// call found none.
void DemoShop::layOut(const QString &executable)
{
    QDir dir(m_folder);
    // mkpath(".") creates the folder itself. The impressoes subfolder receives the files named in
    // the printer settings.
    if (!dir.mkpath(QStringLiteral(".")) || !dir.mkpath(QStringLiteral("impressoes")))
        throw Error(QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(m_folder)));
    // A connection file means the folder belongs to a real installation, so the method stops
    // before touching it.
    if (dir.exists(QLatin1String(ConnectionSettings::FileName)))
        throw Error(QStringLiteral("A pasta %1 tem um Conexao.ini: ela aponta para outro banco de dados e não é "
                                   "uma pasta de demonstração. Nada foi gravado.")
                        .arg(QDir::toNativeSeparators(m_folder)));
    // A database next to the marker is a demo from an earlier run, and it is reused without being
    // refilled.
    const bool hasDatabase = dir.exists(QLatin1String(ConnectionSettings::EmbeddedFileName));
    const bool isDemo = dir.exists(QLatin1String(MarkerFile));
    if (hasDatabase && !isDemo)
        throw Error(QStringLiteral("A pasta %1 já tem um Quelvo.db que não é o da demonstração. Nada foi gravado.")
                        .arg(QDir::toNativeSeparators(m_folder)));

    // An empty path skips the copy.
    if (!executable.isEmpty()) {
        const QString target = dir.filePath(QFileInfo(executable).fileName());
        // QFile::copy fails when the target exists, so any earlier copy is removed first.
        QFile::remove(target);
        if (!QFile::copy(executable, target))
            throw Error(QStringLiteral("Não foi possível copiar %1 para a pasta de demonstração").arg(executable));
    }
    // An existing ini is kept as edited; it only gains the WEB keys when they are missing.
    if (!dir.exists(QStringLiteral("Atendimento.ini")))
        writeIni();
    else if (!ExisteChaveIni(dir.filePath(QStringLiteral("Atendimento.ini")), QStringLiteral("WEB"),
                             QStringLiteral("ServidorRest")))
        writeWebKeys(); // a folder laid out before the station had a web side

    // m_created records whether this call built the database.
    m_created = !hasDatabase;
    if (m_created) {
        // The marker is written before filling, so a database created here is always recognized as
        // the demo's on later runs.
        QFile marker(dir.filePath(QLatin1String(MarkerFile)));
        marker.open(QIODevice::WriteOnly);
        marker.write("Pasta de demonstração do Quelvo: o banco Quelvo.db daqui pode ser apagado.\n");
        marker.close();
        // On any exception the database file and the marker are removed, so a half-filled database
        // never passes as a finished demo, and the error is rethrown.
        try {
            fillDatabase();
        } catch (...) {
            QFile::remove(dir.filePath(QLatin1String(ConnectionSettings::EmbeddedFileName)));
            QFile::remove(marker.fileName());
            throw;
        }
    }
}

// Overwrites the whole file, then adds the WEB keys the same way an older folder gets them.
void DemoShop::writeIni() const
{
    // As a technician would write it by hand, with Windows line ends.
    const char *ini =
        "[ATENDIMENTO]\r\n"
        "HabilitaQuelvo=SIM\r\n"
        "HabilitaOrcamento=SIM\r\n"
        "HabilitaPrevenda=SIM\r\n"
        "CartaoMIn=1\r\n"
        "CartaoMax=500\r\n"
        // Quotes 100001-200000, pre-sales 2000001-4000000 and kits
        // 4000001-6000000: none meets the comandas 1-500.
        "CodigoCliente=2\r\n"
        "CodigoClientePre=2\r\n"
        "NumeroTerminal=256\r\n"
        "Imprime=SIM\r\n"
        "CartaoMesa=NAO\r\n"
        "AtendenteAutomatico=NAO\r\n"
        "TaxaServico=10\r\n"
        "TempoRefreshComandaMinutos=5\r\n"
        "ExibeValorTotal=SIM\r\n"
        "impressora_padrao=PDF\r\n"
        "[SEM_ACRESCIMO]\r\n"
        "HoraInicial=6\r\n"
        "HoraFinal=17\r\n"
        "[POSPRINTER]\r\n"
        "impressora=FILE:impressoes/caixa.prn\r\n"
        "modelo=EPSON\r\n"
        "corte=PARCIAL\r\n"
        "avanco=3\r\n"
        "[IMPRESSAO]\r\n"
        "ImpFonteNome=Consolas\r\n"
        "ImpFonteTamanho=8\r\n"
        "[ORÇAMENTO]\r\n"
        "MostrarPreco=SIM\r\n"
        "[Biometria]\r\n"
        "HabilitaBiometria=NAO\r\n"
        "SoBioIni=NAO\r\n"
        "SoBioFun=NAO\r\n"
        "SoBioCli=NAO\r\n"
        "[BALANCA]\r\n"
        "Ativo=NAO\r\n"
        "[KIT]\r\n"
        "HabilitaKitProd=SIM\r\n"
        "SEQUENCIAL_KIT=3\r\n"
        "Modelo=Bematech\r\n";
    // The ini lives in the demo folder, next to the copied program.
    QFile f(QDir(m_folder).filePath(QStringLiteral("Atendimento.ini")));
    // A failed open or a negative write count stops layOut before the database step.
    if (!f.open(QIODevice::WriteOnly) || f.write(ini) < 0)
        throw Error(QStringLiteral("Não foi possível gravar %1").arg(f.fileName()));
    f.close();
    // The keys are added after the file is closed, so both branches of layOut end with the same
    // WEB section.
    writeWebKeys();
}

// The demonstration has no maker's server: the day's version check asks a
// closed port of this machine and finds nothing.
void DemoShop::writeWebKeys() const
{
    // The file name and the folder are passed separately, and port 1 on the loopback address
    // serves both URLs.
    GravarIni(QStringLiteral("Atendimento.ini"), QStringLiteral("WEB"), QStringLiteral("ServidorRest"),
              QStringLiteral("http://127.0.0.1:1/rest"), m_folder);
    GravarIni(QStringLiteral("Atendimento.ini"), QStringLiteral("WEB"), QStringLiteral("ServidorDownload"),
              QStringLiteral("http://127.0.0.1:1"), m_folder);
}

// All writes happen inside one transaction that is committed only at the end. An exception skips
// the commit, and layOut then deletes the file.
void DemoShop::fillDatabase() const
{
    TDMTULMA dm(ConnectionSettings::embedded(m_folder), QStringLiteral("demo"));
    dm.DataModuleCreate();
    QSqlDatabase db = dm.database();
    // The transaction spans the helper functions too, since they share dm.
    db.transaction();
    auto sql = [&](const char *text, const QVariantList &binds = {}) { dm.ExecutaSQL(QLatin1String(text), binds); };
    // Noon of the given day; it is used for the leave date and the card block.
    const QDateTime now(m_today, QTime(12, 0));

    // Store 1 is updated rather than inserted.
    sql("UPDATE LOJA SET RAZAO_SOCIAL = ?, NOME_REDUZIDO = ?, TELEFONE = ?, CNPJ = ?, uf = ?, ENDERECO = ?, "
        "BAIRRO = ?, CIDADE = ? WHERE COD_LOJA = 1",
        {QStringLiteral("PADARIA E RESTAURANTE BOA MESA LTDA"), QStringLiteral("BOA MESA"), QStringLiteral("1133334444"),
         QStringLiteral("12.345.678/0001-95"), QStringLiteral("SP"), QStringLiteral("RUA DAS FLORES, 120"),
         QStringLiteral("CENTRO"), QStringLiteral("SAO PAULO")});
    sql("UPDATE CONFIGURACAO SET COD_BAL = 5, LIMITE_QTDE = 500 WHERE COD_LOJA = 1");
    // Products use code 1 for the bar department and 3 for every other department.
    sql("INSERT INTO ICMS (COD_ICMS, PERCENTUAL) VALUES (1, 18), (2, 7), (3, 0)");

    for (const Department &d : Departments) {
        sql("INSERT INTO DEPARTAMENTO (COD_DEPART, COD_LOJA, DESCRICAO, PERC_ACRESCIMO) VALUES (?, 1, ?, ?)",
            {d.code, QLatin1String(d.name), d.servicePercent});
        // Stops at four or at the first nullptr, so the first department gets three
        // sub-departments.
        for (int s = 0; s < 4 && d.subs[s]; ++s)
            sql("INSERT INTO SUB_DEPARTAMENTO (COD_DEPART, COD_SUBDEPART, DSC_SUBDEPART) VALUES (?, ?, ?)",
                {d.code, s + 1, QLatin1String(d.subs[s])});
    }

    // The list is built once and passed to the helpers, so their product codes and prices agree
    // with PRODUTO.
    const QList<Product> products = catalogue();
    for (int i = 0; i < products.size(); ++i) {
        const Product &p = products.at(i);
        const int code = i + 1;
        // Barcodes are numbered by code; for example, code 1 gives ean13(789100000001).
        const QString barcode = ean13(789100000000LL + code);
        // Only bar products get a package barcode, from a second base. Cost is 45% of price in
        // integer cents; for example, 2890 gives 1300, or "13.00". Deposit and shop stock are 100
        // and 20.
        sql("INSERT INTO PRODUTO (COD_PROD, COD_LOJA, CODIGO_BARRAS, BARRAS_EMBALAGEM, REFERENCIA_FORN, DESCRICAO, "
            "CHK_ATIVO, FLG_UNIDADE_VENDA, FLG_TIPO_PRODUTO, QTDE_DEPOSITO, QTDE_ESTOQUE_LOJA, VLR_PRECO, "
            "VLR_ULTIMO_CUSTO, COD_DEPART, COD_SUBDEPART, COD_ICMS, FLG_SITUACAO_TRIB) "
            "VALUES (?, 1, ?, ?, ?, ?, 'T', ?, 'V', ?, ?, ?, ?, ?, ?, ?, ?)",
            {code, barcode, p.depart == 2 ? QVariant(ean13(789200000000LL + code)) : QVariant(),
             QStringLiteral("REF%1").arg(code, 4, 10, QLatin1Char('0')), QLatin1String(p.name), QLatin1String(p.unit),
             100, 20, money(p.priceCents), money(p.priceCents * 45 / 100),
             p.depart, p.sub, p.depart == 2 ? 1 : 3, p.depart == 2 ? QStringLiteral("T") : QStringLiteral("F")});
    }
    // Today's promotion, and the customer price of customer 2.
    sql("UPDATE PRODUTO SET VLR_PRECO_PROMOCAO = 3.990, DATA_PROM_INICIAL = ?, DATA_PROM_FINAL = ? WHERE COD_PROD = ?",
        {m_today.startOfDay(), m_today.addDays(6).startOfDay(), 71});
    // A special price for customer 2 on product 1.
    sql("INSERT INTO PRECO_DIFERENCIADO (COD_LOJA, COD_PROD, COD_CLI, VLR_PRECO) VALUES (1, 1, 2, 24.900)");
    // An extra barcode that resolves to product 41.
    sql("INSERT INTO BARRAS_VINCULADA (COD_LOJA, CODIGO_BARRAS, COD_PROD) VALUES (1, '7894900011517', 41)");

    sql("INSERT INTO SETOR (COD_SETOR, DESCRICAO) VALUES (1, 'SALAO'), (2, 'CAIXA'), (3, 'GERENCIA')");
    // Permissions are kept as 'T'/'F' text, exactly as SENHA stores them.
    struct Person
    {
        int code;
        const char *name;
        const char *badge;
        int sector;
        const char *password;
        const char *sangrias, *descontos, *excluiItem, *excluiNota;
        // A person on leave gets a leave date three days before now; everyone else gets a typed
        // null.
        bool onLeave;
    };
    // Code 1000 has no badge, so its CODIGO_BARRAS is null.
    const Person staff[] = {
        {1, "ANA PAULA SOUZA", "00000001", 1, "1111", "F", "F", "F", "F", false},
        {2, "BRUNO LIMA", "00000002", 1, "2222", "F", "F", "T", "F", false},
        {3, "CARLA MENDES", "00000003", 2, "3333", "T", "T", "T", "F", false},
        {4, "DIEGO ALVES", "00000004", 3, "4444", "T", "T", "T", "T", false},
        {5, "EDUARDO PRADO", "00000005", 1, "5555", "F", "F", "F", "F", true},
        {1000, "SUPORTE", nullptr, 3, "000000", "T", "T", "T", "T", false},
    };
    for (const Person &p : staff) {
        // Each person gets an employee row and a password row with origin 'F'.
        sql("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME, CODIGO_BARRAS, CHK_ATIVO, DATA_AFASTAMENTO, COD_SETOR) "
            "VALUES (?, 1, ?, ?, 'T', ?, ?)",
            {p.code, QLatin1String(p.name), p.badge ? QVariant(QLatin1String(p.badge)) : QVariant(),
             p.onLeave ? QVariant(now.addDays(-3)) : QVariant(QMetaType::fromType<QDateTime>()), p.sector});
        sql("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA, CHK_SANGRIAS, CHK_DESCONTOS, CHK_EXCLUIR_ITEM, "
            "CHK_EXCLUIR_NOTA) VALUES (?, 'F', 1, ?, ?, ?, ?, ?)",
            {p.code, QLatin1String(p.password), QLatin1String(p.sangrias), QLatin1String(p.descontos),
             QLatin1String(p.excluiItem), QLatin1String(p.excluiNota)});
    }

    // All four customers below get type 1.
    sql("INSERT INTO cliente_tipo (cod_tipo_cli, descricao) VALUES (1, 'CONSUMIDOR'), (2, 'EMPRESA')");
    struct Customer
    {
        int code;
        const char *name;
        const char *password;
        const char *tipoPessoa;
        const char *documento;
    };
    // A null password means CHK_CADERNETA 'F' and no SENHA row.
    const Customer customers[] = {{1, "MARIA DAS DORES", nullptr, "F", "52998224725"},
                                  {2, "JOAO D'AVILA", "1234", "F", ""},
                                  {3, "CONDOMINIO JARDIM DAS ACACIAS", "9999", "J", "11222333000181"},
                                  {4, "PEDRO HENRIQUE COSTA", nullptr, "F", ""}};
    for (const Customer &c : customers) {
        // Customer barcodes come from their own base; for example, code 2 gives
        // ean13(200000000002).
        sql("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME, CODIGO_BARRAS, CHK_ATIVO, CHK_CADERNETA, cod_tipo_cli, "
            "ENDERECO, BAIRRO, CIDADE, UF, TELEFONE, FLG_TIPO_PESSOA, CNPJ_CPF) VALUES (?, 1, ?, ?, 'T', ?, 1, "
            "'RUA DOS PINHEIROS, 45', 'PINHEIROS', 'SAO PAULO', 'SP', '11999990000', ?, ?)",
            {c.code, QLatin1String(c.name), ean13(200000000000LL + c.code),
             c.password ? QStringLiteral("T") : QStringLiteral("F"), QLatin1String(c.tipoPessoa),
             QLatin1String(c.documento)});
        // Customer passwords use origin 'C', which sets them apart from employee codes in the same
        // table.
        if (c.password)
            sql("INSERT INTO SENHA (CODIGO, FLG_ORIGEM, COD_LOJA, SENHA) VALUES (?, 'C', 1, ?)",
                {c.code, QLatin1String(c.password)});
    }
    // Condition 3 is inactive.
    sql("INSERT INTO CONDICAO_PRECO (COD_CONDICAO_PRECO, DESCRICAO, CHK_ATIVO) VALUES "
        "(1, 'A VISTA', 'T'), (2, 'FUNCIONARIO', 'T'), (3, 'ANTIGA', 'F')");

    // Printers print into the station folder: ESC/POS bytes to files, the counter to a PDF.
    sql("INSERT INTO CMD_IMPRESSAO (DESCRICAO, PORTA_IMPRESSAO, COLUNAS, ESP_RODAPE, FONTE_NOME, FONTE_TAMANHO, "
        "CHK_ATIVO) VALUES "
        "('COZINHA', 'FILE:impressoes/cozinha.prn', 40, 5, 'Consolas', 8, 'T'), "
        "('BAR', 'FILE:impressoes/bar.prn', 40, 5, 'Consolas', 8, 'T'), "
        "('BALCAO PADARIA', 'PDF', 48, 13, 'Consolas', 8, 'T')");
    // Two printing lists; the first is the one terminal 256 uses.
    sql("INSERT INTO CMD_LISTA_IMPRESSAO (DESCRICAO, CHK_ATIVO) VALUES ('SALAO', 'T'), ('DELIVERY', 'T')");
    // COD_IMP values 1 to 3 are taken as the three printers above. The hall list routes kitchen,
    // bar and two bakery sub-departments; the delivery list routes only kitchen subs 1 and 2.
    sql("INSERT INTO CMD_LISTA_IMPRESSAO_ITEM (COD_LISTA, COD_DEPART, COD_SUBDEPART, COD_IMP) VALUES "
        "(1, 1, 1, 1), (1, 1, 2, 1), (1, 1, 3, 1), (1, 2, 1, 2), (1, 2, 2, 2), (1, 2, 3, 2), (1, 2, 4, 2), "
        "(1, 3, 3, 3), (1, 3, 2, 3), (2, 1, 1, 1), (2, 1, 2, 1)");
    sql("INSERT INTO CMD_OBS (OBSERVACAO, ID_DEPARTAMENTO, ID_SUB_DEPARTAMENTO) VALUES "
        "('SEM CEBOLA', 1, NULL), ('BEM PASSADO', 1, 1), ('AO PONTO', 1, 1), ('SEM GELO', 2, NULL), "
        "('COM GELO E LIMAO', 2, NULL), ('PARA VIAGEM', NULL, NULL)");

    // This machine is the demo's station 256, printing with the hall list.
    sql("INSERT INTO CMD_TERMINAIS (COD_TERM, DESCRICAO, COD_LOJA, COD_IMPRESSAO, CHK_ATIVO, TOKEN) "
        "VALUES (256, 'BALCAO DEMO', 1, 1, 'T', ?)",
        {machineToken()});
    // Cards 1 to 500 match CartaoMIn and CartaoMax in the ini. Card 13 is blocked here and also
    // gets a CART_BLOQUEIO row.
    for (int n = 1; n <= 500; ++n)
        sql("INSERT INTO COMANDA (NUM_COMANDA, BLOQUEADA) VALUES (?, ?)", {n, n == 13 ? QStringLiteral("T") : QStringLiteral("F")});
    sql("INSERT INTO CART_BLOQUEIO (COD_CARTELA, DATA, COD_LOJA) VALUES (13, ?, 1)", {now});

    // The comandas: two in use, their items already printed, and this month's
    // history the reports show (closed comandas, cancellations, quotes).
    struct Item
    {
        // Fields after quantity have defaults, so an item lists only what differs.
        int product;
        int quantity;
        int seller = 1;
        bool cancelled = false;
    };
    struct Comanda
    {
        // Initializers are positional. Entries fill type, closed, cancelled and customer only when
        // they differ from 'C', true, false and 0.
        int number;
        int daysAgo;
        QTime hour;
        int table;
        QList<Item> items;
        const char *type = "C";
        bool closed = true;
        bool cancelled = false;
        int customer = 0;
    };
    // Whatever the day, the history stays within this month.
    const int back = m_today.day() - 1;
    // The first two entries stay open today. Number 12 appears both open today and closed earlier.
    // Number 40 is closed and cancelled. 100001 is an open quote for customer 1 and 100002 a
    // closed quote for customer 4.
    const Comanda comandas[] = {
        {12, 0, QTime(11, 40), 4, {{1, 2}, {41, 2}, {52, 1}}, "C", false},
        {27, 0, QTime(11, 55), 9, {{16, 1}, {31, 4}}, "C", false},
        {5, std::min(back, 2), QTime(12, 10), 2, {{1, 1, 2}, {16, 2, 2}, {31, 1, 2}}},
        {12, std::min(back, 2), QTime(12, 30), 4, {{41, 3, 1}, {52, 2, 1, true}, {52, 1, 1}}},
        {33, std::min(back, 1), QTime(19, 5), 6, {{16, 4, 4}, {31, 2, 4}}},
        {40, std::min(back, 1), QTime(20, 15), 7, {{1, 1, 2}, {41, 1, 2}}, "C", true, true},
        {100001, std::min(back, 3), QTime(9, 30), 0, {{41, 10, 2}, {52, 5, 2}}, "D", false, false, 1},
        {100002, std::min(back, 1), QTime(15, 0), 0, {{16, 20, 4}}, "D", true, false, 4},
    };
    // Each comanda gets one header row and then its items.
    for (const Comanda &c : comandas) {
        const QDate day = m_today.addDays(-c.daysAgo);
        const QDateTime when(day, c.hour);
        // A cancelled comanda records employee 3 as canceller. Table 0 becomes a null MESA, and
        // every comanda gets two occupants and COO 0.
        ResultadoSql h = dm.ExecutaSQL_2(
            dm.dialect().insertReturningIdentity(
                QStringLiteral("CMD_NOTA"),
                QStringList{QStringLiteral("NUM_COMANDA"), QStringLiteral("FLG_TIPO_DOC"), QStringLiteral("COD_LOJA"),
                            QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("HORA_FINAL"),
                            QStringLiteral("CHK_BAIXA"), QStringLiteral("CHK_CANCELADO"), QStringLiteral("COD_FUN_CANC"),
                            QStringLiteral("COD_FUNC"), QStringLiteral("COD_CLI"), QStringLiteral("MESA"),
                            QStringLiteral("NUM_OCUPANTE"), QStringLiteral("COO")},
                QStringLiteral("DOCUMENTO")),
            {c.number, QLatin1String(c.type), 1, day.startOfDay(), when, when.addSecs(40 * 60),
             c.closed ? QStringLiteral("T") : QStringLiteral("F"), c.cancelled ? QStringLiteral("T") : QStringLiteral("F"),
             c.cancelled ? QVariant(3) : QVariant(QMetaType::fromType<int>()), 1,
             c.customer ? QVariant(c.customer) : QVariant(QMetaType::fromType<int>()),
             c.table ? QVariant(c.table) : QVariant(QMetaType::fromType<int>()), 2, 0});
        // The generated DOCUMENTO links the items below to this header.
        const int documento = h.next() ? h.value(0).toInt() : 0;
        int item = 0;
        // Items inherit CHK_BAIXA from the comanda. A cancelled item records employee 3, and items
        // are one minute apart.
        for (const Item &i : c.items) {
            const int cents = products.at(i.product - 1).priceCents;
            sql("INSERT INTO CMD_ITEM (DOCUMENTO, NUM_COMANDA, NUM_ITEM, COD_LOJA, COD_PROD, VLR_QTDE, VLR_PRECO, "
                "VLR_TOTAL, ACRESCIMO, DATA, HORA, COD_VEND, FLG_STATUS, CHK_BAIXA, CHK_CANCELADO, COD_FUN_CANC, "
                "TERMINAL, STS_IMP_ITENS) VALUES (?, ?, ?, 1, ?, ?, ?, ?, 0, ?, ?, ?, 'N', ?, ?, ?, 256, 'T')",
                {documento, c.number, ++item, i.product, i.quantity, money(cents), money(cents * i.quantity),
                 day.startOfDay(), when.addSecs(item * 60), i.seller,
                 c.closed ? QStringLiteral("T") : QStringLiteral("F"),
                 i.cancelled ? QStringLiteral("T") : QStringLiteral("F"),
                 i.cancelled ? QVariant(3) : QVariant(QMetaType::fromType<int>())});
        }
    }
    // Both helpers run in the same transaction, after terminal 256, customer types 1 and 2, and
    // customers 1 to 4 exist.
    fillSales(dm, m_today, products);
    fillCondominium(dm, m_today, products);
    // A failed commit throws, and layOut then removes the database file and the marker.
    if (!db.commit())
        throw Error(QStringLiteral("Não foi possível gravar a loja de demonstração"));
}

} // namespace quelvo
