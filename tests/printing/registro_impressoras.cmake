# Printer registry tests.
quelvo_add_test(tst_vinculoimpressoras SOURCES tst_vinculoimpressoras.cpp LIBS quelvo_printing_registro_core
  ENGINES sqlite postgres)
quelvo_add_test(tst_uimpressoras SOURCES tst_uimpressoras.cpp LIBS quelvo_printing_registro)
