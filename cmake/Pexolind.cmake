# Helpers shared by every directory's CMakeLists.txt.

set(PEX_WARNINGS -Wall -Wextra -Werror)

# pex_library(NAME SOURCES ... DEPS ...): a static library of our own code.
function(pex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${PEX_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# pex_test(NAME SOURCES ... DEPS ... [LABELS ...]): a GoogleTest binary registered with ctest.
function(pex_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${PEX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# pex_screen_test(NAME TEST FILTER): the tests of the Qt test binary TEST that FILTER (a
# GoogleTest filter) names, run again on a private X screen (Xvfb, 1280x1024) as NAME: for
# what only a real screen shows, such as window outlines and stacking. Left out where
# xvfb-run is not installed.
function(pex_screen_test name test filter)
  find_program(PEX_XVFB_RUN xvfb-run)
  if(NOT PEX_XVFB_RUN)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${PEX_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${test}>
      --gtest_filter=${filter})
  # The X platform's keyboard library hands strndup strings that end only at its length,
  # which the sanitizer's strict string checks take for overflows: they are left off here.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT
    "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0")
endfunction()
