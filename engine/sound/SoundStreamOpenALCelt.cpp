/*
 * Plays a CELT-coded stream file through OpenAL, and can also decode it without a device.
 * DecodeBegin runs HeaderRead, which checks all six header fields before any reaches the codec,
 * then allocates a compressed-frame buffer and a page buffer and creates the mode and decoder.
 * Init then takes a source and four buffers, each filled by PagePrepare, which calls PageDecode
 * and queues the page. Update recycles finished buffers, and Deinit releases whatever was made in
 * any state. PageDecode relies on framesRemaining and the file position left by the previous call,
 * and PositionGet relies on pagesPlayed, so pages are produced strictly in order.
 */
#include "sound/SoundStreamOpenALCelt.h"

#include <AL/al.h>
#include <opus/opus_custom.h>

#include <cmath>
#include <cstring>

#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "sound/SoundManagerOpenAL.h"
#include "sound/SoundStreamSource.h"

namespace Ambrel
{
    namespace
    {
        // One sample-rate and frame-size pair.
        struct Configuration
        {
            int sampleRate;
            int samplesPerFrame;
        };

        // Pairs the decoder plays safely, whatever the frames hold (each one
        // is decoded from real and from random frames by the stream tests).
        // Many others make the library abort the process: at 44100 Hz every
        // frame of 120 samples or more, at 48000 Hz 128, 256, 512 or 1024.
        const Configuration SAFE_CONFIGURATIONS[] = {
            {48000, 120},
            {48000, 240},
            {48000, 480},
            {48000, 960},
        };
        // Derived from the array, so added entries are counted automatically.
        const int SAFE_CONFIGURATION_COUNT = (int)(sizeof(SAFE_CONFIGURATIONS) / sizeof(SAFE_CONFIGURATIONS[0]));

        // Assembles in uint32_t so that the top byte's shift does not go through a signed int.
        int32_t Read32(const unsigned char* bytes)
        {
            return (int32_t)((uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
                             ((uint32_t)bytes[3] << 24));
        }
    }

    // Only records the manager; nothing is opened or created until DecodeBegin or Init.
    SoundStreamOpenALCelt::SoundStreamOpenALCelt(SoundManagerOpenAL* managerNew)
        : manager(managerNew),
          file(nullptr),
          fileManager(nullptr),
          heapId(0),
          loop(false),
          mode(nullptr),
          decoder(nullptr),
          encoding(0),
          sampleRate(0),
          frameCount(0),
          compressedFrameSize(0),
          samplesPerFrame(0),
          channels(0),
          bytesPerFrame(0),
          compressedFrame(nullptr),
          pageData(nullptr),
          framesPerPage(0),
          framesRemaining(0),
          pagesPlayed(0),
          finished(false)
    {
        // Lets Deinit delete exactly the buffers that were generated, even after a partial Init.
        for (int i = 0; i < SOUND_STREAM_BUFFER_COUNT; i++)
        {
            buffers[i].created = false;
            buffers[i].name = 0;
        }
    }

    SoundStreamOpenALCelt::~SoundStreamOpenALCelt()
    {
        // Deinit must have run first; the destructor frees nothing itself.
        AMBREL_ASSERT(!file && !decoder && !hasSource);
    }

    int SoundStreamOpenALCelt::FramesPerPageCompute(int sampleRateValue, int samplesPerFrameValue)
    {
        // Integer division, so 44100 Hz counts as 44 samples per millisecond.
        int samplesPerMillisecond = sampleRateValue / 1000;
        if (samplesPerMillisecond <= 0 || samplesPerFrameValue <= 0)
            return 0;
        double frameMilliseconds = (double)samplesPerFrameValue / (double)samplesPerMillisecond;
        // At least 1/2147483 ms per frame, so this stays below 2^30.
        return (int)std::ceil((double)SOUND_STREAM_PAGE_MILLISECONDS / frameMilliseconds);
    }

    bool SoundStreamOpenALCelt::ConfigurationSafeCheck(int sampleRateValue, int samplesPerFrameValue)
    {
        // Exact match against each listed pair; a rate alone is not enough.
        for (int i = 0; i < SAFE_CONFIGURATION_COUNT; i++)
        {
            if (SAFE_CONFIGURATIONS[i].sampleRate == sampleRateValue &&
                SAFE_CONFIGURATIONS[i].samplesPerFrame == samplesPerFrameValue)
                return true;
        }
        return false;
    }

