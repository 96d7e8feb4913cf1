#pragma once

#include <cstdint>

namespace Ambrel
{
    class Progression;

    // The timing of one animated value: a start delay, a duration and an
    // easing curve. Progress is the curve's value at the fraction of the
    // duration that has passed after the delay (0 before it, the curve at 1
    // once finished). The values themselves live in the subclasses.
    class TimedTransition
    {
    public:
        TimedTransition();
        virtual ~TimedTransition();

        // Starts over with these timings; null progression means linear. A
        // zero delay and duration start finished.
        void Set(uint32_t startDelay, uint32_t duration, Progression* progression);
        // Back to the start of the same timings.
        void Restart();
        // Jumps to the end.
        void Finish();
        bool FinishedCheck() const { return finished; }
        bool ActiveCheck() const { return active; }
        void Update(uint32_t t);
        float ProgressGet() const;

        uint32_t StartGet() const { return start; }
        uint32_t EndGet() const { return end; }
        uint32_t ElapsedGet() const { return elapsed; }
        Progression* ProgressionGet() const { return progression; }

    protected:
        bool active;
        bool finished;
        uint32_t start;
        uint32_t end;
        uint32_t elapsed;
        Progression* progression;
    };
}
