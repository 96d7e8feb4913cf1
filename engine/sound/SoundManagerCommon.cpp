/*
 * Runs the game-thread side of a sound system whose real work is done on its own sound thread.
 * Every request becomes a SoundMessage taken from a fixed pool's free list, queued under
 * messageMutex and signalled through messageAvailable. ThreadLoop leaves the message it is working
 * on at the head of the queue and removes it only on its next pass, then counts it and notifies
 * messageFreed. Because of that, Flush returning means every posted message has been handled.
 * Game-thread copies such as requested category volumes and listener vectors change at once, while
 * the sound thread applies them later. Init starts the thread; Deinit tears everything down before
 * joining it.
 */
#include "sound/SoundManagerCommon.h"

#include <cstdio>
#include <cstring>

#include "core/Allocator.h"
#include "core/Assert.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "core/MutexLock.h"
#include "graphics/Screen.h"
#include "sound/Sound.h"

namespace Ambrel
{
    namespace
    {
        // Clamps to 0..100: -20 gives 0, 250 gives 100, 60 stays 60.
        int VolumeClamp(int volume)
        {
            if (volume < 0)
                return 0;
            if (volume > 100)
                return 100;
            return volume;
        }

        void VectorCopy(float* target, const Point3F& source)
        {
            target[0] = source.x;
            target[1] = source.y;
            target[2] = source.z;
        }
    }

    // The listener starts at the origin, looking down -Z with +Y up; every category starts at
    // volume 100.
    SoundManagerCommon::SoundManagerCommon()
        : suspendCount(0),
          listenerOrientationAt(0.0f, 0.0f, -1.0f),
          listenerOrientationUp(0.0f, 1.0f, 0.0f),
          listenerOrientationAtApplied(0.0f, 0.0f, -1.0f),
          listenerOrientationUpApplied(0.0f, 1.0f, 0.0f),
          streamFileManager(nullptr),
          heapId(0),
          threadHeapId(0),
          dataAllocator(nullptr),
          messageHandledCount(0),
          threadRunning(false),
          focusRegistered(false)
    {
        for (int i = 0; i < SOUND_CATEGORY_COUNT; i++)
        {
            categoryVolumes[i] = 100;
            categoryVolumesRequested[i] = 100;
        }
        streamName[0] = '\0';
        std::memset(messageHandledCounts, 0, sizeof(messageHandledCounts));
    }

    SoundManagerCommon::~SoundManagerCommon()
    {
    }

    // Refuses a second Init while the thread is still running, so the pool and queue are never
    // reset under it.
    bool SoundManagerCommon::Init(int heapIdNew, int threadHeapIdNew, Allocator* allocator)
    {
        AMBREL_ASSERT(!threadRunning);
        if (threadRunning)
            return false;

        // New sources start paused while the program is in the background.
        suspendCount = theScreen.ActiveCheck() ? 0 : 1;

        listenerPosition = Point3F();
        listenerVelocity = Point3F();
        listenerOrientationAt = Point3F(0.0f, 0.0f, -1.0f);
        listenerOrientationUp = Point3F(0.0f, 1.0f, 0.0f);
        listenerPositionApplied = listenerPosition;
        listenerVelocityApplied = listenerVelocity;
        listenerOrientationAtApplied = listenerOrientationAt;
        listenerOrientationUpApplied = listenerOrientationUp;
        for (int i = 0; i < SOUND_CATEGORY_COUNT; i++)
        {
            categoryVolumes[i] = 100;
            categoryVolumesRequested[i] = 100;
        }

        streamName[0] = '\0';
        streamFileManager = nullptr;
        heapId = heapIdNew;
        threadHeapId = threadHeapIdNew;
        // A null allocator falls back to allocatorDefault.
        dataAllocator = allocator ? allocator : allocatorDefault;

        sounds.Init(heapId);

        messageQueue.Clear();
        messageFreeList.Clear();
        // Every pool message starts on the free list. Filling from the top index down leaves
        // messagePool[0] as the last one added.
        for (int i = SOUND_MESSAGE_POOL_SIZE - 1; i >= 0; i--)
        {
            messagePool[i].Clear();
            messageFreeList.Add(&messagePool[i]);
        }
        std::memset(messageHandledCounts, 0, sizeof(messageHandledCounts));
        messageHandledCount = 0;

        // Callbacks are added on the sound thread, so their table lives on
        // its heap.
        int threadAllocatorIndex = threadHeapId >= 0 && threadHeapId < ALLOCATOR_TABLE_SIZE ? threadHeapId : 0;
        threadCallbacks.Init(allocatorTable[threadAllocatorIndex]);

        // threadRunning is what MessageAllocate, MessagePost and Flush check to decide whether
        // anyone will ever handle a message.
        threadRunning = soundThread.Create(&SoundManagerCommon::ThreadRun, this, THREAD_PRIORITY_LEVEL_ABOVE_NORMAL,
                                           4096, heapId, 4);
        AMBREL_ASSERT(threadRunning);

        // Because of the &&, the gain handler is not registered when the lose handler fails, and
        // focusRegistered stays false.
        focusRegistered = theEventManager.Register("OnOSFocusLose", this, &SoundManagerCommon::FocusLoseHandle) &&
                          theEventManager.Register("OnOSFocusGain", this, &SoundManagerCommon::FocusGainHandle);
        return threadRunning;
    }

