# The order screen's scale readings.
target_sources(quelvo_orders_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BalancaAtendimento.h ${CMAKE_CURRENT_LIST_DIR}/BalancaAtendimento.cpp
)
target_link_libraries(quelvo_orders_core PUBLIC quelvo_balanca)
