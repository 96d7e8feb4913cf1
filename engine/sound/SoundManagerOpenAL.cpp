/*
 * Carries out the sound manager's requests through OpenAL on the sound thread, and loads WAV
 * sounds on the game thread. Init opens the device and context, creates up to
 * SOUND_SOURCE_COUNT_MAX source IDs, reserves the bookkeeping tables, sets the listener, starts
 * the common half and then a tick thread that wakes the sound thread every 16 ms. On the sound
 * thread, StreamsUpdate and SourcesReclaim run on each wake-up, and MessageHandle sends each
 * request by type to the play, stop, pause, volume, listener, buffer and stream handlers. Sources
 * move between availableSources and activeSources, and IDs between freeSourceIDs and
 * activeSourceIDs; SourceRelease hands both back. Load has the sound thread upload the samples and
 * waits for it with Flush.
 */
#include "sound/SoundManagerOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/MutexLock.h"
#include "core/ThreadUtility.h"
#include "data/File.h"
#include "data/FileManager.h"
#include "data/Point3F.h"
#include "sound/SoundOpenAL.h"
#include "sound/SoundStreamOpenAL.h"
#include "sound/SoundStreamOpenALCelt.h"
#include "sound/SoundStreamSource.h"

namespace Ambrel
{
    // Global instance; constructing it touches no OpenAL state, which only Init creates.
    SoundManagerOpenAL theSoundManager;

    namespace
    {
        // The period at which the tick thread wakes the sound thread, so StreamsUpdate,
        // SourcesReclaim and the thread callbacks still run when no request arrives.
        const int TICK_MILLISECONDS = 16;

        // A heap id outside the table, such as -1 or ALLOCATOR_TABLE_SIZE, falls back to
        // allocatorDefault instead of indexing past allocatorTable.
        Allocator* AllocatorForHeap(int heapId)
        {
            if (heapId < 0 || heapId >= ALLOCATOR_TABLE_SIZE)
                return allocatorDefault;
            return allocatorTable[heapId];
        }

        // Messages carry vectors as float arrays; this reads the first three as x, y and z.
        Point3F VectorGet(const float* values)
        {
            return Point3F(values[0], values[1], values[2]);
        }

        // Little-endian, as WAV and the stream header store numbers: the bytes 01 02 00 00 give
        // 0x0201, that is 513.
        uint32_t Read32(const unsigned char* bytes)
        {
            return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
                   ((uint32_t)bytes[3] << 24);
        }

        // Same order on two bytes: 01 00 gives 1.
        uint16_t Read16(const unsigned char* bytes)
        {
            return (uint16_t)(bytes[0] | (bytes[1] << 8));
        }

        // A short read counts as a failure, so a truncated file is refused rather than parsed from
        // bytes that were never filled in.
        bool ReadExact(File* file, void* buffer, int size)
        {
            return file->Read(buffer, size) == size;
        }
    }

    SoundManagerOpenAL::SoundManagerOpenAL()
        : initialized(false), tickRunning(false), device(nullptr), context(nullptr), sourceCount(0)
    {
    }

    SoundManagerOpenAL::~SoundManagerOpenAL()
    {
    }

