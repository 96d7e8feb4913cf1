#pragma once

#include <cstdint>

#include "core/Table.h"

// Makes ".snd" streams (see SoundStreamOpenALCelt) from 16-bit PCM: the
// samples are resampled to 48000 Hz when they have another rate and coded
// as CELT frames of one constant compressed size. The same input and
// settings always give the same bytes.
//
// A looping stream is made as one cycle of an endless loop: it is resampled
// to a whole number of frames (the tempo changes by less than half a frame
// per cycle), the coder is first run once over the whole cycle so that its
// state at the first frame is the one the decoder has at the loop point, and
// the cycle is rotated by the decoder's delay, so the decoded loop lines up
// with the source and runs through its loop point without a seam. Any other
// stream is padded with silence to whole frames and keeps the decoder's
// delay (SOUND_STREAM_ENCODER_DELAY samples of silence before the sound).
//
//     Table<unsigned char> bytes;
//     bytes.Init();
//     SoundStreamEncoder::Encode(samples, frames, 1, 22050, 480, 0, true, &bytes);

namespace Ambrel
{
    enum
    {
        SOUND_STREAM_ENCODER_SAMPLE_RATE = 48000,
        SOUND_STREAM_ENCODER_SAMPLES_PER_FRAME = 480,
        // The decoded sound lags the coded one by the coder's overlap.
        SOUND_STREAM_ENCODER_DELAY = 120
    };

    class SoundStreamEncoder
    {
    public:
        // samples: frameCount frames of channels (1 or 2) interleaved
        // samples at sampleRate. samplesPerFrame must be one of the
        // configurations the stream plays at 48000 Hz (120, 240, 480 or
        // 960); compressedFrameSize is 1..1275 bytes, or 0 for the default.
        // The stream is appended to output. False, with a Warning, for
        // anything else.
        static bool Encode(const int16_t* samples, int frameCount, int channels, int sampleRate, int samplesPerFrame,
                           int compressedFrameSize, bool loop, Table<unsigned char>* output);

        // 96 kbit/s per channel, in bytes per frame (at most 1275).
        static int CompressedFrameSizeDefault(int channels, int samplesPerFrame);

    private:
        SoundStreamEncoder() = delete;
    };
}
