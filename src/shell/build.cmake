# The help files: each text is kept readable in assets/help (UTF-8) and turned
# into its Shift-JIS file at build time; the program carries the bytes so that
# it can install the files into its home. TONARK.HLP is the Japanese help,
# TONARKE.HLP the English one in the same format.
add_executable(make_help_file ${PROJECT_SOURCE_DIR}/assets/help/make_help_file.cpp)
target_link_libraries(make_help_file PRIVATE tonark_format)

function(tonark_help_file source name function header end)
  set(help_file ${PROJECT_BINARY_DIR}/${name})
  set(help_bytes ${PROJECT_BINARY_DIR}/generated/${function}.cpp)
  add_custom_command(
    OUTPUT ${help_file} ${help_bytes}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
    COMMAND make_help_file ${PROJECT_SOURCE_DIR}/assets/help/${source} ${help_file}
            ${help_bytes} ${function} ${header} ${end}
    DEPENDS make_help_file ${PROJECT_SOURCE_DIR}/assets/help/${source}
    COMMENT "Building ${name}"
    VERBATIM)
  if(TARGET tonark_shell)
    target_sources(tonark_shell PRIVATE ${help_bytes})
  endif()
endfunction()

tonark_help_file(tonark_help.txt TONARK.HLP BuiltHelpFile
  "TONARK.HLP  特性曲線作図用プログラム  説明" "―――― 終 ――――")
tonark_help_file(tonark_help_en.txt TONARKE.HLP BuiltEnglishHelpFile
  "TONARKE.HLP  TONARK characteristic curve program  help" "---- end ----")