    // alcMakeContextCurrent makes the context current for the whole process, so the sound thread
    // started afterwards can issue AL calls without setting it itself.
    bool SoundManagerOpenAL::Init(int heapIdNew, int threadHeapIdNew, Allocator* allocator)
    {
        // In a build without asserts, a second Init returns false instead of opening a second
        // device over the first.
        AMBREL_ASSERT(!initialized);
        if (initialized)
            return false;

        ALCdevice* alDevice = alcOpenDevice(nullptr);
        if (!alDevice)
        {
            ErrorPrintf("OpenAL failed to open device.  Make sure your computer has an audio device connected and enabled.\n");
        }
        ALCcontext* alContext = alcCreateContext(alDevice, nullptr);
        if (!alContext)
        {
            alcCloseDevice(alDevice);
            ErrorPrintf("OpenAL failed to create a context.  Make sure your computer has an audio device connected and enabled.\n");
        }
        alcMakeContextCurrent(alContext);
        device = alDevice;
        context = alContext;

        // Room for every source up front: the sound thread never grows these.
        Allocator* allocator0 = AllocatorForHeap(heapIdNew);
        activeSourceIDs.Init(allocator0);
        freeSourceIDs.Init(allocator0);
        activeStreams.Init(allocator0);
        activeSources.Init(allocator0);
        availableSources.Init(allocator0);
        activeSourceIDs.Reserve(SOUND_SOURCE_COUNT_MAX);
        freeSourceIDs.Reserve(SOUND_SOURCE_COUNT_MAX);
        activeStreams.Reserve(SOUND_SOURCE_COUNT_MAX);
        activeSources.Reserve(SOUND_SOURCE_COUNT_MAX);
        availableSources.Reserve(SOUND_SOURCE_COUNT_MAX);

        sourceCount = 0;
        // Clears any pending error, so the check after each alGenSources sees only that call's
        // error.
        alGetError();
        // Stops at the first failing alGenSources. sourceCount ends as the number actually
        // created, for example 24 when the device refuses the 25th, and each created ID adds one
        // free ID and one available owned source, so the two lists stay the same length.
        for (int i = 0; i < SOUND_SOURCE_COUNT_MAX; i++)
        {
            ALuint sourceID = 0;
            alGenSources(1, &sourceID);
            if (alGetError() != AL_NO_ERROR)
                break;
            freeSourceIDs.Add(sourceID);
            ownedSources[i].Init(this, true);
            availableSources.Add(&ownedSources[i]);
            sourceCount++;
        }

        // The sound thread does not exist yet, so the listener is set here.
        const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
        // The OpenAL default orientation: facing -Z with +Y up.
        const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
        alListenerfv(AL_POSITION, zero);
        alListenerfv(AL_VELOCITY, zero);
        alListenerfv(AL_ORIENTATION, orientation);

        // tickRunning is set under tickMutex before the tick thread exists, so TickLoop's first
        // check already sees true.
        bool success = SoundManagerCommon::Init(heapIdNew, threadHeapIdNew, allocator);

        {
            MutexLock lock(&tickMutex);
            tickRunning = true;
        }
        bool tickStarted = tickThread.Create(&SoundManagerOpenAL::TickRun, this, THREAD_PRIORITY_LEVEL_ABOVE_NORMAL,
                                             4096, heapIdNew, 4);
        AMBREL_ASSERT(tickStarted);
        // Set even when a thread failed to start, so Deinit still closes the device and context.
        initialized = true;
        return success && tickStarted;
    }

    // Ends the tick thread first, so nothing wakes the sound thread during teardown. StopAll waits
    // until activeSources and activeSourceIDs are empty, so every ID is free before it is deleted.
    // The common Deinit runs before the tables are freed and before the context goes.
    void SoundManagerOpenAL::Deinit()
    {
        if (!initialized)
            return;
        initialized = false;

        {
            MutexLock lock(&tickMutex);
            tickRunning = false;
        }
        tickThread.Join();
        tickThread.Destroy();

        StopAll();
        AMBREL_ASSERT(activeSources.EmptyCheck());
        // Only the first sourceCount owned sources were initialized by Init.
        for (int i = 0; i < sourceCount; i++)
        {
            ownedSources[i].Deinit();
        }
        availableSources.Clear();
        AMBREL_ASSERT(activeSourceIDs.EmptyCheck());
        // After StopAll every generated ID is back in freeSourceIDs, so deleting this list deletes
        // every source Init created.
        for (int i = 0; i < freeSourceIDs.SizeGet(); i++)
        {
            ALuint sourceID = freeSourceIDs[i];
            alDeleteSources(1, &sourceID);
        }
        freeSourceIDs.Clear();
        sourceCount = 0;

        SoundManagerCommon::Deinit();

        activeSourceIDs.Deinit();
        freeSourceIDs.Deinit();
        activeStreams.Deinit();
        activeSources.Deinit();
        availableSources.Deinit();

        // A context must not be current when it is destroyed, and the device is closed only after
        // its context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context));
        alcCloseDevice(static_cast<ALCdevice*>(device));
        context = nullptr;
        device = nullptr;
    }

    void SoundManagerOpenAL::TickRun(void* argument)
    {
        static_cast<SoundManagerOpenAL*>(argument)->TickLoop();
    }

    // Reads tickRunning under tickMutex each round; Deinit clears it and joins, so the loop ends
    // within one 16 ms sleep. The notify is made without messageMutex and only wakes the sound
    // thread for its per-wake-up work.
    void SoundManagerOpenAL::TickLoop()
    {
        for (;;)
        {
            tickMutex.Lock();
            if (!tickRunning)
            {
                tickMutex.Unlock();
                return;
            }
            tickMutex.Unlock();
            messageAvailable.NotifyOne();
            ThreadSleep(TICK_MILLISECONDS);
        }
    }

    // Sources made here are initialized as not manager-owned, so SourceRelease never adds them to
    // availableSources, unlike the ownedSources from Init.
    SoundSourceOpenAL* SoundManagerOpenAL::SourceCreate(int heapIdSource)
    {
        SoundSourceOpenAL* source = AMBREL_NEW(heapIdSource) SoundSourceOpenAL();
        source->Init(this, false);
        return source;
    }

