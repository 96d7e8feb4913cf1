#pragma once

// The graphics path list: up to three folder prefixes (each stored with a
// trailing "/") that the file manager's graphics search tries in order.
// The screen sets entry 0 (by default "Graphics") and optionally entry 1 at
// start-up. Until then the list holds the single prefix "Graphics/", so tools
// and tests that run without a screen find the same files.

namespace Ambrel
{
    enum
    {
        GRAPHICS_PATHS_COUNT_MAX = 3,
        GRAPHICS_PATH_SIZE = 260
    };

    class GraphicsPathManager
    {
    public:
        // Constant-initialised, so the list is usable before any static
        // constructor runs.
        constexpr GraphicsPathManager() : paths{"Graphics/"}, count(1) {}

        // Ignored for a null folder or a negative index; an index of 3 or
        // more warns. The count grows to index + 1 when needed; the entry
        // becomes "<folder>/", or empty when that does not fit.
        void Set(int index, const char* folder);
        // The prefix (ending in "/") or null outside the count.
        const char* Get(int index) const;
        int CountGet() const { return count; }
        // Back to the start-up state: the single prefix "Graphics/".
        void Reset();

    private:
        char paths[GRAPHICS_PATHS_COUNT_MAX][GRAPHICS_PATH_SIZE];
        int count;
    };

    extern GraphicsPathManager theGraphicsPathManager;
}
