#pragma once

// Brings the program up the way the entry point does (a real window, real
// OpenAL on the null backend), runs frames with a scripted input and takes
// everything down again in order.

#include <string>

#include "MainLoop.h"

class GameHarness
{
public:
    // Starts the program with the given local time ("HH:MM", empty: 12:00)
    // and the input script (iterations counted from 0), then asks for the
    // play state, which becomes current in iteration 0. dataRoot is the data
    // folder, ending in '/' (empty: the repository's data/). With play
    // false the program stays in the title menu, as it starts.
    bool Start(const std::string& script, const std::string& localTime = "", const std::string& dataRoot = "", bool play = true);
    // Runs n main-loop iterations (fewer when the program quits).
    void Run(int n);
    // Shuts down in the entry point's order.
    void Stop();

    ~GameHarness();

    // Set before Start: the real clock instead of 16 ms per frame, and a
    // recording of the input (AMBREL_RECORD).
    bool realClock = false;
    std::string recordPath;

private:
    bool started = false;
    std::string scriptPath;
    Ambrel::MainLoop mainLoop;
};
