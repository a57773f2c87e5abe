quelvo_add_test(tst_lancamento SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lancamento.cpp LIBS quelvo_orders_core
  ENGINES sqlite postgres)
quelvo_add_test(tst_conexaoperdida SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_conexaoperdida.cpp LIBS quelvo_orders_core
  ENGINES sqlite postgres)
# A PostgreSQL server of the test's own, restarted and stopped under it.
quelvo_add_test(tst_reinicioservidor SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_reinicioservidor.cpp LIBS quelvo_orders_core)
set_tests_properties(tst_reinicioservidor PROPERTIES LABELS postgres)
quelvo_add_test(tst_kitprodutos SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_kitprodutos.cpp LIBS quelvo_orders_core
  ENGINES sqlite postgres)
