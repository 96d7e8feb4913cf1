// Sound: loading a WAV effect through the sound manager against the least
// any loader must do (read the same bytes, then one buffer upload on the
// calling thread), the round trip of one request through the sound thread's
// queue (post, then Flush) in microseconds, and decoding ".snd" streams page
// by page through the stream code against calling the decoder directly on
// the same frames in memory (audio_seconds per second is the multiple of
// real time).

#include <AL/al.h>
#include <AL/alc.h>
#include <benchmark/benchmark.h>
#include <opus/opus_custom.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/Table.h"
#include "data/File.h"
#include "data/FileManagerStdio.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"
#include "sound/SoundMessage.h"
#include "sound/SoundStreamEncoder.h"
#include "sound/SoundStreamOpenALCelt.h"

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

    // Ten seconds of music-like sound (chords, a beat, some noise) as a
    // looping stream at the default settings.
    void StreamWrite(const std::string& name, int channels)
    {
        const int rate = 48000;
        const int count = rate * 10;
        std::vector<int16_t> samples((size_t)count * channels);
        uint32_t noise = 1;
        for (int i = 0; i < count; i++)
        {
            double t = (double)i / rate;
            double beat = std::exp(-8.0 * std::fmod(t, 0.5));
            for (int c = 0; c < channels; c++)
            {
                noise = noise * 1664525u + 1013904223u;
                double value = 3000.0 * std::sin(2.0 * 3.14159265 * (220.0 + 110.0 * c) * t) +
                               2000.0 * std::sin(2.0 * 3.14159265 * 277.2 * t) +
                               1500.0 * std::sin(2.0 * 3.14159265 * 329.6 * t) +
                               beat * ((double)(noise >> 16) - 32768.0) / 8.0;
                samples[(size_t)i * channels + c] = (int16_t)value;
            }
        }
        Table<unsigned char> bytes;
        bytes.Init();
        SoundStreamEncoder::Encode(samples.data(), count, channels, rate, 480, 0, true, &bytes);
        std::ofstream stream(folder / (name + ".snd"), std::ios::binary);
        stream.write((const char*)bytes.DataGet(), bytes.SizeGet());
        bytes.Deinit();
    }

    // One page (250 ms) per iteration, decoded as the sound thread decodes
    // it: frames read from the file, decoded into the page, the file read
    // again from its first frame at the end.
    void StreamDecodeEngine(benchmark::State& state)
    {
        std::string name = "Stream" + std::to_string(state.range(0)) + ".snd";
        File* file = files.Open(name.c_str(), FILE_OPEN_READ, HEAP_SOUND_THREAD);
        SoundStreamOpenALCelt stream(nullptr);
        if (!file || !stream.DecodeBegin(file, &files, HEAP_SOUND_THREAD, true))
        {
            state.SkipWithError("stream does not open");
            stream.Deinit();
            return;
        }
        for (auto _ : state)
        {
            stream.PageDecode();
            benchmark::DoNotOptimize(stream.PageDataGet()[0]);
        }
        int frames = stream.FramesPerPageGet();
        int samplesPerFrame = stream.SamplesPerFrameGet();
        stream.Deinit();
        state.SetItemsProcessed((int64_t)state.iterations() * frames);
        state.counters["audio_seconds"] = benchmark::Counter(
            (double)state.iterations() * frames * samplesPerFrame / 48000.0, benchmark::Counter::kIsRate);
    }

    // The reference: the same frames from memory straight into the decoder,
    // a page's worth per iteration.
    void StreamDecodeReference(benchmark::State& state)
    {
        std::string path = (folder / ("Stream" + std::to_string(state.range(0)) + ".snd")).string();
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto field = [&](int index) {
            const unsigned char* at = (const unsigned char*)bytes.data() + 4 * index;
            return (int)(at[0] | at[1] << 8 | at[2] << 16 | at[3] << 24);
        };
        int frameCount = field(2);
        int frameSize = field(3);
        int samplesPerFrame = field(4);
        int channels = field(5);
        int error = 0;
        OpusCustomMode* mode = opus_custom_mode_create(48000, samplesPerFrame, &error);
        OpusCustomDecoder* decoder = opus_custom_decoder_create(mode, channels, &error);
        const int frames = SoundStreamOpenALCelt::FramesPerPageCompute(48000, samplesPerFrame);
        std::vector<int16_t> page((size_t)frames * samplesPerFrame * channels);
        const unsigned char* data = (const unsigned char*)bytes.data() + 24;
        int next = 0;
        for (auto _ : state)
        {
            for (int f = 0; f < frames; f++)
            {
                int decoded = opus_custom_decode(decoder, data + (size_t)next * frameSize, frameSize,
                                                 page.data() + (size_t)f * samplesPerFrame * channels, samplesPerFrame);
                benchmark::DoNotOptimize(decoded);
                next = next + 1 == frameCount ? 0 : next + 1;
            }
            benchmark::DoNotOptimize(page[0]);
        }
        opus_custom_decoder_destroy(decoder);
        opus_custom_mode_destroy(mode);
        state.SetItemsProcessed((int64_t)state.iterations() * frames);
        state.counters["audio_seconds"] = benchmark::Counter(
            (double)state.iterations() * frames * samplesPerFrame / 48000.0, benchmark::Counter::kIsRate);
    }

    BENCHMARK(WavLoadEngine)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);
    BENCHMARK(WavLoadReference)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);
    BENCHMARK(RequestRoundTrip)->Unit(benchmark::kMicrosecond);
    BENCHMARK(RequestPost)->Unit(benchmark::kNanosecond);
    BENCHMARK(PlayRoundTrip)->Unit(benchmark::kMicrosecond);
    // Argument: channels.
    BENCHMARK(StreamDecodeEngine)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
    BENCHMARK(StreamDecodeReference)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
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
    StreamWrite("Stream1", 1);
    StreamWrite("Stream2", 2);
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
