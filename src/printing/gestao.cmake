# Comanda management: its rules and conference prints (widget-free), and the
# window the order screen opens with F7.
add_library(quelvo_gestao_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GestaoComanda.h ${CMAKE_CURRENT_LIST_DIR}/GestaoComanda.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConferenciaComanda.h ${CMAKE_CURRENT_LIST_DIR}/ConferenciaComanda.cpp
)
target_include_directories(quelvo_gestao_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_gestao_core PUBLIC quelvo_common quelvo_platform quelvo_data quelvo_orders_core
  quelvo_printing_core Qt6::Core Qt6::Sql)

add_library(quelvo_gestao STATIC
  ${CMAKE_CURRENT_LIST_DIR}/unImpPre.h ${CMAKE_CURRENT_LIST_DIR}/unImpPre.cpp
)
target_include_directories(quelvo_gestao PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_gestao PUBLIC quelvo_common quelvo_gestao_core quelvo_ui quelvo_signin Qt6::Widgets)
