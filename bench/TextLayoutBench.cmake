# TextLayoutBench reads the repository's fonts.
if(TARGET TextLayoutBench)
    target_compile_definitions(TextLayoutBench PRIVATE AMBREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data/")
endif()
