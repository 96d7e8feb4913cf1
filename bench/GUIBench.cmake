# GUIBench reads the repository's fonts and title-menu sprites.
if(TARGET GUIBench)
    target_compile_definitions(GUIBench PRIVATE AMBREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data/")
endif()
