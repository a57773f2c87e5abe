# The pickers of the order screen: observation, consumer link and their
# searches. The rules are widget-free (quelvo_orders_pickers_core).
add_library(quelvo_orders_pickers_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ObservacaoComanda.h ${CMAKE_CURRENT_LIST_DIR}/ObservacaoComanda.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConsumidorComanda.h ${CMAKE_CURRENT_LIST_DIR}/ConsumidorComanda.cpp
)
target_include_directories(quelvo_orders_pickers_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_orders_pickers_core PUBLIC quelvo_common quelvo_platform quelvo_data quelvo_ui_core
  quelvo_orders_core Qt6::Core Qt6::Sql)

add_library(quelvo_orders_pickers STATIC
  ${CMAKE_CURRENT_LIST_DIR}/uPesquisaObs.h ${CMAKE_CURRENT_LIST_DIR}/uPesquisaObs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uPesquisaObsCmd.h ${CMAKE_CURRENT_LIST_DIR}/uPesquisaObsCmd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uPesquisaCmdConsumidor.h ${CMAKE_CURRENT_LIST_DIR}/uPesquisaCmdConsumidor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uComandaConsumidor.h ${CMAKE_CURRENT_LIST_DIR}/uComandaConsumidor.cpp
)
target_include_directories(quelvo_orders_pickers PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_orders_pickers PUBLIC quelvo_common quelvo_ui quelvo_data
  quelvo_orders_pickers_core Qt6::Widgets)
