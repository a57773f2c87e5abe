# Kit labels: the drawn label and the report layout, with the Code 39 of the
# kit's number (widget-free).
add_library(quelvo_kits_etiquetas STATIC
  ${CMAKE_CURRENT_LIST_DIR}/EtiquetasKit.h ${CMAKE_CURRENT_LIST_DIR}/EtiquetasKit.cpp
)
target_include_directories(quelvo_kits_etiquetas PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_kits_etiquetas PUBLIC quelvo_common quelvo_orders_core quelvo_printing_core
  quelvo_reports_core quelvo_pos Qt6::Gui Qt6::PrintSupport)

# The kit windows the order screen, the main menu and the kit report open:
# replication of a kit, the price maintenance of permanent kits, the kit search.
add_library(quelvo_kits STATIC
  ${CMAKE_CURRENT_LIST_DIR}/uReplicaKit.h ${CMAKE_CURRENT_LIST_DIR}/uReplicaKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uManutencaoPrecoKit.h ${CMAKE_CURRENT_LIST_DIR}/uManutencaoPrecoKit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uPesqKits.h ${CMAKE_CURRENT_LIST_DIR}/uPesqKits.cpp
)
target_include_directories(quelvo_kits PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quelvo_kits PUBLIC quelvo_common quelvo_orders_core quelvo_kits_etiquetas quelvo_ui Qt6::Widgets)
