// Sound: loading a WAV effect through the sound manager against the least
// any loader must do (read the same bytes, then one buffer upload on the
// calling thread), and the round trip of one request through the sound
// thread's queue (post, then Flush) in microseconds.

#include <AL/al.h>
#include <AL/alc.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManagerStdio.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"
#include "sound/SoundMessage.h"

using namespace Ambrel;

namespace
{
    const int RATE = 44100;
    std::filesystem::path folder;
    FileManagerStdio files;

    void Put16(std::string& bytes, uint32_t value)
    {
        bytes.push_back((char)(value & 0xff));
        bytes.push_back((char)((value >> 8) & 0xff));
    }

    void Put32(std::string& bytes, uint32_t value)
    {
        Put16(bytes, value & 0xffff);
        Put16(bytes, value >> 16);
    }

    // A 16-bit mono tone of that many milliseconds.
    void WavWrite(const std::string& name, int milliseconds)
    {
        int count = RATE * milliseconds / 1000;
        std::string samples;
        for (int i = 0; i < count; i++)
            Put16(samples, (uint32_t)(uint16_t)(int16_t)(8000.0 * std::sin(i * 0.0627)));
        std::string bytes = "RIFF";
        Put32(bytes, (uint32_t)(36 + samples.size()));
        bytes += "WAVEfmt ";
        Put32(bytes, 16);
        Put16(bytes, 1);
        Put16(bytes, 1);
        Put32(bytes, RATE);
        Put32(bytes, RATE * 2);
        Put16(bytes, 2);
        Put16(bytes, 16);
        bytes += "data";
        Put32(bytes, (uint32_t)samples.size());
        bytes += samples;
        std::ofstream stream(folder / (name + ".wav"), std::ios::binary);
        stream.write(bytes.data(), (std::streamsize)bytes.size());
    }

    void WavLoadEngine(benchmark::State& state)
    {
        std::string name = "Tone" + std::to_string(state.range(0));
        for (auto _ : state)
        {
            Sound* sound = theSoundManager.Load(name.c_str(), &files);
            if (!sound)
            {
                state.SkipWithError("load failed");
                break;
            }
            theSoundManager.Unload(sound);
        }
        state.SetBytesProcessed((int64_t)state.iterations() * RATE * 2 * state.range(0) / 1000);
    }

    // The reference: the whole file read into memory and its samples uploaded
    // straight from this thread (the bytes after the 44-byte header).
    void WavLoadReference(benchmark::State& state)
    {
        std::string path = (folder / ("Tone" + std::to_string(state.range(0)) + ".wav")).string();
        // The sound thread is idle; this thread may use the shared context.
        theSoundManager.Flush();
        // One buffer for every pass: the reference pays for no allocation.
        std::vector<unsigned char> bytes(std::filesystem::file_size(path));
        for (auto _ : state)
        {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            alBufferData(buffer, AL_FORMAT_MONO16, bytes.data() + 44, (ALsizei)(got - 44), RATE);
            alDeleteBuffers(1, &buffer);
        }
        state.SetBytesProcessed((int64_t)state.iterations() * RATE * 2 * state.range(0) / 1000);
    }

    // One request that does nothing, and the wait until the sound thread has
    // carried it out.
    void RequestRoundTrip(benchmark::State& state)
    {
        double total = 0.0;
        for (auto _ : state)
        {
            auto start = std::chrono::steady_clock::now();
            theSoundManager.MessageSimplePost(SOUND_MESSAGE_NOTHING, true);
            total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["us_per_round_trip"] = total / (double)state.iterations();
    }

    // A volume request, as the game posts them every frame: posting only.
    void RequestPost(benchmark::State& state)
    {
        int volume = 0;
        for (auto _ : state)
        {
            theSoundManager.CategoryVolumeSet(0, volume);
            volume = (volume + 1) % 101;
        }
        theSoundManager.Flush();
    }

    // A one-shot play and its wait (the effect is dropped or played; either
    // way the sound thread has handled it).
    void PlayRoundTrip(benchmark::State& state)
    {
        Sound* sound = theSoundManager.Load("Tone20", &files);
        for (auto _ : state)
        {
            sound->Play();
            theSoundManager.Flush();
        }
        theSoundManager.StopAll();
        theSoundManager.Unload(sound);
    }

    BENCHMARK(WavLoadEngine)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);
    BENCHMARK(WavLoadReference)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);
    BENCHMARK(RequestRoundTrip)->Unit(benchmark::kMicrosecond);
    BENCHMARK(RequestPost)->Unit(benchmark::kNanosecond);
    BENCHMARK(PlayRoundTrip)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    // Silent output unless the caller chose one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    theMemory.Init();
    theEventManager.Init(HEAP_DEFAULT);
    folder = std::filesystem::temp_directory_path() / "ambrel-sound-bench";
    std::filesystem::create_directories(folder);
    WavWrite("Tone20", 20);
    WavWrite("Tone1000", 1000);
    files.Init(folder.string().c_str());
    theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]);
    theEventManager.Trigger("OnOSFocusGain");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    theSoundManager.Deinit();
    files.Deinit();
    theEventManager.Deinit();
    std::filesystem::remove_all(folder);
    theMemory.Deinit();
    return 0;
}
