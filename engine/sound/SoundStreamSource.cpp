/*
 * The game-thread side of a streamed sound: each operation records the requested position,
 * velocity or volume in the handle and posts a message to the manager that started it, which does
 * the work on the sound thread. Every message carries a snapshot of position, velocity and volume,
 * whatever its type. Stop, Pause and PositionGet block on the manager's Flush until posted
 * messages are handled; the others return at once. The state is read and written under its mutex
 * because the sound thread changes it while the game thread polls it.
 */
#include "sound/SoundStreamSource.h"

#include "core/MutexLock.h"
#include "sound/SoundManagerCommon.h"
#include "sound/SoundMessage.h"

namespace Ambrel
{
    namespace
    {
        // Copies a point into a three-float array in x, y, z order, the layout of the message's
        // vector fields.
        void VectorCopy(float* target, const Point3F& source)
        {
            target[0] = source.x;
            target[1] = source.y;
            target[2] = source.z;
        }
    }

    SoundStreamSource::SoundStreamSource()
        : state(0), volumeRequested(100), loopRequested(false), stream(nullptr), manager(nullptr)
    {
    }

    SoundStreamSource::~SoundStreamSource()
    {
        Deinit();
    }

    int SoundStreamSource::StateGet()
    {
        MutexLock lock(&stateMutex);
        return state;
    }

    void SoundStreamSource::StateSet(int stateNew)
    {
        MutexLock lock(&stateMutex);
        state = stateNew;
    }

    void SoundStreamSource::MessageSimplePost(int type, bool wait, int* resultValue)
    {
        // With no manager (never started) or no free message the request is dropped silently, and
        // resultValue keeps whatever the caller put there, which is how PositionGet returns 0 in
        // that case.
        if (!manager)
            return;
        SoundMessage* message = manager->MessageAllocate();
        if (!message)
            return;
        message->type = type;
        message->stream = this;
        message->resultValue = resultValue;
        VectorCopy(message->vectorA, position);
        VectorCopy(message->vectorB, velocity);
        message->volume = volumeRequested;
        manager->MessagePost(message);
        if (wait)
            manager->Flush();
    }

    void SoundStreamSource::Stop()
    {
        if (StoppedCheck())
            return;
        MessageSimplePost(SOUND_MESSAGE_STREAM_STOP, true);
    }

    void SoundStreamSource::Pause()
    {
        MessageSimplePost(SOUND_MESSAGE_STREAM_PAUSE, true);
    }

    void SoundStreamSource::Resume()
    {
        MessageSimplePost(SOUND_MESSAGE_STREAM_RESUME, false);
    }

    void SoundStreamSource::VelocitySet(const Point3F& vector)
    {
        velocity = vector;
        MessageSimplePost(SOUND_MESSAGE_STREAM_VELOCITY, false);
    }

    void SoundStreamSource::PositionSet(const Point3F& vector)
    {
        position = vector;
        MessageSimplePost(SOUND_MESSAGE_STREAM_POSITION, false);
    }

    void SoundStreamSource::VolumeSet(int volume)
    {
        // Clamping happens before the post, so the message and volumeRequested both hold the
        // clamped value, e.g. 150 is sent as 100.
        if (volume < 0)
            volume = 0;
        if (volume > 100)
            volume = 100;
        volumeRequested = volume;
        MessageSimplePost(SOUND_MESSAGE_STREAM_VOLUME, false);
    }

    int SoundStreamSource::PositionGet()
    {
        if (StoppedCheck())
            return 0;
        int milliseconds = 0;
        MessageSimplePost(SOUND_MESSAGE_STREAM_POSITION_GET, true, &milliseconds);
        return milliseconds;
    }

    void SoundStreamSource::Deinit()
    {
        Stop();
    }
}
