# ESC/POS driver and its ports (target quelvo_pos): see ImpressoraPos.h.
set(QUELVO_POS_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(quelvo_pos STATIC
  ${QUELVO_POS_DIR}/ImpressoraPos.h ${QUELVO_POS_DIR}/ImpressoraPos.cpp
  ${QUELVO_POS_DIR}/ComandosModelo.h ${QUELVO_POS_DIR}/ComandosModelo.cpp
  ${QUELVO_POS_DIR}/PaginaCodigo850.h ${QUELVO_POS_DIR}/PaginaCodigo850.cpp
  ${QUELVO_POS_DIR}/Traducao.cpp
  ${QUELVO_POS_DIR}/PortaPos.cpp
  ${QUELVO_POS_DIR}/PortaSerial.h ${QUELVO_POS_DIR}/PortaSerial.cpp
  ${QUELVO_POS_DIR}/PortaTcp.h ${QUELVO_POS_DIR}/PortaTcp.cpp
  ${QUELVO_POS_DIR}/PortaArquivo.h ${QUELVO_POS_DIR}/PortaArquivo.cpp
  ${QUELVO_POS_DIR}/PortaSpooler.h
  ${QUELVO_POS_DIR}/QrCodeImagem.h ${QUELVO_POS_DIR}/QrCodeImagem.cpp
  ${QUELVO_POS_DIR}/Code39Imagem.h ${QUELVO_POS_DIR}/Code39Imagem.cpp
)
# Callers include "pos/ImpressoraPos.h" (or "ImpressoraPos.h").
target_include_directories(quelvo_pos PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${QUELVO_POS_DIR})
target_link_libraries(quelvo_pos PUBLIC quelvo_common quelvo_platform Qt6::Core Qt6::Network Qt6::SerialPort Qt6::Gui)
# Raw jobs: the Windows spooler there, CUPS everywhere else.
if(WIN32)
  target_sources(quelvo_pos PRIVATE ${QUELVO_POS_DIR}/PortaSpoolerWindows.cpp)
  target_link_libraries(quelvo_pos PRIVATE winspool)
else()
  find_package(Cups REQUIRED)
  target_sources(quelvo_pos PRIVATE ${QUELVO_POS_DIR}/PortaSpoolerCups.cpp)
  target_link_libraries(quelvo_pos PRIVATE Cups::Cups)
endif()
target_link_libraries(quelvo_pos PRIVATE zint)