    // Sounds are destroyed while the thread still runs, so their stop messages are handled and
    // flushed. The stop-all and stream stop follow, and the quit message goes last, before the
    // join.
    void SoundManagerCommon::Deinit()
    {
        theEventManager.Unregister("OnOSFocusLose", this);
        theEventManager.Unregister("OnOSFocusGain", this);
        focusRegistered = false;

        // Every sound still loaded goes, whatever its reference count.
        Table<Sound*> remaining;
        // Sounds are gathered into a temporary table first, and the reference table is torn down
        // before any of them is destroyed.
        remaining.Init(allocatorTemp);
        sounds.EntriesVisit(&SoundManagerCommon::SoundsCollect, &remaining);
        sounds.Deinit();
        for (int i = 0; i < remaining.SizeGet(); i++)
        {
            SoundDestroy(remaining[i]);
        }
        remaining.Deinit();

        StopAll();
        StreamDrop();

        if (threadRunning)
        {
            SoundMessage* message = MessageAllocate();
            if (message)
            {
                // ThreadLoop returns on this message without dequeuing it, so Join, not Flush, is
                // what waits for the thread here.
                message->type = SOUND_MESSAGE_QUIT;
                MessagePost(message);
            }
            soundThread.Join();
            soundThread.Destroy();
            threadRunning = false;
        }

        // Drops the quit message still at the head of the queue and forgets the free list; the
        // pool array itself stays.
        messageQueue.Clear();
        messageFreeList.Clear();
        threadCallbacks.Deinit();
    }

    void SoundManagerCommon::SoundsCollect(const FileKey& key, FileReferenceEntry& entry, void* userData)
    {
        (void)key;
        static_cast<Table<Sound*>*>(userData)->Add(static_cast<Sound*>(entry.data));
    }

    // Flush makes the thread handle the stop before the sound is deleted, so no source is left
    // using it. When no message can be had (no thread), the sound is deleted straight away.
    void SoundManagerCommon::SoundDestroy(Sound* sound)
    {
        // Stop every source still playing it, then let the buffer go.
        SoundMessage* message = MessageAllocate();
        if (message)
        {
            message->type = SOUND_MESSAGE_SOUND_STOP;
            message->sound = sound;
            MessagePost(message);
            Flush();
        }
        sound->Deinit();
        delete sound;
    }

    void SoundManagerCommon::Unload(Sound* sound)
    {
        AMBREL_ASSERT(sound);
        if (!sound)
            return;
        // Flushing first means any play message that still points at this sound is handled before
        // its reference is dropped.
        Flush();
        FileKey key;
        // A sound found in the table is destroyed only when its last reference goes: loaded twice,
        // the first Unload returns here and the second destroys it. A sound not in the table is
        // destroyed at once.
        if (sounds.FindByData(sound, &key) && !sounds.ReferenceRemoveByData(sound))
        {
            // Other references remain.
            return;
        }
        SoundDestroy(sound);
    }

    void SoundManagerCommon::Unload(const char* name, FileManager* fileManager)
    {
        AMBREL_ASSERT(name);
        AMBREL_ASSERT(fileManager);
        if (!name || !fileManager)
            return;
        Flush();
        Sound* sound = static_cast<Sound*>(sounds.Get(name, fileManager));
        // An unknown name, or a reference count that stays above zero, leaves the sound loaded.
        if (!sound)
            return;
        if (!sounds.ReferenceRemove(name, fileManager))
            return;
        SoundDestroy(sound);
    }

    // Stop, pause, suspend-begin and one-shot stops wait for the thread to handle them; resume and
    // suspend-end return at once.
    void SoundManagerCommon::StopAll()
    {
        MessageSimplePost(SOUND_MESSAGE_STOP_ALL, true);
    }

