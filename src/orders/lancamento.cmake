# Product lookup and item recording of the order screen.
target_sources(quelvo_orders_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConsultaProduto.h ${CMAKE_CURRENT_LIST_DIR}/ConsultaProduto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LancamentoComanda.h ${CMAKE_CURRENT_LIST_DIR}/LancamentoComanda.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KitProdutos.h ${CMAKE_CURRENT_LIST_DIR}/KitProdutos.cpp
)
