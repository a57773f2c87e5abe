# The order screen's scale readings against the simulated scale.
quelvo_add_test(tst_balancatela SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_balancatela.cpp LIBS quelvo_orders)