    // Builds name + ".snd" the same way StreamPlayHelper does; a name too long for SOUND_NAME_SIZE
    // counts as absent.
    bool SoundManagerOpenAL::StreamExistsCheck(const char* name, FileManager* fileManager)
    {
        AMBREL_ASSERT(name);
        AMBREL_ASSERT(fileManager);
        if (!name || !fileManager)
            return false;
        char fileName[SOUND_NAME_SIZE];
        int length = std::snprintf(fileName, sizeof(fileName), "%s%s", name, ".snd");
        if (length < 0 || length >= (int)sizeof(fileName))
            return false;
        return fileManager->ExistsCheck(fileName);
    }

    // A name already loaded from this file manager gets one more reference on the shared Sound and
    // no file access. Otherwise name + ".wav" is read, and only a successfully loaded sound is
    // registered in sounds.
    Sound* SoundManagerOpenAL::Load(const char* filename, FileManager* fileManager)
    {
        AMBREL_ASSERT(filename);
        AMBREL_ASSERT(fileManager);
        if (!filename || !fileManager)
            return nullptr;

        Sound* shared = static_cast<Sound*>(sounds.ReferenceAdd(filename, fileManager));
        if (shared)
            return shared;

        char fileName[SOUND_NAME_SIZE];
        int length = std::snprintf(fileName, sizeof(fileName), "%s%s", filename, ".wav");
        if (length < 0 || length >= (int)sizeof(fileName) || !fileManager->ExistsCheck(fileName))
        {
            // A name too long for the buffer can not be found either.
            WarningPrintf("SoundManagerOpenAL::Load -- unable to find sound file: \"%s%s\"\n", filename, ".wav");
            return nullptr;
        }

        // The file is opened on HEAP_TEMP and closed before Load returns; the samples live on only
        // in the OpenAL buffer.
        File* file = fileManager->Open(fileName, FILE_OPEN_READ, HEAP_TEMP);
        if (!file)
            return nullptr;

        Sound* sound = WAVLoad(file, filename);
        if (sound)
            sounds.Add(filename, fileManager, sound, 0);
        else
            WarningPrintf("SoundManagerOpenAL::Load -- Failed to load %s.  The file is probably incompatible.\n", filename);

        fileManager->Close(file);
        return sound;
    }

    // Reads PCM WAV: the RIFF/WAVE header followed at once by the fmt chunk, then chunks skipped
    // until data. 8-bit samples are kept as they are, and 16-bit and wider become 16-bit. The
    // buffer is made on the sound thread while this thread waits.
    Sound* SoundManagerOpenAL::WAVLoad(File* file, const char* name)
    {
        int64_t fileSize = file->SizeGet();
        if (fileSize < 0)
            return nullptr;

        // RIFF header and the start of the format chunk, which must come first.
        unsigned char header[20];
        if (!ReadExact(file, header, (int)sizeof(header)))
            return nullptr;
        if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0 ||
            std::memcmp(header + 12, "fmt ", 4) != 0)
            return nullptr;
        // formatSize counts only the fmt chunk's body; with the 20 bytes before it, a size of 16
        // puts the next chunk header at offset 36.
        uint32_t formatSize = Read32(header + 16);
        // A format chunk shorter than its fields would lend them from the
        // next chunk.
        if (formatSize < 16 || 20 + (int64_t)formatSize > fileSize)
            return nullptr;

        unsigned char format[16];
        if (!ReadExact(file, format, (int)sizeof(format)))
            return nullptr;
        // Tag 1 is PCM, the only encoding read; every other tag is refused, tag 2 with a warning.
        int formatTag = Read16(format);
        if (formatTag == 2)
        {
            WarningPrintf("SoundManager::WAVLoad -- ADPCM not currently supported.  filename: %s\n", name);
            AMBREL_ASSERT(formatTag != 2);
            return nullptr;
        }
        if (formatTag != 1)
            return nullptr;

        // Offsets follow the fmt layout. Byte rate and block align (offsets 8 and 12) are not
        // read; the frame size is derived from bits and channels. For example, 12 bits take 2
        // bytes per sample and 24 bits take 3.
        int channelCount = Read16(format + 2);
        uint32_t sampleRate = Read32(format + 4);
        int bits = Read16(format + 14);
        // Only mono and stereo can be played; a rate or sample size of 0 (or
        // past 32 bits) is not a sound.
        if (channelCount != 1 && channelCount != 2)
            return nullptr;
        if (sampleRate == 0 || sampleRate > 0x7fffffffu)
            return nullptr;
        if (bits <= 0 || bits > 32)
            return nullptr;
        // Samples take whole bytes; wider samples than 16 bits keep their top
        // 16 bits.
        int sampleBytes = (bits + 7) / 8;

