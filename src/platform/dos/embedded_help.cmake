# Builds assets/TONARK.HLP into the program as a byte array (EmbeddedHelpFile).
# Without the asset the array is empty and nothing is installed into the home.
file(GLOB TONARK_HELP_ASSET CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/TONARK.HLP)
set(TONARK_EMBEDDED_HELP ${CMAKE_BINARY_DIR}/generated/platform/embedded_help.cpp)
add_custom_command(
  OUTPUT ${TONARK_EMBEDDED_HELP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${TONARK_HELP_ASSET} -DOUTPUT=${TONARK_EMBEDDED_HELP}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake
  DEPENDS ${TONARK_HELP_ASSET} ${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake
  COMMENT "Building the help file into the program"
  VERBATIM)
target_sources(tonark_platform PRIVATE ${TONARK_EMBEDDED_HELP})
