# Print service tests.
# The service: printer names, ports, the ESC/POS and OS-printer paths, the test page.
# Printers on TCP and on a serial line answer from a thread of their own.
quelvo_add_test(tst_dmimpressao
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dmimpressao.cpp ${CMAKE_CURRENT_LIST_DIR}/TelaGravada.h
  LIBS quelvo_printing_core quelvo_pos_testsupport)
# Kitchen tickets, the print queue and the quote receipts on each engine.
quelvo_add_test(tst_impressaocomanda
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_impressaocomanda.cpp ${CMAKE_CURRENT_LIST_DIR}/TelaGravada.h
  LIBS quelvo_printing_core quelvo_pos_testsupport
  ENGINES sqlite postgres)
