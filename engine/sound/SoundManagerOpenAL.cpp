#include "sound/SoundManagerOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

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
    SoundManagerOpenAL theSoundManager;

    namespace
    {
        const int TICK_MILLISECONDS = 16;
        const int DEVICE_RETRY_MILLISECONDS = 1000;

        Allocator* AllocatorForHeap(int heapId)
        {
            if (heapId < 0 || heapId >= ALLOCATOR_TABLE_SIZE)
                return allocatorDefault;
            return allocatorTable[heapId];
        }

        Point3F VectorGet(const float* values)
        {
            return Point3F(values[0], values[1], values[2]);
        }

        uint32_t Read32(const unsigned char* bytes)
        {
            return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
                   ((uint32_t)bytes[3] << 24);
        }

        uint16_t Read16(const unsigned char* bytes)
        {
            return (uint16_t)(bytes[0] | (bytes[1] << 8));
        }

        bool ReadExact(File* file, void* buffer, int size)
        {
            return file->Read(buffer, size) == size;
        }
    }

    SoundManagerOpenAL::SoundManagerOpenAL()
        : initialized(false),
          tickRunning(false),
          device(nullptr),
          context(nullptr),
          sourceCount(0),
          deviceLost(false),
          deviceLossSimulated(false),
          deviceWatching(false),
          deviceCheckDue(false),
          deviceLossCount(0),
          deviceRecoveryCount(0),
          deviceRetryInterval(DEVICE_RETRY_MILLISECONDS),
          deviceCheckTime(0),
          deviceRetryTime(0)
    {
    }

    SoundManagerOpenAL::~SoundManagerOpenAL()
    {
    }

    bool SoundManagerOpenAL::Init(int heapIdNew, int threadHeapIdNew, Allocator* allocator)
    {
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
        // Sounds are listed on the sound thread, with its heap.
        loadedSounds.Init(AllocatorForHeap(threadHeapIdNew));

        {
            MutexLock lock(&messageMutex);
            deviceLost = false;
            deviceLossSimulated = false;
            deviceWatching = true;
            deviceLossCount = 0;
            deviceRecoveryCount = 0;
        }
        deviceCheckDue = false;
        deviceCheckTime = ThreadMillisecondsGet();
        deviceRetryTime = deviceCheckTime;

        sourceCount = 0;
        alGetError();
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
        const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
        alListenerfv(AL_POSITION, zero);
        alListenerfv(AL_VELOCITY, zero);
        alListenerfv(AL_ORIENTATION, orientation);

        bool success = SoundManagerCommon::Init(heapIdNew, threadHeapIdNew, allocator);

        {
            MutexLock lock(&tickMutex);
            tickRunning = true;
        }
        bool tickStarted = tickThread.Create(&SoundManagerOpenAL::TickRun, this, THREAD_PRIORITY_LEVEL_ABOVE_NORMAL,
                                             4096, heapIdNew, 4);
        AMBREL_ASSERT(tickStarted);
        initialized = true;
        return success && tickStarted;
    }

    void SoundManagerOpenAL::Deinit()
    {
        if (!initialized)
            return;
        initialized = false;
        {
            // From here on the game thread calls OpenAL too: the sound thread
            // must not change the context under it.
            MutexLock lock(&messageMutex);
            deviceWatching = false;
        }

        {
            MutexLock lock(&tickMutex);
            tickRunning = false;
        }
        tickThread.Join();
        tickThread.Destroy();

        StopAll();
        AMBREL_ASSERT(activeSources.EmptyCheck());
        for (int i = 0; i < sourceCount; i++)
        {
            ownedSources[i].Deinit();
        }
        availableSources.Clear();
        AMBREL_ASSERT(activeSourceIDs.EmptyCheck());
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
        AMBREL_ASSERT(loadedSounds.EmptyCheck());
        loadedSounds.Deinit();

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

    SoundSourceOpenAL* SoundManagerOpenAL::SourceCreate(int heapIdSource)
    {
        SoundSourceOpenAL* source = AMBREL_NEW(heapIdSource) SoundSourceOpenAL();
        source->Init(this, false);
        return source;
    }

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

        File* file = fileManager->Open(fileName, FILE_OPEN_READ, HEAP_TEMP);
        if (!file)
            return nullptr;

        Sound* sound = WAVLoad(file, filename, fileManager);
        if (sound)
            sounds.Add(filename, fileManager, sound, 0);
        else
            WarningPrintf("SoundManagerOpenAL::Load -- Failed to load %s.  The file is probably incompatible.\n", filename);

        fileManager->Close(file);
        return sound;
    }

    Sound* SoundManagerOpenAL::WAVLoad(File* file, const char* name, FileManager* fileManager)
    {
        SoundOpenAL* sound = AMBREL_NEW(heapId) SoundOpenAL(this);
        unsigned char* data = WAVRead(file, name, sound, dataAllocator);
        // Without a sound thread nobody would upload the samples.
        bool ready = data && threadRunning && sound->Init();
        SoundMessage* message = ready ? MessageAllocate() : nullptr;
        if (!message)
        {
            if (data)
                dataAllocator->Free(data);
            delete sound;
            return nullptr;
        }
        // Kept to read the samples again for a new audio device.
        sound->fileManager = fileManager;
        std::snprintf(sound->name, sizeof(sound->name), "%s", name);
        sound->loaded = true;

        // The sound thread uploads the samples and frees them; requests
        // posted after this one find the buffer in place.
        message->type = SOUND_MESSAGE_BUFFER_UPLOAD;
        message->sound = sound;
        message->data = data;
        MessagePostQuiet(message);
        return sound;
    }

    unsigned char* SoundManagerOpenAL::WAVRead(File* file, const char* name, SoundOpenAL* sound, Allocator* allocator)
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
        uint32_t formatSize = Read32(header + 16);
        // A format chunk shorter than its fields would lend them from the
        // next chunk.
        if (formatSize < 16 || 20 + (int64_t)formatSize > fileSize)
            return nullptr;

        unsigned char format[16];
        if (!ReadExact(file, format, (int)sizeof(format)))
            return nullptr;
        int formatTag = Read16(format);
        if (formatTag == 2)
        {
            WarningPrintf("SoundManager::WAVLoad -- ADPCM not currently supported.  filename: %s\n", name);
            AMBREL_ASSERT(formatTag != 2);
            return nullptr;
        }
        if (formatTag != 1)
            return nullptr;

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
        int64_t filePosition = 20 + (int64_t)sizeof(format);
        uint32_t dataSize = 0;
        for (;;)
        {
            // Seeking drops what the stream has read ahead: only when needed.
            if (position != filePosition && !file->PositionSet(position, 0))
                return nullptr;
            unsigned char chunk[8];
            if (!ReadExact(file, chunk, (int)sizeof(chunk)))
                return nullptr;
            uint32_t chunkSize = Read32(chunk + 4);
            position += 8;
            filePosition = position;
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

        int frameBytes = sampleBytes * channelCount;
        // Reads and the upload take int sizes: a data chunk past 2 GiB is refused
        // rather than wrapped into a small buffer.
        int64_t readSize64 = (int64_t)(dataSize / (uint32_t)frameBytes) * frameBytes;
        if (readSize64 > INT_MAX)
            return nullptr;
        int frameCount = (int)(dataSize / (uint32_t)frameBytes);
        int readSize = (int)readSize64;
        int outSampleBytes = sampleBytes == 1 ? 1 : 2;
        int outSize = frameCount * channelCount * outSampleBytes;

        sound->channels = channelCount;
        sound->bitsPerSample = outSampleBytes == 1 ? 8 : 16;
        sound->frequency = (int)sampleRate;
        if (channelCount == 1)
            sound->format = outSampleBytes == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
        else
            sound->format = outSampleBytes == 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
        sound->size = outSize;

        unsigned char* data = static_cast<unsigned char*>(allocator->Allocate(readSize > 0 ? (size_t)readSize : 1));
        if (!data)
            return nullptr;
        if (readSize > 0 && !ReadExact(file, data, readSize))
        {
            allocator->Free(data);
            return nullptr;
        }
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

        return data;
    }

    bool SoundManagerOpenAL::SourceIDTake(unsigned int* sourceIDOut)
    {
        if (freeSourceIDs.EmptyCheck())
            return false;
        unsigned int sourceID = freeSourceIDs.RemoveLast();
        activeSourceIDs.Add(sourceID);
        *sourceIDOut = sourceID;
        return true;
    }

    void SoundManagerOpenAL::SourceIDGive(unsigned int sourceID)
    {
        int index = activeSourceIDs.Find(sourceID);
        AMBREL_ASSERT(index >= 0);
        if (index < 0)
            return;
        activeSourceIDs.Remove(index);
        freeSourceIDs.Add(sourceID);
    }

    void SoundManagerOpenAL::StreamsUpdate()
    {
        // Without a device streams move on with the clock instead.
        if (deviceLost)
            return;
        for (int i = activeStreams.SizeGet() - 1; i >= 0; i--)
        {
            SoundStreamOpenAL* stream = activeStreams[i];
            stream->Update();
            if (stream->FinishedCheck())
                StreamDestroy(i);
        }
    }

    void SoundManagerOpenAL::StreamDestroy(int activeIndex)
    {
        SoundStreamOpenAL* stream = activeStreams[activeIndex];
        activeStreams.Remove(activeIndex);
        stream->Deinit();
        delete stream;
    }

    void SoundManagerOpenAL::SourcesReclaim()
    {
        // Without a device sources end with the clock instead.
        if (deviceLost)
            return;
        for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
        {
            ALint state = AL_STOPPED;
            alGetSourcei(activeSources[i]->sourceID, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED)
            {
                // A looping source stops by itself only when the device went
                // away; it is kept for the next device.
                if (activeSources[i]->loop && !DeviceConnectedCheck())
                    return;
                SoundSourceCommon* source = activeSources[i];
                activeSources.Remove(i);
                SourceRelease(source);
            }
        }
    }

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

    void SoundManagerOpenAL::SourceStopAndRelease(int activeIndex)
    {
        SoundSourceCommon* source = activeSources[activeIndex];
        activeSources.Remove(activeIndex);
        if (source->sound)
            source->sound->SourceStop(source);
        SourceRelease(source);
    }

    void SoundManagerOpenAL::SourcePause(SoundSourceCommon* source)
    {
        if (source->StoppedCheck() || !source->sourceID)
            return;
        source->pauseCount++;
        if (source->pauseCount == 1)
            alSourcePause(source->sourceID);
    }

    void SoundManagerOpenAL::SourceResume(SoundSourceCommon* source)
    {
        if (source->StoppedCheck() || !source->sourceID)
            return;
        // Without a device every source reads stopped; the manager's own
        // account is what counts then.
        if (!deviceLost)
        {
            ALint state = AL_STOPPED;
            alGetSourcei(source->sourceID, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED)
                return;
        }
        source->pauseCount--;
        if (source->pauseCount == 0)
            alSourcePlay(source->sourceID);
        if (source->pauseCount < 0)
            source->pauseCount = 0;
    }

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

        source->sound = sound;
        source->offsetSamples = 0;
        SourceIDTake(&source->sourceID);
        bool success = sound->SourcePlay(source, message->loop != 0, message->category, message->volume,
                                         VectorGet(message->vectorA), VectorGet(message->vectorB));
        if (success)
            activeSources.Add(source);
        else
            SourceRelease(source);
    }

    namespace
    {
        // Sound thread: a new buffer with the samples into sound->buffer (0
        // when OpenAL refuses them).
        bool BufferCreate(SoundOpenAL* sound, const void* data)
        {
            alGetError();
            ALuint buffer = 0;
            alGenBuffers(1, &buffer);
            bool success = false;
            if (alGetError() == AL_NO_ERROR)
            {
                alBufferData(buffer, sound->format, data, sound->size, sound->frequency);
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
            return success;
        }
    }

    void SoundManagerOpenAL::BufferUpload(SoundMessage* message)
    {
        SoundOpenAL* sound = static_cast<SoundOpenAL*>(message->sound);
        bool success = false;
        if (sound)
        {
            success = BufferCreate(sound, message->data);
            if (!success)
                WarningPrintf("SoundManagerOpenAL::BufferUpload -- OpenAL refused the samples of %s; it stays silent.\n",
                              sound->name);
            // Listed either way: a new device gets another try.
            if (loadedSounds.Find(sound) < 0)
                loadedSounds.Add(sound);
        }
        if (message->data)
            dataAllocator->Free(message->data);
        message->data = nullptr;
        if (message->resultFlag)
            *message->resultFlag = success;
    }

    void SoundManagerOpenAL::SoundRelease(SoundMessage* message)
    {
        SoundOpenAL* sound = static_cast<SoundOpenAL*>(message->sound);
        if (!sound)
            return;
        for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
        {
            if (activeSources[i]->sound == sound)
                SourceStopAndRelease(i);
        }
        if (sound->buffer)
        {
            ALuint buffer = sound->buffer;
            alDeleteBuffers(1, &buffer);
            sound->buffer = 0;
        }
        int index = loadedSounds.Find(sound);
        if (index >= 0)
            loadedSounds.Remove(index);
        // Nothing is left for Deinit to let go.
        sound->loaded = false;
        sound->Deinit();
        delete sound;
    }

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

        SoundStreamOpenALCelt* stream = AMBREL_NEW(threadHeapId) SoundStreamOpenALCelt(this);
        if (handle)
            handle->stream = stream;
        if (stream->Init(file, fileManager, threadHeapId, handle, message->loop != 0, message->category,
                         message->volume, VectorGet(message->vectorA), VectorGet(message->vectorB)))
        {
            if (handle)
                handle->StateSet(2);
            activeStreams.Add(stream);
            // Started without a device: it goes on in silence from its start.
            if (deviceLost)
                stream->DeviceLose();
        }
        else
        {
            // Closes the file and marks the handle stopped.
            stream->Deinit();
            delete stream;
        }
    }

    void SoundManagerOpenAL::StreamGainUpdate(SoundStreamOpenAL* stream)
    {
        if (!stream->hasSource)
            return;
        float categoryGain = (float)CategoryVolumeAppliedGet(stream->category) / 100.0f;
        alSourcef(stream->sourceID, AL_GAIN, categoryGain * (float)stream->volume / 100.0f);
    }

    void SoundManagerOpenAL::StreamMessageHandle(SoundMessage* message)
    {
        SoundStreamSource* handle = message->stream;
        if (message->type == SOUND_MESSAGE_STREAM_PLAY)
        {
            StreamPlayHelper(message);
            return;
        }
        // A loading handle has no stream yet: a request found here was posted
        // before the new stream was asked for, for one that has ended since
        // by itself (or without a device), and goes with it.
        if (!handle || handle->StateGet() != 2)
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

    void SoundManagerOpenAL::MessageHandle(SoundMessage* message)
    {
        SoundSourceCommon* source = message->source;
        switch (message->type)
        {
        case SOUND_MESSAGE_STOP_ALL:
            while (!activeStreams.EmptyCheck())
            {
                activeStreams.LastGet()->Stop();
                StreamDestroy(activeStreams.SizeGet() - 1);
            }
            for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
                SourceStopAndRelease(i);
            break;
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
        case SOUND_MESSAGE_BUFFER_DELETE:
        {
            SoundOpenAL* sound = static_cast<SoundOpenAL*>(message->sound);
            if (sound && sound->buffer)
            {
                ALuint buffer = sound->buffer;
                alDeleteBuffers(1, &buffer);
                sound->buffer = 0;
            }
            int index = loadedSounds.Find(sound);
            if (index >= 0)
                loadedSounds.Remove(index);
            break;
        }
        case SOUND_MESSAGE_SOUND_RELEASE:
            SoundRelease(message);
            break;
        case SOUND_MESSAGE_PLAY:
            PlayHandle(message);
            break;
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

    bool SoundManagerOpenAL::DeviceLostCheck()
    {
        MutexLock lock(&messageMutex);
        return deviceLost;
    }

    int SoundManagerOpenAL::DeviceLossCountGet()
    {
        MutexLock lock(&messageMutex);
        return deviceLossCount;
    }

    int SoundManagerOpenAL::DeviceRecoveryCountGet()
    {
        MutexLock lock(&messageMutex);
        return deviceRecoveryCount;
    }

    void SoundManagerOpenAL::DeviceRetryIntervalSet(int milliseconds)
    {
        MutexLock lock(&messageMutex);
        deviceRetryInterval = milliseconds < TICK_MILLISECONDS ? TICK_MILLISECONDS : milliseconds;
    }

    void SoundManagerOpenAL::DeviceLossSimulate(bool lost)
    {
        MutexLock lock(&messageMutex);
        deviceLossSimulated = lost;
    }

    bool SoundManagerOpenAL::DeviceConnectedQuery()
    {
        {
            MutexLock lock(&messageMutex);
            if (deviceLossSimulated)
                return false;
        }
        // A device without the disconnect extension leaves the value alone:
        // it counts as there.
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(static_cast<ALCdevice*>(device), ALC_CONNECTED, 1, &connected);
        return connected != ALC_FALSE;
    }

    bool SoundManagerOpenAL::DeviceConnectedCheck()
    {
        if (deviceLost)
            return false;
        bool connected = DeviceConnectedQuery();
        if (!connected)
            deviceCheckDue = true;
        return connected;
    }

    void SoundManagerOpenAL::DeviceUpdate()
    {
        unsigned int now = ThreadMillisecondsGet();
        unsigned int elapsed = now - deviceCheckTime;
        if (!deviceLost)
        {
            if (elapsed < (unsigned int)TICK_MILLISECONDS && !deviceCheckDue)
                return;
            deviceCheckDue = false;
            deviceCheckTime = now;
            if (DeviceConnectedQuery())
            {
                LoopOffsetsRecord();
                return;
            }
            DeviceLose(elapsed);
            // The default device may already be another one (speakers after
            // a headset): try at once.
            deviceRetryTime = now;
        }
        else
        {
            deviceCheckTime = now;
            SilentAdvance(elapsed);
        }

        if ((int)(now - deviceRetryTime) < 0)
            return;
        {
            MutexLock lock(&messageMutex);
            deviceRetryTime = now + (unsigned int)deviceRetryInterval;
        }
        DeviceReopen();
    }

    void SoundManagerOpenAL::LoopOffsetsRecord()
    {
        for (int i = 0; i < activeSources.SizeGet(); i++)
        {
            SoundSourceCommon* source = activeSources[i];
            if (!source->loop || !source->sourceID)
                continue;
            ALint offset = 0;
            alGetSourcei(source->sourceID, AL_SAMPLE_OFFSET, &offset);
            source->offsetSamples = offset;
        }
    }

    void SoundManagerOpenAL::DeviceLose(unsigned int elapsed)
    {
        DebugPrintf("SoundManagerOpenAL::DeviceUpdate -- The audio device is gone; sound goes on in silence until a "
                    "device opens again.\n");
        // The device stopped every source with it. Effects that were playing
        // are over; looping sounds and streams go on in silence.
        for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
        {
            SoundSourceCommon* source = activeSources[i];
            if (!source->loop)
            {
                SourceStopAndRelease(i);
                continue;
            }
            if (source->pauseCount <= 0 && source->sound)
                source->offsetSamples +=
                    (int64_t)elapsed * static_cast<SoundOpenAL*>(source->sound)->frequency / 1000;
            alSourceStop(source->sourceID);
        }
        for (int i = 0; i < activeStreams.SizeGet(); i++)
            activeStreams[i]->DeviceLose();
        // Other threads learn of the loss once it is taken in.
        MutexLock lock(&messageMutex);
        deviceLost = true;
        deviceLossCount++;
    }

    void SoundManagerOpenAL::SilentAdvance(unsigned int elapsed)
    {
        if (elapsed == 0)
            return;
        for (int i = activeSources.SizeGet() - 1; i >= 0; i--)
        {
            SoundSourceCommon* source = activeSources[i];
            if (source->pauseCount > 0 || !source->sound)
                continue;
            SoundOpenAL* sound = static_cast<SoundOpenAL*>(source->sound);
            int64_t length = sound->SampleFramesGet();
            source->offsetSamples += (int64_t)elapsed * sound->frequency / 1000;
            if (source->loop)
            {
                if (length > 0)
                    source->offsetSamples %= length;
            }
            else if (source->offsetSamples >= length)
            {
                // Played to its end, unheard.
                activeSources.Remove(i);
                SourceRelease(source);
            }
        }
        for (int i = activeStreams.SizeGet() - 1; i >= 0; i--)
        {
            activeStreams[i]->SilentAdvance((int)elapsed);
            if (activeStreams[i]->FinishedCheck())
                StreamDestroy(i);
        }
    }

    void SoundManagerOpenAL::SoundReupload(SoundOpenAL* sound)
    {
        if (!sound->fileManager || !sound->name[0])
            return;
        char fileName[SOUND_NAME_SIZE];
        int length = std::snprintf(fileName, sizeof(fileName), "%s%s", sound->name, ".wav");
        bool done = false;
        File* file = length > 0 && length < (int)sizeof(fileName) && sound->fileManager->ExistsCheck(fileName)
                         ? sound->fileManager->Open(fileName, FILE_OPEN_READ, threadHeapId)
                         : nullptr;
        if (file)
        {
            SoundOpenAL probe(this);
            unsigned char* data = WAVRead(file, sound->name, &probe, dataAllocator);
            sound->fileManager->Close(file);
            // The sound's format is what the game was told: a file that
            // changed since is not taken.
            if (data && probe.format == sound->format && probe.size == sound->size &&
                probe.frequency == sound->frequency)
                done = BufferCreate(sound, data);
            if (data)
                dataAllocator->Free(data);
        }
        if (!done)
            WarningPrintf("SoundManagerOpenAL::DeviceUpdate -- unable to load \"%s\" again for the new audio device; it "
                          "stays silent.\n",
                          fileName);
    }

    bool SoundManagerOpenAL::DeviceReopen()
    {
        {
            MutexLock lock(&messageMutex);
            if (!deviceWatching || deviceLossSimulated)
                return false;
        }
        ALCdevice* newDevice = alcOpenDevice(nullptr);
        if (!newDevice)
            return false;
        ALCcontext* newContext = alcCreateContext(newDevice, nullptr);
        if (!newContext)
        {
            alcCloseDevice(newDevice);
            return false;
        }
        ALCdevice* oldDevice = static_cast<ALCdevice*>(device);
        ALCcontext* oldContext = static_cast<ALCcontext*>(context);

        // A device that can not give as many sources as the old one is not
        // taken: every source name keeps its place.
        const int activeCount = activeSourceIDs.SizeGet();
        const int nameCount = activeCount + freeSourceIDs.SizeGet();
        ALuint newNames[SOUND_SOURCE_COUNT_MAX];
        ALuint oldNames[SOUND_SOURCE_COUNT_MAX];
        alcMakeContextCurrent(newContext);
        alGetError();
        int made = 0;
        while (made < nameCount)
        {
            alGenSources(1, &newNames[made]);
            if (alGetError() != AL_NO_ERROR)
                break;
            made++;
        }
        if (made < nameCount)
        {
            if (made > 0)
                alDeleteSources(made, newNames);
            alcMakeContextCurrent(oldContext);
            alcDestroyContext(newContext);
            alcCloseDevice(newDevice);
            return false;
        }

        // Everything in the old context goes; positions and velocities are
        // taken along.
        alcMakeContextCurrent(oldContext);
        float positions[SOUND_SOURCE_COUNT_MAX][3];
        float velocities[SOUND_SOURCE_COUNT_MAX][3];
        const int sourceActiveCount = activeSources.SizeGet();
        for (int i = 0; i < sourceActiveCount; i++)
        {
            ALuint id = activeSources[i]->sourceID;
            alGetSourcefv(id, AL_POSITION, positions[i]);
            alGetSourcefv(id, AL_VELOCITY, velocities[i]);
            alSourceStop(id);
            alSourcei(id, AL_BUFFER, 0);
        }
        for (int i = 0; i < activeStreams.SizeGet(); i++)
            activeStreams[i]->DeviceRelease();
        for (int i = 0; i < loadedSounds.SizeGet(); i++)
        {
            ALuint buffer = loadedSounds[i]->buffer;
            if (buffer)
                alDeleteBuffers(1, &buffer);
            loadedSounds[i]->buffer = 0;
        }
        for (int i = 0; i < nameCount; i++)
            oldNames[i] = i < activeCount ? activeSourceIDs[i] : freeSourceIDs[i - activeCount];
        if (nameCount > 0)
            alDeleteSources(nameCount, oldNames);
        alcMakeContextCurrent(newContext);
        alcDestroyContext(oldContext);
        alcCloseDevice(oldDevice);
        device = newDevice;
        context = newContext;

        for (int i = 0; i < nameCount; i++)
        {
            if (i < activeCount)
                activeSourceIDs[i] = newNames[i];
            else
                freeSourceIDs[i - activeCount] = newNames[i];
        }
        auto nameMap = [&](unsigned int oldName) -> unsigned int {
            for (int i = 0; i < nameCount; i++)
            {
                if (oldNames[i] == oldName)
                    return newNames[i];
            }
            return 0;
        };

        const ALfloat orientation[6] = {listenerOrientationAtApplied.x, listenerOrientationAtApplied.y,
                                        listenerOrientationAtApplied.z, listenerOrientationUpApplied.x,
                                        listenerOrientationUpApplied.y, listenerOrientationUpApplied.z};
        const ALfloat listenerPositionValues[3] = {listenerPositionApplied.x, listenerPositionApplied.y,
                                                   listenerPositionApplied.z};
        const ALfloat listenerVelocityValues[3] = {listenerVelocityApplied.x, listenerVelocityApplied.y,
                                                   listenerVelocityApplied.z};
        alListenerfv(AL_POSITION, listenerPositionValues);
        alListenerfv(AL_VELOCITY, listenerVelocityValues);
        alListenerfv(AL_ORIENTATION, orientation);

        for (int i = 0; i < loadedSounds.SizeGet(); i++)
            SoundReupload(loadedSounds[i]);

        // Every source goes on where it would be by now.
        for (int i = 0; i < sourceActiveCount; i++)
        {
            SoundSourceCommon* source = activeSources[i];
            SoundOpenAL* sound = static_cast<SoundOpenAL*>(source->sound);
            source->sourceID = nameMap(source->sourceID);
            ALuint id = source->sourceID;
            alSourcefv(id, AL_POSITION, positions[i]);
            alSourcefv(id, AL_VELOCITY, velocities[i]);
            source->GainUpdate();
            alSourcei(id, AL_LOOPING, source->loop ? AL_TRUE : AL_FALSE);
            alSourcef(id, AL_PITCH, 1.0f);
            alSourcei(id, AL_BUFFER, sound ? (ALint)sound->buffer : 0);
            int64_t length = sound ? sound->SampleFramesGet() : 0;
            if (length > 0 && sound->buffer)
                alSourcei(id, AL_SAMPLE_OFFSET, (ALint)(source->offsetSamples % length));
            // A paused source waits at its place until resumed.
            if (source->pauseCount <= 0)
                alSourcePlay(id);
        }
        for (int i = activeStreams.SizeGet() - 1; i >= 0; i--)
        {
            SoundStreamOpenAL* stream = activeStreams[i];
            if (stream->hasSource)
                stream->DeviceRestore(nameMap(stream->sourceID));
            if (stream->FinishedCheck())
                StreamDestroy(i);
        }

        deviceCheckTime = ThreadMillisecondsGet();
        DebugPrintf("SoundManagerOpenAL::DeviceUpdate -- An audio device opened again; sound goes on.\n");
        MutexLock lock(&messageMutex);
        deviceLost = false;
        deviceRecoveryCount++;
        return true;
    }
}
