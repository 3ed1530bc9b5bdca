ko_add_fuzzer(fuzz_image_pcx SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_pcx_fuzz.cpp LIBS image)
