# Registry window pattern tests.
quelvo_add_test(tst_registrocore SOURCES tst_registrocore.cpp LIBS quelvo_ui_registro_core ENGINES sqlite postgres)
