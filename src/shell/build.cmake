# TONARK.HLP: the help text is kept readable in assets/help (UTF-8) and turned
# into the Shift-JIS file at build time; the program carries the bytes so that
# it can install the file into its home.
set(help_source ${PROJECT_SOURCE_DIR}/assets/help/tonark_help.txt)
set(help_file ${PROJECT_BINARY_DIR}/TONARK.HLP)
set(help_bytes ${PROJECT_BINARY_DIR}/generated/help_file_bytes.cpp)

add_executable(make_help_file ${PROJECT_SOURCE_DIR}/assets/help/make_help_file.cpp)
target_link_libraries(make_help_file PRIVATE tonark_format)

add_custom_command(
  OUTPUT ${help_file} ${help_bytes}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND make_help_file ${help_source} ${help_file} ${help_bytes}
  DEPENDS make_help_file ${help_source}
  COMMENT "Building TONARK.HLP"
  VERBATIM)
if(TARGET tonark_shell)
  target_sources(tonark_shell PRIVATE ${help_bytes})
endif()
