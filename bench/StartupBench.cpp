// Start-up: the time from process start to the first presented frame, the
// real program against a minimal SDL2 + OpenGL program that opens the same
// 1024 x 768 window, clears it and presents one frame. Both report the frame
// the same way: the first line beginning "State:" on their console, written
// right after the first buffer swap (the program answers the input script's
// "1 state", which the message pump runs right after frame 0 was presented).
// Both then end normally; the time to the process's exit is a counter.
// Goal: the program at most 150 ms behind the reference. Needs a display (run
// under xvfb-run); message boxes are dismissed by AMBREL_AUTOMATION=1.
//
//   StartupBench               runs both and prints the difference
//   StartupBench --reference   is the reference program itself

#include <SDL.h>
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef AMBREL_BINARY
#define AMBREL_BINARY ""
#endif
#ifndef AMBREL_DATA_DIR
#define AMBREL_DATA_DIR ""
#endif

namespace
{
    typedef std::chrono::steady_clock Clock;

    std::string selfPath;
    std::string programPath;
    std::string dataPath;
    std::string scriptPath;

    std::vector<double> referenceFirstFrame;
    std::vector<double> programFirstFrame;

    // The reference: what any SDL2 + OpenGL 2.0 program does to show one frame.
    int ReferenceRun()
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
            return 1;
        }
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_Window* window = SDL_CreateWindow("Ambrel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (!window)
        {
            fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context)
        {
            fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
            SDL_DestroyWindow(window);
            SDL_Quit();
            return 1;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
        }
        glViewport(0, 0, 1024, 768);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        while (SDL_PollEvent(&event))
        {
        }
        fprintf(stderr, "State: reference\n");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }

    // Starts path (in the data folder, with the automation variables), reads
    // its console until the "State:" line and then to the end. Milliseconds
    // to the line and to the exit; false when the run failed.
    bool Measure(const std::string& path, bool reference, double* firstFrame, double* exited)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return false;
        Clock::time_point start = Clock::now();
        pid_t child = fork();
        if (child < 0)
        {
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            return false;
        }
        if (child == 0)
        {
            dup2(pipeEnds[1], 1);
            dup2(pipeEnds[1], 2);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            if (!dataPath.empty() && (chdir(dataPath.c_str()) != 0))
                _exit(126);
            setenv("AMBREL_AUTOMATION", "1", 1);
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("AMBREL_INPUT", scriptPath.c_str(), 1);
            if (reference)
                execl(path.c_str(), path.c_str(), "--reference", (char*)nullptr);
            else
                execl(path.c_str(), path.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(pipeEnds[1]);

        std::string text;
        bool seen = false;
        char buffer[4096];
        for (;;)
        {
            ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
            if (got < 0)
                continue;
            if (got == 0)
                break;
            text.append(buffer, (size_t)got);
            if (!seen && ((text.compare(0, 6, "State:") == 0) || (text.find("\nState:") != std::string::npos)))
            {
                seen = true;
                *firstFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        *exited = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!seen || !WIFEXITED(status) || (WEXITSTATUS(status) != 0))
        {
            fprintf(stderr, "%s failed (status %d); its console:\n%s\n", path.c_str(), status, text.c_str());
            return false;
        }
        return true;
    }

    void StartupRun(benchmark::State& state, const std::string& path, bool reference, std::vector<double>* samples)
    {
        double exitTotal = 0.0;
        int runs = 0;
        for (auto _ : state)
        {
            double firstFrame = 0.0;
            double exited = 0.0;
            if (!Measure(path, reference, &firstFrame, &exited))
            {
                state.SkipWithError("the run failed");
                return;
            }
            state.SetIterationTime(firstFrame / 1000.0);
            samples->push_back(firstFrame);
            exitTotal += exited;
            runs++;
        }
        if (runs > 0)
            state.counters["exit_ms"] = exitTotal / runs;
    }

    void BM_ReferenceFirstFrame(benchmark::State& state)
    {
        StartupRun(state, selfPath, true, &referenceFirstFrame);
    }

    void BM_ProgramFirstFrame(benchmark::State& state)
    {
        StartupRun(state, programPath, false, &programFirstFrame);
    }

    double Median(std::vector<double> samples)
    {
        if (samples.empty())
            return 0.0;
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }

    std::string SelfPathGet(const char* argv0)
    {
        char path[4096];
        ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
        if (length <= 0)
            return argv0;
        path[length] = 0;
        return path;
    }
}

int main(int argc, char** argv)
{
    if ((argc > 1) && (strcmp(argv[1], "--reference") == 0))
        return ReferenceRun();

    selfPath = SelfPathGet(argv[0]);
    const char* programOverride = getenv("AMBREL_BINARY");
    programPath = (programOverride && *programOverride) ? programOverride : AMBREL_BINARY;
    const char* dataOverride = getenv("AMBREL_DATA_DIR");
    dataPath = (dataOverride && *dataOverride) ? dataOverride : AMBREL_DATA_DIR;
    if (programPath.empty() || (access(programPath.c_str(), X_OK) != 0))
    {
        fprintf(stderr, "StartupBench: the program \"%s\" is missing (set AMBREL_BINARY)\n", programPath.c_str());
        return 1;
    }
    if (!getenv("DISPLAY"))
    {
        fprintf(stderr, "StartupBench: needs a display (run it under xvfb-run)\n");
        return 1;
    }

    // Frame 0 is presented, iteration 1 prints the state, iteration 2 ends.
    char scriptTemplate[] = "/tmp/StartupBenchXXXXXX";
    int scriptFile = mkstemp(scriptTemplate);
    if (scriptFile < 0)
        return 1;
    const char script[] = "1 state\n2 quit\n";
    bool written = write(scriptFile, script, sizeof(script) - 1) == (ssize_t)(sizeof(script) - 1);
    close(scriptFile);
    scriptPath = scriptTemplate;
    if (!written)
    {
        unlink(scriptTemplate);
        return 1;
    }

    benchmark::RegisterBenchmark("Startup/ReferenceFirstFrame", BM_ReferenceFirstFrame)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("Startup/ProgramFirstFrame", BM_ProgramFirstFrame)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unlink(scriptTemplate);

    if (!referenceFirstFrame.empty() && !programFirstFrame.empty())
    {
        double reference = Median(referenceFirstFrame);
        double program = Median(programFirstFrame);
        printf("Start-up to the first frame (median): program %.1f ms, reference %.1f ms, difference %.1f ms (goal: at most 150 ms) -- %s\n",
               program, reference, program - reference, (program - reference <= 150.0) ? "met" : "NOT met");
    }
    return 0;
}
