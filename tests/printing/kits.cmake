# Kit labels read back from PDF (pdftotext) and their barcode (zbarimg).
quelvo_add_test(tst_etiquetaskit SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_etiquetaskit.cpp LIBS quelvo_kits_etiquetas)
