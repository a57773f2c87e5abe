#pragma once

#include "LojaRelatorios.h"

namespace quelvo::test {

// On top of the small shop's three quotes: apartments (customer types, not
// in code order), customer 7 in apartment 1 (and the same code in store 2
// in another one), customer 8 in apartment 3, customer 9 without one, and
// three more entries: 100004 settled (day 4, customer 8), 100005 open
// (day 5, customer 8, a dearer price) and 100006 open (day 5, customer 9).
inline void AdicionaCondominio(LojaRelatorios &loja)
{
    loja.sql(QStringLiteral("INSERT INTO cliente_tipo (cod_tipo_cli, descricao) VALUES "
                            "(3, 'APTO 101'), (1, 'APTO 102'), (2, 'COBERTURA 301')"));
    loja.sql(QStringLiteral("UPDATE CLIENTE SET cod_tipo_cli = 1 WHERE COD_CLI = 7"));
    loja.sql(QStringLiteral("INSERT INTO CLIENTE (COD_CLI, COD_LOJA, NOME, CHK_ATIVO, cod_tipo_cli) VALUES "
                            "(7, 2, 'JOSÉ DA SILVA', 'T', 2), (8, 1, 'MARIA SOUZA', 'T', 3), "
                            "(9, 1, 'PEDRO LIMA', 'T', NULL)"));
    const QDate d4 = LojaRelatorios::dia(4);
    const QDate d5 = LojaRelatorios::dia(5);
    const int q4 = loja.nota(100004, "D", d4, QTime(10, 0), "T", 0, "F", 0, 8, "MARIA SOUZA");
    loja.item(q4, 100004, 1, 10, "2", "12.9", "25.8", QTime(10, 1), 1);
    loja.item(q4, 100004, 2, 20, "1", "4.5", "4.5", QTime(10, 2), 1);
    const int q5 = loja.nota(100005, "D", d5, QTime(9, 0), "F", 0, "F", 0, 8, "MARIA SOUZA");
    loja.item(q5, 100005, 1, 10, "1", "13.5", "13.5", QTime(9, 1), 2);
    const int q6 = loja.nota(100006, "D", d5, QTime(11, 0), "F", 0, "F", 0, 9, "PEDRO LIMA");
    loja.item(q6, 100006, 1, 5, "3", "2", "6", QTime(11, 1), 2);
}

} // namespace quelvo::test
