/*
 * Plays a sound by splitting the work between the game thread and the sound thread. Play runs on
 * the game thread: it clamps the volume, counts the request in playCount and primes the source
 * with the requested loop, volume, position and velocity. It then posts a SOUND_MESSAGE_PLAY
 * through the manager's message pool and returns without waiting. SourcePlay is the sound-thread
 * base part that marks the source playing. playCount is shared between threads and guarded by its
 * own mutex.
 */
#include "sound/Sound.h"

#include "core/Assert.h"
#include "core/MutexLock.h"
#include "data/Point3F.h"
#include "sound/SoundManagerCommon.h"
#include "sound/SoundSourceCommon.h"

namespace Ambrel
{
    namespace
    {
        // Flattens a point into the three-float arrays that SoundMessage carries.
        void VectorCopy(float* target, const Point3F& source)
        {
            target[0] = source.x;
            target[1] = source.y;
            target[2] = source.z;
        }
    }

    Sound::Sound(SoundManagerCommon* managerNew)
        : manager(managerNew), playCount(0)
    {
    }

    Sound::~Sound()
    {
    }

    bool Sound::Init()
    {
        return true;
    }

    void Sound::Deinit()
    {
    }

    // volume, position and velocity are ignored here; only the state, pause count, category and
    // loop flag are stored. Copying the manager's suspend count means a source started while the
    // program is suspended begins with a matching pause count.
    bool Sound::SourcePlay(SoundSourceCommon* source, bool loop, int category, int volume, const Point3F& position,
                           const Point3F& velocity)
    {
        (void)volume;
        (void)position;
        (void)velocity;
        source->StateSet(SOUND_SOURCE_PLAYING);
        source->pauseCount = manager ? manager->SuspendCountGet() : 0;
        source->category = category;
        source->loop = loop ? 1 : 0;
        return true;
    }

    void Sound::Play(SoundSourceCommon* source, bool loop, int category, int volume, const Point3F& position,
                     const Point3F& velocity)
    {
        AMBREL_ASSERT(manager);
        // Without a sound thread nobody could carry the request out.
        if (!manager || !manager->ThreadRunningCheck())
            return;
        // Clamps the volume to 0..100, so 150 becomes 100 and -5 becomes 0. The clamped value is
        // what the source and the message both receive.
        if (volume < 0)
            volume = 0;
        if (volume > 100)
            volume = 100;

        // The count goes up before the message is queued, so it already covers the request while
        // it waits. The failed-allocation branch below takes it back.
        PlayCountAdd(1);
        if (source)
        {
            // A source that is still busy is stopped first, so that one source never carries two
            // requests at once.
            if (!source->StoppedCheck())
                source->Stop();
            source->StateSet(SOUND_SOURCE_LOADING);
            source->loopRequested = loop ? 1 : 0;
            source->volumeRequested = volume;
            source->position = position;
            source->velocity = velocity;
        }

        // Blocks while the pool is empty. It returns null only once the sound thread has stopped
        // running.
        SoundMessage* message = manager->MessageAllocate();
        if (!message)
        {
            // No sound thread: the request can not be carried out.
            PlayCountAdd(-1);
            if (source)
                source->StateSet(SOUND_SOURCE_STOPPED);
            return;
        }
        message->type = SOUND_MESSAGE_PLAY;
        message->sound = this;
        message->source = source;
        message->loop = loop ? 1 : 0;
        message->category = category;
        message->volume = volume;
        VectorCopy(message->vectorA, position);
        VectorCopy(message->vectorB, velocity);
        manager->MessagePost(message);
    }

    // Uses a null source and zero position and velocity, so the request goes to one of the
    // manager's sources.
    void Sound::Play(bool loop, int category, int volume)
    {
        Play(nullptr, loop, category, volume, Point3F(), Point3F());
    }

    int Sound::PlayCountGet()
    {
        MutexLock lock(&playCountMutex);
        return playCount;
    }

    // Clamps at zero, so a count of 0 with delta -1 stays 0 (after asserting in debug builds).
    void Sound::PlayCountAdd(int delta)
    {
        MutexLock lock(&playCountMutex);
        playCount += delta;
        AMBREL_ASSERT(playCount >= 0);
        if (playCount < 0)
            playCount = 0;
    }
}
