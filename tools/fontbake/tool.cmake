# FreeType renders the outline fonts.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(${AMBREL_TOOL_TARGET} PRIVATE PkgConfig::FREETYPE)
