# The viewer is the game's program on another first state: it links the
# game's start-up, main loop and automation code.
target_link_libraries(${AMBREL_TOOL_TARGET} PRIVATE ambrel_game)
