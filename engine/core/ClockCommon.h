#pragma once

namespace Ambrel
{
    // The frame clock: once per active frame Update samples the time and
    // works out the frame time, the "dt" in milliseconds that every per-frame
    // update of the program receives. Derived classes supply the time source.
    class ClockCommon
    {
    public:
        ClockCommon();
        virtual ~ClockCommon();

        // Starts counting: the first Update after this does not count as a frame.
        virtual void Init();

        // Milliseconds from the derived class's time source.
        virtual unsigned int TimeGet() = 0;

        // Samples the time and computes the frame time.
        void Update();

        // The next Update reports a frame time of 0, so that a long pause
        // (focus loss, state change, display-mode change) never reaches the
        // game as one huge frame.
        void DeltaSkip() { skipDelta = true; }

        bool DeltaSkipPendingCheck() const { return skipDelta; }
        int FrameTimeGet() const { return frameTime; }
        int FrameCountGet() const { return frameCount; }
        int NowGet() const { return now; }
        int PreviousGet() const { return previous; }

    protected:
        bool firstFrame;
        bool skipDelta;
        int now;
        int previous;
        int frameTime;
        int frameCount;
    };
}
