# One object library per folder of src/, and one test binary per folder of
# tests/. Every test binary links the whole program library, so that the
# shared test fixture can reset the whole run state; one folder's tests can
# still be built alone:
#   cmake --build build/test --target model_tests

set(TONARK_FOLDERS "")

# tonark_read_layers(FILE) makes the folders of the layer table, lowest first.
# A line "name: dep dep" lets the folder use those folders and, through them,
# everything they may use.
function(tonark_read_layers file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  # Sub-folder layers (with a "/") live inside their folder's library.
  file(STRINGS ${file} lines REGEX "^[a-z]+:")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z]+):(.*)$" ignored "${line}")
    set(name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" rest)
    separate_arguments(deps UNIX_COMMAND "${rest}")
    set(closure "")
    list(FILTER deps EXCLUDE REGEX "/")
    foreach(dep IN LISTS deps)
      list(APPEND closure ${dep} ${TONARK_CLOSURE_${dep}})
    endforeach()
    list(REMOVE_DUPLICATES closure)
    set(TONARK_CLOSURE_${name} ${closure} CACHE INTERNAL "")
    tonark_folder(${name} ${closure})
  endforeach()
  set(TONARK_FOLDERS ${TONARK_FOLDERS} PARENT_SCOPE)
endfunction()

# tonark_folder(NAME DEP...) makes tonark_NAME from src/NAME/**/*.cpp.
function(tonark_folder name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  list(APPEND TONARK_FOLDERS ${name})
  set(TONARK_FOLDERS ${TONARK_FOLDERS} PARENT_SCOPE)
  set(TONARK_DEPS_${name} ${ARGN} CACHE INTERNAL "")
  if(NOT sources)
    return()
  endif()
  add_library(tonark_${name} OBJECT ${sources})
  target_include_directories(tonark_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARGN)
    if(TARGET tonark_${dep})
      target_link_libraries(tonark_${name} PUBLIC tonark_${dep})
    endif()
  endforeach()
endfunction()

# tests/NAME/*.cpp becomes the binary NAME_tests.
function(tonark_folder_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE tonark_lib)
  target_link_libraries(${name}_tests PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    TONARK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    TONARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # A plain path, not $<TARGET_FILE:tonark>: that would make every folder's
  # tests wait for the whole program to build. The Japanese locale goes in a
  # property of its own: test discovery keeps only the first entry of a list
  # in ENVIRONMENT.
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TONARK_BINARY=${PROJECT_BINARY_DIR}/tonark"
               ENVIRONMENT_MODIFICATION "LC_ALL=set:ja_JP.UTF-8")
endfunction()

# tests/program/*.cpp runs the tonark executable end to end.
function(tonark_program_tests)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/program/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(program_tests ${sources})
  target_include_directories(program_tests PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(program_tests PRIVATE tonark_lib GTest::gtest GTest::gmock
                        GTest::gtest_main)
  target_compile_definitions(program_tests PRIVATE
    TONARK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    TONARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TONARK_BINARY="$<TARGET_FILE:tonark>")
  add_dependencies(program_tests tonark)
  gtest_discover_tests(program_tests DISCOVERY_TIMEOUT 60)
endfunction()

# tests/layout/*.cpp checks the source tree itself (the include layers); it
# needs nothing of the program.
function(tonark_layout_tests)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/layout/*.cpp)
  add_executable(layout_tests ${sources})
  target_link_libraries(layout_tests PRIVATE GTest::gtest GTest::gtest_main)
  target_compile_definitions(layout_tests PRIVATE TONARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(layout_tests DISCOVERY_TIMEOUT 60)
endfunction()

# tests/monkey/: random key streams through the whole program (make soak runs
# more of them).
function(tonark_monkey_tests)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/monkey/*.cpp)
  add_executable(monkey_tests ${sources})
  target_include_directories(monkey_tests PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(monkey_tests PRIVATE tonark_lib GTest::gtest GTest::gtest_main)
  target_compile_definitions(monkey_tests PRIVATE TONARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(monkey_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 1500)
endfunction()
