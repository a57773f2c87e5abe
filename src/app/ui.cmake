# Rules of the shared windows, without widgets: the record set, the generic
# search and the product search (tests and benchmarks drive them directly).
add_library(quelvo_ui_core STATIC
  RegistroPadrao.h RegistroPadrao.cpp
  PesquisaRegistros.h PesquisaRegistros.cpp
  PesquisaProduto.h PesquisaProduto.cpp
)
target_include_directories(quelvo_ui_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quelvo_ui_core PUBLIC quelvo_common quelvo_data Qt6::Core Qt6::Sql)

add_library(quelvo_ui STATIC
  QtMensagens.h QtMensagens.cpp
  TecladoPadrao.h TecladoPadrao.cpp
  ModeloLinhas.h ModeloLinhas.cpp
  UFrmPadrao.h UFrmPadrao.cpp
  uPesquisa.h uPesquisa.cpp
  UPesq_Produto.h UPesq_Produto.cpp
  TamanhoColuna.h
)
target_include_directories(quelvo_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quelvo_ui PUBLIC quelvo_common quelvo_app quelvo_ui_core quelvo_data Qt6::Widgets)
