# TableBench reads the repository's fonts.
if(TARGET TableBench)
    target_compile_definitions(TableBench PRIVATE AMBREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data/")
endif()
