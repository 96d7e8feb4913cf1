#pragma once

#include "GUI/TimedTransition2D.h"
#include "GUI/TimedTransitionScalar.h"

namespace Ambrel
{
    class JSONValue;

    // An offset, a scale and a rotation animated together over the same
    // start delay and duration, each along its own progression.
    class TimedTransitionLinear2D
    {
    public:
        TimedTransitionLinear2D();

        // Reads "StartDelay" (0), "Duration" (1000), "PositionBegin" /
        // "PositionEnd" ((0, 0)), "ScaleBegin" / "ScaleEnd" ((1, 1)),
        // "RotationBegin" / "RotationEnd" (0) and the three progressions
        // ("Linear"). definition may be null (all defaults); widgetName names
        // the owner in messages.
        void Init(JSONValue* definition, const char* widgetName);

        void Restart();
        void Update(uint32_t t);
        void Finish();
        bool FinishedCheck() const;

        Point2F PositionGet() const { return position.ValueGet(); }
        Point2F ScaleGet() const { return scale.ValueGet(); }
        float RotationGet() const { return rotation.ValueGet(); }

    protected:
        TimedTransition2D position;
        TimedTransition2D scale;
        TimedTransitionScalar rotation;
    };
}
