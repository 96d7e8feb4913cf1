#pragma once

#include "core/Mutex.h"
#include "core/Table.h"
#include "core/Thread.h"
#include "sound/SoundManagerCommon.h"
#include "sound/SoundSourceOpenAL.h"

// The sound manager over OpenAL: one device, one context, up to 32 OpenAL
// sources shared by the manager's own 32 source objects, callers' sources
// and streams. After Init only the sound thread calls OpenAL; a tick thread
// wakes it every 16 ms so finished sources are reclaimed and streams refilled.
//
// The program's manager is theSoundManager:
//     theSoundManager.Init(HEAP_DEFAULT, HEAP_SOUND_THREAD, allocatorTable[12]);
//     Sound* sound = theSoundManager.Load("Sounds/Break", theFileManager);  // "Sounds/Break.wav"
//     sound->Play();
//     theSoundManager.Unload(sound);
//     theSoundManager.Deinit();

namespace Ambrel
{
    class File;
    class SoundOpenAL;
    class SoundStreamOpenAL;

    enum
    {
        SOUND_SOURCE_COUNT_MAX = 32
    };

    class SoundManagerOpenAL : public SoundManagerCommon
    {
    public:
        SoundManagerOpenAL();
        ~SoundManagerOpenAL() override;

        // Opens the default device (an Error ends the program when there is
        // none), makes the sources and starts the sound and tick threads.
        bool Init(int heapId, int threadHeapId, Allocator* allocator);
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        // name + ".wav", shared by name and file manager: a second Load of
        // the same name counts one more reference. Null (with a Warning) when
        // the file is missing or not a WAV file this manager can play.
        Sound* Load(const char* filename, FileManager* fileManager) override;

        // A new source owned by the caller (Deinit and delete it).
        SoundSourceOpenAL* SourceCreate(int heapId);

        // True when name + ".snd" exists.
        bool StreamExistsCheck(const char* name, FileManager* fileManager);

        // The number of OpenAL sources made at Init (at most 32).
        int SourceCountGet() const { return sourceCount; }

        // Sound thread: OpenAL source names for streams.
        bool SourceIDTake(unsigned int* sourceIDOut);
        void SourceIDGive(unsigned int sourceID);
        // Sound thread: applies a stream's volume and its category's volume.
        void StreamGainUpdate(SoundStreamOpenAL* stream);

    protected:
        void StreamsUpdate() override;
        void SourcesReclaim() override;
        void MessageHandle(SoundMessage* message) override;

        // The stream requests (20 to 27).
        virtual void StreamMessageHandle(SoundMessage* message);
        // Message 20: opens name + ".snd" and starts a stream on it.
        void StreamPlayHelper(SoundMessage* message);

    private:
        Sound* WAVLoad(File* file, const char* name);

        static void TickRun(void* argument);
        void TickLoop();

        // Sound thread.
        void PlayHandle(SoundMessage* message);
        void BufferUpload(SoundMessage* message);
        void SourceRelease(SoundSourceCommon* source);
        void SourceStopAndRelease(int activeIndex);
        void SourcePause(SoundSourceCommon* source);
        void SourceResume(SoundSourceCommon* source);
        void StreamDestroy(int activeIndex);

        bool initialized;
        Thread tickThread;
        bool tickRunning;
        Mutex tickMutex;
        void* device;   // ALCdevice
        void* context;  // ALCcontext
        Table<unsigned int> activeSourceIDs;
        Table<unsigned int> freeSourceIDs;
        Table<SoundStreamOpenAL*> activeStreams;
        Table<SoundSourceCommon*> activeSources;
        Table<SoundSourceCommon*> availableSources;
        SoundSourceOpenAL ownedSources[SOUND_SOURCE_COUNT_MAX];
        int sourceCount;
    };

    extern SoundManagerOpenAL theSoundManager;
}
