ko_add_fuzzer(fuzz_game_level SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_level_fuzz.cpp LIBS hook_recorders game display assets)
