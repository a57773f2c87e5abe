# Settings every Quelvo target links through quelvo_common.
add_library(quelvo_common INTERFACE)
target_compile_features(quelvo_common INTERFACE cxx_std_20)
target_compile_definitions(quelvo_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QUELVO_VERSION="${PROJECT_VERSION}")
if(MSVC)
  target_compile_options(quelvo_common INTERFACE /W4 /utf-8 /permissive- /Zc:__cplusplus)
else()
  target_compile_options(quelvo_common INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endif()
