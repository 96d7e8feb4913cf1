#pragma once

#include "core/ConditionVariable.h"
#include "core/Mutex.h"
#include "core/Table.h"
#include "core/TableStatic.h"
#include "core/Thread.h"
#include "data/FileReferenceCounter.h"
#include "data/Point3F.h"
#include "sound/SoundMessage.h"
#include "sound/SoundStreamSource.h"

// The platform-independent half of the sound manager: the sound thread, the
// request queue, the loaded sounds, volume categories, the listener and the
// focus handling. The platform half (SoundManagerOpenAL) carries requests out.
//
// Requests: the game thread takes a message from a fixed pool of 256
// (waiting while all are in use), fills it in and posts it; the sound thread
// carries messages out in posting order and hands each back to the pool when
// it is done. Flush waits until the queue is empty, that is until the sound
// thread has finished every request posted before it.
//
// Locks: messageMutex guards the queue, the pool, suspendCount's writes and
// the handled-message counters; messageAvailable wakes the sound thread,
// messageFreed wakes whoever waits for a free message or for the queue to
// drain. No lock is held while OpenAL is called.

namespace Ambrel
{
    class Allocator;
    class FileManager;
    class Sound;
    class SoundSourceCommon;

    enum
    {
        SOUND_CATEGORY_COUNT = 3
    };

    class SoundManagerCommon
    {
    public:
        SoundManagerCommon();
        virtual ~SoundManagerCommon();

        // heapId: the manager's own allocations; threadHeapId: what the sound
        // thread makes (files, streams); allocator: temporary sample data.
        bool Init(int heapId, int threadHeapId, Allocator* allocator);
        void Deinit();

        virtual Sound* Load(const char* name, FileManager* fileManager) = 0;
        // Gives one reference back; the last one stops the sound's sources
        // and destroys the sound.
        void Unload(Sound* sound);
        void Unload(const char* name, FileManager* fileManager);

        void StopAll();        // waits
        void PauseAll();       // waits
        void ResumeAll();
        void SuspendBegin();   // waits
        void SuspendEnd();
        void OneShotsStop();   // waits (stops every source that does not loop)

        void ListenerPositionSet(const Point3F& position);
        void ListenerVelocitySet(const Point3F& velocity);
        void ListenerOrientationSet(const Point3F& at, const Point3F& up);
        const Point3F& ListenerPositionGet() const { return listenerPosition; }
        const Point3F& ListenerVelocityGet() const { return listenerVelocity; }
        const Point3F& ListenerOrientationAtGet() const { return listenerOrientationAt; }
        const Point3F& ListenerOrientationUpGet() const { return listenerOrientationUp; }

        // category 0..2 (others are ignored), volume clamped to 0..100.
        void CategoryVolumeSet(int category, int volume);
        // The requested volume of a category (0 for a category outside 0..2).
        int CategoryVolumeGet(int category) const;
        // The category volume applied on the sound thread.
        int CategoryVolumeAppliedGet(int category) const;

        int SuspendCountGet();

        // Plays the manager's own music handle: name + ".snd", category 1.
        // Nothing happens while that handle already plays (or is about to
        // play) the same name from the same file manager; otherwise the
        // handle is stopped and started on the new name. Returns at once.
        void StreamPlay(const char* name, bool loop, int volume, const Point3F& position, const Point3F& velocity,
                        FileManager* fileManager);
        // Starts a stream of name + ".snd" on any handle: a handle that is
        // not stopped is stopped first (waits); the handle is loading until
        // the sound thread has opened the file, then playing, or stopped
        // when that failed. Volume is clamped to 0..100.
        void StreamRequest(SoundStreamSource* handle, const char* name, bool loop, int category, int volume,
                           const Point3F& position, const Point3F& velocity, FileManager* fileManager);
        // Stops the manager's own stream and forgets its name (waits).
        void StreamDrop();
        const char* StreamNameGet() const { return streamName; }
        SoundStreamSource* StreamGet() { return &stream; }