    void SoundManagerCommon::PauseAll()
    {
        MessageSimplePost(SOUND_MESSAGE_PAUSE_ALL, true);
    }

    void SoundManagerCommon::ResumeAll()
    {
        MessageSimplePost(SOUND_MESSAGE_RESUME_ALL, false);
    }

    void SoundManagerCommon::SuspendBegin()
    {
        MessageSimplePost(SOUND_MESSAGE_SUSPEND_BEGIN, true);
    }

    void SoundManagerCommon::SuspendEnd()
    {
        MessageSimplePost(SOUND_MESSAGE_SUSPEND_END, false);
    }

    void SoundManagerCommon::OneShotsStop()
    {
        MessageSimplePost(SOUND_MESSAGE_ONE_SHOTS_STOP, true);
    }

    void SoundManagerCommon::ListenerPositionSet(const Point3F& position)
    {
        // The game-thread copy changes even when no message can be allocated, so it can run ahead
        // of what the thread has applied.
        listenerPosition = position;
        SoundMessage* message = MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_LISTENER_POSITION;
        VectorCopy(message->vectorA, position);
        MessagePost(message);
    }

    void SoundManagerCommon::ListenerVelocitySet(const Point3F& velocity)
    {
        listenerVelocity = velocity;
        SoundMessage* message = MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_LISTENER_VELOCITY;
        // Velocity goes in vectorB, as in play messages; vectorA is kept for position.
        VectorCopy(message->vectorB, velocity);
        MessagePost(message);
    }

    void SoundManagerCommon::ListenerOrientationSet(const Point3F& at, const Point3F& up)
    {
        listenerOrientationAt = at;
        listenerOrientationUp = up;
        SoundMessage* message = MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_LISTENER_ORIENTATION;
        VectorCopy(message->orientationAt, at);
        VectorCopy(message->orientationUp, up);
        MessagePost(message);
    }

    void SoundManagerCommon::CategoryVolumeSet(int category, int volume)
    {
        // Out-of-range categories are ignored, with no message sent.
        if (category < 0 || category >= SOUND_CATEGORY_COUNT)
            return;
        volume = VolumeClamp(volume);
        categoryVolumesRequested[category] = volume;
        SoundMessage* message = MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_CATEGORY_VOLUME;
        message->index = category;
        message->value = volume;
        MessagePost(message);
    }

    int SoundManagerCommon::CategoryVolumeGet(int category) const
    {
        if (category < 0 || category >= SOUND_CATEGORY_COUNT)
            return 0;
        // Reports the requested volume at once; CategoryVolumeAppliedGet reads categoryVolumes,
        // which this file changes only in the constructor and in Init.
        return categoryVolumesRequested[category];
    }

    int SoundManagerCommon::CategoryVolumeAppliedGet(int category) const
    {
        if (category < 0 || category >= SOUND_CATEGORY_COUNT)
            return 0;
        return categoryVolumes[category];
    }

    // Guarded by messageMutex because Sound::SourcePlay reads it on the sound thread;
    // SuspendCountAdd clamps it at zero.
    int SoundManagerCommon::SuspendCountGet()
    {
        MutexLock lock(&messageMutex);
        return suspendCount;
    }

    void SoundManagerCommon::SuspendCountAdd(int delta)
    {
        MutexLock lock(&messageMutex);
        suspendCount += delta;
        if (suspendCount < 0)
            suspendCount = 0;
    }

    void SoundManagerCommon::StreamPlay(const char* name, bool loop, int volume, const Point3F& position,
                                        const Point3F& velocity, FileManager* fileManager)
    {
        AMBREL_ASSERT(name);
        AMBREL_ASSERT(fileManager);
        if (!name || !fileManager)
            return;
        // A stream that is playing is not restarted for the same name and file manager. The strlen
        // check makes a name too long for streamName never count as a match, so such a name
        // restarts the stream on every call.
        if (!stream.StoppedCheck() && streamFileManager == fileManager &&
            std::strncmp(streamName, name, SOUND_NAME_SIZE - 1) == 0 && std::strlen(name) < SOUND_NAME_SIZE)
            return;
        std::snprintf(streamName, sizeof(streamName), "%s", name);
        streamFileManager = fileManager;
        stream.Stop();
        // The stream is always requested with category 1.
        StreamRequest(&stream, name, loop, 1, volume, position, velocity, fileManager);
    }

