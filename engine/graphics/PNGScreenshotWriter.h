#pragma once

// Writes the automation harness's screenshots with the engine's own PNG
// writer. The entry point installs it once at start-up.

namespace Ambrel
{
    class PNGScreenshotWriter
    {
    public:
        // Hands Write to the automation layer (AutomationScreenshotWriterSet).
        static void Install();

        // Writes RGBA rows (top row first) as an RGB PNG file at path (a
        // plain file-system path): a frame buffer has no transparency worth
        // keeping. False with a Warning when the file cannot be written.
        static bool Write(const char* path, int width, int height, const unsigned char* rgba);
    };

    // The same as PNGScreenshotWriter::Install().
    void PNGScreenshotWriterInstall();
}
