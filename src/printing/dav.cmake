# The quote's DAV page (on the report engine) and its window.
add_library(quelvo_printing_dav STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ImprimeDav.h ${CMAKE_CURRENT_LIST_DIR}/ImprimeDav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uImprimeDav.h ${CMAKE_CURRENT_LIST_DIR}/uImprimeDav.cpp
)
target_include_directories(quelvo_printing_dav PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_printing_dav PUBLIC quelvo_common quelvo_reports_core quelvo_ui Qt6::Widgets)
