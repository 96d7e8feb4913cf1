#pragma once

#include "core/Mutex.h"
#include "data/Point3F.h"

// The game thread's handle on a stream. The stream itself lives on the sound
// thread; stream is set and read there only. state is guarded by its own
// mutex: 0 stopped, 1 loading (requested), 2 playing.

namespace Ambrel
{
    class SoundStreamOpenAL;

    class SoundStreamSource
    {
    public:
        SoundStreamSource();
        virtual ~SoundStreamSource();

        int StateGet();
        void StateSet(int state);
        bool StoppedCheck() { return StateGet() == 0; }

    private:
        SoundStreamSource(const SoundStreamSource&) = delete;
        SoundStreamSource& operator=(const SoundStreamSource&) = delete;

        int state;
        Mutex stateMutex;

    public:
        int volumeRequested;
        Point3F position;
        Point3F velocity;
        bool loopRequested;
        SoundStreamOpenAL* stream;
    };
}
