/*
 * Holds up to three folder prefixes in fixed buffers, with a live count that only grows until
 * Reset.
 */
#include "data/GraphicsPathManager.h"

#include <cstdio>
#include <cstring>

#include "core/Assert.h"
#include "core/DebugOutput.h"

namespace Ambrel
{
    GraphicsPathManager theGraphicsPathManager;

    void GraphicsPathManager::Reset()
    {
        // Clears every slot, so entries beyond the count read as empty if a later Set skips over
        // them.
        memset(paths, 0, sizeof(paths));
        strcpy(paths[0], "Graphics/");
        count = 1;
    }

    void GraphicsPathManager::Set(int index, const char* folder)
    {
        if (!folder || index < 0)
        {
            return;
        }
        if (index >= GRAPHICS_PATHS_COUNT_MAX)
        {
            WarningPrintf("GraphicsPathManager::Set -- pathIndex (%d) is too high.  GRAPHICS_PATHS_COUNT_MAX: %d\n", index, (int)GRAPHICS_PATHS_COUNT_MAX);
            return;
        }
        const int capacity = GRAPHICS_PATHS_COUNT_MAX;
        // Skipped slots stay as they were. For example, with count 1, Set(2, "Art") makes count 3,
        // leaves paths[1] untouched and sets paths[2] to "Art/".
        if (index + 1 > count)
        {
            int newCount = index + 1;
            AMBREL_ASSERT(newCount <= capacity);
            count = (newCount <= capacity) ? newCount : capacity;
        }
        int written = snprintf(paths[index], GRAPHICS_PATH_SIZE, "%s/", folder);
        // A folder of 259 characters or more needs at least 260 characters with the slash, so the
        // entry is left empty; the count still counts it.
        if (written < 0 || written >= GRAPHICS_PATH_SIZE)
        {
            paths[index][0] = 0;
        }
    }

    const char* GraphicsPathManager::Get(int index) const
    {
        if (index < 0 || index >= count)
        {
            return nullptr;
        }
        return paths[index];
    }
}