    void SoundManagerCommon::StreamRequest(SoundStreamSource* handle, const char* name, bool loop, int category,
                                           int volume, const Point3F& position, const Point3F& velocity,
                                           FileManager* fileManager)
    {
        AMBREL_ASSERT(handle);
        AMBREL_ASSERT(name);
        AMBREL_ASSERT(fileManager);
        if (!handle || !name || !fileManager)
            return;
        if (!handle->StoppedCheck())
            handle->Stop();
        volume = VolumeClamp(volume);
        // The handle is primed on the game thread before the message is posted, and its state is
        // set back to 0 when no message can be had.
        handle->manager = this;
        handle->StateSet(1);
        handle->loopRequested = loop;
        handle->volumeRequested = volume;
        handle->position = position;
        handle->velocity = velocity;

        SoundMessage* message = MessageAllocate();
        if (!message)
        {
            handle->StateSet(0);
            return;
        }
        message->type = SOUND_MESSAGE_STREAM_PLAY;
        std::snprintf(message->name, sizeof(message->name), "%s", name);
        message->fileManager = fileManager;
        message->stream = handle;
        message->loop = loop ? 1 : 0;
        message->category = category;
        message->volume = volume;
        VectorCopy(message->vectorA, position);
        VectorCopy(message->vectorB, velocity);
        MessagePost(message);
    }

    void SoundManagerCommon::StreamDrop()
    {
        // The stop is posted only for a stream that is playing. Flush ensures the thread has let
        // go of it before the name is cleared.
        if (!stream.StoppedCheck())
        {
            SoundMessage* message = MessageAllocate();
            if (message)
            {
                message->type = SOUND_MESSAGE_STREAM_STOP;
                message->stream = &stream;
                MessagePost(message);
                Flush();
            }
        }
        // Cleared in every case, so the next StreamPlay never matches a dropped stream.
        streamName[0] = '\0';
        streamFileManager = nullptr;
    }

    void SoundManagerCommon::ThreadCallbackAdd(SoundThreadCallback function, void* userValue)
    {
        SoundMessage* message = MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_THREAD_CALLBACK_ADD;
        message->data = reinterpret_cast<void*>(function);
        message->userData = userValue;
        MessagePost(message);
        // The callback table is only touched on the sound thread. Flushing means the callback is
        // registered by the time this returns.
        Flush();
    }

    void SoundManagerCommon::ThreadCallbackRemove(SoundThreadCallback function, void* userValue)
    {
        SoundMessage* message = MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_THREAD_CALLBACK_REMOVE;
        message->data = reinterpret_cast<void*>(function);
        message->userData = userValue;
        MessagePost(message);
        // After the flush the entry has been removed, so the callback is not called again once
        // this returns.
        Flush();
    }

    // Waits on messageFreed while the pool is empty, and gives up with null only when no thread is
    // running. Each message is cleared before it is handed out.
    SoundMessage* SoundManagerCommon::MessageAllocate()
    {
        MutexLock lock(&messageMutex);
        while (messageFreeList.EmptyCheck())
        {
            // Without a sound thread nothing would ever come back.
            if (!threadRunning)
                return nullptr;
            messageFreed.Wait(&messageMutex);
        }
        SoundMessage* message = messageFreeList.RemoveLast();
        message->Clear();
        return message;
    }

    // Never blocks: returns null when another thread holds the mutex or the pool is empty.
    SoundMessage* SoundManagerCommon::MessageAllocateTry()
    {
        if (!messageMutex.TryLock())
            return nullptr;
        SoundMessage* message = nullptr;
        if (!messageFreeList.EmptyCheck())
        {
            message = messageFreeList.RemoveLast();
            message->Clear();
        }
        messageMutex.Unlock();
        return message;
    }

    void SoundManagerCommon::MessagePost(SoundMessage* message)
    {
        MutexLock lock(&messageMutex);
        AMBREL_ASSERT(message);
        if (!message)
            return;
        // Without a thread, and also when the queue is full, the message goes straight back to the
        // pool and the request is dropped.
        if (!threadRunning)
        {
            // Nobody would carry it out: straight back to the pool.
            messageFreeList.Add(message);
            return;
        }
        AMBREL_ASSERT(messageQueue.SizeGet() < messageQueue.CapacityGet());
        if (messageQueue.SizeGet() >= messageQueue.CapacityGet())
        {
            messageFreeList.Add(message);
            return;
        }
        messageQueue.Add(message);
        messageAvailable.NotifyOne();
    }

    void SoundManagerCommon::MessageSimplePost(int type, bool wait)
    {
        SoundMessage* message = MessageAllocate();
        if (!message)
            return;
        message->type = type;
        MessagePost(message);
        if (wait)
            Flush();
    }

