# The kit report: its queries and layouts, and its window.
target_sources(quelvo_reports_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RelKit.h ${CMAKE_CURRENT_LIST_DIR}/RelKit.cpp)
target_sources(quelvo_reports PRIVATE ${CMAKE_CURRENT_LIST_DIR}/uRelKit.h ${CMAKE_CURRENT_LIST_DIR}/uRelKit.cpp)
target_link_libraries(quelvo_reports PUBLIC quelvo_kits)
