add_library(quelvo_ui STATIC
  QtMensagens.h QtMensagens.cpp
)
target_include_directories(quelvo_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quelvo_ui PUBLIC quelvo_common quelvo_app quelvo_data Qt6::Widgets)
