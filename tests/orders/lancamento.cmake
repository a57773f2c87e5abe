quelvo_add_test(tst_lancamento SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_lancamento.cpp LIBS quelvo_orders_core
  ENGINES sqlite postgres)
quelvo_add_test(tst_conexaoperdida SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_conexaoperdida.cpp LIBS quelvo_orders_core
  ENGINES sqlite postgres)
