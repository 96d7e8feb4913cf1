#pragma once

#include "core/Mutex.h"

// A sound effect loaded whole, shared by file name through the sound manager
// (Load / Unload). Play binds it to a source on the sound thread; playCount
// says how many sources use it at the moment.

namespace Ambrel
{
    class SoundManagerCommon;
    class SoundSourceCommon;
    struct Point3F;

    class Sound
    {
    public:
        explicit Sound(SoundManagerCommon* manager);
        virtual ~Sound();

        virtual bool Init();
        virtual void Deinit();

        // Sound thread: binds the source to this sound and starts it. The base
        // part marks the source playing, copies the manager's suspend count
        // into the source's pause count and stores category and loop. True
        // when the source plays (or waits, paused).
        virtual bool SourcePlay(SoundSourceCommon* source, bool loop, int category, int volume,
                                const Point3F& position, const Point3F& velocity);
        // Sound thread: stops the source.
        virtual void SourceStop(SoundSourceCommon* source) = 0;

        // Game thread: plays the sound on the given source, or on one of the
        // manager's own when source is null. Volume is clamped to 0..100.
        // Returns at once; a request that finds no free source is dropped.
        void Play(SoundSourceCommon* source, bool loop, int category, int volume, const Point3F& position,
                  const Point3F& velocity);
        // Plays it once on one of the manager's sources, at full volume, with
        // no position or velocity.
        void Play(bool loop = false, int category = 0, int volume = 100);

        // Any thread.
        int PlayCountGet();
        void PlayCountAdd(int delta);

        SoundManagerCommon* ManagerGet() const { return manager; }

    protected:
        SoundManagerCommon* manager;

    private:
        Sound(const Sound&) = delete;
        Sound& operator=(const Sound&) = delete;

        int playCount;
        Mutex playCountMutex;
    };
}
