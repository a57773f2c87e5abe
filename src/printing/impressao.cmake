# Print service targets.
# The print output service, the OS-printer page, kitchen tickets, quote
# receipts and the printer test page (widget-free).
add_library(quelvo_printing_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TelaImpressao.h ${CMAKE_CURRENT_LIST_DIR}/TelaImpressao.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uDMImpressao.h ${CMAKE_CURRENT_LIST_DIR}/uDMImpressao.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImpressaoComanda.h ${CMAKE_CURRENT_LIST_DIR}/ImpressaoComanda.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaginaTeste.h ${CMAKE_CURRENT_LIST_DIR}/PaginaTeste.cpp
)
target_include_directories(quelvo_printing_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_printing_core PUBLIC quelvo_common quelvo_platform quelvo_data quelvo_pos
  Qt6::Core Qt6::Gui Qt6::Sql Qt6::PrintSupport)
