#pragma once

#include <cstdint>

#include "core/Mutex.h"
#include "data/Point3F.h"

// A voice that plays one Sound at a time. The manager owns 32 of them and
// uses them for plays that name no source; SoundManagerOpenAL::SourceCreate
// makes more for callers that want to steer a sound while it plays (stop,
// pause, move, change its volume).
//
// Threads: the game thread calls the public operations, which post requests
// to the sound thread; volumeRequested, position, velocity and loopRequested
// are the game thread's copies. The fields after them belong to the sound
// thread. state is guarded by its own mutex and may be read anywhere.

namespace Ambrel
{
    class Sound;
    class SoundManagerCommon;

    enum SoundSourceState
    {
        SOUND_SOURCE_STOPPED = 0,
        SOUND_SOURCE_LOADING = 1,
        SOUND_SOURCE_PLAYING = 2
    };

    class SoundSourceCommon
    {
    public:
        SoundSourceCommon();
        virtual ~SoundSourceCommon();

        virtual bool Init(SoundManagerCommon* manager, bool managerOwned);
        // Stops the source (waits until the sound thread let it go).
        virtual void Deinit();
        // Sound thread: applies volume and the category volume.
        virtual void GainUpdate() = 0;

        // Game thread.
        void Stop();    // waits
        void Pause();   // waits
        void Resume();
        void PositionSet(const Point3F& vector);
        void VelocitySet(const Point3F& vector);
        void VolumeSet(int volume);

        int StateGet();
        void StateSet(int state);
        bool StoppedCheck() { return StateGet() == SOUND_SOURCE_STOPPED; }

        // The game thread's copies.
        int VolumeRequestedGet() const { return volumeRequested; }
        const Point3F& PositionGet() const { return position; }
        const Point3F& VelocityGet() const { return velocity; }
        bool LoopRequestedGet() const { return loopRequested != 0; }
        // The sound thread's values (read them on the game thread only after
        // a Flush).
        int VolumeGet() const { return volume; }
        int CategoryGet() const { return category; }
        int PauseCountGet() const { return pauseCount; }
        bool ManagerOwnedCheck() const { return managerOwned; }

    private:
        SoundSourceCommon(const SoundSourceCommon&) = delete;
        SoundSourceCommon& operator=(const SoundSourceCommon&) = delete;

        void MessageSimplePost(int type, bool wait);

        int state;
        Mutex stateMutex;

    public:
        // Game thread.
        int volumeRequested;
        Point3F position;
        Point3F velocity;
        unsigned char loopRequested;

        // Sound thread.
        Sound* sound;
        int volume;
        int category;
        int pauseCount;
        unsigned char loop;
        unsigned int sourceID;
        bool managerOwned;
        // Where the source is in its sound, in sample frames: measured from
        // time to time while it loops, counted on with the clock while the
        // audio device is away, and where it goes on when a device returns.
        int64_t offsetSamples;

    protected:
        SoundManagerCommon* manager;
    };
}
