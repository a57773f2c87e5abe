#pragma once

#include "FormatosExibicao.h"
#include "ResultadoSql.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>


namespace quelvo {

class TDMTULMA;

// Record digests: every CMD_NOTA header and CMD_ITEM row the order screen
// writes carries in AUTENTICA a digest of its main fields, so that the
// programs that later process the records can tell a row changed elsewhere.
// The digest is the sum of each byte of the fields' display texts
// (FormatosExibicao.h, Windows-1252, first 255 bytes) times its position.

// One column of the digested row and how it is shown.
struct CampoAutenticado
{
    QString nome;
    formatos::TipoExibicao tipo = formatos::TipoExibicao::Texto;
};

// The column as the schema declares it, under another name in the query when
// alias is given.
CampoAutenticado CampoDeclarado(const QString &tabela, const QString &coluna, const QString &alias = {});

// 1 × b1 + 2 × b2 + ... + n × bn over the first 255 bytes; 0 for none. At
// most 255 × (255 × 256 / 2) = 8323200.
double AutenticaRegPaf(const QByteArray &Campos);

// The bytes digested from a row's values: the display texts concatenated
// without separators (null adds nothing), in Windows-1252, first 255 bytes.
QByteArray BytesAutenticados(const QVariantList &valores, const QList<CampoAutenticado> &Campos);

// The digest of the current row of q over the listed columns; nothing when
// the row lacks one of them.
std::optional<double> DigestoLinha(const ResultadoSql &q, const QList<CampoAutenticado> &Campos);

// Whether the CMD_NOTA row q stands on (with its digested columns and
// AUTENTICA) already carries the digest AutenticaCmdNota would write.
bool CmdNotaEmDia(const ResultadoSql &q);

// Reads one row with SQLSeek (binds seekBinds), digests the listed columns
// of it and runs SQLUpdate with the truncated digest as its first bound value
// followed by updateBinds. Returns the digest, or 0 when the row is missing
// or the table Tabela has no AUTENTICA column (nothing stored). Any database
// error throws quelvo::Error: run inside the transaction that writes the
// record, the digest commits with it or not at all (the update may travel
// with the transaction's next statement, which then fails with it).
double AutenticaTable(TDMTULMA &dm, const QString &Tabela, const QString &SQLSeek, const QVariantList &seekBinds,
                      const QString &SQLUpdate, const QVariantList &updateBinds,
                      const QList<CampoAutenticado> &Campos);

// Digest of the header DOCUMENTO over NUM_COMANDA, DATA, CNPJ_CPF, CONTATO,
// COO, ECF, stored in CMD_NOTA.AUTENTICA.
double AutenticaCmdNota(TDMTULMA &dm, int Documento);

// Digest of item (DOCUMENTO, NUM_ITEM) over NUM_COMANDA, DATA, NUM_ITEM,
// COD_PROD, the product's DESCRICAO, FLG_UNIDADE_VENDA, FLG_SITUACAO_TRIB,
// its ICMS percent, VLR_QTDE, VLR_PRECO, VLR_TOTAL, CHK_CANCELADO, stored in
// CMD_ITEM.AUTENTICA. With linha, the item's row as SelecaoDigestoItem
// reads it, already current (the rows its insert returned): nothing is read.
double AutenticaCmdItem(TDMTULMA &dm, int Documento, int Item, const ResultadoSql *linha = nullptr);

// AUTONUM and the digested columns of CMD_ITEM rows read from origem, named
// I: the table, or the rows a statement returns under that name.
QString SelecaoDigestoItem(const QString &origem);

// The same digest on every item that filtro selects (a condition on the
// item's alias I, values bound from binds): one read, then one update per
// row addressed by its AUTONUM, which inside a transaction travel with its
// next statement where the engine allows (TDMTULMA::ExecutaAdiado).
void AutenticaCmdItens(TDMTULMA &dm, const QString &filtro, const QVariantList &binds);

} // namespace quelvo
