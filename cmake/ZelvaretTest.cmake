# zelvaret_add_test(NAME name SOURCES files... LIBS libs... [LABELS label] [ENV VAR=value...])
# One test executable per concept, run through GoogleTest's discovery so that each
# case shows up in ctest. Every test gets the label "unit" unless LABELS says otherwise.
function(zelvaret_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  include(GoogleTest)
  # gtest_discover_tests flattens list-valued properties, so a second
  # environment entry would turn into a bogus property name. The environment
  # goes through `cmake -E env` as the test launcher instead, for discovery and
  # for every run alike. LABELS takes one label.
  if(T_ENV)
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${T_ENV})
  endif()
  list(LENGTH T_LABELS label_count)
  if(label_count GREATER 1)
    message(FATAL_ERROR "zelvaret_add_test(${T_NAME}): give one label, not ${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS "${T_LABELS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
