# Station registry and print lists.
add_library(quelvo_registries_cadastros_core STATIC
  CadastroTerminal.h CadastroTerminal.cpp
)
target_include_directories(quelvo_registries_cadastros_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quelvo_registries_cadastros_core PUBLIC quelvo_common quelvo_platform quelvo_data
  Qt6::Core Qt6::Sql)

add_library(quelvo_registries_cadastros STATIC
  uCadTerminal.h uCadTerminal.cpp
  uPesquisaTerminal.h uPesquisaTerminal.cpp
  uClassificaLista.h uClassificaLista.cpp
  uPesquisaClassificaLisa.h uPesquisaClassificaLisa.cpp
)
target_include_directories(quelvo_registries_cadastros PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quelvo_registries_cadastros PUBLIC quelvo_common quelvo_registries_cadastros_core
  quelvo_ui_registro Qt6::Widgets)

# The ready-made observations, searched through the order screen's picker.
add_library(quelvo_registries_observacao STATIC unObsCmd.h unObsCmd.cpp)
target_include_directories(quelvo_registries_observacao PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quelvo_registries_observacao PUBLIC quelvo_common quelvo_ui_registro quelvo_orders_pickers
  Qt6::Widgets)
