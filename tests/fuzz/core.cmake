ko_add_fuzzer(fuzz_core_ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/core_ini_fuzz.cpp LIBS core)
ko_add_fuzzer(fuzz_core_archive SOURCES ${CMAKE_CURRENT_LIST_DIR}/core_archive_fuzz.cpp LIBS core)
