# ESC/POS driver tests.
set(QUELVO_POS_TESTS ${CMAKE_CURRENT_LIST_DIR}/pos)

# The decoder and the receipt of the golden files, shared by the tests and
# the generator; the printers at the far end of a TCP connection or a serial
# line, shared with the print service tests.
add_library(quelvo_pos_testsupport STATIC
  ${QUELVO_POS_TESTS}/DecodificadorPos.h ${QUELVO_POS_TESTS}/DecodificadorPos.cpp
  ${QUELVO_POS_TESTS}/TrabalhosPos.h
  ${QUELVO_POS_TESTS}/ImpressoraDeTeste.h ${QUELVO_POS_TESTS}/ImpressoraDeTeste.cpp
  ${QUELVO_POS_TESTS}/LinhaSerialDeTeste.h ${QUELVO_POS_TESTS}/LinhaSerialDeTeste.cpp)
target_include_directories(quelvo_pos_testsupport PUBLIC ${QUELVO_POS_TESTS})
target_link_libraries(quelvo_pos_testsupport PUBLIC quelvo_common quelvo_pos Qt6::Core Qt6::Network Qt6::SerialPort)

# Writes the golden files; run by hand only (see gerar_golden.cpp).
add_executable(quelvo-pos-gerar-golden ${QUELVO_POS_TESTS}/gerar_golden.cpp)
target_link_libraries(quelvo-pos-gerar-golden PRIVATE quelvo_pos_testsupport)

quelvo_add_test(tst_pos_traducao
  SOURCES ${QUELVO_POS_TESTS}/tst_pos_traducao.cpp
  LIBS quelvo_pos_testsupport)
target_compile_definitions(tst_pos_traducao PRIVATE QUELVO_POS_GOLDEN="${QUELVO_POS_TESTS}/golden")

# Each port on a real stream: a pseudo-terminal pair (socat), a TCP listener,
# a private CUPS server with a raw queue, a file.
quelvo_add_test(tst_pos_portas
  SOURCES ${QUELVO_POS_TESTS}/tst_pos_portas.cpp
  LIBS quelvo_pos_testsupport Qt6::Network Qt6::SerialPort)
set_tests_properties(tst_pos_portas PROPERTIES TIMEOUT 120)

# The QR image for printers drawn with QPainter, read back with zbarimg.
quelvo_add_test(tst_pos_qrimagem
  SOURCES ${QUELVO_POS_TESTS}/tst_pos_qrimagem.cpp
  LIBS quelvo_pos Qt6::Gui)

# Code 39: the image read back with zbarimg, the command bytes decoded.
quelvo_add_test(tst_pos_code39
  SOURCES ${QUELVO_POS_TESTS}/tst_pos_code39.cpp
  LIBS quelvo_pos_testsupport Qt6::Gui)
