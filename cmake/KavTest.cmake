# kav_add_test_program(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per deliverable, registered with CTest case by case. Suites named ...Child
# are the second process of a two-process test: the test starts them itself, CTest does not.
function(kav_add_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  # Golden files live in <Deliverable>/Tests/data, whether the program is declared there or one level up.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/Tests$")
    set(data_dir "${CMAKE_CURRENT_SOURCE_DIR}/data")
  else()
    set(data_dir "${CMAKE_CURRENT_SOURCE_DIR}/Tests/data")
  endif()
  target_compile_definitions(${name} PRIVATE KAV_TEST_DATA_DIR="${data_dir}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-*Child.*"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
