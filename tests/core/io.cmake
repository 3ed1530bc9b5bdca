ko_add_suite(test_core_io
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/io_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ini_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_test.cpp
  LIBS core assets)
