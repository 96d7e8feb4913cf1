# Reference decoders for PngBench: libpng, libspng and stb_image (Debian's
# libpng-dev, libspng-dev, libstb-dev). They are linked into this benchmark
# only; without them PngBench measures the engine's reader alone.
pkg_check_modules(AMBREL_PNG_REFERENCES QUIET IMPORTED_TARGET libpng spng)
find_path(AMBREL_STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb)
if(TARGET PngBench AND AMBREL_PNG_REFERENCES_FOUND AND AMBREL_STB_INCLUDE_DIR)
    target_link_libraries(PngBench PRIVATE PkgConfig::AMBREL_PNG_REFERENCES)
    target_include_directories(PngBench PRIVATE ${AMBREL_STB_INCLUDE_DIR})
    target_compile_definitions(PngBench PRIVATE AMBREL_PNG_REFERENCES=1)
endif()
