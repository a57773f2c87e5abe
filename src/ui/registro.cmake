# Registry and search window patterns of the small registries.
# quelvo_ui_registro_core: the listing and the save sequence, without widgets.
add_library(quelvo_ui_registro_core STATIC
  PesquisaLista.h PesquisaLista.cpp
  GravaRegistro.h GravaRegistro.cpp
)
target_include_directories(quelvo_ui_registro_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quelvo_ui_registro_core PUBLIC quelvo_common quelvo_ui_core quelvo_data Qt6::Core Qt6::Sql)

add_library(quelvo_ui_registro STATIC
  TecladoRegistro.h TecladoRegistro.cpp
  GrupoOpcoes.h GrupoOpcoes.cpp
  JanelaRegistro.h JanelaRegistro.cpp
  JanelaRegistroTexto.h JanelaRegistroTexto.cpp
  JanelaPesquisaRegistro.h JanelaPesquisaRegistro.cpp
)
target_include_directories(quelvo_ui_registro PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quelvo_ui_registro PUBLIC quelvo_common quelvo_ui_registro_core quelvo_ui Qt6::Widgets)
