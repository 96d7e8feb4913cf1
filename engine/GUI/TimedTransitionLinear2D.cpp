/*
 * Builds three transitions that share one start delay and duration from a JSON definition, then
 * steps, restarts and finishes them together. Init reads the times and end points with defaults
 * and calls Set on each track. Each track keeps its own progression, so the tracks can ease
 * differently while starting and ending at the same moments. FinishedCheck needs all three done.
 */
#include "GUI/TimedTransitionLinear2D.h"

#include "core/ProgressionManager.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    namespace
    {
        // Passed as the caller name to every JSON read in this file.
        const char* const callerName = "TimedTransitionLinear2D";

        // Reads a time as a double, keeping defaultValue when definition is null, and returns it
        // as whole milliseconds.
        uint32_t MillisecondsGet(JSONValue* definition, const char* key, double defaultValue, const char* widgetName)
        {
            double value = defaultValue;
            if (definition)
            {
                definition->NumberGet(&value, key, defaultValue, callerName, widgetName, false);
            }
            // Negative or absurd times are read as the nearest sensible one.
            if (!(value > 0.0))
            {
                // Reached for zero and negatives, and also for NaN, since NaN fails every
                // comparison.
                return 0;
            }
            // Caps at the largest int value, e.g. 5e9 becomes 2147483647.
            if (value > 2147483647.0)
            {
                return 2147483647u;
            }
            // The cast truncates fractions, so 1500.7 becomes 1500.
            return (uint32_t)value;
        }

        // Looks up a progression by name, using "Linear" when there is no definition or StringGet
        // gives null.
        Progression* ProgressionRead(JSONValue* definition, const char* key)
        {
            const char* name = definition ? definition->ObjectGet(key)->StringGet() : nullptr;
            return theProgressionManager.Get(name ? name : "Linear");
        }
    }

    TimedTransitionLinear2D::TimedTransitionLinear2D()
    {
    }

    void TimedTransitionLinear2D::Init(JSONValue* definition, const char* widgetName)
    {
        // The timing is read once and shared by all three tracks, so they always start and end
        // together.
        uint32_t startDelay = MillisecondsGet(definition, "StartDelay", 0.0, widgetName);
        uint32_t duration = MillisecondsGet(definition, "Duration", 1000.0, widgetName);
        Point2F positionBegin(0.0f, 0.0f);
        Point2F positionEnd(0.0f, 0.0f);
        Point2F scaleBegin(1.0f, 1.0f);
        Point2F scaleEnd(1.0f, 1.0f);
        float rotationBegin = 0.0f;
        float rotationEnd = 0.0f;
        if (definition)
        {
            definition->Point2FGet(&positionBegin, "PositionBegin", positionBegin, callerName, widgetName, false);
            definition->Point2FGet(&positionEnd, "PositionEnd", positionEnd, callerName, widgetName, false);
            definition->Point2FGet(&scaleBegin, "ScaleBegin", scaleBegin, callerName, widgetName, false);
            definition->Point2FGet(&scaleEnd, "ScaleEnd", scaleEnd, callerName, widgetName, false);
            definition->NumberGet(&rotationBegin, "RotationBegin", 0.0f, callerName, widgetName, false);
            definition->NumberGet(&rotationEnd, "RotationEnd", 0.0f, callerName, widgetName, false);
        }
        // Each track reads its own progression key, so position, scale and rotation may ease
        // differently.
        position.Set(startDelay, duration, ProgressionRead(definition, "PositionProgression"), positionBegin, positionEnd);
        scale.Set(startDelay, duration, ProgressionRead(definition, "ScaleProgression"), scaleBegin, scaleEnd);
        rotation.Set(startDelay, duration, ProgressionRead(definition, "RotationProgression"), rotationBegin, rotationEnd);
    }

    void TimedTransitionLinear2D::Restart()
    {
        position.Restart();
        scale.Restart();
        rotation.Restart();
    }

    // Giving every track the same t keeps them in step.
    void TimedTransitionLinear2D::Update(uint32_t t)
    {
        position.Update(t);
        scale.Update(t);
        rotation.Update(t);
    }

    void TimedTransitionLinear2D::Finish()
    {
        position.Finish();
        scale.Finish();
        rotation.Finish();
    }

    bool TimedTransitionLinear2D::FinishedCheck() const
    {
        // The tracks share their timings and get the same updates, so they normally report
        // finished in the same Update.
        return position.FinishedCheck() && scale.FinishedCheck() && rotation.FinishedCheck();
    }
}
