/*
 * Turns 16-bit PCM into a CELT stream in memory. Encode first checks every argument. It then
 * converts the samples to floats and resamples them to 48000 Hz into a frame-aligned buffer. It
 * runs a constant-bitrate custom Opus encoder over that buffer and appends a 24-byte header and
 * the fixed-size packets to the caller's table. On any failure all allocations are released and
 * the table is cut back to its size on entry.
 */
#include "sound/SoundStreamEncoder.h"

#include <opus/opus_custom.h>
#include <opus/opus_defines.h>

#include <cmath>
#include <cstring>

#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "sound/SoundResampler.h"
#include "sound/SoundStreamOpenALCelt.h"

namespace Ambrel
{
    namespace
    {
        // Highest input rate Encode accepts; the lowest is 1000 Hz.
        const int SAMPLE_RATE_MAX = 768000;
        // Bitrate behind CompressedFrameSizeDefault.
        const int BITS_PER_SECOND_PER_CHANNEL = 96000;

        // Little-endian, low byte first, which is the order Read32 in SoundStreamOpenALCelt.cpp
        // reads back.
        void Put32(Table<unsigned char>* output, int32_t value)
        {
            uint32_t bits = (uint32_t)value;
            for (int i = 0; i < 4; i++)
                output->Add((unsigned char)((bits >> (8 * i)) & 0xff));
        }

        // Zero-filled float buffer. A count of zero still allocates one float, so a null return
        // means only that memory ran out.
        float* FloatsAllocate(size_t count)
        {
            float* floats = (float*)MemoryAllocateLogged(sizeof(float) * (count > 0 ? count : 1), HEAP_TEMP, 16, __FILE__,
                                                         __LINE__);
            if (floats)
                std::memset(floats, 0, sizeof(float) * count);
            return floats;
        }
    }

    int SoundStreamEncoder::CompressedFrameSizeDefault(int channels, int samplesPerFrame)
    {
        // Bits per frame over 8 gives bytes. For example, stereo at 480 samples gives 96000 × 2 ×
        // 480 / 384000 = 240 bytes, and mono at 120 samples gives 30.
        int64_t bytes = (int64_t)BITS_PER_SECOND_PER_CHANNEL * channels * samplesPerFrame /
                        (8 * (int64_t)SOUND_STREAM_ENCODER_SAMPLE_RATE);
        if (bytes < 1)
            bytes = 1;
        if (bytes > SOUND_STREAM_COMPRESSED_FRAME_MAX)
            bytes = SOUND_STREAM_COMPRESSED_FRAME_MAX;
        return (int)bytes;
    }

    bool SoundStreamEncoder::Encode(const int16_t* samples, int frameCount, int channels, int sampleRate,
                                    int samplesPerFrame, int compressedFrameSize, bool loop,
                                    Table<unsigned char>* output)
    {
        if (!samples || !output || frameCount <= 0)
        {
            WarningPrintf("SoundStreamEncoder::Encode -- No samples to encode\n");
            return false;
        }
        if (channels != 1 && channels != 2)
        {
            WarningPrintf("SoundStreamEncoder::Encode -- Unsupported channel count: %d\n", channels);
            return false;
        }
        if (sampleRate < 1000 || sampleRate > SAMPLE_RATE_MAX)
        {
            WarningPrintf("SoundStreamEncoder::Encode -- Unsupported sample rate: %d\n", sampleRate);
            return false;
        }
        // The frame size is checked against 48000 Hz, not sampleRate, because the stream is always
        // coded at 48000 Hz.
        if (!SoundStreamOpenALCelt::ConfigurationSafeCheck(SOUND_STREAM_ENCODER_SAMPLE_RATE, samplesPerFrame))
        {
            WarningPrintf("SoundStreamEncoder::Encode -- Unsupported frame size: %d samples at %d Hz\n", samplesPerFrame,
                          (int)SOUND_STREAM_ENCODER_SAMPLE_RATE);
            return false;
        }
        // Zero selects the 96 kbit/s per channel default before the range check.
        if (compressedFrameSize == 0)
            compressedFrameSize = CompressedFrameSizeDefault(channels, samplesPerFrame);
        if (compressedFrameSize < 1 || compressedFrameSize > SOUND_STREAM_COMPRESSED_FRAME_MAX)
        {
            WarningPrintf("SoundStreamEncoder::Encode -- Unsupported compressed frame size: %d\n", compressedFrameSize);
            return false;
        }

        // Kept so that a failure can cut the table back to this size.
        int startSize = output->SizeGet();

        // The sound at 48000 Hz: a loop as a whole number of frames, anything
        // else long enough for the decoder's delay and padded to whole frames.
        double ratio = (double)SOUND_STREAM_ENCODER_SAMPLE_RATE / sampleRate;
        int64_t resampledCount;
        int64_t codedCount;
        if (loop)
        {
            // Example: 10000 frames at 22050 Hz with 480 samples per frame gives 10000 × 2.17687 /
            // 480 ≈ 45.35, which rounds to 45 frames, so 21600 samples.
            int64_t frames = (int64_t)std::llround((double)frameCount * ratio / samplesPerFrame);
            resampledCount = (frames < 1 ? 1 : frames) * samplesPerFrame;
            codedCount = resampledCount;
        }
        else
        {
            // Example: 1000 frames at 48000 Hz stay 1000 and are coded as (1000 + 120 + 479) / 480
            // = 3 frames, so 1440 samples. The zero tail comes from FloatsAllocate.
            resampledCount = sampleRate == SOUND_STREAM_ENCODER_SAMPLE_RATE
                                 ? frameCount
                                 : (int64_t)std::ceil((double)frameCount * ratio);
            codedCount = (resampledCount + SOUND_STREAM_ENCODER_DELAY + samplesPerFrame - 1) / samplesPerFrame *
                         samplesPerFrame;
        }
        // Keeps the frame count and the stream's byte size within int range for the casts and the
        // Reserve below.
        int64_t codedFrames = codedCount / samplesPerFrame;
        if (codedFrames > 0x7fffffff / 2 || (int64_t)SOUND_STREAM_HEADER_SIZE + codedFrames * compressedFrameSize > 0x7fffffff)
        {
            WarningPrintf("SoundStreamEncoder::Encode -- Too long: %lld frames\n", (long long)codedFrames);
            return false;
        }

        float* source = FloatsAllocate((size_t)frameCount * channels);
        float* coded = FloatsAllocate((size_t)codedCount * channels);
        if (!source || !coded)
        {
            if (source)
                MemoryFree(source);
            if (coded)
                MemoryFree(coded);
            WarningPrintf("SoundStreamEncoder::Encode -- Out of memory\n");
            return false;
        }
        // Maps -32768..32767 to -1.0 up to just under 1.0.
        for (int64_t i = 0; i < (int64_t)frameCount * channels; i++)
            source[i] = (float)samples[i] / 32768.0f;
        bool resampled = true;
        // Counts are compared rather than rates, so a loop at 48000 Hz that is not frame-aligned
        // is still stretched. The ratio handed on is input frames per output frame.
        if (resampledCount == frameCount)
            std::memcpy(coded, source, sizeof(float) * (size_t)frameCount * channels);
        else
            resampled = SoundResampler::Resample(source, frameCount, channels, loop, (double)frameCount / resampledCount,
                                                 coded, (int)resampledCount);
        MemoryFree(source);
        if (!resampled)
        {
            MemoryFree(coded);
            WarningPrintf("SoundStreamEncoder::Encode -- Unable to resample from %d Hz\n", sampleRate);
            return false;
        }

        int error = 0;
        // Rate and frame size match the header written below, so the decoder creates the same
        // mode.
        OpusCustomMode* mode = opus_custom_mode_create(SOUND_STREAM_ENCODER_SAMPLE_RATE, samplesPerFrame, &error);
        OpusCustomEncoder* encoder = mode ? opus_custom_encoder_create(mode, channels, &error) : nullptr;
        // VBR is off so that every packet can reach exactly compressedFrameSize, which the reader
        // needs to read frames of one fixed size.
        bool success = encoder && opus_custom_encoder_ctl(encoder, OPUS_SET_VBR(0)) == OPUS_OK &&
                       opus_custom_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(10)) == OPUS_OK;
        if (!success)
            WarningPrintf("SoundStreamEncoder::Encode -- Unable to create the encoder (%d)\n", error);

