// soundmaker: synthesises the game's sound effects and theme music and
// writes them into the data folder as 16-bit mono PCM WAV files at 22050 Hz.
//
// Regenerate the committed sounds with
//     cmake --build <build> --target soundmaker
//     <build>/tools/soundmaker <repo>/data
// which (re)writes <repo>/data/Sounds/*.wav: the effects "Break",
// "Indestructable", "Hit", "Wall", "Powerup", "Takeover", the interface
// sounds "MenuOver", "MenuPress", "MenuClick", "MenuInvalid" and the looping
// theme tracks "Krambleton", "Ossik Drom", "Gummark", "Vorrins",
// "Grindle Varoom", "Velk Rallo" and "Tavik".
//
// Every random number comes from a fixed seed, so each run writes the same
// bytes. After writing, every file is measured (length, peak, loudness, DC,
// and for the tracks the step across the loop point: below 2048 (-24 dBFS)
// and within three times the RMS of the steps around it, likewise the
// change of slope there); the tool exits with 1 when a file fails those
// checks.
//
//     <build>/tools/soundmaker <repo>/data Gummark Hit
// writes only the named files.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Catalog.h"
#include "WaveFile.h"

using namespace SoundMaker;

namespace
{
    bool Wanted(int argc, char** argv, const char* name)
    {
        if (argc <= 2)
        {
            return true;
        }
        for (int i = 2; i < argc; i++)
        {
            if (std::strcmp(argv[i], name) == 0)
            {
                return true;
            }
        }
        return false;
    }

    // Writes one file, prints its measures and says whether they pass.
    bool Emit(const std::string& folder, const char* name, const std::vector<float>& samples, bool loop)
    {
        std::vector<int16_t> quantized = SamplesQuantize(samples);
        std::string path = folder + "/" + name + ".wav";
        if (!WaveWrite(path, quantized, SAMPLE_RATE))
        {
            std::fprintf(stderr, "soundmaker: cannot write %s\n", path.c_str());
            return false;
        }
        WaveMeasure m = WaveMeasureGet(quantized, SAMPLE_RATE);
        std::printf("%-16s %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS  dc %6.2f  ", name, m.seconds, m.peakDecibels,
                    m.rmsDecibels, m.mean);
        bool ok = m.peakDecibels < -1.0 && m.peakDecibels > -6.0 && std::fabs(m.mean) < 64.0;
        if (loop)
        {
            std::printf("loop step %5d (near %7.1f)  bend %5d (near %7.1f)\n", m.boundaryJump, m.localStep,
                        m.boundaryBend, m.localBend);
            ok = ok && m.seconds >= 8.0 && m.seconds <= 20.0 && m.boundaryJump <= 2048 &&
                 m.boundaryJump <= 3.0 * m.localStep + 32.0 &&
                 m.boundaryBend <= 3.0 * m.localBend + 32.0;
        }
        else
        {
            std::printf("first %d  last %d\n", m.first, m.last);
            ok = ok && m.seconds >= 0.1 && m.seconds <= 0.5 && m.first == 0 && m.last == 0;
        }
        if (!ok)
        {
            std::fprintf(stderr, "soundmaker: %s fails its checks\n", name);
        }
        return ok;
    }
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: soundmaker <data folder> [names...]\n");
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/Sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
    {
        std::fprintf(stderr, "soundmaker: cannot create %s\n", folder.c_str());
        return 1;
    }

    bool ok = true;
    for (const Effect& effect : EffectsGet())
    {
        if (Wanted(argc, argv, effect.fileName))
        {
            ok = Emit(folder, effect.fileName, effect.make(), false) && ok;
        }
    }
    for (const Song& song : ThemesGet())
    {
        if (Wanted(argc, argv, song.fileName))
        {
            ok = Emit(folder, song.fileName, SongRender(song), true) && ok;
        }
    }
    return ok ? 0 : 1;
}
