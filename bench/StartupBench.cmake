# StartupBench starts the game executable from the data folder and itself as
# the minimal reference program.
if(TARGET StartupBench AND TARGET ambrel)
    target_compile_definitions(StartupBench PRIVATE
        AMBREL_BINARY="$<TARGET_FILE:ambrel>"
        AMBREL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
    add_dependencies(StartupBench ambrel)
endif()
