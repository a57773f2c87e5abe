quelvo_add_test(tst_pickers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_pickers.cpp LIBS quelvo_orders_pickers
  ENGINES sqlite postgres)