        // Calls function(userValue) on the sound thread at every wake-up
        // (requests and the 16 ms tick). Both wait; removal matches both.
        void ThreadCallbackAdd(SoundThreadCallback function, void* userValue);
        void ThreadCallbackRemove(SoundThreadCallback function, void* userValue);

        // Waits until the sound thread has carried out every request posted
        // before the call. Never from the sound thread itself (a thread
        // callback), which would wait for itself.
        void Flush();

        // Requests. MessageAllocate waits for a free message; the Try variant
        // returns null when the lock or a message is not at hand. The message
        // comes back cleared; MessagePost hands it to the sound thread.
        SoundMessage* MessageAllocate();
        SoundMessage* MessageAllocateTry();
        void MessagePost(SoundMessage* message);
        // Posts a message of that type with nothing else in it; optionally
        // Flush after it.
        void MessageSimplePost(int type, bool wait);

        // Requests carried out by the sound thread since Init, in all and of
        // one type.
        int MessageHandledCountGet();
        int MessageHandledCountGet(int type);

        bool ThreadRunningCheck() const { return threadRunning; }
        int HeapIdGet() const { return heapId; }
        int ThreadHeapIdGet() const { return threadHeapId; }
        Allocator* DataAllocatorGet() const { return dataAllocator; }
        // The number of loaded sounds (game thread).
        int SoundCountGet() const { return sounds.SizeGet(); }

        // "OnOSFocusLose" / "OnOSFocusGain".
        void FocusLoseHandle();
        void FocusGainHandle();

    protected:
        // Sound-thread work of the platform half, once per wake-up in this
        // order, then the message (if any; never type 0, 32 or 33).
        virtual void StreamsUpdate() = 0;
        virtual void SourcesReclaim() = 0;
        virtual void MessageHandle(SoundMessage* message) = 0;

        // Sound thread: changes suspendCount (not below 0).
        void SuspendCountAdd(int delta);

        static void ThreadRun(void* argument);
        void ThreadLoop();
        void ThreadCallbacksCall();
        void SoundDestroy(Sound* sound);
        static void SoundsCollect(const FileKey& key, FileReferenceEntry& entry, void* userData);

        struct ThreadCallbackEntry
        {
            SoundThreadCallback function;
            void* userValue;
        };

        int suspendCount;

        Point3F listenerPosition;
        Point3F listenerVelocity;
        Point3F listenerOrientationAt;
        Point3F listenerOrientationUp;
        Point3F listenerPositionApplied;
        Point3F listenerVelocityApplied;
        Point3F listenerOrientationAtApplied;
        Point3F listenerOrientationUpApplied;

        int categoryVolumes[SOUND_CATEGORY_COUNT];
        int categoryVolumesRequested[SOUND_CATEGORY_COUNT];

        SoundStreamSource stream;
        char streamName[SOUND_NAME_SIZE];
        FileManager* streamFileManager;

        int heapId;
        int threadHeapId;
        Allocator* dataAllocator;

        Thread soundThread;
        FileReferenceCounter sounds;

        Mutex messageMutex;
        ConditionVariable messageAvailable;
        TableStatic<SoundMessage*, SOUND_MESSAGE_POOL_SIZE> messageQueue;
        ConditionVariable messageFreed;
        SoundMessage messagePool[SOUND_MESSAGE_POOL_SIZE];
        TableStatic<SoundMessage*, SOUND_MESSAGE_POOL_SIZE> messageFreeList;
        int messageHandledCounts[SOUND_MESSAGE_TYPE_COUNT];
        int messageHandledCount;

        Table<ThreadCallbackEntry> threadCallbacks;

        bool threadRunning;
        bool focusRegistered;

    private:
        SoundManagerCommon(const SoundManagerCommon&) = delete;
        SoundManagerCommon& operator=(const SoundManagerCommon&) = delete;
    };
}
