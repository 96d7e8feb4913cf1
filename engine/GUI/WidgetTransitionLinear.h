#pragma once

#include "GUI/TimedTransitionLinear2D.h"
#include "GUI/WidgetTransition.h"

namespace Ambrel
{
    class JSONValue;

    // Interpolates an offset, a scale and a rotation between given values
    // (keys of TimedTransitionLinear2D, plus "RemainAfterFinished", default
    // true).
    class WidgetTransitionLinear : public WidgetTransition
    {
    public:
        WidgetTransitionLinear(Widget* widget, bool remainAfterFinished);

        // The creator registered under "Linear".
        static WidgetTransition* Create(Widget* widget, const char* typeName, JSONValue* definition);

        void Start() override;
        void Update(int t) override;
        bool FinishedCheck() override;
        void Finish() override;
        Point2F PositionOffsetGet() override;
        float RotationOffsetGet() override;
        Point2F ScaleFactorGet() override;

    protected:
        TimedTransitionLinear2D linear;
    };
}
