#pragma once

namespace Ambrel
{
    // The program's managers, brought up and taken down in their fixed order.
    // The entry point wraps these between the clock and memory start-up and
    // the memory shut-down; tests and benchmarks run the same lists so that
    // they see the real program.
    class Program
    {
    public:
        // From the event manager to MainUpdate::Init. dataRoot is the data
        // folder ("" for the current folder, else ending in '/'). Returns
        // whether the screen came up.
        bool StartUp(const char* dataRoot);
        // From MainUpdate::Deinit to the file manager, in the reverse order.
        void ShutDown();
    };

    extern Program theProgram;
}
