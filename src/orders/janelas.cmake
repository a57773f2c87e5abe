# The order screen (widgets) over the order-entry rules.
add_library(quelvo_orders STATIC
  ${CMAKE_CURRENT_LIST_DIR}/uAtendimento.h ${CMAKE_CURRENT_LIST_DIR}/uAtendimento.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uLocalizaOrcamento.h ${CMAKE_CURRENT_LIST_DIR}/uLocalizaOrcamento.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uPesquisaCliente.h ${CMAKE_CURRENT_LIST_DIR}/uPesquisaCliente.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uLocalizaKit.h ${CMAKE_CURRENT_LIST_DIR}/uLocalizaKit.cpp
)
target_include_directories(quelvo_orders PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_orders PUBLIC quelvo_common quelvo_orders_core quelvo_orders_pickers quelvo_ui quelvo_signin quelvo_gestao quelvo_kits
  Qt6::Widgets)
