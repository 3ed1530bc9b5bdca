# The tile engine's readers of outside data.
foreach(reader definition map pcx transp)
  ko_add_fuzzer(fuzz_engine_${reader}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine/fuzz_${reader}.cpp
    LIBS engine assets)
endforeach()
