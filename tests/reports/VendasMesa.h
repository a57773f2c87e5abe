#pragma once

#include "LojaRelatorios.h"

namespace quelvo::test {

// On top of the small shop: documents served at tables in March 2026 (sold,
// not sold, cancelled, without occupants, with a free item), a seller whose
// only item was cancelled, and the cashier's sales of the month with a
// deleted item, a deleted receipt and a sale at midnight.
inline void AdicionaVendas(LojaRelatorios &loja)
{
    loja.sql(QStringLiteral("INSERT INTO FUNCIONARIO (COD_FUNC, COD_LOJA, NOME, CHK_ATIVO) VALUES (4, 1, 'DIEGO', 'T')"));
    const auto mesa = [&](int numero, int dia, int cupom, int mesa, int ocupantes, const char *cancelado = "F") {
        const int doc = loja.nota(numero, "C", LojaRelatorios::dia(dia), QTime(12, 0), "T", cupom, cancelado);
        loja.sql(QStringLiteral("UPDATE CMD_NOTA SET MESA = ?, NUM_OCUPANTE = ? WHERE DOCUMENTO = ?"),
                 {mesa, ocupantes, doc});
        return doc;
    };
    // A table of 4 with 10 items (and one cancelled by a seller with no other item).
    const int t1 = mesa(40, 5, 501, 3, 4);
    for (int i = 1; i <= 10; ++i)
        loja.item(t1, 40, i, 20, "1", "4.5", "4.5", QTime(12, i), 3, "F", 0, "T");
    loja.item(t1, 40, 11, 10, "1", "12.9", "12.9", QTime(12, 30), 4, "T", 3, "T");
    const int t2 = mesa(41, 5, 502, 3, 2);
    loja.item(t2, 41, 1, 10, "0.5", "12.9", "6.45", QTime(13, 0), 3, "F", 0, "T");
    loja.item(t2, 41, 2, 20, "1", "4.5", "4.5", QTime(13, 1), 3, "F", 0, "T");
    const int t3 = mesa(42, 6, 503, 7, 3);
    loja.item(t3, 42, 1, 5, "1", "2", "2", QTime(13, 0), 3, "F", 0, "T");
    const int t4 = mesa(43, 6, 504, 8, 2); // clients, nothing charged
    loja.item(t4, 43, 1, 30, "1", "0", "0", QTime(13, 0), 3, "F", 0, "T");
    const int naoVendido = mesa(44, 5, 0, 3, 2);
    loja.item(naoVendido, 44, 1, 20, "1", "4.5", "4.5", QTime(14, 0), 3, "F", 0, "T");
    const int cancelado = mesa(45, 5, 505, 3, 2, "T");
    loja.item(cancelado, 45, 1, 20, "1", "4.5", "4.5", QTime(14, 0), 3, "F", 0, "T");
    const int semOcupantes = mesa(46, 5, 506, 3, 0);
    loja.item(semOcupantes, 46, 1, 20, "1", "4.5", "4.5", QTime(14, 0), 3, "F", 0, "T");
    const int soCancelados = mesa(47, 5, 507, 9, 2);
    loja.item(soCancelados, 47, 1, 20, "1", "4.5", "4.5", QTime(14, 0), 3, "T", 3, "T");

    loja.sql(QStringLiteral("INSERT INTO DEPARTAMENTO (COD_DEPART, COD_LOJA, DESCRICAO) VALUES (1, 1, 'PADARIA'), "
                            "(2, 1, 'BEBIDAS')"));
    loja.sql(QStringLiteral("INSERT INTO SUB_DEPARTAMENTO (COD_DEPART, COD_SUBDEPART, DSC_SUBDEPART) VALUES "
                            "(1, 1, 'PAES')"));
    loja.sql(QStringLiteral("UPDATE PRODUTO SET COD_DEPART = 1, COD_SUBDEPART = 1 WHERE COD_PROD = 10"));
    loja.sql(QStringLiteral("UPDATE PRODUTO SET COD_DEPART = 2 WHERE COD_PROD = 20"));
    loja.sql(QStringLiteral("INSERT INTO vnd_nota (cod_vnd_nota, chk_cupom_excluido) VALUES (1, 'F'), (2, 'T'), "
                            "(3, NULL)"));
    const auto venda = [&](int nota, int prod, int func, const char *qtde, const char *total, int dia,
                           const QTime &hora, const char *excluido = "F") {
        loja.sql(QStringLiteral("INSERT INTO vnd_item (cod_vnd_nota, cod_prod, cod_func, qtde_saida, "
                                "vlr_preco_total, data_saida, hora_saida, chk_excluido) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {nota, prod, func, QString::fromLatin1(qtde), QString::fromLatin1(total),
                  QDateTime(LojaRelatorios::dia(dia), QTime(0, 0)), QDateTime(LojaRelatorios::dia(dia), hora),
                  QString::fromLatin1(excluido)});
    };
    venda(1, 10, 1, "1.5", "19.35", 5, QTime(10, 0));
    venda(1, 20, 1, "2", "9", 5, QTime(23, 0));
    venda(3, 20, 2, "1", "4.5", 6, QTime(12, 0));
    venda(3, 5, 2, "1", "2", 6, QTime(12, 30), "T");
    venda(2, 30, 1, "1", "7", 5, QTime(11, 0));
    venda(3, 5, 3, "12345.678", "24691.36", 6, QTime(0, 0));
}

} // namespace quelvo::test
