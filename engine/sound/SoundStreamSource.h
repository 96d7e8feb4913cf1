#pragma once

#include "core/Mutex.h"
#include "data/Point3F.h"

// The game thread's handle on a stream. The stream itself lives on the sound
// thread; stream is set and read there only. state is guarded by its own
// mutex: 0 stopped, 1 loading (requested), 2 playing.
//
// A handle is started by SoundManagerCommon::StreamRequest (the manager's
// own music handle by StreamPlay); its operations then post requests to that
// manager. Operations on a handle that was never started do nothing.
// Deinit (or the destructor) stops it, so the sound thread never keeps a
// handle that goes away.

namespace Ambrel
{
    class SoundManagerCommon;
    class SoundStreamOpenAL;

    class SoundStreamSource
    {
    public:
        SoundStreamSource();
        virtual ~SoundStreamSource();

        // Game thread.
        void Stop();    // waits
        void Pause();   // waits
        void Resume();
        void VelocitySet(const Point3F& vector);
        void PositionSet(const Point3F& vector);
        // Clamped to 0..100.
        void VolumeSet(int volume);
        // Milliseconds played (waits); 0 when stopped or looping.
        int PositionGet();
        void Deinit();

        int StateGet();
        void StateSet(int state);
        bool StoppedCheck() { return StateGet() == 0; }

    private:
        SoundStreamSource(const SoundStreamSource&) = delete;
        SoundStreamSource& operator=(const SoundStreamSource&) = delete;

        // Posts a request of that type for this handle; optionally waits.
        void MessageSimplePost(int type, bool wait, int* resultValue = nullptr);

        int state;
        Mutex stateMutex;

    public:
        int volumeRequested;
        Point3F position;
        Point3F velocity;
        bool loopRequested;
        SoundStreamOpenAL* stream;
        // The manager that started it (game thread).
        SoundManagerCommon* manager;
    };
}
