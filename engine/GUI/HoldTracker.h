#pragma once

#include <cstdint>

namespace Ambrel
{
    // Auto-repeat of a held button: fires on the press (unless told not to),
    // then once after the start delay and every interval after that while the
    // button stays down. The overshoot of a late frame is not carried over.
    //     HoldTracker repeat;                 // 500 ms, then every 50 ms
    //     ... every frame: if (repeat.Update(t, down)) Step(repeat.CountGet());
    class HoldTracker
    {
    public:
        HoldTracker();
        HoldTracker(int32_t startDelay, int32_t interval);
        virtual ~HoldTracker();

        // Advances by t milliseconds; true when it fires this frame.
        bool Update(int32_t t, bool down);

        int32_t StartDelayGet() const { return startDelay; }
        void StartDelaySet(int32_t value) { startDelay = value; }
        int32_t IntervalGet() const { return interval; }
        void IntervalSet(int32_t value) { interval = value; }
        bool FireOnPressGet() const { return fireOnPress; }
        void FireOnPressSet(bool on) { fireOnPress = on; }
        // Firings since the button went down (0 while it is up).
        int32_t CountGet() const { return count; }
        bool WasDownCheck() const { return wasDown; }

    protected:
        bool wasDown;
        bool fireOnPress;
        int32_t remaining;
        int32_t startDelay;
        int32_t interval;
        int32_t count;
    };
}
