# One object library per folder of src/, and one test binary per folder of
# tests/. A test binary links only its folder and the folders below it, so a
# layer can be built and tested while the layers above it are unfinished:
#   cmake --build build/test --target model_tests

set(TONARK_FOLDERS "")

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
  # Objects of an object library reach only its direct consumers, so every
  # folder below is linked by name.
  set(folders ${name} ${TONARK_DEPS_${name}})
  if(name IN_LIST TONARK_APP_FOLDERS)
    list(APPEND folders ${TONARK_APP_FOLDERS})
    list(REMOVE_DUPLICATES folders)
  endif()
  foreach(folder IN LISTS folders)
    if(TARGET tonark_${folder})
      target_link_libraries(${name}_tests PRIVATE tonark_${folder})
    endif()
  endforeach()
  target_link_libraries(${name}_tests PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    TONARK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    TONARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # A plain path, not $<TARGET_FILE:tonark>: that would make every folder's
  # tests wait for the whole program to build.
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TONARK_BINARY=${PROJECT_BINARY_DIR}/tonark")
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
