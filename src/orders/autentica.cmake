# Record digests and the display formats they are computed over.
target_sources(quelvo_orders_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FormatosExibicao.h ${CMAKE_CURRENT_LIST_DIR}/FormatosExibicao.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Autentica.h ${CMAKE_CURRENT_LIST_DIR}/Autentica.cpp
)
