#pragma once

#include <cstdint>

#include "sound/Sound.h"
#include "sound/SoundMessage.h"

// A sound effect held in one OpenAL buffer.

namespace Ambrel
{
    class FileManager;

    class SoundOpenAL : public Sound
    {
    public:
        explicit SoundOpenAL(SoundManagerCommon* manager);
        ~SoundOpenAL() override;

        // Deletes the buffer (on the sound thread; waits) when loaded.
        void Deinit() override;
        bool SourcePlay(SoundSourceCommon* source, bool loop, int category, int volume, const Point3F& position,
                        const Point3F& velocity) override;
        void SourceStop(SoundSourceCommon* source) override;

        bool LoadedCheck() const { return loaded; }
        int ChannelsGet() const { return channels; }
        int BitsPerSampleGet() const { return bitsPerSample; }
        int FrequencyGet() const { return frequency; }
        int FormatGet() const { return format; }
        int SizeGet() const { return size; }
        // The length in sample frames.
        int64_t SampleFramesGet() const;

        bool loaded;
        int channels;
        int bitsPerSample;
        int frequency;
        int format;           // OpenAL buffer format
        int size;             // bytes
        unsigned int buffer;  // OpenAL buffer name
        // Where the samples came from, to read them again for a new audio
        // device (name without ".wav").
        FileManager* fileManager;
        char name[SOUND_NAME_SIZE];
    };
}