        // Skip chunks up to "data".
        int64_t position = 20 + (int64_t)formatSize;
        uint32_t dataSize = 0;
        // position is absolute: each chunk is an 8-byte header plus chunkSize bytes. A chunk
        // reaching past the end of the file ends the search, so a file without a data chunk is
        // refused rather than read beyond its size.
        for (;;)
        {
            if (!file->PositionSet(position, 0))
                return nullptr;
            unsigned char chunk[8];
            if (!ReadExact(file, chunk, (int)sizeof(chunk)))
                return nullptr;
            uint32_t chunkSize = Read32(chunk + 4);
            position += 8;
            if (std::memcmp(chunk, "data", 4) == 0)
            {
                dataSize = chunkSize;
                break;
            }
            position += chunkSize;
            if (position > fileSize)
                return nullptr;
        }
        // The samples must be in the file.
        if ((int64_t)dataSize > fileSize - position)
            return nullptr;

        // A trailing partial frame is dropped. With stereo 16-bit (4-byte frames), a data size of
        // 1003 gives 250 frames and a 1000-byte read.
        int frameBytes = sampleBytes * channelCount;
        // Reads and the upload take int sizes: a data chunk past 2 GiB is refused
        // rather than wrapped into a small buffer.
        int64_t readSize64 = (int64_t)(dataSize / (uint32_t)frameBytes) * frameBytes;
        if (readSize64 > INT_MAX)
            return nullptr;
        int frameCount = (int)(dataSize / (uint32_t)frameBytes);
        int readSize = (int)readSize64;
        // outSize counts bytes after narrowing: 24-bit stereo with 100 frames reads 600 bytes and
        // uploads 400.
        int outSampleBytes = sampleBytes == 1 ? 1 : 2;
        int outSize = frameCount * channelCount * outSampleBytes;

        SoundOpenAL* sound = AMBREL_NEW(heapId) SoundOpenAL(this);
        sound->channels = channelCount;
        sound->bitsPerSample = outSampleBytes == 1 ? 8 : 16;
        sound->frequency = (int)sampleRate;
        if (channelCount == 1)
            sound->format = outSampleBytes == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
        else
            sound->format = outSampleBytes == 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
        sound->size = outSize;

        // At least one byte is requested even for an empty data chunk; readSize 0 then skips the
        // read.
        unsigned char* data = static_cast<unsigned char*>(dataAllocator->Allocate(readSize > 0 ? (size_t)readSize : 1));
        if (!data)
        {
            delete sound;
            return nullptr;
        }
        if (readSize > 0 && !ReadExact(file, data, readSize))
        {
            dataAllocator->Free(data);
            delete sound;
            return nullptr;
        }
        // For 24-bit, sample i at bytes 3i to 3i+2 keeps its two high bytes, 3i+1 and 3i+2, and
        // writes them to 2i and 2i+1.
        if (sampleBytes > 2)
        {
            // In place, front to back: the output never overtakes the input.
            int sampleCount = frameCount * channelCount;
            for (int i = 0; i < sampleCount; i++)
            {
                const unsigned char* in = data + (size_t)i * sampleBytes;
                data[i * 2] = in[sampleBytes - 2];
                data[i * 2 + 1] = in[sampleBytes - 1];
            }
        }

        // The buffer is made on the sound thread. Flush waits until BufferUpload has run, so
        // uploaded and sound->buffer are set and data is no longer read by the time it is freed
        // below.
        bool uploaded = false;
        SoundMessage* message = MessageAllocate();
        if (message)
        {
            message->type = SOUND_MESSAGE_BUFFER_UPLOAD;
            message->sound = sound;
            message->data = data;
            message->resultFlag = &uploaded;
            MessagePost(message);
            Flush();
        }
        dataAllocator->Free(data);

