# vemso_test(NAME SOURCES... LIBS ... [LABELS label]): a GoogleTest binary registered with CTest,
# labelled "unit" unless a label is given.
function(vemso_test name)
  if(NOT VEMSO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main vemso_warnings)
  # Discovery passes its properties on a command line, which cannot carry a list: one label.
  if(ARG_LABELS)
    list(GET ARG_LABELS 0 label)
  else()
    set(label unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES LABELS ${label})
endfunction()

# vemso_embed(TARGET NAME FILE MODE raw|brotli|png-rgba SYMBOL sym): a C++ source with the
# file's bytes, made at build time, added to TARGET.
function(vemso_embed target)
  cmake_parse_arguments(ARG "" "FILE;MODE;SYMBOL" "" ${ARGN})
  string(REPLACE "::" "_" file_stem "${ARG_SYMBOL}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${file_stem}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND vemso_embed_tool ${ARG_MODE} ${ARG_FILE} ${ARG_SYMBOL} ${out}
    DEPENDS vemso_embed_tool ${ARG_FILE}
    COMMENT "Embedding ${ARG_FILE} (${ARG_MODE})"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
