# The fuzz targets of tests/fuzz/targets/, one for each reader of outside
# bytes. Each is a libFuzzer entry point (LLVMFuzzerTestOneInput):
# - in the test tree, a replay program runs the kept inputs of
#   tests/fuzz/corpus/NAME and tests/fuzz/crashes/NAME through it (ctest
#   FuzzReplay.NAME);
# - in the fuzz tree (clang, -DTONARK_FUZZ=ON, `make fuzz`), it becomes the
#   fuzzer fuzz_NAME.

file(GLOB TONARK_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fuzz/targets/*.cpp)

# A target named after a tool of tools/ (virtual_plotter) fuzzes that tool's
# reader, which lives in a header of the tool's folder.
function(tonark_fuzz_tool_includes target name)
  if(name STREQUAL "virtual_plotter")
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tools/plotter)
  endif()
endfunction()

function(tonark_fuzz_replay_tests)
  foreach(src IN LISTS TONARK_FUZZ_SOURCES)
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_replay_${name} ${src} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    target_link_libraries(fuzz_replay_${name} PRIVATE tonark_lib)
    tonark_fuzz_tool_includes(fuzz_replay_${name} ${name})
    add_test(NAME FuzzReplay.${name}
             COMMAND fuzz_replay_${name} ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${name}
                     ${PROJECT_SOURCE_DIR}/tests/fuzz/crashes/${name})
  endforeach()
endfunction()

function(tonark_fuzzers)
  add_custom_target(tonark_fuzzers)
  foreach(src IN LISTS TONARK_FUZZ_SOURCES)
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE tonark_lib)
    tonark_fuzz_tool_includes(fuzz_${name} ${name})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(tonark_fuzzers fuzz_${name})
  endforeach()
endfunction()
