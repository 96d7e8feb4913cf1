/*
 * Game-thread side of a playback voice. Each public operation first records the requested value in
 * the source's own fields. Then, if the source has a manager, it takes a message from the
 * manager's pool, fills in the type, this source and any vector or volume, and posts it to the
 * sound thread. Stop and Pause then Flush to wait for the sound thread, while Resume and the
 * setters return at once. When the pool gives no message, the request is dropped without notice,
 * though the game thread's copy is already updated. state is the only field read and written under
 * a mutex.
 */
#include "sound/SoundSourceCommon.h"

#include "core/Assert.h"
#include "core/MutexLock.h"
#include "sound/SoundManagerCommon.h"
#include "sound/SoundMessage.h"

namespace Ambrel
{
    namespace
    {
        void VectorCopy(float* target, const Point3F& source)
        {
            target[0] = source.x;
            target[1] = source.y;
            target[2] = source.z;
        }
    }

    SoundSourceCommon::SoundSourceCommon()
        : state(SOUND_SOURCE_STOPPED),
          volumeRequested(100),
          loopRequested(0),
          sound(nullptr),
          volume(100),
          category(0),
          pauseCount(0),
          loop(0),
          sourceID(0),
          managerOwned(false),
          offsetSamples(0),
          manager(nullptr)
    {
    }

    SoundSourceCommon::~SoundSourceCommon()
    {
    }

    // Resets every field, so a reused source starts stopped at full volume with no sound; StateSet
    // goes through the mutex because state may be read on other threads.
    bool SoundSourceCommon::Init(SoundManagerCommon* managerNew, bool managerOwnedNew)
    {
        manager = managerNew;
        managerOwned = managerOwnedNew;
        StateSet(SOUND_SOURCE_STOPPED);
        volumeRequested = 100;
        volume = 100;
        position = Point3F();
        velocity = Point3F();
        loopRequested = 0;
        loop = 0;
        sound = nullptr;
        category = 0;
        pauseCount = 0;
        sourceID = 0;
        offsetSamples = 0;
        return true;
    }

    void SoundSourceCommon::Deinit()
    {
        // The sound thread must not keep a source that is about to go away.
        Stop();
        // With manager cleared, every later operation on this source returns without posting
        // anything.
        manager = nullptr;
    }

    int SoundSourceCommon::StateGet()
    {
        MutexLock lock(&stateMutex);
        return state;
    }

    void SoundSourceCommon::StateSet(int stateNew)
    {
        MutexLock lock(&stateMutex);
        state = stateNew;
    }

    void SoundSourceCommon::MessageSimplePost(int type, bool wait)
    {
        if (!manager)
            return;
        SoundMessage* message = manager->MessageAllocate();
        if (!message)
            return;
        message->type = type;
        message->source = this;
        manager->MessagePost(message);
        if (wait)
            manager->Flush();
    }

    void SoundSourceCommon::Stop()
    {
        // A source that is already stopped posts nothing and does not wait.
        if (StoppedCheck())
            return;
        MessageSimplePost(SOUND_MESSAGE_SOURCE_STOP, true);
    }

    void SoundSourceCommon::Pause()
    {
        MessageSimplePost(SOUND_MESSAGE_SOURCE_PAUSE, true);
    }

    void SoundSourceCommon::Resume()
    {
        MessageSimplePost(SOUND_MESSAGE_SOURCE_RESUME, false);
    }

    void SoundSourceCommon::PositionSet(const Point3F& vector)
    {
        position = vector;
        if (!manager)
            return;
        SoundMessage* message = manager->MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_SOURCE_POSITION;
        message->source = this;
        // Position travels in vectorA and velocity in vectorB, the fields the message layout
        // reserves for each.
        VectorCopy(message->vectorA, vector);
        manager->MessagePost(message);
    }

    void SoundSourceCommon::VelocitySet(const Point3F& vector)
    {
        velocity = vector;
        if (!manager)
            return;
        SoundMessage* message = manager->MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_SOURCE_VELOCITY;
        message->source = this;
        VectorCopy(message->vectorB, vector);
        manager->MessagePost(message);
    }

    void SoundSourceCommon::VolumeSet(int volumeNew)
    {
        // Clamped to 0-100: 150 becomes 100 and -5 becomes 0, before the value is stored or
        // posted.
        if (volumeNew < 0)
            volumeNew = 0;
        if (volumeNew > 100)
            volumeNew = 100;
        volumeRequested = volumeNew;
        if (!manager)
            return;
        SoundMessage* message = manager->MessageAllocate();
        if (!message)
            return;
        message->type = SOUND_MESSAGE_SOURCE_VOLUME;
        message->source = this;
        message->volume = volumeNew;
        manager->MessagePost(message);
    }
}
