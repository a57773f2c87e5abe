# The kit report and its kit search, on each engine.
quelvo_add_test(tst_urelkit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_urelkit.cpp LIBS quelvo_reports
  ENGINES sqlite postgres)
target_compile_definitions(tst_urelkit PRIVATE QUELVO_GOLDEN_RELATORIOS="${QUELVO_GOLDEN_RELATORIOS}")
