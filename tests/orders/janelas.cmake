quelvo_add_test(tst_uatendimento SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_uatendimento.cpp LIBS quelvo_orders quelvo_identificacao_roteiro
  ENGINES sqlite postgres)
quelvo_add_test(tst_ukits SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ukits.cpp LIBS quelvo_orders ENGINES sqlite postgres)
