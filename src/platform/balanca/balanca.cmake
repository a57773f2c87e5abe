# Weighing scale driver (target quelvo_balanca): see Balanca.h.
set(QUELVO_BALANCA_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(quelvo_balanca STATIC
  ${QUELVO_BALANCA_DIR}/Balanca.h ${QUELVO_BALANCA_DIR}/Balanca.cpp
  ${QUELVO_BALANCA_DIR}/ProtocoloBalanca.h ${QUELVO_BALANCA_DIR}/ProtocoloBalanca.cpp
)
target_include_directories(quelvo_balanca PUBLIC ${QUELVO_BALANCA_DIR})
target_link_libraries(quelvo_balanca PUBLIC quelvo_common quelvo_platform Qt6::Core Qt6::SerialPort)
