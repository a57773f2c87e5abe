# Comanda management: its rules alone and against stations recording at once,
# the conference texts and prints, and the window.
quelvo_add_test(tst_gestaocomanda SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_gestaocomanda.cpp
  LIBS quelvo_gestao_core ENGINES sqlite postgres)
set_tests_properties(tst_gestaocomanda_sqlite tst_gestaocomanda_postgres PROPERTIES TIMEOUT 300)
quelvo_add_test(tst_conferencia SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_conferencia.cpp
  LIBS quelvo_gestao_core quelvo_pos_testsupport ENGINES sqlite postgres)
target_compile_definitions(tst_conferencia PRIVATE QUELVO_CONFERENCIA_GOLDEN="${CMAKE_CURRENT_LIST_DIR}/golden")
quelvo_add_test(tst_unimppre SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_unimppre.cpp
  LIBS quelvo_gestao quelvo_identificacao_roteiro quelvo_pos_testsupport ENGINES sqlite postgres
  ENV LC_ALL=pt_BR.UTF-8)
