# Printer registry, its search and the department links.
# Widget-free rules.
add_library(quelvo_printing_registro_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CadastroImpressora.h ${CMAKE_CURRENT_LIST_DIR}/CadastroImpressora.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VinculoImpressoras.h ${CMAKE_CURRENT_LIST_DIR}/VinculoImpressoras.cpp
)
target_include_directories(quelvo_printing_registro_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_printing_registro_core PUBLIC quelvo_common quelvo_platform quelvo_data
  Qt6::Core Qt6::Sql)

# The windows and the department tree.
add_library(quelvo_printing_registro STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ComboTree.h ${CMAKE_CURRENT_LIST_DIR}/ComboTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uPortaImpressao.h ${CMAKE_CURRENT_LIST_DIR}/uPortaImpressao.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uPesquisaImpressoras.h ${CMAKE_CURRENT_LIST_DIR}/uPesquisaImpressoras.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uVinculaImpressoraDptoSubDpto.h ${CMAKE_CURRENT_LIST_DIR}/uVinculaImpressoraDptoSubDpto.cpp
)
target_include_directories(quelvo_printing_registro PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_printing_registro PUBLIC quelvo_common quelvo_printing_registro_core quelvo_ui_registro
  Qt6::Widgets Qt6::PrintSupport)
