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
#include "core/Table.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"
#include "sound/SoundStreamEncoder.h"
#include "sound/SoundStreamOpenALCelt.h"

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

    // A ".snd" header: encoding, sample rate, frame count, compressed frame
    // size, samples per frame, channels.
    inline std::string SndHeader(int encoding, int rate, int frameCount, int frameSize, int samplesPerFrame,
                                 int channels)
    {
        std::string bytes;
        for (int value : {encoding, rate, frameCount, frameSize, samplesPerFrame, channels})
            Put32(bytes, (uint32_t)value);
        return bytes;
    }

    // Interleaved 16-bit samples: every channel a sum of sines, each given as
    // (frequency, amplitude); channel c takes tones[c].
    inline std::vector<int16_t> Tones(int frameCount, int rate,
                                      const std::vector<std::vector<std::pair<double, double>>>& tones)
    {
        int channels = (int)tones.size();
        std::vector<int16_t> samples((size_t)frameCount * channels);
        for (int i = 0; i < frameCount; i++)
        {
            for (int c = 0; c < channels; c++)
            {
                double value = 0.0;
                for (const auto& tone : tones[c])
                    value += tone.second * std::sin(2.0 * 3.14159265358979 * tone.first * i / rate);
                samples[(size_t)i * channels + c] = (int16_t)std::lround(value);
            }
        }
        return samples;
    }

    // A ".snd" stream of the samples made by the engine's encoder.
    inline std::string Snd(const std::vector<int16_t>& samples, int channels, int rate, bool loop,
                           int samplesPerFrame = 480, int frameBytes = 0)
    {
        Ambrel::Table<unsigned char> bytes;
        bytes.Init();
        bool encoded = Ambrel::SoundStreamEncoder::Encode(samples.data(), (int)(samples.size() / channels), channels,
                                                          rate, samplesPerFrame, frameBytes, loop, &bytes);
        std::string result = encoded ? std::string((const char*)bytes.DataGet(), (size_t)bytes.SizeGet()) : "";
        bytes.Deinit();
        return result;
    }

    // What a stream plays, decoded page by page as the sound thread does:
    // at least frameCount frames (whole pages), interleaved. Empty when the
    // stream does not open.
    inline std::vector<int16_t> StreamDecode(Ambrel::FileManager* fileManager, const std::string& fileName, bool loop,
                                             int frameCount)
    {
        std::vector<int16_t> samples;
        Ambrel::File* file = fileManager->Open(fileName.c_str(), Ambrel::FILE_OPEN_READ, Ambrel::HEAP_SOUND_THREAD);
        if (!file)
            return samples;
        Ambrel::SoundStreamOpenALCelt stream(nullptr);
        if (stream.DecodeBegin(file, fileManager, Ambrel::HEAP_SOUND_THREAD, loop))
        {
            int pageSamples = stream.PageSizeGet() / 2;
            while ((int)samples.size() < frameCount * stream.ChannelsGet())
            {
                stream.PageDecode();
                samples.insert(samples.end(), stream.PageDataGet(), stream.PageDataGet() + pageSamples);
            }
        }
        stream.Deinit();
        return samples;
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
        // Writes name + ".snd".
        void SndWrite(const std::string& name, const std::string& bytes) { folder.Write(name + ".snd", bytes); }

        FileTestFolder folder;
        Ambrel::FileManagerStdio fileManager;
    };
}
