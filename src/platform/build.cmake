# Extra build steps of src/platform/: the glyph table made from GNU Unifont,
# libpng for screen pictures and the SDL2 headers for the window.

find_file(TONARK_UNIFONT_JP unifont_jp.hex PATHS /usr/share/unifont NO_DEFAULT_PATH)
find_file(TONARK_UNIFONT unifont.hex PATHS /usr/share/unifont NO_DEFAULT_PATH)
if(NOT TONARK_UNIFONT_JP OR NOT TONARK_UNIFONT)
  message(FATAL_ERROR "GNU Unifont hex files not found in /usr/share/unifont: "
                      "run scripts/install-deps (Debian package unifont)")
endif()

# The generator runs on the build machine; it shares only the table layout
# header with the program.
add_executable(tonark_make_glyph_table ${PROJECT_SOURCE_DIR}/tools/glyphs/make_glyph_table.cpp)
target_include_directories(tonark_make_glyph_table PRIVATE ${PROJECT_SOURCE_DIR}/src)

set(TONARK_GLYPH_TABLE ${CMAKE_BINARY_DIR}/generated/platform/glyph_table.cpp)
add_custom_command(
  OUTPUT ${TONARK_GLYPH_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/platform
  COMMAND tonark_make_glyph_table ${TONARK_UNIFONT_JP} ${TONARK_UNIFONT} ${TONARK_GLYPH_TABLE}
  DEPENDS tonark_make_glyph_table ${TONARK_UNIFONT_JP} ${TONARK_UNIFONT}
  COMMENT "Making the glyph table from GNU Unifont"
  VERBATIM)
target_sources(tonark_platform PRIVATE ${TONARK_GLYPH_TABLE})

find_package(PNG REQUIRED)
target_link_libraries(tonark_platform PUBLIC PNG::PNG ${CMAKE_DL_LIBS})
# SDL2 is not linked: the window loads it when it opens
# (platform/backend/sdl_library.h); only its headers are needed here.
find_package(SDL2 REQUIRED)
target_include_directories(tonark_platform PUBLIC
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)

# The window test runs the program itself; the test binaries are made after
# this file is read, so the dependency is added at the end.
function(tonark_platform_test_needs_program)
  if(TARGET platform_tests AND TARGET tonark)
    add_dependencies(platform_tests tonark)
  endif()
endfunction()
cmake_language(DEFER CALL tonark_platform_test_needs_program)

# The screen demo as a program of its own, for checking the window by eye.
add_executable(tonark_screen_demo ${PROJECT_SOURCE_DIR}/tools/screen_demo/screen_demo.cpp)
target_link_libraries(tonark_screen_demo PRIVATE tonark_platform tonark_format)
