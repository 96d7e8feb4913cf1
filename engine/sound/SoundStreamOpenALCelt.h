#pragma once

#include <cstdint>

#include "sound/SoundStreamOpenAL.h"

// A ".snd" stream: CELT frames of one constant compressed size after a
// header of six little-endian 32-bit integers (encoding 1, sample rate,
// frame count, compressed frame size, samples per frame, channels). Pages of
// about 250 ms are decoded into four OpenAL buffers queued on one source and
// refilled as they finish; a looping stream reads the file again from its
// first frame within the same page, so the loop has no gap.
//
// The header is outside input and is checked before anything is made from
// it: the decoder library aborts the whole process for some sample-rate and
// frame-size pairs, so only the configurations in a list proven safe by
// decoding each of them are played; channels, the compressed frame size and
// the frame count must fit the decoder and the file. A frame that does not
// decode is replaced by the decoder's concealment (or silence) and the stream
// goes on.
//
// The decoding half (DecodeBegin, PageDecode) needs no audio device, so it
// can be used alone to check what a stream plays.

struct OpusCustomMode;
struct OpusCustomDecoder;

namespace Ambrel
{
    class SoundManagerOpenAL;

    enum
    {
        SOUND_STREAM_ENCODING_CELT = 1,
        SOUND_STREAM_HEADER_SIZE = 24,
        SOUND_STREAM_BUFFER_COUNT = 4,
        SOUND_STREAM_PAGE_MILLISECONDS = 250,
        // The decoder's limit for one compressed frame.
        SOUND_STREAM_COMPRESSED_FRAME_MAX = 1275
    };

    class SoundStreamOpenALCelt : public SoundStreamOpenAL
    {
    public:
        // manager: where sources and the suspend count come from (may be
        // null when only the decoding half is used).
        explicit SoundStreamOpenALCelt(SoundManagerOpenAL* manager);
        ~SoundStreamOpenALCelt() override;

        // Sound thread. The file is positioned at its start; it is closed by
        // Deinit whether Init succeeds or not.
        bool Init(File* file, FileManager* fileManager, int heapId, SoundStreamSource* handle, bool loop,
                  int category, int volume, const Point3F& position, const Point3F& velocity) override;
        void Deinit() override;
        void Update() override;
        void Stop() override;
        void Pause() override;
        void Resume() override;
        bool FinishedCheck() override { return finished; }
        int PositionGet() override;

        // The decoding half: reads and checks the header, makes the buffers,
        // the mode and the decoder (Warning and false on any fault; Deinit
        // afterwards in any case).
        bool DecodeBegin(File* file, FileManager* fileManager, int heapId, bool loop);
        // Fills the page with the next framesPerPage frames: past the last
        // frame a looping stream starts again at the first, any other is
        // padded with silence.
        void PageDecode();
        const int16_t* PageDataGet() const { return pageData; }
        // Bytes of one page (always submitted whole).
        int PageSizeGet() const { return bytesPerFrame * framesPerPage; }
        int FramesPerPageGet() const { return framesPerPage; }
        int FramesRemainingGet() const { return framesRemaining; }
        int SampleRateGet() const { return sampleRate; }
        int ChannelsGet() const { return channels; }
        int SamplesPerFrameGet() const { return samplesPerFrame; }
        int FrameCountGet() const { return frameCount; }

        // Frames needed for a page of 250 ms: the frame length in
        // milliseconds (with the rate taken in whole samples per millisecond)
        // divided into 250, rounded up. 0 when the rate is below 1000 or the
        // frame is empty.
        static int FramesPerPageCompute(int sampleRate, int samplesPerFrame);
        // True for the sample-rate and frame-size pairs the decoder handles
        // safely whatever the frames hold.
        static bool ConfigurationSafeCheck(int sampleRate, int samplesPerFrame);
        static int SafeConfigurationCountGet();
        static void SafeConfigurationGet(int index, int* sampleRate, int* samplesPerFrame);

    private:
        bool HeaderRead();
        void PagePrepare(unsigned int buffer);

        struct Buffer
        {
            bool created;
            unsigned int name;
        };

        SoundManagerOpenAL* manager;
        File* file;
        FileManager* fileManager;
        int heapId;
        bool loop;
        OpusCustomMode* mode;
        OpusCustomDecoder* decoder;
        int encoding;
        int sampleRate;
        int frameCount;
        int compressedFrameSize;
        int samplesPerFrame;
        int channels;
        int bytesPerFrame;
        unsigned char* compressedFrame;
        int16_t* pageData;
        Buffer buffers[SOUND_STREAM_BUFFER_COUNT];
        int framesPerPage;
        int framesRemaining;
        int pagesPlayed;
        bool finished;
    };
}