    // Woken by the NotifyAll that follows each dequeue. It returns once the queue is empty, or at
    // once when no thread runs.
    void SoundManagerCommon::Flush()
    {
        MutexLock lock(&messageMutex);
        while (!messageQueue.EmptyCheck() && threadRunning)
        {
            messageFreed.Wait(&messageMutex);
        }
    }

    int SoundManagerCommon::MessageHandledCountGet()
    {
        MutexLock lock(&messageMutex);
        return messageHandledCount;
    }

    int SoundManagerCommon::MessageHandledCountGet(int type)
    {
        // Out-of-range types report 0 rather than reading past the array.
        if (type < 0 || type >= SOUND_MESSAGE_TYPE_COUNT)
            return 0;
        MutexLock lock(&messageMutex);
        return messageHandledCounts[type];
    }

    // Pauses and suspends before the focus-lose message, each step flushed. Focus gain runs in the
    // reverse order, and its resume and suspend-end are not waited for.
    void SoundManagerCommon::FocusLoseHandle()
    {
        PauseAll();
        SuspendBegin();
        MessageSimplePost(SOUND_MESSAGE_FOCUS_LOSE, true);
    }

    void SoundManagerCommon::FocusGainHandle()
    {
        MessageSimplePost(SOUND_MESSAGE_FOCUS_GAIN, true);
        ResumeAll();
        SuspendEnd();
    }

    // Thread entry point: turns the untyped argument back into the manager that passed itself to
    // Create.
    void SoundManagerCommon::ThreadRun(void* argument)
    {
        static_cast<SoundManagerCommon*>(argument)->ThreadLoop();
    }

    // Called once per loop pass on the sound thread, outside messageMutex.
    void SoundManagerCommon::ThreadCallbacksCall()
    {
        for (int i = 0; i < threadCallbacks.SizeGet(); i++)
        {
            threadCallbacks[i].function(threadCallbacks[i].userValue);
        }
    }

    // Each pass first retires the message handled on the previous pass, then peeks at the new head
    // without removing it. Keeping it queued while it is handled is what makes Flush wait for
    // completion. When the queue is empty, the pass ends in messageAvailable.Wait and runs the
    // updates once without a message, picking up new work on the next pass.
    void SoundManagerCommon::ThreadLoop()
    {
        bool handled = false;
        for (;;)
        {
            SoundMessage* message = nullptr;
            messageMutex.Lock();
            if (handled)
            {
                AMBREL_ASSERT(messageQueue.SizeGet() != 0);
                if (messageQueue.SizeGet() != 0)
                {
                    SoundMessage* done = messageQueue[0];
                    messageQueue.Remove(0);
                    int type = done->type;
                    if (type >= 0 && type < SOUND_MESSAGE_TYPE_COUNT)
                        messageHandledCounts[type]++;
                    messageHandledCount++;
                    messageFreeList.Add(done);
                }
                // Notifies every waiter, since Flush callers and blocked MessageAllocate callers
                // both wait on messageFreed.
                messageFreed.NotifyAll();
                handled = false;
            }
            if (!messageQueue.EmptyCheck())
                message = messageQueue[0];
            else
                messageAvailable.Wait(&messageMutex);
            messageMutex.Unlock();

            // Stream updates, source reclaiming and callbacks run on every pass, whether or not a
            // message arrived.
            StreamsUpdate();
            SourcesReclaim();
            ThreadCallbacksCall();

            if (!message)
                continue;

            switch (message->type)
            {
            // Returns with the quit message still queued; Deinit clears the queue after the join.
            case SOUND_MESSAGE_QUIT:
                return;
            case SOUND_MESSAGE_THREAD_CALLBACK_ADD:
            {
                ThreadCallbackEntry entry;
                entry.function = reinterpret_cast<SoundThreadCallback>(message->data);
                entry.userValue = message->userData;
                // A null function is not added.
                if (entry.function)
                    threadCallbacks.Add(entry);
                break;
            }
            case SOUND_MESSAGE_THREAD_CALLBACK_REMOVE:
            {
                SoundThreadCallback function = reinterpret_cast<SoundThreadCallback>(message->data);
                // Searches from the end and removes one matching entry, so a pair added twice
                // needs two removals.
                for (int i = threadCallbacks.SizeGet() - 1; i >= 0; i--)
                {
                    if (threadCallbacks[i].function == function && threadCallbacks[i].userValue == message->userData)
                    {
                        threadCallbacks.Remove(i);
                        break;
                    }
                }
                break;
            }
            default:
                // Every other message type goes to MessageHandle.
                MessageHandle(message);
                break;
            }
            // Marks the head for removal at the top of the next pass, which is when Flush waiters
            // are released.
            handled = true;
        }
    }
}
