/*
 * Adapts a TimedTransitionLinear2D to the widget transition interface. Create reads the optional
 * RemainAfterFinished flag and hands the definition to the linear member, and every other call
 * forwards to that member: starting, updating, finishing and the offset, rotation and scale
 * getters.
 */
#include "GUI/WidgetTransitionLinear.h"

#include "GUI/Widget.h"
#include "core/Memory.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    WidgetTransitionLinear::WidgetTransitionLinear(Widget* widgetNew, bool remainAfterFinishedNew)
        : WidgetTransition(widgetNew, remainAfterFinishedNew)
    {
    }

    WidgetTransition* WidgetTransitionLinear::Create(Widget* widget, const char* typeName, JSONValue* definition)
    {
        (void)typeName;
        const char* widgetName = widget ? widget->NameGet() : nullptr;
        // RemainAfterFinished is true both when the key is missing and when there is no definition
        // at all.
        bool remain = true;
        if (definition)
            definition->BooleanGet(&remain, "RemainAfterFinished", true, "WidgetTransitionLinear::Create", widgetName, false);
        WidgetTransitionLinear* transition = AMBREL_NEW(HEAP_DEFAULT) WidgetTransitionLinear(widget, remain);
        // The definition is passed on even when null, so the linear member's Init decides how to
        // handle a plain type name.
        transition->linear.Init(definition, widgetName);
        return transition;
    }

    void WidgetTransitionLinear::Start()
    {
        linear.Restart();
    }

    void WidgetTransitionLinear::Update(int t)
    {
        // Negative times become 0 before the unsigned conversion, so they never wrap into a huge
        // step.
        linear.Update(t > 0 ? (uint32_t)t : 0u);
    }

    bool WidgetTransitionLinear::FinishedCheck()
    {
        return linear.FinishedCheck();
    }

    void WidgetTransitionLinear::Finish()
    {
        linear.Finish();
    }

    Point2F WidgetTransitionLinear::PositionOffsetGet()
    {
        return linear.PositionGet();
    }

    float WidgetTransitionLinear::RotationOffsetGet()
    {
        return linear.RotationGet();
    }

    Point2F WidgetTransitionLinear::ScaleFactorGet()
    {
        return linear.ScaleGet();
    }
}