        // sound->Init runs only after a successful upload. Either failure deletes a sound that was
        // never added to sounds.
        if (!uploaded || !sound->Init())
        {
            delete sound;
            return nullptr;
        }
        sound->loaded = true;
        return sound;
    }

    // Takes the last free ID and records it as active. On false, *sourceIDOut is left unchanged.
    bool SoundManagerOpenAL::SourceIDTake(unsigned int* sourceIDOut)
    {
        if (freeSourceIDs.EmptyCheck())
            return false;
        unsigned int sourceID = freeSourceIDs.RemoveLast();
        activeSourceIDs.Add(sourceID);
        *sourceIDOut = sourceID;
        return true;
    }

    // An ID not found among the active ones is ignored after the assert, so giving one back twice
    // cannot put it into freeSourceIDs twice.
    void SoundManagerOpenAL::SourceIDGive(unsigned int sourceID)
    {
        int index = activeSourceIDs.Find(sourceID);
        AMBREL_ASSERT(index >= 0);
        if (index < 0)
            return;
        activeSourceIDs.Remove(index);
        freeSourceIDs.Add(sourceID);
    }

    // Back to front, so removing entry i never skips a stream that has not been updated yet.
    void SoundManagerOpenAL::StreamsUpdate()
    {
        for (int i = activeStreams.SizeGet() - 1; i >= 0; i--)
        {
            SoundStreamOpenAL* stream = activeStreams[i];
            stream->Update();
            if (stream->FinishedCheck())
                StreamDestroy(i);
        }
    }

    // The stream leaves activeStreams before Deinit and delete, so the table never holds a freed
    // pointer.
    void SoundManagerOpenAL::StreamDestroy(int activeIndex)
    {
        SoundStreamOpenAL* stream = activeStreams[activeIndex];
        activeStreams.Remove(activeIndex);
        stream->Deinit();
        delete stream;
    }

    // On each wake-up, an active source that OpenAL reports stopped (played out) goes back through
    // SourceRelease; a paused source is left alone. state starts as AL_STOPPED, so a failed query
    // also releases the source.
    void SoundManagerOpenAL::SourcesReclaim()
    {
        for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
        {
            ALint state = AL_STOPPED;
            alGetSourcei(activeSources[i]->sourceID, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED)
            {
                SoundSourceCommon* source = activeSources[i];
                activeSources.Remove(i);
                SourceRelease(source);
            }
        }
    }

    // Gives back what a playing source holds: its AL ID, detached from its buffer; one play count
    // on its sound; and, when manager-owned, the source itself to availableSources. Callers remove
    // it from activeSources first.
    void SoundManagerOpenAL::SourceRelease(SoundSourceCommon* source)
    {
        source->StateSet(SOUND_SOURCE_STOPPED);
        if (source->sourceID)
        {
            // The buffer of a source can only change while it is stopped.
            alSourceStop(source->sourceID);
            alSourcei(source->sourceID, AL_BUFFER, 0);
            SourceIDGive(source->sourceID);
            source->sourceID = 0;
        }
        if (source->sound)
        {
            source->sound->PlayCountAdd(-1);
            source->sound = nullptr;
        }
        source->pauseCount = 0;
        if (source->managerOwned)
            availableSources.Add(source);
    }

    // The sound's SourceStop sees the source before SourceRelease clears source->sound.
    void SoundManagerOpenAL::SourceStopAndRelease(int activeIndex)
    {
        SoundSourceCommon* source = activeSources[activeIndex];
        activeSources.Remove(activeIndex);
        if (source->sound)
            source->sound->SourceStop(source);
        SourceRelease(source);
    }

    // Pauses nest: two pauses need two resumes, and only the step from 0 to 1 pauses OpenAL.
    void SoundManagerOpenAL::SourcePause(SoundSourceCommon* source)
    {
        if (source->StoppedCheck() || !source->sourceID)
            return;
        source->pauseCount++;
        if (source->pauseCount == 1)
            alSourcePause(source->sourceID);
    }

    // A source OpenAL already reports stopped is left for SourcesReclaim. Only the step from 1 to
    // 0 plays again; a resume without a pause drops the count to -1, calls no alSourcePlay and is
    // clamped back to 0.
    void SoundManagerOpenAL::SourceResume(SoundSourceCommon* source)
    {
        if (source->StoppedCheck() || !source->sourceID)
            return;
        ALint state = AL_STOPPED;
        alGetSourcei(source->sourceID, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED)
            return;
        source->pauseCount--;
        if (source->pauseCount == 0)
            alSourcePlay(source->sourceID);
        if (source->pauseCount < 0)
            source->pauseCount = 0;
    }

    // Plays message->sound on message->source, or on an owned source from availableSources when
    // none is given. Playing needs both a source and a free ID; when either is missing, the
    // request is dropped and one play count is taken off the sound.
    void SoundManagerOpenAL::PlayHandle(SoundMessage* message)
    {
        Sound* sound = message->sound;
        SoundSourceCommon* source = message->source;
        AMBREL_ASSERT(sound);
        if (!sound)
        {
            if (source)
                source->StateSet(SOUND_SOURCE_STOPPED);
            return;
        }
        if (source)
        {
            // The game thread stops a source before playing on it again; a
            // source still active here is let go first all the same.
            int index = activeSources.Find(source);
            if (index >= 0)
                SourceStopAndRelease(index);
        }
        else if (!availableSources.EmptyCheck() && !freeSourceIDs.EmptyCheck())
        {
            // Reached only when an ID is also free, so an owned source is never taken out only to
            // be put back.
            source = availableSources.RemoveLast();
        }
        if (!source || freeSourceIDs.EmptyCheck())
        {
            // Every source is busy: the request is dropped.
            sound->PlayCountAdd(-1);
            if (source)
            {
                source->StateSet(SOUND_SOURCE_STOPPED);
                if (source->managerOwned)
                    availableSources.Add(source);
            }
            return;
        }

        // SourceIDTake cannot fail here, because freeSourceIDs was checked just above.
        source->sound = sound;
        SourceIDTake(&source->sourceID);
        bool success = sound->SourcePlay(source, message->loop != 0, message->category, message->volume,
                                         VectorGet(message->vectorA), VectorGet(message->vectorB));
        // Only a source that started becomes active; otherwise SourceRelease at once gives back
        // the ID and the play count.
        if (success)
            activeSources.Add(source);
        else
            SourceRelease(source);
    }

    // Runs on the sound thread for WAVLoad. The error is cleared first so the checks see only
    // alGenBuffers and alBufferData; after a failure sound->buffer is 0. resultFlag points at a
    // local of the waiting WAVLoad, which stays valid because WAVLoad Flushes before returning.
    void SoundManagerOpenAL::BufferUpload(SoundMessage* message)
    {
        SoundOpenAL* sound = static_cast<SoundOpenAL*>(message->sound);
        bool success = false;
        if (sound)
        {
            alGetError();
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            if (alGetError() == AL_NO_ERROR)
            {
                alBufferData(buffer, sound->format, message->data, sound->size, sound->frequency);
                if (alGetError() == AL_NO_ERROR)
                {
                    success = true;
                }
                else
                {
                    alDeleteBuffers(1, &buffer);
                    buffer = 0;
                }
            }
            sound->buffer = buffer;
        }
        if (message->resultFlag)
            *message->resultFlag = success;
    }

    // Opens name + ".snd" on threadHeapId, reads the first four bytes as a little-endian encoding
    // id and rewinds, so the decoder reads from the start. Only the CELT encoding is decoded.
    // Every failure ends with handle->StateSet(0), the same call the stop request makes. On
    // success the stream joins activeStreams and is updated on each wake-up.
    void SoundManagerOpenAL::StreamPlayHelper(SoundMessage* message)
    {
        SoundStreamSource* handle = message->stream;
        FileManager* fileManager = message->fileManager;
        const char* name = message->name;
        AMBREL_ASSERT(fileManager);
        if (!fileManager)
        {
            if (handle)
                handle->StateSet(0);
            return;
        }

        char fileName[SOUND_NAME_SIZE];
        int length = std::snprintf(fileName, sizeof(fileName), "%s%s", name, ".snd");
        if (length < 0 || length >= (int)sizeof(fileName) || !fileManager->ExistsCheck(fileName))
        {
            if (handle)
                handle->StateSet(0);
            WarningPrintf("SoundManagerOpenAL::StreamPlayHelper -- unable to find sound stream file: \"%s%s\"\n", name,
                          ".snd");
            return;
        }

        File* file = fileManager->Open(fileName, FILE_OPEN_READ, threadHeapId);
        if (!file)
        {
            if (handle)
                handle->StateSet(0);
            WarningPrintf("SoundManagerOpenAL::StreamPlayHelper -- unable to open sound stream file: \"%s\"\n", fileName);
            return;
        }

        unsigned char encodingBytes[4] = {0, 0, 0, 0};
        file->Read(encodingBytes, (int)sizeof(encodingBytes));
        file->PositionSet(0, 0);
        int encoding = (int)Read32(encodingBytes);
        if (encoding != SOUND_STREAM_ENCODING_CELT)
        {
            WarningPrintf("SoundManagerOpenAL::StreamPlayHelper -- Unsupported encoding (%d) for file: %s\n", encoding, name);
            fileManager->Close(file);
            if (handle)
                handle->StateSet(0);
            return;
        }

        // handle->stream is set before Init, so a handle always points at the stream being
        // started.
        SoundStreamOpenALCelt* stream = AMBREL_NEW(threadHeapId) SoundStreamOpenALCelt(this);
        if (handle)
            handle->stream = stream;
        if (stream->Init(file, fileManager, threadHeapId, handle, message->loop != 0, message->category,
                         message->volume, VectorGet(message->vectorA), VectorGet(message->vectorB)))
        {
            if (handle)
                handle->StateSet(2);
            activeStreams.Add(stream);
        }
        else
        {
            // Closes the file and marks the handle stopped.
            stream->Deinit();
            delete stream;
        }
    }

    // Gain is the category volume times the stream volume, each out of 100: category 80 and volume
    // 50 give 0.8 × 0.5 = 0.4. It uses the applied category volume, the one set on this thread.
    void SoundManagerOpenAL::StreamGainUpdate(SoundStreamOpenAL* stream)
    {
        if (!stream->hasSource)
            return;
        float categoryGain = (float)CategoryVolumeAppliedGet(stream->category) / 100.0f;
        alSourcef(stream->sourceID, AL_GAIN, categoryGain * (float)stream->volume / 100.0f);
    }

    // STREAM_PLAY needs no existing stream. Every other request acts on the handle's current
    // stream; a missing or stopped handle answers a position query with 0 and does nothing else.
    void SoundManagerOpenAL::StreamMessageHandle(SoundMessage* message)
    {
        SoundStreamSource* handle = message->stream;
        if (message->type == SOUND_MESSAGE_STREAM_PLAY)
        {
            StreamPlayHelper(message);
            return;
        }
        if (!handle || handle->StoppedCheck())
        {
            if (message->resultValue)
                *message->resultValue = 0;
            return;
        }
        SoundStreamOpenAL* stream = handle->stream;
        AMBREL_ASSERT(stream);
        if (!stream)
            return;
        switch (message->type)
        {
        case SOUND_MESSAGE_STREAM_STOP:
        {
            // Stopped first, then freed: through StreamDestroy when it is in activeStreams,
            // directly otherwise, so it is deleted once either way. The handle is then cleared, so
            // later requests find no stream.
            stream->Stop();
            int index = activeStreams.Find(stream);
            if (index >= 0)
            {
                StreamDestroy(index);
            }
            else
            {
                stream->Deinit();
                delete stream;
            }
            handle->stream = nullptr;
            handle->StateSet(0);
            break;
        }
        case SOUND_MESSAGE_STREAM_PAUSE:
            stream->Pause();
            break;
        case SOUND_MESSAGE_STREAM_RESUME:
            stream->Resume();
            break;
        case SOUND_MESSAGE_STREAM_VELOCITY:
            // Without an AL source there is nothing to move, so the position or velocity is
            // dropped, not stored.
            if (stream->hasSource)
                alSourcefv(stream->sourceID, AL_VELOCITY, message->vectorB);
            break;
        case SOUND_MESSAGE_STREAM_POSITION:
            if (stream->hasSource)
                alSourcefv(stream->sourceID, AL_POSITION, message->vectorA);
            break;
        case SOUND_MESSAGE_STREAM_VOLUME:
            stream->volume = message->volume;
            StreamGainUpdate(stream);
            break;
        case SOUND_MESSAGE_STREAM_POSITION_GET:
            if (message->resultValue)
                *message->resultValue = stream->PositionGet();
            break;
        default:
            break;
        }
    }

    // Handles one request by type. Each handler checks its own inputs, because a source or stream
    // may have been reclaimed between posting and handling.
    void SoundManagerOpenAL::MessageHandle(SoundMessage* message)
    {
        SoundSourceCommon* source = message->source;
        switch (message->type)
        {
        // Streams first, each stopped and destroyed from the end; then sources, back to front, so
        // removal skips none.
        case SOUND_MESSAGE_STOP_ALL:
            while (!activeStreams.EmptyCheck())
            {
                activeStreams.LastGet()->Stop();
                StreamDestroy(activeStreams.SizeGet() - 1);
            }
            for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
                SourceStopAndRelease(i);
            break;
        // Source pauses nest through pauseCount, so a source the game paused itself gets 2 from
        // PauseAll, drops to 1 on ResumeAll and stays paused.
        case SOUND_MESSAGE_PAUSE_ALL:
            for (int i = 0; i < activeStreams.SizeGet(); i++)
                activeStreams[i]->Pause();
            for (int i = 0; i < activeSources.SizeGet(); i++)
                SourcePause(activeSources[i]);
            break;
        case SOUND_MESSAGE_RESUME_ALL:
            for (int i = 0; i < activeStreams.SizeGet(); i++)
                activeStreams[i]->Resume();
            for (int i = 0; i < activeSources.SizeGet(); i++)
                SourceResume(activeSources[i]);
            break;
        case SOUND_MESSAGE_SUSPEND_BEGIN:
            SuspendCountAdd(1);
            break;
        case SOUND_MESSAGE_SUSPEND_END:
            SuspendCountAdd(-1);
            break;
        // Looping sources keep playing; only sources without loop are stopped.
        case SOUND_MESSAGE_ONE_SHOTS_STOP:
            for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
            {
                if (!activeSources[i]->loop)
                    SourceStopAndRelease(i);
            }
            break;
        case SOUND_MESSAGE_BUFFER_UPLOAD:
            BufferUpload(message);
            break;
        // sound->buffer is zeroed after the delete, so a second request for the same sound does
        // nothing.
        case SOUND_MESSAGE_BUFFER_DELETE:
        {
            SoundOpenAL* sound = static_cast<SoundOpenAL*>(message->sound);
            if (sound && sound->buffer)
            {
                ALuint buffer = sound->buffer;
                alDeleteBuffers(1, &buffer);
                sound->buffer = 0;
            }
            break;
        }
        case SOUND_MESSAGE_PLAY:
            PlayHandle(message);
            break;
        // Stops every active source playing that sound, back to front.
        case SOUND_MESSAGE_SOUND_STOP:
            for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
            {
                if (activeSources[i]->sound == message->sound)
                    SourceStopAndRelease(i);
            }
            break;
        case SOUND_MESSAGE_SOURCE_STOP:
        {
            int index = activeSources.Find(source);
            if (index >= 0)
                SourceStopAndRelease(index);
            break;
        }
        case SOUND_MESSAGE_SOURCE_PAUSE:
            if (source)
                SourcePause(source);
            break;
        case SOUND_MESSAGE_SOURCE_RESUME:
            if (source)
                SourceResume(source);
            break;
        // Position, velocity and volume requests for a stopped or ID-less source are dropped.
        case SOUND_MESSAGE_SOURCE_POSITION:
            if (source && !source->StoppedCheck() && source->sourceID)
                alSourcefv(source->sourceID, AL_POSITION, message->vectorA);
            break;
        case SOUND_MESSAGE_SOURCE_VELOCITY:
            if (source && !source->StoppedCheck() && source->sourceID)
                alSourcefv(source->sourceID, AL_VELOCITY, message->vectorB);
            break;
        case SOUND_MESSAGE_SOURCE_VOLUME:
            if (source && !source->StoppedCheck() && source->sourceID)
            {
                source->volume = message->volume;
                source->GainUpdate();
            }
            break;
        // The Applied copies record what OpenAL now has, next to the requested values the game
        // thread keeps.
        case SOUND_MESSAGE_LISTENER_POSITION:
            alListenerfv(AL_POSITION, message->vectorA);
            listenerPositionApplied = VectorGet(message->vectorA);
            break;
        case SOUND_MESSAGE_LISTENER_VELOCITY:
            alListenerfv(AL_VELOCITY, message->vectorB);
            listenerVelocityApplied = VectorGet(message->vectorB);
            break;
        case SOUND_MESSAGE_LISTENER_ORIENTATION:
        {
            const ALfloat orientation[6] = {message->orientationAt[0], message->orientationAt[1],
                                            message->orientationAt[2], message->orientationUp[0],
                                            message->orientationUp[1], message->orientationUp[2]};
            alListenerfv(AL_ORIENTATION, orientation);
            listenerOrientationAtApplied = VectorGet(message->orientationAt);
            listenerOrientationUpApplied = VectorGet(message->orientationUp);
            break;
        }
        case SOUND_MESSAGE_STREAM_PLAY:
        case SOUND_MESSAGE_STREAM_STOP:
        case SOUND_MESSAGE_STREAM_PAUSE:
        case SOUND_MESSAGE_STREAM_RESUME:
        case SOUND_MESSAGE_STREAM_VELOCITY:
        case SOUND_MESSAGE_STREAM_POSITION:
        case SOUND_MESSAGE_STREAM_VOLUME:
        case SOUND_MESSAGE_STREAM_POSITION_GET:
            StreamMessageHandle(message);
            break;
        // An index outside 0..2 is ignored. The value is stored first because GainUpdate and
        // StreamGainUpdate read the applied category volume.
        case SOUND_MESSAGE_CATEGORY_VOLUME:
            if (message->index >= 0 && message->index < SOUND_CATEGORY_COUNT)
            {
                categoryVolumes[message->index] = message->value;
                for (int i = 0; i < activeSources.SizeGet(); i++)
                    activeSources[i]->GainUpdate();
                // Streams have a category too: music follows its volume.
                for (int i = 0; i < activeStreams.SizeGet(); i++)
                    StreamGainUpdate(activeStreams[i]);
            }
            break;
        default:
            // 28 (nothing), 30 and 31 (focus) need no work here.
            break;
        }
    }
}
