/*
 * Converts a tightly packed RGBA frame into a temporary RGB bitmap and saves it as a PNG file
 * through the engine's PNG loader. Install registers Write as the automation layer's screenshot
 * callback, so it has to run before any screenshot is requested.
 */
#include "graphics/PNGScreenshotWriter.h"

#include <cstring>

#include "core/Allocator.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapLoaderPNG.h"
#include "platform/Automation.h"

namespace Ambrel
{
    void PNGScreenshotWriter::Install()
    {
        AutomationScreenshotWriterSet(&PNGScreenshotWriter::Write);
    }

    void PNGScreenshotWriterInstall()
    {
        PNGScreenshotWriter::Install();
    }

    bool PNGScreenshotWriter::Write(const char* path, int width, int height, const unsigned char* rgba)
    {
        if (!path || !rgba || (width <= 0) || (height <= 0))
        {
            return false;
        }
        Bitmap bitmap;
        if (!bitmap.Init(allocatorTable[HEAP_TEMP], Point2I(width, height), Bitmap::RGB8))
        {
            WarningPrintf("PNGScreenshotWriter::Write -- Unable to allocate a %d x %d bitmap for \"%s\"\n", width, height, path);
            return false;
        }
        uint8_t* rgb = bitmap.DataGet();
        // The pixel count is taken in 64 bits so that width times height cannot overflow an int;
        // 50000 x 50000, for example, is 2.5e9, which is above INT_MAX.
        int64_t count = (int64_t)width * height;
        // Each pass copies red, green and blue, then moves the source on by four bytes and the
        // destination by three, which drops alpha; both buffers are walked as packed rows with no
        // padding.
        for (int64_t i = 0; i < count; i++, rgb += 3, rgba += 4)
        {
            rgb[0] = rgba[0];
            rgb[1] = rgba[1];
            rgb[2] = rgba[2];
        }

        // Paths are taken as they are (absolute or relative to the working folder).
        FileManagerStdio files;
        files.Init(nullptr);
        File* file = files.Open(path, FILE_OPEN_WRITE, HEAP_TEMP);
        if (!file)
        {
            return false;
        }
        bool saved = theBitmapLoaderPNG.Save(&bitmap, file, HEAP_TEMP);
        // Close runs even when Save failed, so the file is not left open; a failed close also
        // makes the result false.
        saved = files.Close(file) && saved;
        if (!saved)
        {
            WarningPrintf("PNGScreenshotWriter::Write -- Unable to write \"%s\"\n", path);
        }
        return saved;
    }
}