        float* frame = success ? FloatsAllocate((size_t)samplesPerFrame * channels) : nullptr;
        // Sized for the largest allowed frame, so any compressedFrameSize fits.
        unsigned char packet[SOUND_STREAM_COMPRESSED_FRAME_MAX];
        success = success && frame;
        if (success)
        {
            // One reservation for header and all packets, so the appends below do not reallocate.
            output->Reserve(output->SizeGet() + SOUND_STREAM_HEADER_SIZE + (int)codedFrames * compressedFrameSize);
            // The field order must match HeaderRead: encoding, rate, frame count, compressed size,
            // samples per frame, channels.
            Put32(output, SOUND_STREAM_ENCODING_CELT);
            Put32(output, SOUND_STREAM_ENCODER_SAMPLE_RATE);
            Put32(output, (int32_t)codedFrames);
            Put32(output, compressedFrameSize);
            Put32(output, samplesPerFrame);
            Put32(output, channels);
        }
        // A loop is coded twice and the second pass kept.
        int passes = loop ? 2 : 1;
        for (int pass = 0; success && pass < passes; pass++)
        {
            for (int64_t f = 0; success && f < codedFrames; f++)
            {
                for (int i = 0; i < samplesPerFrame; i++)
                {
                    int64_t at = f * samplesPerFrame + i;
                    // The rotation reads 120 samples ahead and wraps. Frame 0 starts at coded
                    // sample 120, and the last frame's final 120 samples come from the start of
                    // the cycle.
                    if (loop)
                        at = (at + SOUND_STREAM_ENCODER_DELAY) % codedCount;
                    for (int c = 0; c < channels; c++)
                        frame[i * channels + c] = coded[at * channels + c];
                }
                int bytes = opus_custom_encode_float(encoder, frame, samplesPerFrame, packet, compressedFrameSize);
                // Any other size, including a negative error code, would break the fixed frame
                // layout, so the whole stream fails.
                if (bytes != compressedFrameSize)
                {
                    WarningPrintf("SoundStreamEncoder::Encode -- Frame %lld coded to %d bytes instead of %d\n",
                                  (long long)f, bytes, compressedFrameSize);
                    success = false;
                    break;
                }
                // Only the last pass's packets are kept; the earlier pass is discarded.
                if (pass == passes - 1)
                    output->Insert(packet, compressedFrameSize, output->SizeGet());
            }
        }

        if (frame)
            MemoryFree(frame);
        MemoryFree(coded);
        if (encoder)
            opus_custom_encoder_destroy(encoder);
        if (mode)
            opus_custom_mode_destroy(mode);
        if (!success)
            output->CapacitySet(startSize, true);  // nothing of a failed stream stays
        return success;
    }
}
