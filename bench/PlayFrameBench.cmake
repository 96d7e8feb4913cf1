# PlayFrameBench runs the play state itself: it links the game and reads the
# repository's data folder.
if(TARGET PlayFrameBench AND TARGET ambrel_game)
    target_link_libraries(PlayFrameBench PRIVATE ambrel_game)
    target_compile_definitions(PlayFrameBench PRIVATE AMBREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data/")
endif()
