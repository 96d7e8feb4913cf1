#pragma once

#include "sound/Sound.h"

// A sound effect held in one OpenAL buffer.

namespace Ambrel
{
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

        bool loaded;
        int channels;
        int bitsPerSample;
        int frequency;
        int format;           // OpenAL buffer format
        int size;             // bytes
        unsigned int buffer;  // OpenAL buffer name
    };
}