    int SoundStreamOpenALCelt::SafeConfigurationCountGet()
    {
        return SAFE_CONFIGURATION_COUNT;
    }

    void SoundStreamOpenALCelt::SafeConfigurationGet(int index, int* sampleRateOut, int* samplesPerFrameOut)
    {
        // An out-of-range index asserts and, where the assert does not stop, falls back to the
        // first pair.
        AMBREL_ASSERT(index >= 0 && index < SAFE_CONFIGURATION_COUNT);
        if (index < 0 || index >= SAFE_CONFIGURATION_COUNT)
            index = 0;
        *sampleRateOut = SAFE_CONFIGURATIONS[index].sampleRate;
        *samplesPerFrameOut = SAFE_CONFIGURATIONS[index].samplesPerFrame;
    }

    bool SoundStreamOpenALCelt::HeaderRead()
    {
        unsigned char header[SOUND_STREAM_HEADER_SIZE];
        // Reads from the file's current position, which Init expects to be the start.
        int headerRead = file->Read(header, (int)sizeof(header));
        if (headerRead != (int)sizeof(header))
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Header incomplete: %d of %d bytes\n", headerRead < 0 ? 0 : headerRead,
                          (int)sizeof(header));
            return false;
        }
        encoding = Read32(header);
        sampleRate = Read32(header + 4);
        frameCount = Read32(header + 8);
        compressedFrameSize = Read32(header + 12);
        samplesPerFrame = Read32(header + 16);
        channels = Read32(header + 20);
        // The next frame read is the first, so a whole pass remains.
        framesRemaining = frameCount;

