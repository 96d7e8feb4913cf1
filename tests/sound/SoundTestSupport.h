#pragma once

// Helpers for the sound tests: WAV files made in code, and a fixture that
// brings up the event manager, a file manager on a temporary folder and the
// sound manager as the entry point does.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Allocator.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManagerStdio.h"
#include "data/FileTestFolder.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

namespace SoundTest
{
    inline void Put16(std::string& bytes, uint32_t value)
    {
        bytes.push_back((char)(value & 0xff));
        bytes.push_back((char)((value >> 8) & 0xff));
    }

    inline void Put32(std::string& bytes, uint32_t value)
    {
        Put16(bytes, value & 0xffff);
        Put16(bytes, value >> 16);
    }

    inline std::string Chunk(const char* id, const std::string& body)
    {
        std::string bytes(id, 4);
        Put32(bytes, (uint32_t)body.size());
        return bytes + body;
    }

    // The 16 bytes of a format chunk's body.
    inline std::string FormatBody(int formatTag, int channels, uint32_t rate, int bits)
    {
        std::string body;
        int blockAlign = channels * ((bits + 7) / 8);
        Put16(body, (uint32_t)formatTag);
        Put16(body, (uint32_t)channels);
        Put32(body, rate);
        Put32(body, rate * (uint32_t)blockAlign);
        Put16(body, (uint32_t)blockAlign);
        Put16(body, (uint32_t)bits);
        return body;
    }

    // "RIFF" size "WAVE" followed by the given chunks.
    inline std::string Riff(const std::string& chunks)
    {
        std::string bytes("RIFF");
        Put32(bytes, (uint32_t)(4 + chunks.size()));
        return bytes + "WAVE" + chunks;
    }

    inline std::string Wav(int formatTag, int channels, uint32_t rate, int bits, const std::string& samples)
    {
        return Riff(Chunk("fmt ", FormatBody(formatTag, channels, rate, bits)) + Chunk("data", samples));
    }

    // Signed 16-bit mono sine samples.
    inline std::string Sine16(int sampleCount, uint32_t rate, double frequency, double amplitude)
    {
        std::string samples;
        for (int i = 0; i < sampleCount; i++)
        {
            double value = amplitude * std::sin(2.0 * 3.14159265358979 * frequency * i / rate);
            Put16(samples, (uint32_t)(uint16_t)(int16_t)std::lround(value));
        }
        return samples;
    }

    // A 16-bit mono tone of that length at 22050 Hz.
    inline std::string ToneWav(int milliseconds)
    {
        const uint32_t rate = 22050;
        return Wav(1, 1, rate, 16, Sine16((int)(rate * (uint32_t)milliseconds / 1000), rate, 440.0, 12000.0));
    }

    // Event manager, a file manager on a temporary folder, and
    // theSoundManager as the entry point starts it. Tests in the background
    // (no window) start with new sounds held paused; Foreground() ends that.
    class SoundFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(Ambrel::theEventManager.Init(Ambrel::HEAP_DEFAULT));
            ASSERT_TRUE(fileManager.Init(folder.Get().c_str()));
            ASSERT_TRUE(Ambrel::theSoundManager.Init(Ambrel::HEAP_DEFAULT, Ambrel::HEAP_SOUND_THREAD,
                                                     Ambrel::allocatorTable[12]));
        }

        void TearDown() override
        {
            Ambrel::theSoundManager.Deinit();
            fileManager.Deinit();
            Ambrel::theEventManager.Deinit();
        }

        // The program gets the focus, as the screen reports it.
        void Foreground()
        {
            Ambrel::theEventManager.Trigger("OnOSFocusGain");
            Ambrel::theSoundManager.Flush();
        }

        // Writes name + ".wav".
        void WavWrite(const std::string& name, const std::string& bytes) { folder.Write(name + ".wav", bytes); }

        FileTestFolder folder;
        Ambrel::FileManagerStdio fileManager;
    };
}
