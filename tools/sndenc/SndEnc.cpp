// sndenc: turns a WAV file (16-bit PCM, mono or stereo, any sample rate) into
// a ".snd" stream the sound manager plays: CELT frames at 48000 Hz of one
// constant compressed size, resampled with a windowed-sinc filter when the
// file has another rate. The same input and options always give the same
// bytes.
//
//     sndenc [--loop] [--frame-size 120|240|480|960] [--frame-bytes n] in.wav out.snd
//
// --loop makes a seamless loop of the whole file (its last sample runs on
// into its first); --frame-size is the number of samples per frame (480,
// 10 ms, by default); --frame-bytes is the compressed size of every frame
// (1..1275, by default 96 kbit/s per channel: 120 bytes per channel for
// 10 ms frames).
//
// The committed music stream is made with
//     <build>/tools/sndenc --loop data/Sounds/Krambleton.wav data/Sounds/Krambleton.snd

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/DebugOutput.h"
#include "core/Table.h"
#include "sound/SoundStreamEncoder.h"

using namespace Ambrel;

namespace
{
    int Usage()
    {
        std::fprintf(stderr,
                     "usage: sndenc [--loop] [--frame-size 120|240|480|960] [--frame-bytes n] in.wav out.snd\n");
        return 2;
    }

    uint32_t Read32(const std::string& bytes, size_t at)
    {
        return (uint32_t)(unsigned char)bytes[at] | (uint32_t)(unsigned char)bytes[at + 1] << 8 |
               (uint32_t)(unsigned char)bytes[at + 2] << 16 | (uint32_t)(unsigned char)bytes[at + 3] << 24;
    }

    uint16_t Read16(const std::string& bytes, size_t at)
    {
        return (uint16_t)((unsigned char)bytes[at] | (unsigned char)bytes[at + 1] << 8);
    }

    struct Wave
    {
        int channels = 0;
        int sampleRate = 0;
        std::vector<int16_t> samples;
    };

    // Reads a RIFF WAVE file of 16-bit PCM; an empty message means success.
    std::string WaveRead(const char* path, Wave* wave)
    {
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
            return "cannot open it";
        std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
            return "not a RIFF WAVE file";
        bool formatSeen = false;
        size_t at = 12;
        while (at + 8 <= bytes.size())
        {
            std::string id = bytes.substr(at, 4);
            uint64_t size = Read32(bytes, at + 4);
            size_t body = at + 8;
            if (body + size > bytes.size())
                size = bytes.size() - body;
            if (id == "fmt ")
            {
                if (size < 16)
                    return "format chunk too short";
                int tag = Read16(bytes, body);
                wave->channels = Read16(bytes, body + 2);
                wave->sampleRate = (int)Read32(bytes, body + 4);
                int bits = Read16(bytes, body + 14);
                if (tag != 1 || bits != 16)
                    return "not 16-bit PCM";
                if (wave->channels != 1 && wave->channels != 2)
                    return "not mono or stereo";
                formatSeen = true;
            }
            else if (id == "data")
            {
                if (!formatSeen)
                    return "samples before the format chunk";
                size_t count = (size_t)size / 2 / (size_t)wave->channels * (size_t)wave->channels;
                wave->samples.resize(count);
                for (size_t i = 0; i < count; i++)
                    wave->samples[i] = (int16_t)Read16(bytes, body + 2 * i);
                if (count == 0)
                    return "no samples";
                return "";
            }
            at = body + (size_t)size + (size & 1);
        }
        return "no data chunk";
    }

    bool NumberRead(const char* text, int* value)
    {
        char* end = nullptr;
        long number = std::strtol(text, &end, 10);
        if (!end || *end != '\0' || end == text || number < 0 || number > 100000)
            return false;
        *value = (int)number;
        return true;
    }
}

int main(int argc, char** argv)
{
    // Diagnostics go to the console; no dialog ever waits.
    setenv("AMBREL_AUTOMATION", "1", 1);
    DebugOutputInit();

    bool loop = false;
    int samplesPerFrame = SOUND_STREAM_ENCODER_SAMPLES_PER_FRAME;
    int frameBytes = 0;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; i++)
    {
        if (std::strcmp(argv[i], "--loop") == 0)
            loop = true;
        else if (std::strcmp(argv[i], "--frame-size") == 0 && i + 1 < argc)
        {
            if (!NumberRead(argv[++i], &samplesPerFrame))
                return Usage();
        }
        else if (std::strcmp(argv[i], "--frame-bytes") == 0 && i + 1 < argc)
        {
            if (!NumberRead(argv[++i], &frameBytes) || frameBytes == 0)
                return Usage();
        }
        else if (argv[i][0] == '-' && argv[i][1] != '\0')
            return Usage();
        else
            paths.push_back(argv[i]);
    }
    if (paths.size() != 2)
        return Usage();

    Wave wave;
    std::string problem = WaveRead(paths[0], &wave);
    if (!problem.empty())
    {
        std::fprintf(stderr, "sndenc: %s: %s\n", paths[0], problem.c_str());
        DebugOutputDeinit();
        return 1;
    }

    Table<unsigned char> bytes;
    bytes.Init();
    int frameCount = (int)(wave.samples.size() / (size_t)wave.channels);
    bool encoded = SoundStreamEncoder::Encode(wave.samples.data(), frameCount, wave.channels, wave.sampleRate,
                                              samplesPerFrame, frameBytes, loop, &bytes);
    bool written = false;
    if (encoded)
    {
        std::ofstream out(paths[1], std::ios::binary | std::ios::trunc);
        out.write((const char*)bytes.DataGet(), bytes.SizeGet());
        written = (bool)out;
        if (!written)
            std::fprintf(stderr, "sndenc: cannot write %s\n", paths[1]);
        else
            std::printf("%s: %d Hz %s, %.2f s -> %s: %d bytes\n", paths[0], wave.sampleRate,
                        wave.channels == 2 ? "stereo" : "mono", (double)frameCount / wave.sampleRate, paths[1],
                        bytes.SizeGet());
    }
    bytes.Deinit();
    DebugOutputDeinit();
    return written ? 0 : 1;
}
