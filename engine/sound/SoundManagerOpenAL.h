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
// Loading posts the samples to the sound thread, which uploads and frees
// them; unloading posts the sound back to it. Neither waits for the sound
// thread unless the sound is playing when it is unloaded.
//
// The audio device may go away while the game runs (a headset unplugged, a
// sound server restarted). The sound thread notices within a tick and goes
// on answering every request as if the device were there: sounds load,
// sources play silently and end when their time is up, looping sounds and
// streams go on in silence. It tries to open the default device again at
// once and then every DeviceRetryIntervalSet milliseconds; when one opens it
// makes a new context, loads every sound into it again from its file, and
// every source and stream goes on where it would be by then (paused ones
// stay paused). A missing device at Init is still an Error.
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
        // Sound thread: asks the device whether it is still there; when it is
        // not, the next wake-up takes the loss in.
        bool DeviceConnectedCheck();

        // Any thread: true while the audio device is away.
        bool DeviceLostCheck();
        // Any thread: how often the device was lost, and how often a new one
        // took over, since Init.
        int DeviceLossCountGet();
        int DeviceRecoveryCountGet();
        // How long to wait between two attempts to open a device (at least
        // the 16 ms tick; 1000 by default).
        void DeviceRetryIntervalSet(int milliseconds);
        // Tests: while set, the device reads as disconnected and no device
        // opens, as when the only one is unplugged; cleared, the next attempt
        // opens the default device for real.
        void DeviceLossSimulate(bool lost);

    protected:
        void StreamsUpdate() override;
        void SourcesReclaim() override;
        void MessageHandle(SoundMessage* message) override;
        void DeviceUpdate() override;

        // The stream requests (20 to 27).
        virtual void StreamMessageHandle(SoundMessage* message);
        // Message 20: opens name + ".snd" and starts a stream on it.
        void StreamPlayHelper(SoundMessage* message);

    private:
        Sound* WAVLoad(File* file, const char* name, FileManager* fileManager);
        // Reads the samples of a WAV file into a block from the allocator
        // and sets the sound's format, rate and size; null when the file is
        // not one this manager plays.
        unsigned char* WAVRead(File* file, const char* name, SoundOpenAL* sound, Allocator* allocator);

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
        void SoundRelease(SoundMessage* message);

        // Sound thread: the audio device.
        bool DeviceConnectedQuery();
        void DeviceLose(unsigned int elapsed);
        void SilentAdvance(unsigned int elapsed);
        bool DeviceReopen();
        void SoundReupload(SoundOpenAL* sound);
        void LoopOffsetsRecord();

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

        // The sound thread's list of sounds with samples uploaded (or asked
        // for), to load them again into a new device.
        Table<SoundOpenAL*> loadedSounds;
        // Device watch (sound thread; the flags and counts are written under
        // messageMutex and read under it by other threads).
        bool deviceLost;
        bool deviceLossSimulated;
        bool deviceWatching;
        bool deviceCheckDue;
        int deviceLossCount;
        int deviceRecoveryCount;
        int deviceRetryInterval;
        unsigned int deviceCheckTime;
        unsigned int deviceRetryTime;
    };

    extern SoundManagerOpenAL theSoundManager;
}