        if (encoding != SOUND_STREAM_ENCODING_CELT)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Unsupported encoding: %d\n", encoding);
            return false;
        }
        // Rejects everything below 1000 Hz, negatives included, so FramesPerPageCompute below
        // returns a positive count.
        if (sampleRate / 1000 <= 0)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Sample rate too low: %d\n", sampleRate);
            return false;
        }
        if (samplesPerFrame <= 0)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Not enough samples per frame: %d\n", samplesPerFrame);
            return false;
        }
        framesPerPage = FramesPerPageCompute(sampleRate, samplesPerFrame);

        // Everything below would otherwise reach the decoder library, which
        // aborts the process on some configurations and reads past buffers on
        // others.
        if (!ConfigurationSafeCheck(sampleRate, samplesPerFrame))
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Unable to create Celt mode.\n"
                          "   %d Hz with %d samples per frame is not a configuration the decoder plays safely\n",
                          sampleRate, samplesPerFrame);
            return false;
        }
        if (channels != 1 && channels != 2)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Unsupported channel count: %d\n", channels);
            return false;
        }
        if (compressedFrameSize <= 0 || compressedFrameSize > SOUND_STREAM_COMPRESSED_FRAME_MAX)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Unsupported compressed frame size: %d\n", compressedFrameSize);
            return false;
        }
        // The size must cover every frame. Trailing bytes beyond the last frame are allowed and
        // ignored.
        int64_t fileSize = file->SizeGet();
        int64_t frameBytes = fileSize - SOUND_STREAM_HEADER_SIZE;
        // The product is formed in 64 bits: up to 1275 × 2^31 would overflow int. Example: 100
        // frames of 240 bytes need a file of at least 24 + 24000 bytes.
        if (frameCount <= 0 || fileSize < 0 || (int64_t)frameCount * compressedFrameSize > frameBytes)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- %d frames of %d bytes do not fit the file (%lld bytes of frames)\n",
                          frameCount, compressedFrameSize, (long long)(frameBytes < 0 ? 0 : frameBytes));
            return false;
        }
        // Two bytes per int16 sample. Stereo at 480 samples gives 1920 bytes, so a 25-frame page
        // is 48000 bytes.
        bytesPerFrame = channels * samplesPerFrame * 2;
        return true;
    }

    // On a false return, whatever was already allocated stays in the members for Deinit to free.
    bool SoundStreamOpenALCelt::DecodeBegin(File* fileNew, FileManager* fileManagerNew, int heapIdNew, bool loopNew)
    {
        AMBREL_ASSERT(fileNew);
        file = fileNew;
        fileManager = fileManagerNew;
        heapId = heapIdNew;
        loop = loopNew;
        if (!file || !HeaderRead())
            return false;

        compressedFrame = (unsigned char*)MemoryAllocateLogged((size_t)compressedFrameSize, heapId, 4, __FILE__, __LINE__);
        if (!compressedFrame)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Unable to allocate compressedFrame buffer. size: %d\n",
                          compressedFrameSize);
            return false;
        }
        int pageSize = PageSizeGet();
        pageData = (int16_t*)MemoryAllocateLogged((size_t)pageSize, heapId, 4, __FILE__, __LINE__);
        if (!pageData)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Unable to allocate pageSoundData buffer. size: %d\n", pageSize);
            return false;
        }
        // Zeroed so the page starts silent.
        std::memset(pageData, 0, (size_t)pageSize);

        int error = 0;
        // Reached only for pairs ConfigurationSafeCheck accepted in HeaderRead.
        mode = opus_custom_mode_create(sampleRate, samplesPerFrame, &error);
        if (!mode)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Unable to create Celt mode.\n");
            return false;
        }
        decoder = opus_custom_decoder_create(mode, channels, &error);
        if (!decoder)
        {
            WarningPrintf("SoundStreamOpenALCelt::Init -- Unable to create Celt decoder.\n");
            return false;
        }
        return true;
    }

    bool SoundStreamOpenALCelt::Init(File* fileNew, FileManager* fileManagerNew, int heapIdNew, SoundStreamSource* handleNew,
                                     bool loopNew, int categoryNew, int volumeNew, const Point3F& position,
                                     const Point3F& velocity)
    {
        finished = false;
        // Starting from the manager's suspend count means a stream requested while sound is
        // suspended starts paused and needs the matching Resume calls.
        pauseCount = manager ? manager->SuspendCountGet() : 0;
        handle = handleNew;
        category = categoryNew;
        volume = volumeNew;
        pagesPlayed = 0;
        // Every early false leaves cleanup, including closing the file, to Deinit.
        if (!DecodeBegin(fileNew, fileManagerNew, heapIdNew, loopNew))
            return false;

        // No free source: the request fails without a word, as a play does.
        if (!manager || !manager->SourceIDTake(&sourceID))
            return false;
        hasSource = true;

        // Clears any earlier error so that later checks see only this stream's calls.
        alGetError();
        manager->StreamGainUpdate(this);
        const ALfloat positionValues[3] = {position.x, position.y, position.z};
        const ALfloat velocityValues[3] = {velocity.x, velocity.y, velocity.z};
        alSourcefv(sourceID, AL_POSITION, positionValues);
        alSourcefv(sourceID, AL_VELOCITY, velocityValues);
        // Looping is done by reading the file again, not by the source.
        alSourcei(sourceID, AL_LOOPING, AL_FALSE);
        alSourcef(sourceID, AL_PITCH, 1.0f);

        // Each buffer gets the next page as it is generated, so four pages (about a second) are
        // queued before play starts.
        for (int i = 0; i < SOUND_STREAM_BUFFER_COUNT; i++)
        {
            alGetError();
            ALuint name = 0;
            alGenBuffers(1, &name);
            ALenum error = alGetError();
            if (error != AL_NO_ERROR)
            {
                WarningPrintf("SoundStreamOpenALCelt::Init -- Failed to create OpenAL buffer.  error: %d\n", (int)error);
                // Buffers made before the failure are already marked created, so Deinit deletes
                // them.
                return false;
            }
            buffers[i].created = true;
            buffers[i].name = name;
            PagePrepare(name);
        }

        // Rewind leaves the queued source stopped at its start; Resume sees AL_INITIAL rather than
        // AL_STOPPED, so it starts it.
        if (pauseCount > 0)
            alSourceRewind(sourceID);  // waits, paused, until resumed
        else
            alSourcePlay(sourceID);
        return true;
    }

    // Can be called after any failure or twice. Each member is freed only if set and then cleared,
    // and the source is detached from its buffers before they are deleted.
    void SoundStreamOpenALCelt::Deinit()
    {
        if (file && fileManager)
            fileManager->Close(file);
        file = nullptr;
        fileManager = nullptr;
        if (decoder)
            opus_custom_decoder_destroy(decoder);
        decoder = nullptr;
        if (mode)
            opus_custom_mode_destroy(mode);
        mode = nullptr;
        if (compressedFrame)
            MemoryFree(compressedFrame);
        compressedFrame = nullptr;
        if (pageData)
            MemoryFree(pageData);
        pageData = nullptr;

        if (hasSource)
        {
            Stop();
            // Unbinding the buffers empties the queue, so they can go.
            alSourcei(sourceID, AL_BUFFER, 0);
            if (manager)
                manager->SourceIDGive(sourceID);
            hasSource = false;
            sourceID = 0;
        }
        for (int i = 0; i < SOUND_STREAM_BUFFER_COUNT; i++)
        {
            if (buffers[i].created)
            {
                ALuint name = buffers[i].name;
                alDeleteBuffers(1, &name);
                buffers[i].created = false;
                buffers[i].name = 0;
            }
        }

        if (handle)
        {
            // Cleared only while the handle still points at this stream.
            if (handle->stream == this)
                handle->stream = nullptr;
            handle->StateSet(0);
        }
        handle = nullptr;
        finished = true;
    }

    // Writes framesPerPage frames of samplesPerFrame × channels interleaved samples. Example: with
    // 30 frames and 25 per page, a loop's second page holds frames 26 to 30 and then frames 1 to
    // 20. Without loop, those 20 slots are silence.
    void SoundStreamOpenALCelt::PageDecode()
    {
        int16_t* write = pageData;
        int samplesPerPageFrame = samplesPerFrame * channels;
        int frames = framesPerPage;
        while (frames > 0)
        {
            if (framesRemaining > 0)
            {
                // Counted before the read, so a short read still uses up the frame.
                framesRemaining--;
                int bytesRead = file->Read(compressedFrame, compressedFrameSize);
                if (bytesRead != compressedFrameSize)
                {
                    WarningPrintf("SoundStreamOpenALCelt::PagePrepare -- Only read %d bytes when expecting %d bytes.\n",
                                  bytesRead < 0 ? 0 : bytesRead, compressedFrameSize);
                    // The file ends here: the rest of the page is silent, and
                    // the next page starts a new pass (or the end).
                    framesRemaining = 0;
                    // Zeroes from the current slot to the page's end, leaving frames already
                    // decoded in place.
                    std::memset(write, 0, (size_t)frames * (size_t)samplesPerPageFrame * sizeof(int16_t));
                    return;
                }
                // The output goes straight into the page slot, at most samplesPerFrame samples per
                // channel.
                int decoded = opus_custom_decode(decoder, compressedFrame, compressedFrameSize, write, samplesPerFrame);
                if (decoded < 0)
                {
                    WarningPrintf("SoundStreamOpenALCelt::PagePrepare -- Unable to decode frame with %d frames remaining\n",
                                  framesRemaining);
                    // A damaged frame: the decoder conceals it as a lost one.
                    decoded = opus_custom_decode(decoder, nullptr, 0, write, samplesPerFrame);
                }
                // A failed concealment leaves the whole slot silent.
                if (decoded < 0)
                    decoded = 0;
                // A short decode is padded so no stale samples from an earlier page remain.
                if (decoded < samplesPerFrame)
                    std::memset(write + decoded * channels, 0,
                                (size_t)(samplesPerFrame - decoded) * (size_t)channels * sizeof(int16_t));
                write += samplesPerPageFrame;
                frames--;
            }
            else if (loop)
            {
                framesRemaining = frameCount;
                // The seek goes back past the header to the first frame, and the while loop goes
                // on filling the same page without a gap.
                file->PositionSet(SOUND_STREAM_HEADER_SIZE, 0);
            }
            else
            {
                std::memset(write, 0, (size_t)frames * (size_t)samplesPerPageFrame * sizeof(int16_t));
                return;
            }
        }
    }

    // Errors are only warned about; the buffer is queued even if its data was not set.
    void SoundStreamOpenALCelt::PagePrepare(unsigned int buffer)
    {
        PageDecode();
        alGetError();
        // Always the whole page, silent padding included, at the header's sample rate.
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pageData, PageSizeGet(), sampleRate);
        ALenum error = alGetError();
        if (error != AL_NO_ERROR)
            WarningPrintf("SoundStreamOpenALCelt::PagePrepare -- Failed to set sound data for OpenAL buffer.  error: %d\n",
                          (int)error);
        ALuint name = buffer;
        alSourceQueueBuffers(sourceID, 1, &name);
        error = alGetError();
        if (error != AL_NO_ERROR)
            WarningPrintf("SoundStreamOpenALCelt::PagePrepare -- Failed to enqueue OpenAL buffer.  error: %d\n", (int)error);
    }

    // Returns each processed buffer to the queue with a fresh page. The source is restarted if it
    // ran dry while not paused.
    void SoundStreamOpenALCelt::Update()
    {
        if (finished || !hasSource)
            return;
        ALint processed = 0;
        ALint queued = 0;
        ALint state = AL_STOPPED;
        alGetSourcei(sourceID, AL_BUFFERS_PROCESSED, &processed);
        alGetSourcei(sourceID, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(sourceID, AL_SOURCE_STATE, &state);

        while (processed > 0)
        {
            // With no frames left and every queued buffer processed, the final page has played
            // out. Example: queued 4 and processed 4.
            if (!loop && framesRemaining == 0 && queued == processed)
            {
                // Every page has played, the silent end of the last one too.
                Stop();
                finished = true;
                return;
            }
            ALuint name = 0;
            alSourceUnqueueBuffers(sourceID, 1, &name);
            // Counts every page that has left the queue; PositionGet builds on it.
            pagesPlayed++;
            // With nothing left to read, the buffer is unqueued without refilling, so the queue
            // shrinks until the end check above fires.
            if (loop || framesRemaining > 0)
            {
                bool known = false;
                for (int i = 0; i < SOUND_STREAM_BUFFER_COUNT; i++)
                    known = known || (buffers[i].created && buffers[i].name == name);
                // A buffer this stream did not create cannot be refilled, so the stream shuts
                // down.
                if (!known)
                {
                    WarningPrintf("SoundStreamOpenALCelt::Update -- Unable to get next page.\n");
                    Stop();
                    // Deinit clears hasSource and finished is set, so later Update calls return at
                    // once.
                    Deinit();
                    return;
                }
                PagePrepare(name);
            }
            // Each refilled buffer goes back on the queue, so the queued count read earlier still
            // describes it.
            processed--;
        }

        // A source that ran dry stopped; it goes on with the new pages.
        if (queued > 0 && pauseCount <= 0 && state != AL_PLAYING)
            alSourcePlay(sourceID);
    }

    void SoundStreamOpenALCelt::Stop()
    {
        if (hasSource)
            alSourceStop(sourceID);
    }

    // Only the first of nested pauses touches the source.
    void SoundStreamOpenALCelt::Pause()
    {
        pauseCount++;
        if (pauseCount == 1 && hasSource)
            alSourcePause(sourceID);
    }

    void SoundStreamOpenALCelt::Resume()
    {
        // An unmatched Resume drops to -1. That fails the test below, so nothing plays, and it is
        // then clamped back to 0.
        pauseCount--;
        if (pauseCount == 0 && hasSource)
        {
            // A source that ran dry meanwhile would replay its finished
            // pages; Update refills it and starts it again instead.
            ALint state = AL_STOPPED;
            alGetSourcei(sourceID, AL_SOURCE_STATE, &state);
            // AL_PAUSED or AL_INITIAL resume here; AL_STOPPED is left to Update.
            if (state != AL_STOPPED)
                alSourcePlay(sourceID);
        }
        if (pauseCount < 0)
            pauseCount = 0;
    }

    int SoundStreamOpenALCelt::PositionGet()
    {
        if (!hasSource || loop)
            return 0;
        ALint processed = 0;
        ALint processedAgain = 0;
        ALint offset = 0;
        alGetSourcei(sourceID, AL_BUFFERS_PROCESSED, &processed);
        // Reads again until the processed count holds steady, so the offset belongs to the buffer
        // counted.
        for (;;)
        {
            alGetSourcei(sourceID, AL_SAMPLE_OFFSET, &offset);
            alGetSourcei(sourceID, AL_BUFFERS_PROCESSED, &processedAgain);
            if (processedAgain == processed)
                break;
            processed = processedAgain;
        }
        // Example: at 48000 Hz with 480 samples and 25 frames per page, a page is 12000 samples.
        // Three pages played, one processed and offset 6000 give 54000 samples, which is 1125 ms.
        int64_t samples = ((int64_t)pagesPlayed + processed) * samplesPerFrame * framesPerPage + offset;
        int64_t total = (int64_t)frameCount * samplesPerFrame;
        // Caps at the stream's length, so the silent tail of the last page adds nothing.
        if (samples > total)
            samples = total;
        // Formed in 64 bits before multiplying by 1000.
        return (int)(samples * 1000 / sampleRate);
    }
}
