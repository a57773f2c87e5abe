# Station registry and print list tests.
quelvo_add_test(tst_cadastroterminal SOURCES tst_cadastroterminal.cpp LIBS quelvo_registries_cadastros_core
  ENGINES sqlite postgres)
quelvo_add_test(tst_ucadastros SOURCES tst_ucadastros.cpp LIBS quelvo_registries_cadastros)
quelvo_add_test(tst_uobservacao SOURCES tst_uobservacao.cpp LIBS quelvo_registries_observacao
  ENGINES sqlite postgres)
