# The English message catalog: po/en.po is checked and compiled by msgfmt,
# and the .mo bytes are carried in the program (BuiltEnglishCatalog()).
find_program(MSGFMT msgfmt REQUIRED)
set(catalog_mo ${PROJECT_BINARY_DIR}/generated/en.mo)
set(catalog_cpp ${PROJECT_BINARY_DIR}/generated/english_catalog.cpp)
add_custom_command(
  OUTPUT ${catalog_mo} ${catalog_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${MSGFMT} --check -o ${catalog_mo} ${PROJECT_SOURCE_DIR}/po/en.po
  COMMAND ${CMAKE_COMMAND} -DIN=${catalog_mo} -DOUT=${catalog_cpp}
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/po/en.po ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalog.cmake
  COMMENT "Compiling po/en.po"
  VERBATIM)
target_sources(tonark_format PRIVATE ${catalog_cpp})
